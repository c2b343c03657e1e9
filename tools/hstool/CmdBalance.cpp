// balance [options]: the automatic player plays every level of the campaign
// RUNS times with the equipment the economy plan gives the player by then,
// and prints the balance table (per level: wins, stars, money, idle time,
// health left, hit rate); then what each planned purchase changes on the
// levels it is bought for, played with and without it from the same seeds
// (wins, health left, time to kill, idle time), and the endless levels 1 to
// N with the equipment of a finished campaign. Plays run in worker
// processes.
//
//   --runs N          plays per level (20)
//   --seed S          the first seed; play i of a level uses S + i (1)
//   --levels DIR      read the level files from DIR first (the source tree's
//                     Resources, so tuning needs no content build)
//   --resources DIR   the built resource tree (the build's)
//   --plan FILE       the economy plan's loadout (tools/levels/loadout.txt):
//                     what is owned at each level, and what is carried where
//   --only S-L,...    only these levels (from 1, as the game numbers them)
//   --parts LIST      campaign,purchases,endless (all three)
//   --endless N       endless levels 1 to N (30)
//   --jobs N          worker processes (the machine's cores)
//   --error POINTS    the aim's spread on the open board (the player's default)
//   --page FILE       also write the tables into FILE between their markers
//
// Exit status 0 when every level reaches the campaign targets and every
// purchase makes its levels easier, 1 when one misses them (the table says
// which), 2 on a usage error.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BalanceRun.h"
#include "Command.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;
using namespace hstool::balance;

namespace {

// Declared ahead because the command object below takes its address, while the body needs the
// helpers defined in between.
int run(const std::vector<std::string>& args);
const hstool::Command command(
    "balance",
    "[--runs N] [--seed S] [--levels DIR] [--resources DIR] [--plan FILE] [--only S-L,...] "
    "[--parts campaign,purchases,endless] [--endless N] [--jobs N] [--error POINTS] [--page FILE]",
    "the automatic player plays the campaign with the planned equipment and prints the balance table", &run);

// Campaign targets.
constexpr float kMinWinRate = 0.9f;
constexpr float kMaxIdleShare = 0.5f;  // past the tutorials

// A purchase is measured on the levels it is bought for: the first of those
// it is carried in, and the finale of that stage when it is carried there.
// It makes them easier when it brings one of these gains (and none of the
// three is as much worse): more of the plays won, more health left, or a
// creature in sight killed sooner on average.
constexpr int kPurchaseLevels = 3;
// The first two gains are differences between shares, so 0.05 is five points, as from 80 % to 85 %
// of the plays won. The third is relative to the time a kill takes without the purchase.
constexpr float kWinGain = 0.05f;
constexpr float kHealthGain = 0.02f;
constexpr float kKillGain = 0.05f;

// One play for a worker. Workers are forked once the task list is complete, so they read it from
// their own copy of memory, and only a task's index in that list travels back with the result. A
// campaign or purchase task leaves endless at 0; an endless one has stage and level -1.
struct Task {
    int group = 0;  // which row it belongs to
    int stage = 0, level = 0, endless = 0;
    std::uint64_t seed = 1;
    Loadout loadout;
};

// One line of a table, or one side of a purchase comparison on one level. It is queued with no
// plays; runTasks fills them in, and only then do the figures below mean anything. With no plays
// they come out as 0 instead of dividing by zero.
struct Row {
    std::string label;
    int stage = 0, level = 0, endless = 0;
    Loadout loadout;
    std::vector<Play> plays;

