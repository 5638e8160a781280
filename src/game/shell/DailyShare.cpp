#include "game/shell/DailyShare.h"

#include "game/blocks/PlayerTexts.h"
#include "game/blocks/rules/Modes.h"

namespace Fernwick::Blocks {

std::string DailyShareText(const DailyResult& r) {
    const char* mode = FindMode(r.gameIndex) ? Texts::ModeTitle(r.gameIndex) : "";
    std::string text = "Tessalune daily " + FormatDailyDate(r.date) + " \xC2\xB7 " + mode + "\n";
    text += std::to_string(r.score) + " points";
    if (r.streak > 1) text += " \xC2\xB7 " + std::to_string(r.streak) + " days in a row";
    if (r.percentile) text += " \xC2\xB7 better than " + std::to_string(*r.percentile) + "%";
    text += "\n";
    // Green squares for the share of players beaten (or, offline, one per order of
    // magnitude of the score), a yellow one at the edge, white for the rest.
    int filled = 0;
    if (r.percentile) {
        filled = (*r.percentile * kShareSquares + 50) / 100;
    } else {
        for (int64_t s = r.score; s > 0 && filled < kShareSquares; s /= 3) ++filled;
    }
    for (int i = 0; i < kShareSquares; ++i) {
        if (i < filled - 1 || (i == filled - 1 && filled == kShareSquares)) text += "\xF0\x9F\x9F\xA9";  // green square
        else if (i == filled - 1) text += "\xF0\x9F\x9F\xA8";                                          // yellow square
        else text += "\xE2\xAC\x9C";                                                                     // white square
    }
    return text;
}

}  // namespace Fernwick::Blocks
