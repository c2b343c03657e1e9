/*
 * Turns resource names into real paths and reads the files behind them. The setters rebuild the
 * list of base folders and drop both caches; lookups go through resolve(), which takes the lock,
 * to resolveLocked(), which tries the caches and then the bases in order. A path is handed out
 * only after its symlink-free form is found under one of the allowed folders. Methods ending in
 * Locked expect mutex_ to be held, and it is not recursive, so they must not call the public ones.
 */
#include "engine/io/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

const char* kTag = "FileUtils";

// True when path (absolute, normalised) is base or lies below it.
bool isInside(const fs::path& path, const fs::path& base) {
    auto p = path.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++p) {
        if (b->empty()) continue;  // trailing separator of the base
        if (p == path.end() || *p != *b) return false;
    }
    return true;
}

// An empty result means the path does not exist or cannot be resolved; callers test for that
// instead of catching an exception.
fs::path canonicalOrEmpty(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    return ec ? fs::path() : c;
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Reads the whole file: one read of the size the file reports, then whatever
// follows (a file that grew, or one whose size is not known up front, such
// as a pipe or a /proc entry, is read in chunks to its end).
bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // On a pipe the seek fails and tellg() gives -1. The error state has to be cleared, or the
    // later reads would return nothing.
    in.clear();
    in.seekg(0, std::ios::beg);
    in.clear();
    if (size > 0) {
        out.resize(static_cast<std::size_t>(size));
        in.read(&out[0], size);
        // The file may have shrunk since its size was taken; keep only the bytes that really came.
        out.resize(static_cast<std::size_t>(in.gcount()));
    }
    char chunk[64 * 1024];
    // The last, short chunk sets the fail bit but still has a count, so both are tested or the
    // tail would be lost.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        out.append(chunk, static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    root_ = ec ? std::string("/") : cwd.lexically_normal().string();
    // No lock is needed here, as no other thread can know the object yet.
    rebuildBasesLocked();
}

void FileUtils::setResourceRoot(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::error_code ec;
    fs::path abs = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
    root_ = (ec ? fs::path(path) : abs).lexically_normal().string();
    rebuildBasesLocked();  // relative search paths follow the new root
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return root_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = paths;
    rebuildBasesLocked();
}

// With root "/game" and search path "HD" this gives the bases "/game/HD" and "/game". The root
// goes last, so a file in a search path hides one of the same name in the root.
void FileUtils::rebuildBasesLocked() {
    bases_.clear();
    for (const std::string& sp : searchPaths_) {
        fs::path p(sp);
        bases_.push_back((p.is_absolute() ? p : fs::path(root_) / p).lexically_normal().string());
    }
    bases_.push_back(root_);
    canonicalBases_.clear();
    unresolvedBases_ = false;
    for (const std::string& base : bases_) {
        // One entry for each base, empty or not: allowedLocked() pairs the two lists by index.
        canonicalBases_.push_back(canonicalOrEmpty(base));
        if (canonicalBases_.back().empty()) unresolvedBases_ = true;
    }
    allowed_.clear();
    for (const fs::path& c : canonicalBases_)
        if (!c.empty()) allowed_.push_back(c);
    // The same name may now lead to another file, so neither hits nor misses can be kept.
    cache_.clear();
    missing_.clear();
}

// A base that did not exist when the paths were set may have appeared since
// (a folder made after start-up): try those again, the others stay resolved.
const std::vector<fs::path>& FileUtils::allowedLocked() const {
    if (!unresolvedBases_) return allowed_;
    bool gained = false;
    unresolvedBases_ = false;
    for (std::size_t i = 0; i < bases_.size(); ++i) {
        if (!canonicalBases_[i].empty()) continue;
        canonicalBases_[i] = canonicalOrEmpty(bases_[i]);
        if (canonicalBases_[i].empty())
            unresolvedBases_ = true;
        else
            gained = true;
    }
    if (gained) {
        allowed_.clear();
        for (const fs::path& c : canonicalBases_)
            if (!c.empty()) allowed_.push_back(c);
    }
    return allowed_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // getSearchPaths() and setSearchPaths() each take the lock themselves, so it must not be held
    // here.
    std::vector<std::string> paths = getSearchPaths();
    if (front) {
        paths.insert(paths.begin(), path);
    } else {
        paths.push_back(path);
    }
    setSearchPaths(paths);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.clear();
    missing_.clear();
}

