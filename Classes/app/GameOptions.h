// GameOptions: the game's own command-line options, taken out of the command
// line before the host reads the rest.
//
//   --level S-L        start stage S, level L (both from 1) through the loading screen
//   --endless          start the next endless level
//   --autoplay SEED    the automatic player plays the level with this seed and
//                      the game exits when it ends (10 won, 11 died, 12 human killed)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameOptions {
    bool startLevel = false;  // --level or --endless
    int stage = 0;            // zero-based; -1 with level -1 for endless
    int level = 0;
    bool autoplay = false;
    std::uint64_t autoplaySeed = 0;

    // Exit codes of an automatic run, by outcome.
    static constexpr int kExitWon = 10;
    static constexpr int kExitDied = 11;
    static constexpr int kExitHumanKilled = 12;

    static const char* usage();

    // Takes the game's options out of args (the rest stay, in order).
    // False with *error on a malformed or out-of-range value.
    bool take(std::vector<std::string>& args, std::string* error);
};
