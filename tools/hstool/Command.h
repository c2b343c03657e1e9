// Command: one sub-command of hollowstrike-tool. A command lives in its own
// .cpp in this folder and registers itself with a static object:
//
//   static hstool::Command command("check-level", "FILE...", "check level files", &run);
//
// run() receives the arguments after the command name, prints its result on
// stdout and its complaints on stderr, and returns the exit status (0 when
// everything is fine, 1 on any error, 2 on a usage error).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace hstool {

class Command {
  public:
    using Run = int (*)(const std::vector<std::string>& args);

    Command(const char* name, const char* usage, const char* help, Run run);

    const char* name() const { return name_; }
    const char* usage() const { return usage_; }
    const char* help() const { return help_; }
    int run(const std::vector<std::string>& args) const { return run_(args); }

    // Prints "usage: hollowstrike-tool NAME USAGE" on stderr; returns 2.
    int usageError() const;

    // Every registered command, by name.
    static const std::map<std::string, const Command*>& all();

  private:
    static std::map<std::string, const Command*>& registry();

    const char* name_;
    const char* usage_;
    const char* help_;
    Run run_;
};

}  // namespace hstool