FileUtils::Lookup FileUtils::resolve(const std::string& name, std::string& path, std::string& fault) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resolveLocked(name, path, fault);
}

FileUtils::Lookup FileUtils::resolveLocked(const std::string& name, std::string& path,
                                           std::string& fault) const {
    // The system's path calls stop at a NUL, so a name holding one would be checked as one path
    // and opened as another.
    if (name.empty() || name.find('\0') != std::string::npos) {
        fault = "is not a valid file name";
        return Lookup::Refused;
    }
    auto hit = cache_.find(name);
    if (hit != cache_.end()) {
        path = hit->second;
        return Lookup::Found;
    }
    if (missing_.count(name)) {
        fault = "not found";
        return Lookup::Missing;
    }

    // Every place a name may resolve to, symlinks followed.
    const std::vector<fs::path>& allowed = allowedLocked();
    auto allowedTarget = [&](const fs::path& real) {
        for (const fs::path& a : allowed) {
            if (isInside(real, a)) return true;
        }
        return false;
    };

    fs::path given(name);
    if (given.is_absolute()) {
        fs::path normal = given.lexically_normal();
        bool lexicallyInside = false;
        for (const std::string& base : bases_) lexicallyInside = lexicallyInside || isInside(normal, base);
        fs::path real = canonicalOrEmpty(normal);
        // A name written through the real location of a symlinked base is not lexically inside,
        // yet its target is allowed. A missing file below a base goes on and is reported as
        // missing, not refused.
        if (!lexicallyInside && (real.empty() || !allowedTarget(real))) {
            fault = "lies outside the resource root";
            return Lookup::Refused;
        }
        if (real.empty() || !isRegularFile(real)) {
            missing_.insert(name);
            fault = "not found";
            return Lookup::Missing;
        }
        if (!allowedTarget(real)) {
            fault = "leads outside the resource root (symlink)";
            return Lookup::Refused;
        }
        path = real.string();
        cache_[name] = path;
        return Lookup::Found;
    }

    fs::path normal = given.lexically_normal();
    // After normalising, ".." can remain only at the front: "a/../b" becomes "b", while
    // "a/../../x" becomes "../x" and is refused.
    if (normal.empty() || *normal.begin() == "..") {
        fault = "leaves the resource root";
        return Lookup::Refused;
    }
    bool sawEscape = false;
    for (const std::string& base : bases_) {
        fs::path candidate = fs::path(base) / normal;
        if (!isRegularFile(candidate)) continue;
        fs::path real = canonicalOrEmpty(candidate);
        if (real.empty()) continue;
        if (!allowedTarget(real)) {
            sawEscape = true;  // a link out of the tree: refuse it, look further
            continue;
        }
        path = real.string();
        cache_[name] = path;
        return Lookup::Found;
    }
    // A refusal is not entered in missing_, so the links are examined again on the next lookup.
    if (sawEscape) {
        fault = "leads outside the resource root (symlink)";
        return Lookup::Refused;
    }
    missing_.insert(name);
    fault = "not found";
    return Lookup::Missing;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string path, fault;
    if (resolve(name, path, fault) == Lookup::Found) return path;
    logWarning(kTag, "%s: %s", name.c_str(), fault.c_str());
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string path, fault;
    Lookup result = resolve(name, path, fault);
    if (result == Lookup::Refused) logWarning(kTag, "%s: %s", name.c_str(), fault.c_str());
    return result == Lookup::Found;
}

bool FileUtils::readFile(const std::string& name, std::string& out, std::string* fault) const {
    out.clear();
    std::string path, why;
    // The first failed read drops the cached path, and the second pass searches the bases afresh,
    // so a file that now lies in another base is still found.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (resolve(name, path, why) != Lookup::Found) {
            if (fault) *fault = why;
            return false;
        }
        // Read outside the lock, so a large file does not hold up lookups from other threads.
        if (readWhole(path, out)) return true;
        out.clear();
        // The cached path went stale (file removed or replaced): look again once.
        std::lock_guard<std::mutex> lock(mutex_);
        cache_.erase(name);
    }
    if (fault) *fault = "cannot be read";
    return false;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string out, fault;
    if (!readFile(name, out, &fault)) logWarning(kTag, "%s: %s", name.c_str(), fault.c_str());
    return out;
}

std::string FileUtils::getDataFromFile(const std::string& name) const {
    return getStringFromFile(name);
}

}  // namespace engine
