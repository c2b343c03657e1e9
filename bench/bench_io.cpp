// File and store costs: reading property lists (level files, sprite-sheet
// frame lists), the durable save store, and file lookups through the search
// paths.
//
// Workloads:
//   Plist_ParseLevel        PropertyList::parse of a level file's text
//                           (lvl_0_0.plist of the resource tree; a generated
//                           plist of the same shape and size when there is none)
//   Plist_ReadLevels        PropertyList::readDictionary of every level file of
//                           the tree through FileUtils (lookup, read, parse)
//   Plist_ParseSheet        PropertyList::parse of HD/monsters.plist, the
//                           largest frame list of the built tree
//   Store_WriteFlush        KeyValueStore::setIntegerForKey + flush: one
//                           durable commit (WAL, synchronous=FULL) per write,
//                           in a temporary folder
//   Store_WriteString       the same with a 64-character string value
//   Store_RewriteUnchanged  a value written again as it is (no sync needed)
//   Store_Read              getIntegerForKey / getStringForKey over 50 keys
//   FileUtils_*             fullPathForFilename with three search paths: a
//                           repeated name (cached), a name looked up for the
//                           first time (cache purged), and a name that is
//                           nowhere (isFileExist)
//
// The built tree is HS_RESOURCE_DIR (the `content` target); benchmarks that
// need it report an error and skip when it is missing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PropertyList.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr double kMinTime = 0.1;  // seconds per benchmark: the program runs in a few seconds

std::string builtTree() {
    return HS_RESOURCE_DIR;
}

bool treeIsBuilt() {
    return fs::is_regular_file(fs::path(builtTree()) / "HD" / "monsters.plist");
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return in ? out.str() : std::string();
}

// A level file of the usual shape: settings, dialogs in three languages and
// a list of monster waves, about 5 KB.
std::string generatedLevel() {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>backgroundMusic</key>\n\t<string>bgm_graveyard</string>\n"
        "\t<key>lowerPosition</key>\n\t<integer>150</integer>\n"
        "\t<key>upperPosition</key>\n\t<integer>300</integer>\n"
        "\t<key>dialogs</key>\n\t<dict>\n";
    for (const char* lang : {"en", "es", "ca"}) {
        s += std::string("\t\t<key>") + lang + "</key>\n\t\t<array>\n";
        for (int i = 0; i < 3; ++i)
            s += "\t\t\t<string>They crawled out of the ground at sunset; hold the gate until "
                 "dawn.</string>\n";
        s += "\t\t</array>\n";
    }
    s += "\t</dict>\n\t<key>monsters</key>\n\t<array>\n";
    for (int i = 0; i < 30; ++i) {
        s += "\t\t<dict>\n\t\t\t<key>type</key>\n\t\t\t<string>zombie</string>\n"
             "\t\t\t<key>time</key>\n\t\t\t<real>" +
             std::to_string(i * 2.5) +
             "</real>\n"
             "\t\t\t<key>speed</key>\n\t\t\t<integer>40</integer>\n\t\t</dict>\n";
    }
    s += "\t</array>\n</dict>\n</plist>\n";
    return s;
}

// The text of the first level file, from the built tree, else from the
// source tree, else generated.
const std::string& levelText(std::string& source) {
    static std::string text, from;
    if (text.empty()) {
        for (const fs::path& p : {fs::path(builtTree()) / "lvl_0_0.plist",
                                  fs::path(HS_SOURCE_DIR) / "Resources" / "lvl_0_0.plist"}) {
            text = slurp(p);
            if (!text.empty()) {
                from = p.string();
                break;
            }
        }
        if (text.empty()) {
            text = generatedLevel();
            from = "generated";
        }
    }
    source = from;
    return text;
}

