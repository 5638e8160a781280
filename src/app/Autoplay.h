// The autoplay bot (--autoplay): plays the game through the same pointer stream a
// player's mouse makes, so everything it does is recorded and replayed like a
// player's input.
//
// Each frame, before the input is polled, it looks at what is on screen (the state
// dump's view) and goes on with one gesture: a tap (down, then up a frame later) or
// a drag (down on a tray piece, a lift past the drag threshold, a few moves until
// the piece's first cell picture sits on the chosen cell, up). It places pieces
// where the board's rules say they fit, with no side effect on the game, preferring
// drops that complete lines; during the tutorial it drops only on the step's
// target cells. In BricksFall it slides bricks the same way (down on one of the
// brick's cells, a few moves sideways, up): the tutorial's step, then a slide drawn
// by the slide bot over every reachable column of the rules model. It accepts the continue offer and watches the pretend ad every
// other time and declines it otherwise, restarts from the end screen, and in the
// lobby opens the modes in turn. A tap or drop is made only when a press
// at that point would reach the intended object (nothing covers it).
#pragma once
#include <cstdint>
#include <string>

#include "drive/Finger.h"
#include "drive/ScreenReader.h"
#include "framework/generic/Random.h"
#include "game/blocks/rules/BoardRules.h"
#include "game/bricks/rules/BricksSimulation.h"
#include "platform/App.h"
#include "platform/Math.h"

namespace AppAutoplay {

struct Stats {
    int placements = 0;   // drops the board took, slides the well took
    int missed = 0;         // drags released where the board showed no preview, slides that did not move
    int missedPickups = 0;  // presses that did not pick the piece up
    int gameOvers = 0;
    int continues = 0;    // offers accepted (an ad watched)
    int declines = 0;
    int restarts = 0;
    int modesOpened = 0;  // lobby taps on a mode
    int rotations = 0;    // taps that turned a tray piece
};

class Autoplay {
public:
    // The bot's own choices come from `seed`; it draws nothing from the game's generators.
    Autoplay(Platform::AppCore& core, uint64_t seed);
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;
    ~Autoplay();

    // Before `frame` polls its input (FrameHooks::beforeFrame).
    void BeforeFrame(uint64_t frame);
    const Stats& GetStats() const { return m_stats; }
    std::string Summary() const;

private:
    enum class Step { Think, TapUp, Lift, Aim, Drop, Slide, SlideUp };

    void Think(uint64_t frame);
    bool TryScreens(uint64_t frame);
    bool TryLobby();
    bool TryPlace();
    bool TrySlide();
    void CheckSlide();
    bool TryRotate(const Drive::SceneView& view, const Fernwick::Blocks::BoardRules::Mask& allowed);
    // Whether a press at the object's centre would reach it.
    bool Reaches(const Platform::SceneObject& obj) const;
    bool TapObject(const Platform::SceneObject& obj);
    bool Tap(const char* button);
    void Sleep(uint64_t frames) { m_wake = m_frame + frames; }
    void Reset();

    // Moves of the game in play so far (each move's choice is seeded from them).
    uint64_t MovesSoFar() const;

    Platform::AppCore& m_core;
    uint64_t m_seed = 0;
    Quillon::Random m_rand;
    int m_sceneListener = 0;
    Stats m_stats;

    uint64_t m_frame = 0;
    uint64_t m_wake = 0;
    Step m_step = Step::Think;
    Drive::Finger m_finger;  // the mouse: one sample per frame, whole pixels
    bool m_releasePending = false;

    // The drag under way: the piece (tray model id), the target cell and the path.
    int m_piece = -1;
    int m_anchor = -1;
    Platform::Vector2 m_from{};
    Platform::Vector2 m_to{};
    int m_aimStep = 0;

    // The slide under way (BricksFall): which brick, to which column, its path, and
    // whether its outcome is still to be read.
    Fernwick::Blocks::BricksSlideBot m_slideBot;
    Drive::BrickSlide m_slide;
    int m_slideBrick = -1;
    int m_slideColumn = -1;
    int m_slideTurns = 0;
    bool m_slideCheck = false;

    // Which end-of-game screen is up and since when.
    int m_screen = 0;  // 0 none, 1 continue, 2 end
    uint64_t m_screenSince = 0;
    bool m_wasGameOver = false;
    int m_offers = 0;
    int m_lobbyVisits = 0;
};

}  // namespace AppAutoplay
