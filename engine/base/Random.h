// Random: the one source of uniform 32-bit unsigned numbers the game draws
// from (reduced with r % n by callers). Seeded from the clock by default;
// tests seed it or script the next values.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

class Random {
public:
    static std::uint32_t next();                         // the next number
    static std::uint32_t below(std::uint32_t n);         // next() % n, 0 when n == 0
    static float unit();                                 // in [0, 1)
    static void seed(std::uint64_t seed);                // deterministic sequence from here on
    static void script(const std::vector<std::uint32_t>& values); // returned first, in order
    static void clearScript();
    static std::size_t scriptedLeft();
};

}  // namespace engine
