/*
 * Turns finished simulation runs into one PNG, a row per run with a score panel and a narrower
 * moves panel. DrawBalancePlot opens the fonts and the sheet, lays out the rows and builds sorted
 * markers; DrawPanel then bins the values, fixes both scales and paints grid, bars, day outline,
 * axes and markers in that order, later layers covering earlier ones. ParsePlotSize and
 * CheckWritable draw nothing and return a reason, or an empty string when all is well, so a caller
 * can reject bad arguments early.
 */
#include "BalancePlot.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "PlotSheet.h"

namespace SimPlot {
namespace {

using Fernwick::Blocks::ModeStats;
using Tools::FontPtr;
using Tools::Rgb;
using Tools::Sheet;

constexpr int kMargin = 20;
constexpr int kHeader = 56;
constexpr int kGap = 16;

const Rgb kText{40, 40, 48}, kDim{110, 110, 120}, kFrame{208, 208, 214}, kBack{255, 255, 255};
const Rgb kGrid{236, 236, 240}, kAxis{150, 150, 160}, kMark{30, 30, 38};

Rgb BotColor(const std::string& bot) { return bot == "greedy" ? Rgb{230, 85, 13} : Rgb{33, 113, 181}; }
// One part colour to two parts white: a channel of 33 becomes (33 + 510) / 3 = 181.
Rgb Lighter(Rgb c) { return Rgb{uint8_t((c.r + 2 * 255) / 3), uint8_t((c.g + 2 * 255) / 3), uint8_t((c.b + 2 * 255) / 3)}; }

// A round step (1, 2 or 5 times a power of ten) giving about `ticks` intervals over span.
double NiceStep(double span, int ticks) {
    // Also keeps zero and negative spans away from the logarithm.
    if (span <= 0) return 1;
    // The step is rounded up, so there are at most about `ticks` intervals, sometimes far fewer:
    // span 870 over 4 gives raw = 217.5 and p = 100; 100 and 200 are too small, so the step is
    // 500. It never drops below 1, since the labels are whole numbers and would repeat.
    const double raw = span / ticks;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * p) return std::max(1.0, m * p);
    return std::max(1.0, 10 * p);
}

std::string Int(int64_t v) { return std::to_string(v); }

struct Marker {
    std::string label;
    double value = 0;
    bool day = false;  // the day's deal: drawn solid in its own colour
};

const Rgb kDay{120, 40, 150};

// Integer values binned over [lo, hi] with an integer bin width.
struct Histogram {
    // Bin i covers lo + i * width up to, but not including, lo + (i + 1) * width.
    int64_t lo = 0, width = 1;
    std::vector<int64_t> counts;
    // The tallest bin's count, brought up to date by Add.
    int64_t top = 0;

