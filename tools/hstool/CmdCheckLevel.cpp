// check-level FILE... [--resources DIR]: reports every fault of level files,
// one line each on stderr ("lvl_0_3.plist: \"prize\": missing required key"),
// then a summary and any notes on stdout. Exit status 1 when a file has a
// fault, 2 on a usage error. Warnings ("lvl_0_3.plist: warning: ...") are
// printed the same way but leave the status at 0. With --resources, the pictures and music the
// files name are looked up in that built resource tree.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Command.h"
#include "LevelChecker.h"

namespace {

int run(const std::vector<std::string>& args);
const hstool::Command command("check-level", "FILE... [--resources DIR]",
                              "report the faults of level files (with DIR: against that built content)",
                              &run);

int run(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::string resources;
    bool resourcesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--resources") {
            if (i + 1 == args.size() || resourcesGiven) return command.usageError();
            resources = args[++i];
            resourcesGiven = true;
        } else if (arg.rfind("--resources=", 0) == 0 && !resourcesGiven) {
            resources = arg.substr(12);
            resourcesGiven = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return command.usageError();
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty() || (resourcesGiven && resources.empty())) return command.usageError();
    std::error_code ec;
    if (resourcesGiven && !std::filesystem::is_directory(resources, ec)) {
        std::fprintf(stderr, "check-level: %s: no such resource folder\n", resources.c_str());
        return 2;
    }

    hstool::LevelChecker checker(resources);
    int faults = 0, faultyFiles = 0, warnings = 0;
    for (const std::string& file : files) {
        int inFile = 0;
        for (const hstool::LevelFault& fault : checker.checkFile(file)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), fault.text().c_str());
            (fault.warning ? warnings : inFile) += 1;
        }
        faults += inFile;
        faultyFiles += inFile == 0 ? 0 : 1;
    }
    const std::string warned =
        warnings == 0 ? "" : ", " + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    if (!resourcesGiven) std::printf("note: no --resources given: pictures and music not checked\n");
    for (const std::string& note : checker.notes()) std::printf("note: %s\n", note.c_str());
    if (faults == 0) {
        std::printf("%zu file%s checked, no faults%s\n", files.size(), files.size() == 1 ? "" : "s",
                    warned.c_str());
    } else {
        std::printf("%zu file%s checked, %d fault%s in %d file%s%s\n", files.size(),
                    files.size() == 1 ? "" : "s", faults, faults == 1 ? "" : "s", faultyFiles,
                    faultyFiles == 1 ? "" : "s", warned.c_str());
    }
    std::fflush(stderr);
    return std::fflush(stdout) == 0 && faults == 0 ? 0 : 1;
}

}  // namespace
