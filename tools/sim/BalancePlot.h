// The simulator's balance plot: per mode and bot run, the score distribution with its
// p10, p50 and p90 marked, and the placements per game, drawn into one PNG.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/blocks/rules/Simulation.h"

namespace SimPlot {

struct PlotSize {
    int width = 0;
    int height = 0;
};

inline constexpr int kMinPlotWidth = 480;
inline constexpr int kMaxPlotSide = 8192;
inline constexpr int kMinRowHeight = 150;  // one run's row stays readable above this

// The default size for `rows` runs.
PlotSize DefaultPlotSize(int rows);
// Parses "WxH" and checks it leaves every one of `rows` rows readable; an empty string
// with the reason when it does not.
std::string ParsePlotSize(const std::string& text, int rows, PlotSize& out);
// Whether a file can be written at path (its folder exists and is writable, it is not a
// folder); the reason when not.
std::string CheckWritable(const std::string& path);

// One mode and bot: the usual games, and optionally the same count of games on one day's
// deal, drawn as an outline over the usual distribution.
struct PlotRun {
    Fernwick::Blocks::ModeStats usual;
    std::optional<Fernwick::Blocks::ModeStats> day;
    std::string dayName;  // "2026-12-25"
};

// Draws the runs and writes the PNG; false with the reason in `error`.
bool DrawBalancePlot(const std::vector<PlotRun>& runs, const std::string& subtitle,
                     PlotSize size, const std::string& path, std::string& error);

}  // namespace SimPlot
