// The daily result a player shares: name, day, mode, score, streak, and the row of
// squares (the share of players beaten when the server answered, else the score's size).
#include <gtest/gtest.h>

#include "game/shell/DailyShare.h"

namespace {

using Fernwick::Blocks::DailyResult;
using Fernwick::Blocks::DailyShareText;

// The squares' row, one letter a square: g green, y yellow, w white.
std::string Squares(const std::string& text) {
    const std::string row = text.substr(text.rfind('\n') + 1);
    std::string out;
    for (size_t i = 0; i < row.size();) {
        if (row.compare(i, 4, "\xF0\x9F\x9F\xA9") == 0) out += 'g', i += 4;
        else if (row.compare(i, 4, "\xF0\x9F\x9F\xA8") == 0) out += 'y', i += 4;
        else if (row.compare(i, 3, "\xE2\xAC\x9C") == 0) out += 'w', i += 3;
        else return "?" + row;
    }
    return out;
}

TEST(DailyShare, TellsTheDayModeScoreStreakAndARowOfSquares) {
    struct Case {
        DailyResult result;
        std::string firstLines;
        std::string squares;
    };
    const Case cases[] = {
        {{{2027, 1, 3}, 1, 1234, 3, 72},
         "Tessalune daily 2027-01-03 \xC2\xB7 Hexa\n1234 points \xC2\xB7 3 days in a row \xC2\xB7 better than 72%\n",
         "ggggggywww"},
        {{{2027, 1, 3}, 4, 50, 1, 100}, "Tessalune daily 2027-01-03 \xC2\xB7 Bricks Fall\n50 points \xC2\xB7 better than 100%\n",
         "gggggggggg"},
        {{{2027, 1, 3}, 0, 0, 1, 0}, "Tessalune daily 2027-01-03 \xC2\xB7 Flower Blocks\n0 points \xC2\xB7 better than 0%\n",
         "wwwwwwwwww"},
        // Offline: no percentile, the row grows with the score's size.
        {{{2027, 1, 3}, 2, 300, 2, std::nullopt},
         "Tessalune daily 2027-01-03 \xC2\xB7 Glitter\n300 points \xC2\xB7 2 days in a row\n", "gggggywwww"},  // 300, 100, 33, 11, 3, 1
    };
    for (const Case& c : cases) {
        const std::string text = DailyShareText(c.result);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.substr(0, text.rfind('\n') + 1), c.firstLines);
        EXPECT_EQ(Squares(text), c.squares);
    }
}

}  // namespace
