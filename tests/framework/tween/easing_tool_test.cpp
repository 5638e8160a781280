// tessalune-tools easing: the CSV table matches the curves, the plot is a picture, and
// bad options fail with a message, the usage and exit code 2.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/tween/Easing.h"
#include "support/RunProgram.h"

using namespace Quillon::Tween;

namespace {

// Runs the built tool as a separate process and judges it by exit code and captured text, or by
// the file it writes. The fixture skips each test when no program path is found; otherwise a test
// passes an argument string to RunTool and inspects the result. Table tests split the output into
// lines and cells and compare the numbers with the curve functions linked into this test, so tool
// and library must agree exactly. The tests share no state, and the plot test removes its own
// picture.
std::string ToolPath() { return TestSupport::ProgramPath("tessalune-tools"); }

using ToolRun = TestSupport::ProgramRun;
// stderr is merged when asked.
ToolRun RunTool(const std::string& args, bool mergeErr = false) {
    return TestSupport::RunProgram("tessalune-tools", args, mergeErr);
}

// Empty pieces in the middle are kept, but a separator at the very end adds none: "a,,b" gives
// three parts and "a\n" gives one. The line counts below rely on this, as a final newline adds no
// extra line.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, sep)) parts.push_back(item);
    return parts;
}

class EasingTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (ToolPath().empty()) GTEST_SKIP() << "tessalune-tools is not built: " << ToolPath();
    }
};

TEST_F(EasingTool, TablePrintsEveryCurveAtEachStep) {
    const ToolRun r = RunTool("easing --from -0.5 --to 1.5 --steps 8");
    ASSERT_EQ(r.code, 0);
    const std::vector<std::string> lines = Split(r.out, '\n');
    ASSERT_EQ(lines.size(), 10u);  // header and 8 + 1 rows

    std::string header = "t";
    // Columns follow the enum's numeric order, so easing e sits in cell e + 1, after t.
    for (int e = 0; e < kEasingCount; ++e) header += std::string(",") + EasingName(static_cast<Easing>(e));
    header += ",Sinusoidal.In,Sinusoidal.Out,Sinusoidal.InOut,Elastic.In,Elastic.Out,Elastic.InOut";
    EXPECT_EQ(lines[0], header);

    using Fn = float (*)(float);
    // Same order as the last six header names; entry g is checked against cell 26 + g.
    const Fn groups[] = {&Sinusoidal::In, &Sinusoidal::Out, &Sinusoidal::InOut,
                         &Elastic::In,    &Elastic::Out,    &Elastic::InOut};
    for (int i = 0; i <= 8; ++i) {
        const std::vector<std::string> cells = Split(lines[static_cast<size_t>(i) + 1], ',');
        // 32 cells are t, 25 enum easings and 6 grouped curves. It must hold before the fixed
        // indexes below are used.
        ASSERT_EQ(cells.size(), 32u) << lines[static_cast<size_t>(i) + 1];
        const float t = std::strtof(cells[0].c_str(), nullptr);
        // Exact equality works because quarter steps have no rounding in binary: i = 3 gives -0.5
        // + 0.75 = 0.25.
        EXPECT_EQ(t, -0.5f + 0.25f * static_cast<float>(i));
        // Nine significant digits give back the very float.
        for (int e = 0; e < kEasingCount; ++e) {
            const float expected = CEasings::GetEasing(t, static_cast<Easing>(e));
            const std::string& cell = cells[static_cast<size_t>(e) + 1];
            // NaN never equals itself, so that case is compared as text.
            if (expected != expected) EXPECT_EQ(cell, "nan");
            else EXPECT_EQ(std::strtof(cell.c_str(), nullptr), expected) << EasingName(static_cast<Easing>(e)) << " t=" << t;
        }
        for (int g = 0; g < 6; ++g) EXPECT_EQ(std::strtof(cells[26 + static_cast<size_t>(g)].c_str(), nullptr), groups[g](t));
    }
}

TEST_F(EasingTool, DefaultsAreZeroToOneInAHundredSteps) {
    const ToolRun r = RunTool("easing");
    ASSERT_EQ(r.code, 0);
    const std::vector<std::string> lines = Split(r.out, '\n');
    // A header and 101 rows; step i is at index i + 1, so index 51 holds step 50, t = 0.5.
    ASSERT_EQ(lines.size(), 102u);
    // The comma is part of the match, so "0.01," would not pass for 0.
    EXPECT_EQ(lines[1].substr(0, 2), "0,");
    EXPECT_EQ(lines[101].substr(0, 2), "1,");
    EXPECT_EQ(lines[51].substr(0, 4), "0.5,");
}

TEST_F(EasingTool, BadOptionsExplainAndExitWithTwo) {
    for (const char* args : {"easing --steps 0", "easing --from abc", "easing --to nan", "easing --bogus", "",
                             "nosuchcommand"}) {
        const ToolRun r = RunTool(args, true);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("tessalune-tools:"), std::string::npos) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << args << "\n" << r.out;
    }
    EXPECT_EQ(RunTool("easing --help").code, 0);
}

TEST_F(EasingTool, PlotWritesAPictureAndReportsAnUnwritablePath) {
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_tessalune_easing_plot.png";
    // A leftover picture must not pass for a new one.
    std::remove(path.c_str());
    const ToolRun r = RunTool("easing --plot '" + path + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f.good());
    // Zero-filled, so a file cut short fails the signature or size checks. The 8-byte signature,
    // chunk length and chunk type come first, putting width at offset 16 and height at 20.
    unsigned char head[24] = {};
    f.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, head));
    // IHDR: a sheet large enough for a grid of 31 readable charts.
    const unsigned width = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    // Big-endian: bytes 00 00 04 B0 give 1200.
    const unsigned height = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    EXPECT_GE(width, 1000u);
    EXPECT_GE(height, 1000u);
    std::remove(path.c_str());

    // The options themselves are valid here, so the failed write exits with 1, not the 2 of a
    // usage error.
    const ToolRun bad = RunTool("easing --plot /nonexistent-folder/x.png", true);
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("cannot write"), std::string::npos) << bad.out;
}

}  // namespace
