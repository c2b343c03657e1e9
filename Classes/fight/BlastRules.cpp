// BlastRules: the geometry of special weapons and air strikes (see BlastRules.h).
#include "fight/BlastRules.h"

#include <algorithm>
#include <cmath>

namespace blastrules {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.f;

// r mod n, 0 when n is not positive (a degenerate radius or band draws nothing).
std::uint32_t mod(std::uint32_t r, int n) {
    return n > 0 ? r % static_cast<std::uint32_t>(n) : 0u;
}

}  // namespace

float clampToBand(float y, const WalkingBand& band) {
    if (y > band.upper) return band.upper;
    if (y < band.lower) return band.lower;
    return y;
}

float heightInBand(std::uint32_t r, const WalkingBand& band) {
    return band.lower + static_cast<float>(mod(r, static_cast<int>(band.upper - band.lower)));
}

bool explosionReaches(engine::Vec2 foot, float width, engine::Vec2 centre, float radius) {
    const float dx = foot.x + width / 2.f - centre.x;
    const float dy = foot.y - centre.y;
    return std::sqrt(dx * dx + dy * dy) - width / 4.f <= radius;
}

engine::Vec2 landingPoint(engine::Vec2 aim, int scatter, std::uint32_t r1, std::uint32_t r2,
                          float screenWidth, const WalkingBand& band) {
    engine::Vec2 p = aim;
    if (scatter > 0) {
        const auto d = static_cast<float>(mod(r1, scatter));
        const float a = static_cast<float>(r2 % 360u) * kDegrees;
        p.x += std::cos(a) * d;
        p.y += std::sin(a) * d;
    }
    p.x = std::clamp(p.x, 0.f, screenWidth);
    p.y = clampToBand(p.y, band);
    return p;
}

engine::Vec2 arcApex(engine::Vec2 landing, float arcHeight) {
    return engine::Vec2(landing.x, landing.y / 2.f + arcHeight);
}

engine::Vec2 napalmFlamePosition(engine::Vec2 centre, float radius, int index, std::uint32_t r,
                                 const WalkingBand& band) {
    const float half = radius * 0.5f;
    const auto distance = static_cast<float>(static_cast<int>(static_cast<float>(mod(r, int(half))) + half));
    const float a = 40.f * static_cast<float>(index) * kDegrees;
    engine::Vec2 p(centre.x + std::cos(a) * distance, centre.y + std::sin(a) * distance);
    p.y = clampToBand(p.y, band);
    return p;
}

int flameBurnCycles(int seconds) {
    // Counted in whole tenths of a second, three frames a cycle, so no
    // floating-point quotient can fall just short of a whole cycle.
    return seconds > 0 ? seconds * 10 / 3 : 0;
}

float stripWidth(float screenWidth, int count) {
    return count > 0 ? screenWidth / static_cast<float>(count) : screenWidth;
}

engine::Vec2 missileTarget(int index, int count, float screenWidth, std::uint32_t r,
                           const WalkingBand& band) {
    const float s = stripWidth(screenWidth, count);
    return engine::Vec2(s * static_cast<float>(index) + s / 2.f, heightInBand(r, band));
}

engine::Vec2 missileStart(engine::Vec2 target, float screenHeight) {
    return engine::Vec2(target.x - screenHeight, target.y + screenHeight);
}

float missileDelay(int index, int count, float launchWindow) {
    return count > 0 ? static_cast<float>(index) * launchWindow / static_cast<float>(count) : 0.f;
}

bool inStrip(float bodyX, float missileX, float stripWidth) {
    const float half = stripWidth / 2.f;
    return bodyX >= missileX - half && bodyX < missileX + half;
}

engine::Vec2 stripFlamePosition(float missileX, float stripWidth, std::uint32_t rx, std::uint32_t ry,
                                const WalkingBand& band) {
    const float half = stripWidth / 2.f;
    const float x = static_cast<float>(mod(rx, 2 * static_cast<int>(half))) + missileX - half;
    return engine::Vec2(x, heightInBand(ry, band));
}

}  // namespace blastrules
