// Finished daily games for the score server's tests: a bot plays a day's deal of a
// mode on the rules model and writes its move record, as the game does.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/MoveRecord.h"
#include "game/blocks/rules/Simulation.h"
#include "game/bricks/rules/BricksSimulation.h"

namespace ScoresTest {

namespace Blocks = Fernwick::Blocks;

struct DailyGame {
    nlohmann::json record;  // the text form, as a client sends it
    int64_t score = 0;      // what the bot's game made
    bool continued = false;
};

inline DailyGame PlayDaily(const Blocks::ModeInfo& mode, const Blocks::DailyDate& date,
                           Blocks::BotKind bot = Blocks::BotKind::Greedy, bool allowContinue = false) {
    const uint64_t seed = Blocks::DailySeed(date, mode.gameIndex);
    Blocks::MoveRecord record;
    Blocks::GameResult result;
    if (mode.IsBlockMode()) {
        auto catalogue = Blocks::MakeCatalogue(mode.board);
        catalogue->InitData();
        result = Blocks::PlayGame(mode, *catalogue, seed, bot, allowContinue, 100000, &record);
    } else {
        result = Blocks::PlayBricksGame(seed, bot, allowContinue, 100000, &record);
    }
    return DailyGame{nlohmann::json::parse(Blocks::EncodeMoveRecord(record)), result.score, result.continued};
}

}  // namespace ScoresTest
