// GameOptions: the game's command-line options (see GameOptions.h).
#include "app/GameOptions.h"

#include <cerrno>
#include <cstdlib>

#include "level/LevelData.h"

namespace {

// Accepts digits alone, so signs, spaces and empty text fail, while leading zeros pass ("007" is
// 7). Nine digits at most, 999999999, fit even a 32-bit long, so strtol() cannot overflow. When
// the range test fails, out has already been written.
bool parseWhole(const std::string& text, long lo, long hi, long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return out >= lo && out <= hi;
}

}  // namespace

const char* GameOptions::usage() {
    return "  --level S-L         start stage S, level L (1-4, 1-20) through the loading screen\n"
           "  --endless           start the next endless level\n"
           "  --autoplay SEED     the automatic player plays the level; exit code 10 won,\n"
           "                      11 died, 12 a human was killed\n";
}

// Collects unknown arguments in rest and hands them back only on success. After a failure args is
// unchanged, though fields set by earlier options keep their new values.
bool GameOptions::take(std::vector<std::string>& args, std::string* error) {
    std::vector<std::string> rest;
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--level") {
            if (i + 1 >= args.size()) return fail("--level needs STAGE-LEVEL, e.g. --level 1-1");
            const std::string value = args[++i];
            const std::size_t dash = value.find('-');
            long s = 0, l = 0;
            // The first dash splits the value: "2-15" becomes stage 1 and level 14, counted from
            // zero. "1-2-3" is refused, because "2-3" is not all digits.
            if (dash == std::string::npos || !parseWhole(value.substr(0, dash), 1, LevelData::kStages, s) ||
                !parseWhole(value.substr(dash + 1), 1, LevelData::kLevelsPerStage, l))
                return fail("--level " + value +
                            ": expected STAGE-LEVEL with a stage of 1-4 and a level of 1-20");
            startLevel = true;
            stage = static_cast<int>(s) - 1;
            level = static_cast<int>(l) - 1;
        } else if (a == "--endless") {
            startLevel = true;
            stage = level = -1;
        } else if (a == "--autoplay") {
            if (i + 1 >= args.size()) return fail("--autoplay needs a SEED (a whole number)");
            const std::string value = args[++i];
            // strtoull() would accept a sign and stop quietly at a stray letter, so the text is
            // checked first.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
                value.size() > 19)
                return fail("--autoplay " + value + ": the seed is a whole number");
            errno = 0;
            autoplaySeed = std::strtoull(value.c_str(), nullptr, 10);
            if (errno) return fail("--autoplay " + value + ": the seed is too large");
            autoplay = true;
        } else {
            rest.push_back(a);
        }
    }
    // Tested after the loop, so --autoplay may stand before or after the option that names the
    // level.
    if (autoplay && !startLevel) return fail("--autoplay needs --level S-L or --endless");
    args = std::move(rest);
    return true;
}
