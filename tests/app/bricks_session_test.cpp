// BricksFall through the real executable: a slide replayed from the dump's cell
// centres moves that brick and submits the candidates, and the tutorial played
// through pointer events ends where the rules model says it does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "drive/Finger.h"
#include "game/bricks/rules/BricksGame.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using TestSupport::ReadText;
using TestSupport::TempFolder;
using TestSupport::WriteText;
namespace Blocks = Fernwick::Blocks;

std::string Q(const std::string& path) { return "'" + path + "'"; }

using TestSupport::RunGame;

json ReadJson(const std::string& path) { return json::parse(ReadText(path), nullptr, false); }

struct Point {
    double x = 0, y = 0;
};

// Window pixels of every well cell's centre, from a dump.
std::vector<Point> CellCentres(const json& dump) {
    std::vector<Point> out(96);
    for (const json& c : dump["well"]["cells"])
        out[size_t(c["r"].get<int>() * 8 + c["c"].get<int>())] = {c["x"].get<double>(), c["y"].get<double>()};
    return out;
}

std::string Sample(int frame, const char* type, Point p) {
    return "{\"frame\":" + std::to_string(frame) + ",\"type\":\"" + type + "\",\"x\":" + std::to_string(p.x) +
           ",\"y\":" + std::to_string(p.y) + "}\n";
}

// A press on cell (r, c), three moves to cell (r, c + dx), a release: the slide
// driver's samples from `frame` on, one a frame.
std::string SlideSamples(int frame, const std::vector<Point>& centres, int r, int c, int dx) {
    const Point from = centres[size_t(r * 8 + c)];
    const Point to = centres[size_t(r * 8 + c + dx)];
    std::string s;
    Drive::Finger finger([&](const Platform::PointerSample& p) {
        const char* type = p.action == Platform::PointerAction::Down ? "down"
                           : p.action == Platform::PointerAction::Up ? "up"
                                                                     : "move";
        s += Sample(frame, type, {p.position.x, p.position.y});
    }, [&] { ++frame; });
    Drive::SlideBrick(finger, {{float(from.x), float(from.y)}, {float(to.x), float(to.y)}});
    return s;
}

class BricksSession : public testing::Test {
protected:
    void SetUp() override {
        if (TestSupport::ProgramPath("tessalune").empty()) GTEST_SKIP() << "tessalune is not built next to the tests";
        const auto r = RunGame("--headless --frames 60 --scene BricksFall --data-dir " + Q(tmp / "probe") +
                               " --dump-state " + Q(tmp / "probe.json"));
        ASSERT_EQ(r.code, 0) << r.out;
        first = ReadJson(tmp / "probe.json");
        centres = CellCentres(first);
    }
    TempFolder tmp;
    json first;
    std::vector<Point> centres;
};

}  // namespace

TEST_F(BricksSession, ASlideReplayedFromTheDumpsCellCentresMovesThatBrickAndSubmitsTheCandidates) {
    // Step 0: the vertical pair with its origin on (8, 2) goes one column right.
    int pair = -1;
    for (const json& b : first["bricks"])
        if (b["startX"] == 2 && b["startY"] == 8) pair = b["index"].get<int>();
    ASSERT_GE(pair, 0) << first.dump();
    EXPECT_TRUE(first["well"]["cells"][8 * 8 + 2]["brick"] == pair);
    WriteText(tmp / "slide.jsonl", SlideSamples(60, centres, 9, 2, 1));
    const auto r = RunGame("--headless --frames 200 --scene BricksFall --data-dir " + Q(tmp / "a") + " --replay " +
                           Q(tmp / "slide.jsonl") + " --dump-state " + Q(tmp / "after.json"));
    ASSERT_EQ(r.code, 0) << r.out;
    const json after = ReadJson(tmp / "after.json");
    // The pair filled column 3 of rows 10 and 11: both rows broke (16) after the six
    // candidates were submitted (6); the pair is gone (its pool slot may hold a new
    // candidate) and step 1's eight candidates wait.
    EXPECT_EQ(after["score"], 22);
    int candidates = 0;
    for (const json& b : after["bricks"]) {
        if (b["index"] == pair) {
            EXPECT_TRUE(b["candidate"].get<bool>());
        }
        candidates += b["candidate"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(candidates, 8);
    EXPECT_FALSE(after["inputBlocked"]);
}

TEST_F(BricksSession, TheSceneAndTheRulesModelAgreeOnTheScriptedGame) {
    // The model plays the three steps; the executable gets the same slides as pointer
    // events on the cells the model names.
    Blocks::BricksFallGame model;
    model.Start(1, true);
    std::string samples;
    int frame = 60;
    while (const Blocks::BricksTutorialSpawnData* step = model.TutorialStepData()) {
        int brick = -1;
        for (int i = 0; i < Blocks::kBrickPoolSize && brick < 0; ++i) {
            const Blocks::BrickRecord& b = model.Brick(i);
            if (b.inGrid && b.startX == step->MoveFromToGrid.From.x && b.startY == step->MoveFromToGrid.From.y) brick = i;
        }
        ASSERT_GE(brick, 0);
        const Blocks::InGridData cell = model.Brick(brick).mapping[0];
        samples += SlideSamples(frame, centres, cell.m_gridY, cell.m_gridX,
                                step->MoveFromToGrid.To.x - step->MoveFromToGrid.From.x);
        ASSERT_TRUE(model.Slide(brick, step->MoveFromToGrid.To.x).moved);
        model.Resolve();
        frame += 150;
    }
    WriteText(tmp / "script.jsonl", samples);
    const auto r = RunGame("--headless --frames " + std::to_string(frame) + " --scene BricksFall --data-dir " +
                           Q(tmp / "b") + " --replay " + Q(tmp / "script.jsonl") + " --dump-state " + Q(tmp / "end.json"));
    ASSERT_EQ(r.code, 0) << r.out;
    const json end = ReadJson(tmp / "end.json");
    EXPECT_EQ(end["score"], model.Score());
    EXPECT_GT(model.Score(), 22);
    // Every settled brick stands where the model's does (the candidates after the
    // script are drawn at random, so they are left out).
    for (const json& c : end["well"]["cells"]) {
        const int r = c["r"].get<int>(), col = c["c"].get<int>();
        const int mine = model.Well().Cell(r, col);
        const bool settledHere = mine >= 0 && !model.Brick(mine).candidate;
        bool settledThere = false;
        if (!c["brick"].is_null())
            for (const json& b : end["bricks"])
                if (b["index"] == c["brick"]) settledThere = !b["candidate"].get<bool>();
        EXPECT_EQ(settledHere, settledThere) << r << "," << col;
    }
}