    // The outcome counts only for a play that finished, so an unfinished one lowers the win rate
    // like a loss.
    int wins() const {
        int n = 0;
        for (const Play& p : plays) n += p.finished && p.outcome == LevelOutcomeWon;
        return n;
    }
    float winRate() const { return plays.empty() ? 0.f : static_cast<float>(wins()) / plays.size(); }
    // Each play weighs the same, however long it took. Unless winsOnly is set, lost and unfinished
    // plays are averaged in too, so the stars and money shown are per play and not per win.
    float mean(float (*f)(const Play&), bool winsOnly = false) const {
        double sum = 0;
        int n = 0;
        for (const Play& p : plays) {
            if (winsOnly && !(p.finished && p.outcome == LevelOutcomeWon)) continue;
            sum += f(p);
            ++n;
        }
        return n ? static_cast<float>(sum / n) : 0.f;
    }
    float stars() const {
        return mean([](const Play& p) { return static_cast<float>(p.stars); });
    }
    float money() const {
        return mean([](const Play& p) { return static_cast<float>(p.money); });
    }
    // Divides the summed idle time by the summed play time, so long plays weigh more. Ten idle
    // seconds in a play of 20 s and ten in one of 80 s give 20 / 100 = 0.2, not the 0.31 that
    // averaging the two shares would give.
    float idleShare() const {
        double idle = 0, all = 0;
        for (const Play& p : plays) {
            idle += p.idleSeconds;
            all += p.seconds;
        }
        return all > 0 ? static_cast<float>(idle / all) : 0.f;
    }
    float seconds() const {
        return mean([](const Play& p) { return p.seconds; });
    }
    float health() const {
        return mean([](const Play& p) { return p.health; });
    }
    // Pooled over all shots like the idle share, so a play with few shots cannot swing the rate.
    float hitRate() const {
        long shots = 0, hits = 0;
        for (const Play& p : plays) {
            shots += p.shots;
            hits += p.hits;
        }
        return shots ? static_cast<float>(hits) / shots : 0.f;
    }
    // Seconds a creature stays in sight before it falls, on average.
    float killSeconds() const {
        // Sums the creature time of all plays before dividing by all kills, so a play without a
        // kill still adds its time. The result is 0 when nothing was killed at all, which
        // compare() takes as having no baseline.
        double seconds = 0;
        long kills = 0;
        for (const Play& p : plays) {
            seconds += p.creatureSeconds;
            kills += p.kills;
        }
        return kills ? static_cast<float>(seconds / kills) : 0.f;
    }
    std::string humanKilled() const {
        // Empty when there was no such play, so the table cell reads "18/20", or else "17/20 (2 by
        // an innocent shot)".
        int n = 0;
        for (const Play& p : plays) n += p.finished && p.outcome == LevelOutcomeHumanKilled;
        return n ? " (" + std::to_string(n) + " by an innocent shot)" : "";
    }
};

// The plays of several rows as one.
Row merged(const std::vector<Row>& rows, const std::vector<int>& groups) {
    // Only the plays are joined; stage, level and loadout keep their defaults, so use just the
    // figures computed from plays. Three levels of 20 runs become one row of 60 plays, and a win
    // on any of them counts the same.
    Row out;
    for (int g : groups) {
        const Row& r = rows[static_cast<std::size_t>(g)];
        out.plays.insert(out.plays.end(), r.plays.begin(), r.plays.end());
    }
    return out;
}

// Declared ahead because compare() words its gains with it.
std::string percent(float f);

// The text can be filled while helps is false: that is a gain in one measure cancelled by a loss
// in another.
struct Gain {
    bool helps = false;
    std::string what;  // "health +12 %, kills 9 % sooner"
};

Gain compare(const Row& with, const Row& without) {
    const float wins = with.winRate() - without.winRate();
    const float health = with.health() - without.health();
    // Positive when creatures fall sooner with the purchase. Without a single kill on the other
    // side there is nothing to divide by, and the measure stays neutral.
    const float kill = without.killSeconds() > 0 ? 1.f - with.killSeconds() / without.killSeconds() : 0.f;
    Gain g;
    auto add = [&g](const std::string& part) { g.what += (g.what.empty() ? "" : ", ") + part; };
    if (wins >= kWinGain) add("wins +" + percent(wins));
    if (health >= kHealthGain) add("health +" + percent(health));
    if (kill >= kKillGain) add("kills " + percent(kill) + " sooner");
    // A loss as large as the gain threshold in any measure vetoes the purchase: six points more
    // wins do not count when three points of health are lost.
    const bool worse = wins <= -kWinGain || health <= -kHealthGain || kill <= -kKillGain;
    g.helps = !g.what.empty() && !worse;
    return g;
}

// Turns the numbering from 1 into the indices from 0 used everywhere else: "1-5" gives stage 0,
// level 4. The outputs are left alone when the text is refused.
bool parseLevel(const std::string& text, int& stage, int& level) {
    int s = 0, l = 0;
    char dash = 0, extra = 0;
    // The fourth conversion is there to fail: "1-5" fills three fields, while "1-5x" fills four
    // and is refused for its trailing character.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &s, &dash, &l, &extra) != 3 || dash != '-') return false;
    if (s < 1 || s > 4 || l < 1 || l > 20) return false;
    stage = s - 1;
    level = l - 1;
    return true;
}

// Runs every task in `jobs` worker processes; each writes one line per play.
bool runTasks(const PlaySetup& setup, const std::vector<Task>& tasks, int jobs, std::vector<Row>& rows) {
    // No more workers than tasks, since a further one would have nothing to play, and at least
    // one.
    jobs = std::max(1, std::min<int>(jobs, static_cast<int>(tasks.size())));
    std::vector<int> readers;
    std::vector<pid_t> children;
    // A fork copies text still waiting in the stdio buffers, and each worker flushes all its
    // streams before it ends, so anything left here would be printed once more per worker.
    std::fflush(nullptr);
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::fprintf(stderr, "balance: no pipe: %s\n", std::strerror(errno));
            return false;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            std::fprintf(stderr, "balance: no worker process: %s\n", std::strerror(errno));
            return false;
        }
        if (pid == 0) {
            // The worker drops its own read end and those inherited from earlier workers. The
            // parent is then the only reader, and if it dies, writing fails instead of blocking on
            // a full pipe.
            close(fds[0]);
            for (int r : readers) close(r);
            FILE* out = fdopen(fds[1], "w");
            engine::setLogLevel(engine::LogLevel::Error);
            // Created after the fork, so each worker has a session of its own and shares no game
            // state with the others.
            Session session(setup);
            int status = 0;
            // Deals the tasks out in strides: with 3 workers and 7 tasks, the first plays 0, 3 and
            // 6, the second 1 and 4, the third 2 and 5. The plays of one row lie side by side in
            // the list, so a slow level is spread over the workers.
            for (std::size_t t = static_cast<std::size_t>(j); t < tasks.size();
                 t += static_cast<std::size_t>(jobs)) {
                const Task& task = tasks[t];
                const Play p = session.play(task.stage, task.level, task.seed, task.loadout, task.endless);
                // A fault ends the worker before the play is written, and its remaining tasks are
                // dropped. The parent notices through both the exit status and the missing lines.
                if (!session.fault().empty()) {
                    std::fprintf(stderr, "balance: %s\n", session.fault().c_str());
                    status = 1;
                    break;
                }
                // Twelve fields, led by the task index. Order and number must match the sscanf in
                // the parent, and a line must fit its 256-byte buffer, or fgets would cut it in
                // two.
                std::fprintf(out, "%zu %d %d %d %d %.3f %.3f %.4f %d %d %.3f %d\n", t, p.finished ? 1 : 0,
                             static_cast<int>(p.outcome), p.stars, p.money, p.seconds, p.idleSeconds,
                             p.health, p.shots, p.hits, p.creatureSeconds, p.kills);
                // Sends each result on at once, so it does not sit in the buffer through the next
                // play and get lost if that one crashes.
                std::fflush(out);
            }
            std::fclose(out);
            // _exit skips the exit handlers and static destructors copied from the parent, and
            // with them the usual flush of the streams, so that is done by hand first.
            std::fflush(nullptr);
            _exit(status);
        }
        // The parent must give up its write end: while any copy is open the reader never sees the
        // end of the pipe. Closing it before the next fork also keeps later workers from
        // inheriting it.
        close(fds[1]);
        readers.push_back(fds[0]);
        children.push_back(pid);
    }
    std::vector<std::string> lines;
    // Reads the workers one after another, each to its end. One whose pipe fills up meanwhile just
    // waits for its turn. This has to come before waitpid, because a worker blocked on a full pipe
    // would never exit.
    for (int fd : readers) {
        FILE* in = fdopen(fd, "r");
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, in)) lines.emplace_back(buffer);
        std::fclose(in);
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A worker killed by a signal has no exit status, so it is counted as failed by WIFEXITED.
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::size_t received = 0;
    for (const std::string& line : lines) {
        // A line that is cut short or names no known task is skipped here and shows up in the
        // count below.
        std::size_t t = 0;
        int finished = 0, outcome = 0;
        Play p;
        if (std::sscanf(line.c_str(), "%zu %d %d %d %d %f %f %f %d %d %f %d", &t, &finished, &outcome,
                        &p.stars, &p.money, &p.seconds, &p.idleSeconds, &p.health, &p.shots, &p.hits,
                        &p.creatureSeconds, &p.kills) != 12 ||
            t >= tasks.size()) {
            continue;
        }
        p.finished = finished != 0;
        p.outcome = static_cast<LevelOutcome>(outcome);
        // Plays arrive worker by worker, so their order in a row depends on the number of jobs.
        // Never take plays[i] for the play with seed + i.
        rows[static_cast<std::size_t>(tasks[t].group)].plays.push_back(p);
        ++received;
    }
    // Each task owes exactly one line. A row short of plays would still yield plausible averages,
    // so a shortfall fails the whole run.
    if (received != tasks.size()) {
        std::fprintf(stderr, "balance: %zu of %zu plays came back\n", received, tasks.size());
        ok = false;
    }
    return ok;
}