void Plist_ParseLevel(benchmark::State& state) {
    std::string source;
    const std::string& text = levelText(source);
    state.SetLabel(source == "generated" ? "generated level" : fs::path(source).filename().string());
    PlistValue v;
    std::string error;
    for (auto _ : state) {
        if (!PropertyList::parse(text, v, &error)) {
            state.SkipWithError(("level file refused: " + error).c_str());
            break;
        }
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(Plist_ParseLevel)->MinTime(kMinTime)->Unit(benchmark::kMicrosecond);

// Every level file of the campaign, as the game reads one when it starts a level.
void Plist_ReadLevels(benchmark::State& state) {
    std::vector<std::string> names;
    std::int64_t bytes = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(builtTree(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("lvl_", 0) == 0 && entry.path().extension() == ".plist") {
            names.push_back(name);
            bytes += std::int64_t(entry.file_size());
        }
    }
    if (names.empty()) {
        state.SkipWithError("no level files in the built tree (build the `content` target)");
        return;
    }
    FileUtils* fu = FileUtils::getInstance();
    fu->setResourceRoot(builtTree());
    fu->setSearchPaths({"HD", "Shaders"});
    for (auto _ : state) {
        for (const std::string& name : names) {
            PlistValue level = PropertyList::readDictionary(name);
            if (level.size() == 0) {
                state.SkipWithError(("level file refused: " + name).c_str());
                return;
            }
            benchmark::DoNotOptimize(level);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(names.size()));  // files
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["files"] = double(names.size());
}
BENCHMARK(Plist_ReadLevels)->MinTime(kMinTime)->Unit(benchmark::kMillisecond);

void Plist_ParseSheet(benchmark::State& state) {
    const std::string text = slurp(fs::path(builtTree()) / "HD" / "monsters.plist");
    if (text.empty()) {
        state.SkipWithError("HD/monsters.plist missing (build the `content` target)");
        return;
    }
    PlistValue v;
    std::string error;
    for (auto _ : state) {
        if (!PropertyList::parse(text, v, &error)) {
            state.SkipWithError(("sheet refused: " + error).c_str());
            break;
        }
        benchmark::DoNotOptimize(v);
    }
    state.counters["frames"] = double(v.get("frames").size());
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(Plist_ParseSheet)->MinTime(kMinTime)->Unit(benchmark::kMicrosecond);

// --- the save store -------------------------------------------------------------

// A store of its own in a fresh temporary folder, removed afterwards.
class TempStore {
  public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "hs-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        ok_ = !dir_.empty() && store_.open(dir_ + "/settings.db");
    }
    ~TempStore() {
        store_.close();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    KeyValueStore& store() { return store_; }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    KeyValueStore store_;
    bool ok_ = false;
};

void Store_WriteFlush(benchmark::State& state) {
    TempStore t;
    if (!t.ok()) {
        state.SkipWithError("cannot open a store in the temporary folder");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // The keys of a player's progress: a handful, rewritten over and over.
        bool stored = t.store().setIntegerForKey("level_" + std::to_string(i % 16) + "_score", i);
        stored = t.store().flush() && stored;
        if (!stored) {
            state.SkipWithError("a write was not stored");
            break;
        }
        ++i;
    }
    state.SetItemsProcessed(state.iterations());  // durable writes
    state.SetLabel(t.dir());
}
BENCHMARK(Store_WriteFlush)->MinTime(kMinTime)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Each write changes the value: SQLite skips the disk for a value written
// again unchanged, and that is not what this measures.
void Store_WriteString(benchmark::State& state) {
    TempStore t;
    if (!t.ok()) {
        state.SkipWithError("cannot open a store in the temporary folder");
        return;
    }
    std::string value(64, 'x');
    int i = 0;
    for (auto _ : state) {
        const std::string n = std::to_string(i);
        value.replace(0, n.size(), n);
        bool stored = t.store().setStringForKey("slot_" + std::to_string(i++ % 16), value);
        if (!(t.store().flush() && stored)) {
            state.SkipWithError("a write was not stored");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Store_WriteString)->MinTime(kMinTime)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A value written again unchanged: no page changes, so no sync.
void Store_RewriteUnchanged(benchmark::State& state) {
    TempStore t;
    if (!t.ok()) {
        state.SkipWithError("cannot open a store in the temporary folder");
        return;
    }
    for (auto _ : state) {
        if (!(t.store().setIntegerForKey("music_volume", 80) && t.store().flush())) {
            state.SkipWithError("a write was not stored");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Store_RewriteUnchanged)->MinTime(kMinTime)->UseRealTime()->Unit(benchmark::kMicrosecond);

void Store_Read(benchmark::State& state) {
    TempStore t;
    if (!t.ok()) {
        state.SkipWithError("cannot open a store in the temporary folder");
        return;
    }
    constexpr int kKeys = 50;
    std::vector<std::string> intKeys, stringKeys;
    for (int k = 0; k < kKeys; ++k) {
        intKeys.push_back("int_" + std::to_string(k));
        stringKeys.push_back("str_" + std::to_string(k));
        t.store().setIntegerForKey(intKeys.back(), k);
        t.store().setStringForKey(stringKeys.back(), "value " + std::to_string(k));
    }
    std::int64_t sum = 0;
    int i = 0;
    for (auto _ : state) {
        sum += t.store().getIntegerForKey(intKeys[std::size_t(i % kKeys)], -1);
        sum += std::int64_t(t.store().getStringForKey(stringKeys[std::size_t(i % kKeys)]).size());
        ++i;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 2);  // reads
}
BENCHMARK(Store_Read)->MinTime(kMinTime);

// --- file lookups ------------------------------------------------------------------

// Three search paths before the root ("HD", "SD", "Shaders"): sheet names
// are found in the first, level files and music only in the root, after
// every search path missed.
bool setUpLookups(benchmark::State& state) {
    if (!treeIsBuilt()) {
        state.SkipWithError("resource tree not built (build the `content` target)");
        return false;
    }
    FileUtils* fu = FileUtils::getInstance();
    fu->setResourceRoot(builtTree());
    fu->setSearchPaths({"HD", "SD", "Shaders"});
    return true;
}

const std::vector<std::string>& lookupNames() {
    static const std::vector<std::string> names = {"monsters.plist", "hud.plist", "lvl_0_0.plist",
                                                   "stageselection.plist", "bgm_intro.ogg"};
    return names;
}

void FileUtils_CachedLookup(benchmark::State& state) {
    if (!setUpLookups(state)) return;
    FileUtils* fu = FileUtils::getInstance();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(fu->fullPathForFilename(lookupNames()[i++ % lookupNames().size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FileUtils_CachedLookup)->MinTime(kMinTime);

void FileUtils_FirstLookup(benchmark::State& state) {
    if (!setUpLookups(state)) return;
    FileUtils* fu = FileUtils::getInstance();
    std::size_t i = 0;
    for (auto _ : state) {
        fu->purgeCachedEntries();
        benchmark::DoNotOptimize(fu->fullPathForFilename(lookupNames()[i++ % lookupNames().size()]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FileUtils_FirstLookup)->MinTime(kMinTime);

void FileUtils_MissingName(benchmark::State& state) {
    if (!setUpLookups(state)) return;
    FileUtils* fu = FileUtils::getInstance();
    for (auto _ : state) benchmark::DoNotOptimize(fu->isFileExist("no_such_picture.png"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FileUtils_MissingName)->MinTime(kMinTime);

}  // namespace

int main(int argc, char** argv) {
    setLogLevel(LogLevel::Error);  // refused files are reported through SkipWithError
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
