// check-content --resources DIR [--manifest FILE] [--code DIR]... [--no-gl]:
// checks a built resource tree against what the game asks of it (see
// ContentChecker.h). The names quoted in the C++ sources under each --code
// folder are checked too; without --code, those of the source tree's Classes/. Every fault goes to stderr as
// one line
// ("HD/monsters.plist: zombie3.png: ..."), then the notes and a summary to
// stdout. Exit status 1 when there is a fault, 2 on a usage error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Command.h"
#include "ContentChecker.h"

namespace {

int run(const std::vector<std::string>& args);
const hstool::Command command("check-content", "--resources DIR [--manifest FILE] [--code DIR]... [--no-gl]",
                              "check a built resource tree: names, sheets, HD/SD sizes, hit colours, fonts, "
                              "sounds, shaders, levels",
                              &run);

int run(const std::vector<std::string>& args) {
    hstool::ContentChecker::Options options;
    std::vector<std::string> codeDirs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 == args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string dir;
        if (arg == "--resources") {
            if (!options.resourceDir.empty() || !value(options.resourceDir)) return command.usageError();
        } else if (arg == "--manifest") {
            if (!options.manifestPath.empty() || !value(options.manifestPath)) return command.usageError();
        } else if (arg == "--code") {
            if (!value(dir)) return command.usageError();
            codeDirs.push_back(dir);
        } else if (arg == "--no-gl") {
            options.compileShaders = false;
        } else {
            return command.usageError();
        }
    }
    if (options.resourceDir.empty()) return command.usageError();
    if (codeDirs.empty() && !hstool::ContentChecker::defaultCodeDir().empty()) {
        codeDirs.push_back(hstool::ContentChecker::defaultCodeDir());
    }
    std::error_code ec;
    for (const std::string& dir : codeDirs) {
        if (!std::filesystem::is_directory(dir, ec)) {
            std::fprintf(stderr, "check-content: %s: no such source folder\n", dir.c_str());
            return 2;
        }
        for (hstool::CodeName& name : hstool::ContentChecker::namesUsedByCode(dir)) {
            options.codeNames.push_back(std::move(name));
        }
    }

    hstool::ContentChecker checker(options);
    const std::vector<hstool::ContentFault> faults = checker.run();
    for (const hstool::ContentFault& fault : faults) std::fprintf(stderr, "%s\n", fault.text().c_str());
    for (const std::string& note : checker.notes()) std::printf("note: %s\n", note.c_str());
    std::printf("%s: %s; %zu fault%s\n", options.resourceDir.c_str(), checker.summary().c_str(),
                faults.size(), faults.size() == 1 ? "" : "s");
    std::fflush(stderr);
    return std::fflush(stdout) == 0 && faults.empty() ? 0 : 1;
}

}  // namespace
