// hollowstrike-tool: dispatches to the registered commands and prints help.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Command.h"

namespace {

void printHelp(std::FILE* out) {
    std::fprintf(out, "usage: hollowstrike-tool COMMAND [ARGS...]\n\ncommands:\n");
    std::size_t width = 0;
    for (const auto& [name, command] : hstool::Command::all()) {
        // The 1 is the space between name and usage: "plist2json FILE" counts as 15. The widest
        // entry sets the column where the help texts start.
        width = std::max(width, name.size() + 1 + std::strlen(command->usage()));
    }
    for (const auto& [name, command] : hstool::Command::all()) {
        std::string left = name + " " + command->usage();
        std::fprintf(out, "  %-*s  %s\n", int(width), left.c_str(), command->help());
    }
    // Listed by hand because main answers it itself, before looking at the registered commands.
    std::fprintf(out, "  %-*s  %s\n", int(width), "help", "show this list");
}

}  // namespace

int main(int argc, char** argv) {
    // Help that was not asked for goes to stderr with status 2.
    if (argc < 2) {
        printHelp(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        printHelp(stdout);
        return 0;
    }
    auto it = hstool::Command::all().find(name);
    if (it == hstool::Command::all().end()) {
        std::fprintf(stderr, "hollowstrike-tool: unknown command '%s'\n\n", name.c_str());
        printHelp(stderr);
        return 2;
    }
    // The command sees only its own arguments, possibly none, and its result becomes the exit
    // status.
    return it->second->run(std::vector<std::string>(argv + 2, argv + argc));
}