    Histogram(int64_t from, int64_t to, int maxBins) : lo(from) {
        const int64_t span = to - from + 1;
        // Both divisions round up, so the bins cover the whole range without exceeding maxBins.
        // For 0..999 and 80 bins, span is 1000, width is 1079 / 80 = 13 and there are 1012 / 13 =
        // 77 bins, reaching to 1001.
        width = std::max<int64_t>(1, (span + maxBins - 1) / maxBins);
        counts.assign(size_t((span + width - 1) / width), 0);
    }
    // Values must lie within the range given to the constructor, as the index is not checked.
    void Add(const std::vector<int64_t>& values) {
        for (int64_t v : values) ++counts[size_t((v - lo) / width)];
        top = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    }
    // The exclusive end of the last bin, which may lie beyond the largest value.
    int64_t Hi() const { return lo + width * int64_t(counts.size()); }
};

struct Fonts {
    TTF_Font* title = nullptr;
    TTF_Font* label = nullptr;
    TTF_Font* small = nullptr;
};

// One panel: a histogram of `values` (bars) and of `day` when given (an outline on the
// same bins), labelled axes, and vertical markers.
void DrawPanel(Sheet& sheet, const Fonts& f, int x, int y, int w, int h, const std::string& title,
               const std::string& axisName, const std::vector<int64_t>& values, const std::vector<int64_t>* day,
               const std::vector<Marker>& marks, Rgb color) {
    sheet.Fill(x, y, w, h, kFrame);
    sheet.Fill(x + 1, y + 1, w - 2, h - 2, kBack);
    sheet.Text(f.label, title, x + 10, y + 6, kText);

    // The top margin holds the title and two rows of marker labels; the left one holds the count
    // labels.
    const int left = 56, right = 16, top = 68, bottom = 40;
    const int px = x + left, py = y + top, pw = w - left - right, ph = h - top - bottom;
    // A panel too small to plot in, or without games, keeps just its frame and title. The empty
    // check must also come before the minimum and maximum are dereferenced.
    if (pw < 40 || ph < 30 || values.empty()) return;

    auto [mn, mx] = std::minmax_element(values.begin(), values.end());
    int64_t from = *mn, to = *mx;
    // Widening the range to both sets lets them share bins and keeps every value inside them when
    // Add runs.
    if (day && !day->empty()) {
        const auto [dmn, dmx] = std::minmax_element(day->begin(), day->end());
        from = std::min(from, *dmn);
        to = std::max(to, *dmx);
    }
    // About one bin per 6 pixels. At the default width of 1400 the score panel has pw = 734 and is
    // capped at 80 bins, while the moves panel has pw = 466 and gets 77.
    const int bins = std::clamp(pw / 6, 8, 80);
    Histogram hist(from, to, bins), dayHist(from, to, bins);
    hist.Add(values);
    if (day) dayHist.Add(*day);
    const double lo = double(hist.lo), hi = double(hist.Hi());
    auto toX = [&](double v) { return px + (v - lo) / (hi - lo) * pw; };
    // A day's spike (a bot that plays one deal the same way every time) may pass the
    // top at twice the usual peak: it is clipped there and its count written beside it.
    const double yTop = double(std::max<int64_t>({hist.top, std::min(dayHist.top, 2 * hist.top), 1}));
    // Count 0 sits on the axis and yTop at the plot's upper edge. With a usual peak of 50 and a
    // day's peak of 300, yTop is 100; its floor of 1 keeps this division valid.
    auto toY = [&](double c) { return py + ph - c / yTop * ph; };

    // Count grid and labels on the left.
    const double yStep = NiceStep(yTop, 4);
    // The small tolerance keeps the last line when repeated adding drifts slightly past yTop.
    for (double c = 0; c <= yTop + 1e-9; c += yStep) {
        const int gy = int(std::lround(toY(c)));
        if (c > 0) sheet.Fill(px, gy, pw, 1, kGrid);
        sheet.Text(f.small, Int(int64_t(c)), px - 6, gy - 8, kDim, true);
    }
    sheet.Text(f.small, "games", x + 6, py + ph + 21, kDim);

    // Bars, a light fill under a darker top.
    for (size_t i = 0; i < hist.counts.size(); ++i) {
        if (hist.counts[i] == 0) continue;
        const int x0 = int(std::lround(toX(lo + double(hist.width) * double(i))));
        // Computed just as the next bar's x0 is, so rounding leaves no stray gaps or overlaps
        // between neighbours.
        const int x1 = int(std::lround(toX(lo + double(hist.width) * double(i + 1))));
        const int y0 = int(std::lround(toY(double(hist.counts[i]))));
        // Bars wider than 3 pixels give up one as a gap, so 100 to 109 is drawn 8 wide; narrower
        // ones stay at least 1 wide and do not vanish.
        const int bw = std::max(1, x1 - x0 - (x1 - x0 > 3 ? 1 : 0));
        sheet.Fill(x0, y0, bw, py + ph - y0, Lighter(color));
        sheet.Fill(x0, y0, bw, 2, color);
    }
    // The day's games as a step outline over the bars.
    if (day) {
        std::vector<std::pair<int, int64_t>> clipped;  // x of the label, count
        // The whole outline is one stroke, so pixels shared by a riser and the level line after it
        // are not blended twice.
        sheet.BeginStroke();
        float lastY = float(toY(0));
        // The extra pass beyond the last bin has count 0 and brings the outline back down to the
        // axis.
        for (size_t i = 0; i <= dayHist.counts.size(); ++i) {
            const float bx = float(toX(lo + double(dayHist.width) * double(i)));
            const int64_t count = i < dayHist.counts.size() ? dayHist.counts[i] : 0;
            const float by = float(toY(std::min(double(count), yTop)));
            sheet.Line(bx, lastY, bx, by, 2.0f, kDay);
            if (i < dayHist.counts.size()) {
                const float nx = float(toX(lo + double(dayHist.width) * double(i + 1)));
                sheet.Line(bx, by, nx, by, 2.0f, kDay);
                // Labels wait until the outline is finished, so that later segments do not run
                // over them.
                if (double(count) > yTop) clipped.push_back({int(nx) + 4, count});
            }
            lastY = by;
        }
        sheet.EndStroke();
        for (const auto& [cx, count] : clipped) sheet.Text(f.small, Int(count) + " games", cx, py + 2, kDay);
    }

    // Value axis with round ticks.
    sheet.Fill(px, py + ph, pw, 1, kAxis);
    sheet.Fill(px, py, 1, ph, kAxis);
    // About one tick per 90 pixels, and at least two intervals are asked for.
    const double xStep = NiceStep(hi - lo, std::max(2, pw / 90));
    // Starts at the first multiple of the step not below lo: lo = 130 with step 50 starts at 150.
    for (double v = std::ceil(lo / xStep) * xStep; v <= hi + 1e-9; v += xStep) {
        const int gx = int(std::lround(toX(v)));
        sheet.Fill(gx, py + ph, 1, 4, kAxis);
        const std::string s = Int(int64_t(v));
        sheet.Text(f.small, s, gx - Sheet::TextWidth(f.small, s) / 2, py + ph + 5, kDim);
    }
    sheet.Text(f.small, axisName, px + pw, py + ph + 21, kDim, true);

    // Markers: dashed lines, labels staggered so close ones do not overlap.
    // Two label rows under the title; a label takes the first row with room, else the
    // emptier one, moved right past its last label.
    int lastRight[2] = {-1000000, -1000000};
    // Markers must come sorted by value, because only the right end of each row's last label is
    // remembered.
    for (const Marker& m : marks) {
        // Value v covers [v, v + 1) on the axis: a marker sits at its middle.
        const double at = std::clamp(m.value + 0.5, lo, hi);
        const int gx = int(std::lround(toX(at)));
        const Rgb c = m.day ? kDay : kMark;
        if (m.day) {
            sheet.Fill(gx, py - 2, 2, ph + 2, c);
        } else {
            sheet.DashedVLine(gx, py - 2, py + ph, c);
            sheet.DashedVLine(gx + 1, py - 2, py + ph, c);
        }
        const std::string s = m.label;
        const int tw = Sheet::TextWidth(f.small, s);
        // Centred on the marker, but kept 4 pixels inside the panel's frame.
        int tx = std::clamp(gx - tw / 2, x + 4, x + w - 4 - tw);
        int row = 0;
        // Labels keep 6 pixels apart. With the rows ending at 200 and 150, a label at 180 fits in
        // row 1; one at 140 fits in neither, so it goes to row 1, which ends further left, and
        // moves to 156.
        if (tx < lastRight[0] + 6) {
            row = tx >= lastRight[1] + 6 ? 1 : (lastRight[1] < lastRight[0] ? 1 : 0);
            tx = std::max(tx, lastRight[row] + 6);
        }
        sheet.Text(f.small, s, tx, py - 34 + row * 15, c);
        lastRight[row] = tx + tw;
    }
}

}  // namespace

