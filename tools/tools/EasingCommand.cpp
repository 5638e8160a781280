// `tessalune-tools easing`: the easing curves as a CSV table, or as a sheet of small
// charts a designer can look at to pick a curve.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "PlotSheet.h"
#include "framework/tween/Easing.h"

namespace Tools {
namespace {

using Quillon::Tween::CEasings;
using Quillon::Tween::Easing;

// One column of the table: an Easing value, or a curve group no value selects.
struct Curve {
    std::string name;
    // Read only when fn is null; Eval prefers fn.
    Easing easing = Easing::Linear;
    float (*fn)(float) = nullptr;  // set for the groups reached only by name
    int family = 0;                // colours the chart

    float Eval(float t) const { return fn ? fn(t) : CEasings::GetEasing(t, easing); }
};

// The Easing values come first and in numeric order, so a curve's index equals its Easing value up
// to kEasingCount. DrawChart relies on this when it numbers the titles; curves reached by name
// must therefore be appended after the loop.
std::vector<Curve> AllCurves() {
    std::vector<Curve> curves;
    for (int i = 0; i < Quillon::Tween::kEasingCount; ++i) {
        const Easing e = static_cast<Easing>(i);
        // Value 0 gets family 0 and the following values share a family in threes: 1 to 3 give 1,
        // 4 to 6 give 2, and so on.
        curves.push_back({Quillon::Tween::EasingName(e), e, nullptr, i == 0 ? 0 : 1 + (i - 1) / 3});
    }
    using namespace Quillon::Tween;
    // Easing::Linear only fills the field here, as the function pointer decides the result.
    // Families 9 and 10 pick the chart colours of these two groups.
    curves.push_back({"Sinusoidal.In", Easing::Linear, &Sinusoidal::In, 9});
    curves.push_back({"Sinusoidal.Out", Easing::Linear, &Sinusoidal::Out, 9});
    curves.push_back({"Sinusoidal.InOut", Easing::Linear, &Sinusoidal::InOut, 9});
    curves.push_back({"Elastic.In", Easing::Linear, &Elastic::In, 10});
    curves.push_back({"Elastic.Out", Easing::Linear, &Elastic::Out, 10});
    curves.push_back({"Elastic.InOut", Easing::Linear, &Elastic::InOut, 10});
    return curves;
}

// Sample i of n + 1 from a to b inclusive; the last one is b exactly.
float SampleAt(double a, double b, int i, int n) {
    // Returning b directly avoids a rounding error at the end point, and it also keeps n = 0 from
    // reaching the division below.
    if (i >= n) return static_cast<float>(b);
    return static_cast<float>(a + (b - a) * static_cast<double>(i) / static_cast<double>(n));
}

// Negative zero prints as 0 and every NaN as "nan": the sign means nothing to a reader.
void PrintNumber(float v) {
    if (std::isnan(v)) {
        std::printf("nan");
        return;
    }
    // Nine significant digits are enough to read the same float back. The comparison holds for
    // negative zero as well, which is how it turns into plain 0.
    std::printf("%.9g", static_cast<double>(v == 0.0f ? 0.0f : v));
}

// Writes a header and then steps + 1 rows, with columns in the order of curves. The printed t is
// the same float that is passed to Eval, so a row shows the exact input of its values.
int PrintTable(const std::vector<Curve>& curves, double from, double to, int steps) {
    std::printf("t");
    for (const Curve& c : curves) std::printf(",%s", c.name.c_str());
    std::printf("\n");
    for (int i = 0; i <= steps; ++i) {
        const float t = SampleAt(from, to, i, steps);
        PrintNumber(t);
        for (const Curve& c : curves) {
            std::printf(",");
            PrintNumber(c.Eval(t));
        }
        std::printf("\n");
    }
    // Output may still sit in the buffer, so an error such as a full disk can first show up here;
    // it becomes the exit code.
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

// Indexed by Curve::family; DrawChart wraps the index with a modulo, so a family beyond the table
// reuses a colour.
const Rgb kFamilyColors[] = {
    {90, 90, 90},   {33, 113, 181}, {230, 85, 13},  {49, 163, 84},  {117, 107, 177}, {214, 39, 40},
    {23, 160, 165}, {188, 128, 25}, {204, 70, 140}, {100, 130, 40}, {140, 86, 75},
};

// Draws one cell in layers: frame, title, grid and guides, then the curve on top. The curve is
// sampled before the grid is drawn because the vertical scale depends on its lowest and highest
// values.
void DrawChart(Sheet& sheet, const Curve& curve, int index, int x, int y, int w, int h, double from, double to,
               TTF_Font* labelFont, TTF_Font* smallFont) {
    const Rgb frame{208, 208, 214}, back{255, 255, 255}, guide{176, 176, 184}, grid{236, 236, 240};
    const Rgb text{40, 40, 48}, dim{130, 130, 140};
    // The second fill is inset by one pixel on each side, so what remains of the first one forms
    // the border.
    sheet.Fill(x, y, w, h, frame);
    sheet.Fill(x + 1, y + 1, w - 2, h - 2, back);

    const std::string title = index < Quillon::Tween::kEasingCount ? std::to_string(index) + "  " + curve.name : curve.name;
    sheet.Text(labelFont, title, x + 8, y + 5, text);

    // Plot area inside the chart.
    const int px = x + 30, py = y + 28, pw = w - 40, ph = h - 28 - 22;

    // Sample the curve: two samples per pixel column.
    const int n = pw * 2;
    // n intervals need n + 1 samples; a 220 wide cell has a 180 pixel plot area, hence 360
    // intervals and 361 samples.
    std::vector<float> ts(n + 1), vs(n + 1);
    // Starting at 0 and 1 keeps that band in view even for a flat curve, and it keeps hi - lo at 1
    // or more, so toY does not divide by zero.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i <= n; ++i) {
        ts[i] = SampleAt(from, to, i, n);
        vs[i] = curve.Eval(ts[i]);
        // An infinite or NaN sample is left out of the range, since it would spoil the scale for
        // the rest of the curve.
        if (std::isfinite(vs[i])) {
            lo = std::min(lo, vs[i]);
            hi = std::max(hi, vs[i]);
        }
    }
    // Adds 6 percent of the range at both ends: a curve within 0..1 is shown from -0.06 to 1.06.
    const float pad = (hi - lo) * 0.06f;
    lo -= pad;
    hi += pad;
    // Picture rows grow downwards, so lo maps to the bottom edge py + ph and hi to py.
    auto toY = [&](float v) { return py + ph - (v - lo) / (hi - lo) * ph; };
    // Works from the sample index instead of t, so the first sample is at the left edge even when
    // from is greater than or equal to to.
    auto toX = [&](int i) { return px + static_cast<float>(i) / n * pw; };

    // Light grid at quarters of the 0..1 band, dashed guides at 0 and 1.
    for (int q = 1; q < 4; ++q) {
        const int gy = static_cast<int>(std::lround(toY(q * 0.25f)));
        sheet.Fill(px, gy, pw, 1, grid);
    }
    // The vertical lines split the from..to range into quarters, unlike the horizontal ones, which
    // follow the eased value.
    for (int q = 1; q < 4; ++q) sheet.Fill(px + pw * q / 4, py, 1, ph, grid);
    for (float g : {0.0f, 1.0f}) {
        const int gy = static_cast<int>(std::lround(toY(g)));
        sheet.DashedHLine(px, px + pw, gy, guide);
        sheet.Text(smallFont, g == 0.0f ? "0" : "1", px - 5, gy - 7, dim, true);
    }
    sheet.Fill(px, py, 1, ph, guide);
    sheet.Text(smallFont, FormatNumber(from), px, py + ph + 4, dim);
    sheet.Text(smallFont, FormatNumber(to), px + pw, py + ph + 4, dim, true);

    // The curve, broken where it is not a number.
    const Rgb color = kFamilyColors[curve.family % (sizeof kFamilyColors / sizeof kFamilyColors[0])];
    sheet.BeginStroke();
    for (int i = 0; i < n; ++i) {
        // A segment needs both of its ends, so a single bad sample in the middle removes two
        // segments and leaves a gap.
        if (!std::isfinite(vs[i]) || !std::isfinite(vs[i + 1])) continue;
        sheet.Line(toX(i), toY(vs[i]), toX(i + 1), toY(vs[i + 1]), 2.2f, color);
    }
    sheet.EndStroke();
}

int DrawPlot(const std::vector<Curve>& curves, double from, double to, const std::string& path) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "tessalune-tools: cannot start the font library: %s\n", TTF_GetError());
        return kExitFailed;
    }
    // Stays at failure through each error branch; only a saved PNG changes it, so all paths share
    // the TTF_Quit below.
    int result = kExitFailed;
    {
        // The fonts live in this inner block so that they are released before TTF_Quit shuts the
        // library down.
        FontPtr titleFont(TTF_OpenFont(kPlotFontPath, 22));
        FontPtr labelFont(TTF_OpenFont(kPlotFontPath, 14));
        FontPtr smallFont(TTF_OpenFont(kPlotFontPath, 11));
        if (!titleFont || !labelFont || !smallFont) {
            std::fprintf(stderr, "tessalune-tools: cannot open the font %s: %s\n", kPlotFontPath, TTF_GetError());
        } else {
            const int cols = 6;
            // Division rounded up, so a partly filled last row counts: 37 curves give 42 / 6 = 7
            // rows.
            const int rows = static_cast<int>((curves.size() + cols - 1) / cols);
            const int cellW = 220, cellH = 180, gap = 12, margin = 20, header = 48;
            const int width = margin * 2 + cols * cellW + (cols - 1) * gap;
            const int height = margin * 2 + header + rows * cellH + (rows - 1) * gap;
            Sheet sheet(width, height);
            if (!sheet.Surface()) {
                std::fprintf(stderr, "tessalune-tools: cannot create a %dx%d picture: %s\n", width, height, SDL_GetError());
            } else {
                sheet.Fill(0, 0, width, height, {246, 246, 249});
                sheet.Text(titleFont.get(), "Easing curves", margin, margin, {30, 30, 38});
                sheet.Text(labelFont.get(),
                           "t from " + FormatNumber(from) + " to " + FormatNumber(to) +
                               " (x) against the eased value (y); dashed lines mark 0 and 1; numbered curves are Easing values",
                           margin, margin + 28, {110, 110, 120});
                for (size_t i = 0; i < curves.size(); ++i) {
                    // Fills the grid row by row: index 8 lands in column 2, row 1, with its corner
                    // at x = 20 + 2 * 232 = 484 and y = 68 + 192 = 260.
                    const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
                    DrawChart(sheet, curves[i], static_cast<int>(i), margin + c * (cellW + gap),
                              margin + header + r * (cellH + gap), cellW, cellH, from, to, labelFont.get(),
                              smallFont.get());
                }
                std::string error;
                if (!sheet.SavePng(path, error)) {
                    std::fprintf(stderr, "tessalune-tools: cannot write %s: %s\n", path.c_str(), error.c_str());
                } else {
                    std::printf("wrote %s (%zu curves)\n", path.c_str(), curves.size());
                    result = kExitOk;
                }
            }
        }
    }
    TTF_Quit();
    return result;
}

