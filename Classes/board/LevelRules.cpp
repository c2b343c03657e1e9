// LevelRules: spawning, counting and the end of a level (see LevelRules.h).
#include "board/LevelRules.h"

#include <algorithm>
#include <climits>

#include "engine/base/Random.h"

void LevelRules::start(const LevelData& level, SpawnTables tables, int playerHealth) {
    tables_ = std::move(tables);
    bossMode_ = level.bossMode;
    timed_ = level.isTimed();
    minPause_ = level.minTimeBetweenMonsters;
    maxPause_ = level.maxTimeBetweenMonsters;
    playerHealth_ = playerMaxHealth_ = playerHealth;
    monstersKilled_ = moneyEarned_ = monstersSpawned_ = monstersFinished_ = 0;
    bossesSpawned_ = bossesFinished_ = 0;
    monstersToSpawn_ = tables_.monstersToSpawn;
    humanKilled_ = false;
    spawnElapsed_ = 0.f;
    nextSpawnDelay_ = 0.f;
    bossElapsed_ = 0.f;
    nextBossDelay_ = -1.f;
    nextBossIndex_ = 0;
    timeLeft_ = level.timerModeTime;
    timeLeftShown_ = static_cast<int>(level.timerModeTime);
}

float LevelRules::lifeFraction() const {
    if (playerMaxHealth_ <= 0) return 0.f;
    return std::clamp(static_cast<float>(playerHealth_) / static_cast<float>(playerMaxHealth_), 0.f, 1.f);
}

void LevelRules::runSpawnTimer(float dt, std::vector<Decision>& out) {
    // A boss level may send nothing but its schedule.
    if (tables_.monstersInBag <= 0) return;
    if (nextSpawnDelay_ == -1.f) {
        // Whole milliseconds from the minimum to the maximum, inclusive. The
        // level reader refuses a maximum below the minimum; should one get
        // here, the minimum is used rather than dividing by nothing.
        const long span = static_cast<long>(maxPause_) - static_cast<long>(minPause_);
        const long extra =
            span > 0 ? static_cast<long>(engine::Random::below(static_cast<std::uint32_t>(span))) : 0;
        nextSpawnDelay_ = static_cast<float>(minPause_ + extra) / 1000.f;
        spawnElapsed_ = 0.f;
    }
    spawnElapsed_ += dt;
    if (spawnElapsed_ >= nextSpawnDelay_) {
        out.push_back({Decision::SendRandom});
        nextSpawnDelay_ = -1.f;
    }
}

std::vector<LevelRules::Decision> LevelRules::step(float dt) {
    std::vector<Decision> out;
    auto end = [&out](LevelOutcome outcome) {
        Decision d{Decision::End};
        d.outcome = outcome;
        out.push_back(d);
        return out;
    };
    // Health first: dying and finishing the last monster in one frame loses.
    if (playerHealth_ <= 0) return end(LevelOutcomePlayerDied);
    if (humanKilled_) return end(LevelOutcomeHumanKilled);

    if (bossMode_) {
        if (bossesSpawned_ >= tables_.bossesTotal && bossesFinished_ >= bossesSpawned_ &&
            monstersFinished_ >= monstersSpawned_)
            return end(LevelOutcomeWon);
        if (bossesFinished_ < tables_.bossesTotal) runSpawnTimer(dt, out);
        if (bossesSpawned_ < tables_.bossesTotal) {
            if (nextBossDelay_ == -1.f) nextBossDelay_ = scheduled(nextBossIndex_).delay;
            bossElapsed_ += dt;
            // One scheduled creature per frame at most, even when delays coincide.
            if (bossElapsed_ >= nextBossDelay_) {
                Decision d{Decision::SendScheduled};
                d.index = nextBossIndex_;
                out.push_back(d);
                nextBossDelay_ = -1.f;
                ++nextBossIndex_;
            }
        }
        return out;
    }

    // Reaching the count wins before the timer is looked at, so a timed level
    // whose monsters are all finished ends won as well.
    if (monstersSpawned_ >= monstersToSpawn_ && monstersFinished_ >= monstersSpawned_)
        return end(LevelOutcomeWon);
    if (timed_) {
        timeLeft_ -= dt;
        const int whole = static_cast<int>(std::max(timeLeft_, 0.f));
        if (whole != timeLeftShown_) {
            timeLeftShown_ = whole;
            out.push_back({Decision::StatusChanged});
        }
        if (timeLeft_ <= 0.f) return end(LevelOutcomeWon);
        runSpawnTimer(dt, out);
    } else if (monstersSpawned_ < monstersToSpawn_) {
        runSpawnTimer(dt, out);
    }
    return out;
}

MonsterType LevelRules::drawFromBag() {
    if (tables_.monstersInBag <= 0) return MonsterTypeNone;
    const std::uint32_t r = engine::Random::below(static_cast<std::uint32_t>(tables_.monstersInBag));
    std::uint32_t sum = 0;
    for (MonsterEntry& entry : tables_.monsterPossibilities) {
        if (entry.count <= 0) continue;
        if (r < sum + static_cast<std::uint32_t>(entry.count)) {
            // A normal level's list is a bag without replacement; boss and
            // timed levels draw by weight and never use entries up.
            if (normalBag()) {
                --entry.count;
                --tables_.monstersInBag;
            }
            if (entry.type != MonsterTypeHuman) ++monstersSpawned_;
            return entry.type;
        }
        sum += static_cast<std::uint32_t>(entry.count);
    }
    return MonsterTypeNone;
}

void LevelRules::scheduledSent(bool created) {
    ++bossesSpawned_;
    if (!created) ++bossesFinished_;
}

void LevelRules::creatureEscaped(bool human, bool boss, int damage) {
    if (!human) {
        const long long health = static_cast<long long>(playerHealth_) - std::max(damage, 0);
        playerHealth_ = health < INT_MIN ? INT_MIN : static_cast<int>(health);
    }
    if (boss)
        ++bossesFinished_;
    else if (!human)
        ++monstersFinished_;
}

void LevelRules::creatureKilled(bool human, bool boss, int reward) {
    if (boss)
        ++bossesFinished_;
    else if (!human)
        ++monstersFinished_;
    if (human)
        humanKilled_ = true;
    else
        ++monstersKilled_;
    const int gain = std::max(reward, 0);
    moneyEarned_ = gain > INT_MAX - moneyEarned_ ? INT_MAX : moneyEarned_ + gain;
}

void LevelRules::creatureSplit() {
    ++monstersSpawned_;
    ++monstersToSpawn_;
}

int LevelRules::starsFor(int health, int maxHealth) {
    if (health == maxHealth) return 3;
    const double h = health;
    if (h > 0.75 * maxHealth) return 2;
    if (h > 0.5 * maxHealth) return 1;
    return 0;
}