std::string percent(float f) {
    // Rounds to whole percent for display only; the targets are tested on the exact value. A win
    // rate of 0.897 prints as "90 %" and still misses the 0.9 target.
    return std::to_string(static_cast<int>(std::lround(f * 100))) + " %";
}

std::string fixed(float f, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, f);
    return buf;
}

std::string thousands(long n) {
    std::string s = std::to_string(n);
    // Works from the right, so earlier positions stay valid after an insertion: 1234567 becomes
    // "1234,567", then "1,234,567". Stopping above 0 keeps "123" from getting a leading comma.
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<std::size_t>(i), ",");
    return s;
}

std::string fileOf(int stage, int level) {
    // Counts from 0, unlike --only: level 1-5 on the command line is lvl_0_4 here and in the
    // tables.
    return "lvl_" + std::to_string(stage) + "_" + std::to_string(level);
}

// Replaces the text between "<!-- balance NAME -->" and "<!-- /balance NAME -->".
bool writeSection(const std::string& page, const std::string& name, const std::string& body) {
    std::ifstream in(page);
    if (!in) {
        std::fprintf(stderr, "balance: %s cannot be read\n", page.c_str());
        return false;
    }
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    // The opening marker includes its line break, and each body ends with one, so both markers
    // keep their own lines and the next run finds them again.
    const std::string open = "<!-- balance " + name + " -->\n", close = "<!-- /balance " + name + " -->";
    const std::size_t a = text.find(open), b = text.find(close);
    // The page is left untouched unless both markers are there in the right order; the length
    // computed below would wrap around otherwise.
    if (a == std::string::npos || b == std::string::npos || b < a) {
        std::fprintf(stderr, "balance: %s has no markers %s ... %s\n", page.c_str(), open.c_str(),
                     close.c_str());
        return false;
    }
    text.replace(a + open.size(), b - a - open.size(), body);
    // Opening the file empties it, so the new text has to be complete in memory by now.
    std::ofstream out(page);
    out << text;
    return static_cast<bool>(out);
}