// The help texts below state these defaults in words, so change both together. An empty plot path
// selects the table.
struct EasingOptions {
    double from = 0.0;
    double to = 1.0;
    int steps = 100;
    std::string plot;
};

}  // namespace

Command AddEasingCommand(CLI::App& parent) {
    // The parser holds references to these fields after this function returns. The copy of the
    // shared pointer inside cmd.run keeps them alive, so the Command must exist until parsing is
    // done.
    auto options = std::make_shared<EasingOptions>();
    CLI::App* sub = parent.add_subcommand(
        "easing", "Print every easing curve as a CSV table (t, then one column per curve), or draw them with --plot");
    // A CLI11 validator returns an empty string to accept the value and a message to reject it.
    const CLI::Validator finite(
        [](std::string& s) -> std::string {
            try {
                size_t used = 0;
                const double v = std::stod(s, &used);
                // used is the number of characters stod consumed, so "1.5x" fails with 3 against
                // 4. stod also accepts "inf" and "nan", which isfinite turns down.
                if (used != s.size() || !std::isfinite(v)) return "must be a finite number, got '" + s + "'";
            } catch (...) {
                // stod throws when there is no number at all or when it is out of range.
                return "must be a finite number, got '" + s + "'";
            }
            return {};
        },
        "NUMBER");
    sub->add_option("--from", options->from, "First t of the table (default 0)")->check(finite);
    sub->add_option("--to", options->to, "Last t of the table (default 1)")->check(finite);
    // The lower bound of 1 guarantees at least a first and a last row. Charts choose their own
    // sampling, so this option does not affect --plot.
    sub->add_option("--steps", options->steps, "Intervals between the first and last t: N + 1 rows (default 100)")
        ->check(CLI::Range(1, 10000000));
    sub->add_option("--plot", options->plot, "Draw a grid of labelled charts over --from..--to into this PNG file instead of the table");

    Command cmd;
    cmd.app = sub;
    // The options are read when run is called, not when it is built, so it must be called after
    // the parse.
    cmd.run = [options]() {
        const std::vector<Curve> curves = AllCurves();
        if (!options->plot.empty()) return DrawPlot(curves, options->from, options->to, options->plot);
        return PrintTable(curves, options->from, options->to, options->steps);
    };
    return cmd;
}

}  // namespace Tools
