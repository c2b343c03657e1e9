// FileUtils: finds and reads the game's resource files. A name is looked up in
// each search path in order, then in the resource root; the first existing
// file wins. Search paths are relative to the root ("HD", "Shaders") or
// absolute.
//
// Contracts:
// - A name that would leave the place it is looked up in is refused with a log
//   line: "../x", "a/../../x", an absolute path outside the root and every
//   search path, and a symlink whose target lies outside them. "a/../b" is fine.
// - Absolute names are accepted only inside the root or one of the search paths.
// - A missing file gives "" (full path) or an empty string (contents) and one
//   log line; isFileExist() answers without logging a missing file.
// - The root and the search paths are resolved (symlinks followed) when they
//   are set; one that does not exist yet is resolved again on later lookups.
// - Found paths and missing names are cached per name; the cache is dropped
//   whenever the root or the search paths change (or on purgeCachedEntries()),
//   so a file added later is seen only after one of those.
// - Safe to call from several threads (one lock around the state).
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static FileUtils* getInstance();

    // The folder every relative name and relative search path starts from.
    // Defaults to the current working directory.
    void setResourceRoot(const std::string& path);
    std::string getResourceRoot() const;

    void setSearchPaths(const std::vector<std::string>& paths);  // replaces all, in lookup order
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // Absolute path of the first match, "" (and a log line) when missing or refused.
    std::string fullPathForFilename(const std::string& name) const;
    // True when the name resolves to a readable file; logs only refusals.
    bool isFileExist(const std::string& name) const;

    // Whole file as bytes; empty (and a log line) on failure. The two differ
    // only in intent: text files and binary files.
    std::string getStringFromFile(const std::string& name) const;
    std::string getDataFromFile(const std::string& name) const;

    // Reads a file without logging: on failure returns false and, when given,
    // puts a short description of the fault ("not found", "leaves the resource
    // root", "cannot be read") in *fault so the caller can report it once.
    bool readFile(const std::string& name, std::string& out, std::string* fault = nullptr) const;

    void purgeCachedEntries();

    FileUtils();

  private:
    enum class Lookup { Found, Missing, Refused };
    Lookup resolve(const std::string& name, std::string& path, std::string& fault) const;
    Lookup resolveLocked(const std::string& name, std::string& path, std::string& fault) const;
    void rebuildBasesLocked();
    const std::vector<std::filesystem::path>& allowedLocked() const;

    mutable std::mutex mutex_;
    std::string root_;                      // as given (absolute)
    std::vector<std::string> searchPaths_;  // as given
    std::vector<std::string> bases_;        // absolute, search paths then the root
    // bases_ with symlinks resolved, empty where a base did not resolve yet;
    // allowed_ holds the resolved ones: every place a name may lead to.
    mutable std::vector<std::filesystem::path> canonicalBases_;
    mutable std::vector<std::filesystem::path> allowed_;
    mutable bool unresolvedBases_ = false;
    mutable std::unordered_map<std::string, std::string> cache_;  // name -> found path
    mutable std::unordered_set<std::string> missing_;             // names found nowhere
};

}  // namespace engine