PlotSize DefaultPlotSize(int rows) { return PlotSize{1400, kMargin * 2 + kHeader + std::max(rows, 1) * 260}; }

std::string ParsePlotSize(const std::string& text, int rows, PlotSize& out) {
    int w = 0, h = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "1400x900" converts two items, but "1400x900px" converts
    // three and is refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2)
        return "--plot-size must be WIDTHxHEIGHT in pixels, e.g. 1400x900, got '" + text + "'";
    const int minH = kMargin * 2 + kHeader + std::max(rows, 1) * kMinRowHeight;
    if (w < kMinPlotWidth || h < minH || w > kMaxPlotSide || h > kMaxPlotSide)
        return "--plot-size " + text + " does not fit: " + std::to_string(std::max(rows, 1)) +
               " run(s) need at least " + std::to_string(kMinPlotWidth) + "x" + std::to_string(minH) +
               " and at most " + std::to_string(kMaxPlotSide) + " a side";
    // out is written only on success, so a refused text leaves the caller's size alone.
    out = PlotSize{w, h};
    return {};
}

// Creates and opens nothing, so the answer holds only for this moment; a later failure still comes
// back from SavePng.
std::string CheckWritable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(path);
    if (path.empty()) return "--plot needs a file name";
    if (fs::is_directory(p, ec)) return "cannot write the plot to " + path + ": it is a folder";
    // A bare file name has no parent path and means the current folder.
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "cannot write the plot to " + path + ": no folder " + folder.string();
    if (access(folder.c_str(), W_OK) != 0) return "cannot write the plot to " + path + ": the folder is not writable";
    // Replacing an existing file needs write permission on the file itself, not just on its
    // folder.
    if (fs::exists(p, ec) && access(p.c_str(), W_OK) != 0)
        return "cannot write the plot to " + path + ": the file is not writable";
    return {};
}