// Works in two phases. First it parses the options and queues every row of the chosen parts with
// addRow, keeping the row indices per part. Then runTasks plays them all in one batch, and the
// tables are built from the filled rows. Nothing is printed to stdout or written to the page
// before all plays are back.
int run(const std::vector<std::string>& args) {
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    int runs = 20, endless = 30, jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::uint64_t seed = 1;
    PlaySetup setup;
    setup.resources = HS_RESOURCE_DIR;
    // Three steps up from this source file's path as it was compiled: past hstool and tools to the
    // root of the tree.
    setup.levels = (fs::path(__FILE__).parent_path().parent_path().parent_path() / "Resources").string();
    std::string planPath = Plan::defaultPath(), page;
    std::vector<std::pair<int, int>> only;
    bool campaign = true, purchases = true, endlessPart = true;
    // Accepts a number only when it is the whole text and lies in the range. The test for empty
    // text is needed because strtol stops at once there and *end is 0 as well; errno catches
    // values too large for a long.
    auto number = [](const std::string& text, long low, long high, long& out) {
        char* end = nullptr;
        errno = 0;
        out = std::strtol(text.c_str(), &end, 10);
        return !text.empty() && *end == 0 && errno == 0 && out >= low && out <= high;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option without its value, or with a number out of range, matches no branch and ends
        // in the usage error at the bottom of the chain.
        const bool hasValue = i + 1 < args.size();
        long n = 0;
        if (a == "--runs" && hasValue && number(args[i + 1], 1, 1000, n)) {
            runs = static_cast<int>(n);
        } else if (a == "--seed" && hasValue && number(args[i + 1], 0, 1L << 40, n)) {
            seed = static_cast<std::uint64_t>(n);
        } else if (a == "--endless" && hasValue && number(args[i + 1], 0, 1000, n)) {
            endless = static_cast<int>(n);
        } else if (a == "--jobs" && hasValue && number(args[i + 1], 1, 256, n)) {
            jobs = static_cast<int>(n);
        } else if (a == "--error" && hasValue) {
            char* end = nullptr;
            setup.aim.error = std::strtof(args[i + 1].c_str(), &end);
            // Written as a negation so that "nan", which strtof accepts, is refused along with
            // negative values.
            if (*end || !(setup.aim.error >= 0)) return command.usageError();
        } else if (a == "--levels" && hasValue) {
            setup.levels = args[i + 1];
        } else if (a == "--resources" && hasValue) {
            setup.resources = args[i + 1];
        } else if (a == "--plan" && hasValue) {
            planPath = args[i + 1];
        } else if (a == "--page" && hasValue) {
            page = args[i + 1];
        } else if (a == "--only" && hasValue) {
            std::stringstream list(args[i + 1]);
            std::string item;
            while (std::getline(list, item, ',')) {
                int s = 0, l = 0;
                if (!parseLevel(item, s, l)) {
                    std::fprintf(stderr, "balance: --only %s: levels are S-L, stage 1-4 and level 1-20\n",
                                 item.c_str());
                    return 2;
                }
                only.emplace_back(s, l);
            }
        } else if (a == "--parts" && hasValue) {
            // Naming any part switches all three off first, so only the listed ones run.
            campaign = purchases = endlessPart = false;
            std::stringstream list(args[i + 1]);
            std::string item;
            while (std::getline(list, item, ',')) {
                if (item == "campaign")
                    campaign = true;
                else if (item == "purchases")
                    purchases = true;
                else if (item == "endless")
                    endlessPart = true;
                else
                    return command.usageError();
            }
        } else {
            return command.usageError();
        }
        // Every branch that gets here has used a value, so step over it.
        ++i;
    }
    Plan plan;
    std::string error;
    if (!plan.read(planPath, &error)) {
        std::fprintf(stderr, "balance: %s\n", error.c_str());
        return 1;
    }
    auto wanted = [&](int s, int l) {
        return only.empty() || std::find(only.begin(), only.end(), std::make_pair(s, l)) != only.end();
    };

    std::vector<Row> rows;
    std::vector<Task> tasks;
    // Queues one task per run and returns the row's index. Callers keep the index and not a
    // reference, because rows moves its elements as it grows.
    auto addRow = [&](Row row) {
        const int group = static_cast<int>(rows.size());
        for (int r = 0; r < runs; ++r) {
            Task t;
            t.group = group;
            t.stage = row.stage;
            t.level = row.level;
            t.endless = row.endless;
            // Every row uses the same seeds, 1 to 20 by default. This is what lets the rows with
            // and without a purchase be compared.
            t.seed = seed + static_cast<std::uint64_t>(r);
            t.loadout = row.loadout;
            tasks.push_back(t);
        }
        rows.push_back(std::move(row));
        return group;
    };

    // The campaign.
    std::vector<int> campaignRows;
    if (campaign) {
        for (int s = 0; s < 4; ++s)
            for (int l = 0; l < 20; ++l) {
                if (!wanted(s, l)) continue;
                // The number of purchases made by this level, in plan order, so purchase k is
                // owned when the number is above k. Negative means the plan does not list the
                // level.
                const int owned = plan.ownedAt(s, l);
                if (owned < 0) {
                    std::fprintf(stderr, "balance: %s: %s is not in the plan\n", planPath.c_str(),
                                 fileOf(s, l).c_str());
                    return 1;
                }
                Row row;
                row.stage = s;
                row.level = l;
                // The second argument is the purchase to leave out; -1 leaves out none.
                row.loadout = plan.loadout(owned, -1, s, l);
                campaignRows.push_back(addRow(row));
            }
    }
    // Each purchase on the levels it is bought for: the first few it is
    // carried in (owned, and what the player carries there differs without
    // it), each played with and without it from the same seeds; a purchase
    // never carried is shown on the first level it is owned for.
    struct Pair {
        // Index into plan.purchases().
        std::size_t purchase;
        // Parallel to levels: with[i] and without[i] are the two rows played on levels[i].
        std::vector<int> with, without;  // rows, one per level
        std::vector<std::pair<int, int>> levels;
        bool carried = true;
    };
    std::vector<Pair> pairs;
    if (purchases) {
        for (std::size_t k = 0; k < plan.purchases().size(); ++k) {
            const int key = static_cast<int>(k);
            Pair pair;
            pair.purchase = k;
            std::pair<int, int> firstOwned(-1, -1);
            auto carriedAt = [&](int s, int l) {
                const int owned = plan.ownedAt(s, l);
                // Owning is not enough: the purchase counts as carried only if leaving it out
                // changes the loadout on that level.
                return owned > key && !(plan.loadout(owned, -1, s, l) == plan.loadout(owned, key, s, l));
            };
            for (int s = 0; s < 4 && static_cast<int>(pair.levels.size()) < kPurchaseLevels; ++s)
                for (int l = 0; l < 20 && static_cast<int>(pair.levels.size()) < kPurchaseLevels; ++l) {
                    if (plan.ownedAt(s, l) <= key) continue;
                    if (firstOwned.first < 0) firstOwned = {s, l};
                    if (carriedAt(s, l)) pair.levels.emplace_back(s, l);
                }
            // The stage's finale, the level its purchases prepare the player for.
            if (!pair.levels.empty()) {
                // Looks only at the stage where the purchase is first carried. Level index 19 is
                // its last, and it is added as a fourth level at most, if not chosen already and
                // if the purchase is carried there.
                const int stage = pair.levels.front().first;
                if (std::find(pair.levels.begin(), pair.levels.end(), std::make_pair(stage, 19)) ==
                        pair.levels.end() &&
                    carriedAt(stage, 19))
                    pair.levels.emplace_back(stage, 19);
            }
            if (pair.levels.empty() && firstOwned.first >= 0) {
                // Both sides have the same loadout here, so the row merely shows that the purchase
                // is not in use.
                pair.levels.push_back(firstOwned);
                pair.carried = false;
            }
            bool any = false;
            // One wanted level brings in all levels of the purchase, so --only picks which
            // purchases are measured without changing what they are measured on.
            for (const auto& [s, l] : pair.levels) any = any || wanted(s, l);
            if (pair.levels.empty() || !any) continue;
            for (const auto& [s, l] : pair.levels) {
                const int owned = plan.ownedAt(s, l);
                Row with, without;
                with.stage = without.stage = s;
                with.level = without.level = l;
                with.loadout = plan.loadout(owned, -1, s, l);
                // Same number owned, with only this purchase taken out, so any difference comes
                // from it alone.
                without.loadout = plan.loadout(owned, key, s, l);
                with.label = without.label = plan.purchases()[k].name;
                pair.with.push_back(addRow(with));
                pair.without.push_back(addRow(without));
            }
            pairs.push_back(pair);
        }
    }
    // The endless mode with everything the plan buys.
    std::vector<int> endlessRows;
    if (endlessPart) {
        const Loadout all = plan.loadout(static_cast<int>(plan.purchases().size()));
        // Not narrowed by --only, which names campaign levels; use --parts to leave these out.
        for (int e = 1; e <= endless; ++e) {
            Row row;
            row.stage = -1;
            row.level = -1;
            row.endless = e;
            row.loadout = all;
            endlessRows.push_back(addRow(row));
        }
    }
    // Possible with "--parts endless --endless 0", or when --only matches nothing in the chosen
    // parts.
    if (tasks.empty()) {
        std::fprintf(stderr, "balance: nothing to play\n");
        return 2;
    }
    std::fprintf(stderr, "balance: %zu plays in %d worker processes\n", tasks.size(), jobs);
    if (!runTasks(setup, tasks, jobs, rows)) return 1;

    bool targetsMet = true;
    std::string campaignText, purchaseText, endlessText;
    if (!campaignRows.empty()) {
        std::ostringstream o;
        o << "| File | Equipment | Wins | Stars | Money | Time (s) | Idle | Health left | Hits |\n"
             "|---|---|---:|---:|---:|---:|---:|---:|---:|\n";
        int below = 0, idle = 0;
        float stageStars[4] = {0, 0, 0, 0};
        int stageRows[4] = {0, 0, 0, 0};
        std::vector<std::string> misses;
        long shots = 0, hits = 0;
        for (int g : campaignRows) {
            const Row& r = rows[static_cast<std::size_t>(g)];
            o << "| " << fileOf(r.stage, r.level) << " | " << r.loadout.text() << " | " << r.wins() << "/"
              << r.plays.size() << r.humanKilled() << " | " << fixed(r.stars(), 1) << " | "
              << thousands(std::lround(r.money())) << " | " << std::lround(r.seconds()) << " | "
              << percent(r.idleShare()) << " | " << percent(r.health()) << " | " << percent(r.hitRate())
              << " |\n";
            // The first five levels of the first stage are exempt from the idle target, but not
            // from the win target.
            const bool tutorial = r.stage == 0 && r.level < 5;
            if (r.winRate() < kMinWinRate) {
                ++below;
                misses.push_back(fileOf(r.stage, r.level) + " wins " + percent(r.winRate()));
            }
            if (!tutorial && r.idleShare() > kMaxIdleShare) {
                ++idle;
                misses.push_back(fileOf(r.stage, r.level) + " idle " + percent(r.idleShare()));
            }
            // The stage figure is the mean of its level means, over the levels played in this run.
            stageStars[r.stage] += r.stars();
            ++stageRows[r.stage];
            for (const Play& p : r.plays) {
                shots += p.shots;
                hits += p.hits;
            }
        }
        o << "\n"
          << campaignRows.size() << " levels, " << runs << " plays each: " << below << " won less than "
          << percent(kMinWinRate) << " of the time, " << idle << " past the tutorials idle for more than "
          << percent(kMaxIdleShare) << " of the time; hits "
          << percent(shots ? static_cast<float>(hits) / shots : 0.f) << " of the normal weapon's shots.";
        // Skips stages that --only left out, which would divide by zero.
        for (int s = 0; s < 4; ++s)
            if (stageRows[s])
                o << " Stage " << s + 1 << ": " << fixed(stageStars[s] / stageRows[s], 1)
                  << " stars on average.";
        o << "\n";
        if (!misses.empty()) {
            o << "\nMissed targets:";
            for (const std::string& m : misses) o << " " << m << ";";
            o << "\n";
            targetsMet = false;
        }
        campaignText = o.str();
    }
    if (!pairs.empty()) {
        std::ostringstream o;
        o << "| Purchase | Bought for | Equipment with it | Wins with / without | Health left with / without "
             "| "
             "Time to kill (s) with / without | Idle with / without | Easier by |\n"
             "|---|---|---|---:|---:|---:|---:|---|\n";
        int helping = 0;
        std::vector<std::string> idle;
        for (const Pair& p : pairs) {
            const Row w = merged(rows, p.with), wo = merged(rows, p.without);
            std::string levels;
            for (const auto& [s, l] : p.levels) levels += (levels.empty() ? "" : ", ") + fileOf(s, l);
            const Gain gain = compare(w, wo);
            // The merged row carries no loadout, so the equipment shown is that of the first
            // level; later levels may use another.
            const Row& first = rows[static_cast<std::size_t>(p.with.front())];
            o << "| " << plan.purchases()[p.purchase].name << " | " << levels
              << (p.carried ? "" : " (not carried)") << " | " << first.loadout.text() << " | " << w.wins()
              << " / " << wo.wins() << " of " << w.plays.size() << " | " << percent(w.health()) << " / "
              << percent(wo.health()) << " | " << fixed(w.killSeconds(), 1) << " / "
              << fixed(wo.killSeconds(), 1) << " | " << percent(w.idleShare()) << " / "
              << percent(wo.idleShare()) << " | " << (gain.helps ? gain.what : "nothing measured") << " |\n";
            // A purchase with a gain and an equally large loss lands in the second list as well,
            // and its gain text is not shown.
            if (gain.helps)
                ++helping;
            else
                idle.push_back(plan.purchases()[p.purchase].name);
        }
        o << "\n"
          << helping << " of " << pairs.size() << " purchases make the levels they are bought for easier: "
          << "at least " << percent(kWinGain) << " more wins, " << percent(kHealthGain)
          << " more health left, or creatures killed " << percent(kKillGain)
          << " sooner, and none of the three worse by as much.\n";
        if (!idle.empty()) {
            o << "\nMissed targets:";
            for (const std::string& name : idle) o << " " << name << " changes nothing measured;";
            o << "\n";
            targetsMet = false;
        }
        purchaseText = o.str();
    }
    if (!endlessRows.empty()) {
        std::ostringstream o;
        // All endless rows share one loadout, so it is stated once above the table.
        o << "Equipment: " << rows[static_cast<std::size_t>(endlessRows.front())].loadout.text() << ".\n\n"
          << "| Endless level | Wins | Money | Time (s) | Idle | Health left | Hits |\n"
             "|---:|---:|---:|---:|---:|---:|---:|\n";
        for (int g : endlessRows) {
            const Row& r = rows[static_cast<std::size_t>(g)];
            o << "| " << r.endless << " | " << r.wins() << "/" << r.plays.size() << r.humanKilled() << " | "
              << thousands(std::lround(r.money())) << " | " << std::lround(r.seconds()) << " | "
              << percent(r.idleShare()) << " | " << percent(r.health()) << " | " << percent(r.hitRate())
              << " |\n";
        }
        // The endless levels have no targets and do not affect the exit status.
        endlessText = o.str();
    }
    // Only the tables go to stdout; progress and errors go to stderr, so the output can be
    // redirected as it is.
    if (!campaignText.empty()) std::printf("## Campaign\n\n%s\n", campaignText.c_str());
    if (!purchaseText.empty()) std::printf("## Purchases\n\n%s\n", purchaseText.c_str());
    if (!endlessText.empty()) std::printf("## Endless\n\n%s\n", endlessText.c_str());
    if (!page.empty()) {
        bool ok = true;
        // The call stands before "&& ok" so that one failed section does not keep the next from
        // being written. Parts that did not run keep their old text in the page.
        if (!campaignText.empty()) ok = writeSection(page, "campaign", campaignText) && ok;
        if (!purchaseText.empty()) ok = writeSection(page, "purchases", purchaseText) && ok;
        if (!endlessText.empty()) ok = writeSection(page, "endless", endlessText) && ok;
        if (!ok) return 1;
    }
    return targetsMet ? 0 : 1;
}

}  // namespace
