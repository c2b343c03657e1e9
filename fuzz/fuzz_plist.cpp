// Fuzz target: the property-list reader, then the writer on whatever it read
// (which must read back to the same tree).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {  // HS_FUZZ_LOG=1 shows the log when replaying a crash
        if (!std::getenv("HS_FUZZ_LOG"))
            engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;

    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PlistValue tree;
    std::string error, warning;
    if (!engine::PropertyList::parse(text, tree, &error, &warning)) {
        if (!tree.isDict() || tree.size() != 0 || error.empty())
            std::abort();  // refused files give {} and a reason
        return 0;
    }
    // Exercise the accessors on every node.
    struct Walk {
        static void visit(const engine::PlistValue& v) {
            (void)v.asInt(1);
            (void)v.asDouble(1.0);
            (void)v.asBool(true);
            (void)v.asString("x");
            for (std::size_t i = 0; i < v.size(); ++i) visit(v.isDict() ? v.get(v.keyAt(i)) : v.at(i));
        }
    };
    Walk::visit(tree);

    engine::PlistValue again;
    if (!engine::PropertyList::parse(engine::PropertyList::toXml(tree), again, &error)) std::abort();
    if (again != tree) std::abort();
    return 0;
}
