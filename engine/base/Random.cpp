/*
 * Produces the game's random numbers from one process-wide state. A draw takes the next scripted
 * value if there is one and otherwise steps the generator; below() and unit() are built on next(),
 * so scripts steer them as well.
 */
#include "engine/base/Random.h"

#include <chrono>

namespace engine {

namespace {

// xoshiro128** : small, fast and statistically sound for a game.
struct State {
    std::uint32_t s[4];
    std::deque<std::uint32_t> scripted;
    State() {
        auto t = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        reseed(t);
    }
    // Advances x through the reference, so the two calls in reseed give different words from one
    // seed.
    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void reseed(std::uint64_t seed) {
        std::uint64_t a = splitmix(seed), b = splitmix(seed);
        s[0] = std::uint32_t(a); s[1] = std::uint32_t(a >> 32);
        s[2] = std::uint32_t(b); s[3] = std::uint32_t(b >> 32);
        // An all-zero state would only ever produce zeros.
        if (!(s[0] | s[1] | s[2] | s[3])) s[0] = 1;
    }
    static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t next() {
        std::uint32_t result = rotl(s[1] * 5, 7) * 9;
        std::uint32_t t = s[1] << 9;
        s[2] ^= s[0]; s[3] ^= s[1]; s[1] ^= s[2]; s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};

State& state() {
    static State st;
    return st;
}

}  // namespace

std::uint32_t Random::next() {
    State& st = state();
    // Scripted values leave the generator untouched, so its sequence resumes where it stopped.
    if (!st.scripted.empty()) {
        std::uint32_t v = st.scripted.front();
        st.scripted.pop_front();
        return v;
    }
    return st.next();
}

// For n == 0 nothing is drawn, so no scripted value is used up.
std::uint32_t Random::below(std::uint32_t n) { return n == 0 ? 0 : next() % n; }

// Keeps 24 bits, which a float holds exactly; the largest result is 16777215/16777216, so 1 is
// never reached.
float Random::unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }

// Leaves queued scripted values in place; they still come first.
void Random::seed(std::uint64_t seed) { state().reseed(seed); }

void Random::script(const std::vector<std::uint32_t>& values) {
    for (auto v : values) state().scripted.push_back(v);
}

void Random::clearScript() { state().scripted.clear(); }

std::size_t Random::scriptedLeft() { return state().scripted.size(); }

}  // namespace engine