bool DrawBalancePlot(const std::vector<PlotRun>& runs, const std::string& subtitle, PlotSize size,
                     const std::string& path, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    bool ok = false;
    {
        // The inner scope closes the fonts before TTF_Quit below; closing them after the library
        // has shut down would be invalid.
        FontPtr title(TTF_OpenFont(Tools::kPlotFontPath, 22));
        FontPtr label(TTF_OpenFont(Tools::kPlotFontPath, 15));
        FontPtr small(TTF_OpenFont(Tools::kPlotFontPath, 12));
        Sheet sheet(size.width, size.height);
        if (!title || !label || !small) {
            error = std::string("cannot open the font ") + Tools::kPlotFontPath + ": " + TTF_GetError();
        } else if (!sheet.Surface()) {
            error = "cannot create a " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                    " picture: " + SDL_GetError();
        } else {
            const Fonts f{title.get(), label.get(), small.get()};
            sheet.Fill(0, 0, size.width, size.height, {246, 246, 249});
            sheet.Text(f.title, "Balance: score and moves per game", kMargin, kMargin, {30, 30, 38});
            sheet.Text(f.label, subtitle, kMargin, kMargin + 30, kDim);
            const int rows = std::max<int>(int(runs.size()), 1);
            // The gaps between rows come off first: two rows at the default height of 616 get (616
            // - 40 - 56 - 16) / 2 = 252 each.
            const int rowH = (size.height - kMargin * 2 - kHeader - (rows - 1) * kGap) / rows;
            const int scoreW = (size.width - kMargin * 2 - kGap) * 3 / 5;
            // The moves panel takes what is left, including any pixel lost to rounding: at width
            // 1400 the panels are 806 and 538 wide.
            const int movesW = size.width - kMargin * 2 - kGap - scoreW;
            for (size_t i = 0; i < runs.size(); ++i) {
                const ModeStats& s = runs[i].usual;
                // Points into runs, and is null when the run has no day; DrawPanel then leaves out
                // the outline.
                const ModeStats* d = runs[i].day ? &*runs[i].day : nullptr;
                const int y = kMargin + kHeader + int(i) * (rowH + kGap);
                const std::string who = s.mode + "  ·  " + s.bot + " bot  ·  " + Int(s.games) + " games";
                char mean[64];
                std::snprintf(mean, sizeof mean, "mean %.1f", s.scoreMean);
                std::vector<Marker> scoreMarks = {{"p10 " + Int(s.scoreP10), double(s.scoreP10)},
                                                  {"p50 " + Int(s.scoreP50), double(s.scoreP50)},
                                                  {"p90 " + Int(s.scoreP90), double(s.scoreP90)}};
                if (d) scoreMarks.push_back({runs[i].dayName + " p50 " + Int(d->scoreP50), double(d->scoreP50), true});
                // The day's median can fall anywhere among the percentiles, and DrawPanel places
                // labels from left to right.
                std::sort(scoreMarks.begin(), scoreMarks.end(),
                          [](const Marker& a, const Marker& b) { return a.value < b.value; });
                DrawPanel(sheet, f, kMargin, y, scoreW, rowH, who + "  ·  score (" + mean + ", max " + Int(s.scoreMax) + ")",
                          "score", s.gameScores, d ? &d->gameScores : nullptr, scoreMarks, BotColor(s.bot));
                // The buffer can be reused because the score title has already copied its text
                // into a string.
                std::snprintf(mean, sizeof mean, "mean %.1f", s.movesMean);
                std::vector<Marker> moveMarks = {{mean, s.movesMean}};
                if (d) {
                    std::snprintf(mean, sizeof mean, " mean %.1f", d->movesMean);
                    moveMarks.push_back({runs[i].dayName + mean, d->movesMean, true});
                    std::sort(moveMarks.begin(), moveMarks.end(),
                              [](const Marker& a, const Marker& b) { return a.value < b.value; });
                }
                DrawPanel(sheet, f, kMargin + scoreW + kGap, y, movesW, rowH, s.mode + "  ·  " + s.bot + "  ·  moves per game",
                          "placements", s.gameMoves, d ? &d->gameMoves : nullptr, moveMarks, BotColor(s.bot));
            }
            ok = sheet.SavePng(path, error);
            // SavePng has put SDL_image's reason in error; the path is added in front of it.
            if (!ok) error = "cannot write " + path + ": " + error;
        }
    }
    TTF_Quit();
    return ok;
}

}  // namespace SimPlot
