/*
 * Each Command adds itself to one map keyed by name, which all() hands out read-only to whoever
 * looks a command up or lists them.
 */
#include "Command.h"

#include <cstdio>
#include <cstdlib>

namespace hstool {

Command::Command(const char* name, const char* usage, const char* help, Run run)
    : name_(name), usage_(usage), help_(help), run_(run) {
    // emplace() leaves the earlier entry alone and reports false when the name is taken.
    if (!registry().emplace(name, this).second) {
        std::fprintf(stderr, "hollowstrike-tool: command '%s' registered twice\n", name);
        std::abort();  // a build mistake, caught on the first run
    }
}

int Command::usageError() const {
    std::fprintf(stderr, "usage: hollowstrike-tool %s %s\n", name_, usage_);
    return 2;
}

const std::map<std::string, const Command*>& Command::all() {
    return registry();
}

std::map<std::string, const Command*>& Command::registry() {
    static std::map<std::string, const Command*> commands;  // built before the first registration
    return commands;
}

}  // namespace hstool
