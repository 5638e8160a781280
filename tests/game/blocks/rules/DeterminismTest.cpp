// Seeded games play the same on every build: a fixed run of bot games in each mode,
// continues taken, hashed into one number that is pinned here. A change that alters
// what a seed plays (dealing, scoring, the bots, the seed mixing) shows up as a new
// hash; if the change is meant, say so where it lands and pin the new value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/Simulation.h"
#include "game/bricks/rules/BricksSimulation.h"

using namespace Fernwick::Blocks;

namespace {

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
};

uint64_t RunHash(const ModeInfo& mode, BotKind bot) {
    SimOptions o;
    o.bot = bot;
    o.games = 12;
    o.seed = 2026;
    o.allowContinue = true;
    o.maxMoves = 400;
    const ModeStats s = mode.IsBlockMode() ? SimulateMode(mode, o) : SimulateBricks(o);
    Fnv f;
    for (int64_t v : s.gameScores) f.Add(v);
    for (int64_t v : s.gameMoves) f.Add(v);
    for (const auto& [lines, times] : s.linesByCount) {
        f.Add(lines);
        f.Add(times);
    }
    f.Add(s.rotationsEarned);
    f.Add(s.rotationsSpent);
    f.Add(s.rowsBroken);
    f.Add(s.capped);
    f.Add(s.stalls);
    return f.h;
}

struct Pinned {
    const char* mode;
    BotKind bot;
    uint64_t hash;
};

constexpr Pinned kPinned[] = {
    {"FlowerBlocks", BotKind::Random, 0xd9758b3a9e5b10c7ull},
    {"FlowerBlocks", BotKind::Greedy, 0xe79a8a37f1e25315ull},
    {"Hexa", BotKind::Random, 0x945a9075e75d8bf2ull},
    {"Hexa", BotKind::Greedy, 0xf12ee996ac1134daull},
    {"Glitter", BotKind::Random, 0xaab49154ee84e3eaull},
    {"Glitter", BotKind::Greedy, 0x07a5be06dfdb1d6aull},
    {"FlowerHexa", BotKind::Random, 0x2df00a79cc9a7382ull},
    {"FlowerHexa", BotKind::Greedy, 0xb760e2f9f33d4466ull},
    {"BricksFall", BotKind::Random, 0xa5474b5be53b68f4ull},
    {"BricksFall", BotKind::Greedy, 0x5c2831a189c8d1d9ull},
};

}  // namespace

TEST(Determinism, ASeededRunOfBotGamesHashesToItsPinnedValueInEveryMode) {
    for (const Pinned& p : kPinned) {
        const ModeInfo* mode = nullptr;
        for (const ModeInfo& m : kModes)
            if (m.name == p.mode) mode = &m;
        ASSERT_NE(mode, nullptr) << p.mode;
        const uint64_t hash = RunHash(*mode, p.bot);
        EXPECT_EQ(hash, p.hash) << p.mode << " " << kBotNames[static_cast<size_t>(p.bot)] << ": 0x" << std::hex << hash;
    }
}
