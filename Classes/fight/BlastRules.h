// BlastRules: the geometry of special weapons and air strikes — whom an
// explosion reaches, where a projectile lands, where flames stand, where the
// air strike's missiles fall and whom each one hits.
//
// Plain functions of numbers: the random draws come in as arguments, so the
// board draws them from the engine's source and the tests pass their own.
// Points are canvas points; a body's "foot" is its position, the lower-left
// corner of a creature (anchor (0, 0)).
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace blastrules {

// The walking band of a level: foot lines from lower up to, not including, upper.
struct WalkingBand {
    float lower = 0.f;
    float upper = 0.f;
};

// y moved into the band: above the upper bound it takes the upper bound, else
// below the lower bound the lower bound. Projectiles and flames always stand
// where creatures walk.
float clampToBand(float y, const WalkingBand& band);
// A drawn foot line: lower + (r mod (upper - lower)); lower for an empty band.
float heightInBand(std::uint32_t r, const WalkingBand& band);

// Reach of an explosion: d is the distance from the middle of the foot line
// (foot.x + width / 2, foot.y) to the centre; reached when d - width / 4 <=
// radius, so wider creatures are reached from further away. Damage does not
// fall off with distance.
bool explosionReaches(engine::Vec2 foot, float width, engine::Vec2 centre, float radius);

// Landing point of a special weapon aimed at `aim`: moved (r1 mod scatter)
// points in the direction (r2 mod 360) degrees when scatter > 0, x clamped to
// [0, screenWidth], y into the band.
engine::Vec2 landingPoint(engine::Vec2 aim, int scatter, std::uint32_t r1, std::uint32_t r2,
                          float screenWidth, const WalkingBand& band);
// Top of a thrown projectile's arc: (landing x, landing y / 2 + arcHeight).
engine::Vec2 arcApex(engine::Vec2 landing, float arcHeight);

// Napalm: kNapalmFlames flames around the centre, flame i in the direction
// 40 x i degrees at int((r mod int(radius / 2)) + radius / 2) points, from
// half the radius up to the radius; y into the band.
constexpr int kNapalmFlames = 9;
engine::Vec2 napalmFlamePosition(engine::Vec2 centre, float radius, int index, std::uint32_t r,
                                 const WalkingBand& band);

// A flame shows its three burning frames of 0.1 s this many times for a fire
// of `seconds`, then vanishes: 50 cycles for 15 s.
constexpr float kFlameFrameDelay = 0.1f;
int flameBurnCycles(int seconds);

// Air strike: `count` missiles, missile i over the strip of width
// screenWidth / count centred on s x i + s / 2, so the strips tile the screen
// from 0 to its width.
float stripWidth(float screenWidth, int count);
// Where missile i lands: the middle of its strip, at a drawn height in the band.
engine::Vec2 missileTarget(int index, int count, float screenWidth, std::uint32_t r, const WalkingBand& band);
// Where it starts: screenHeight to the left and above, so it dives at 45 degrees.
engine::Vec2 missileStart(engine::Vec2 target, float screenHeight);
// Launches spread evenly over the launch window: i x window / count.
float missileDelay(int index, int count, float launchWindow);
// A body whose lower-left x lies in [missileX - s / 2, missileX + s / 2) is in
// the missile's strip; a creature still entering (x < 0) is in none.
bool inStrip(float bodyX, float missileX, float stripWidth);
// A flame of a burning strip: x = (rx mod (2 x int(s / 2))) + missileX - s / 2,
// y a drawn height in the band.
engine::Vec2 stripFlamePosition(float missileX, float stripWidth, std::uint32_t rx, std::uint32_t ry,
                                const WalkingBand& band);

}  // namespace blastrules
