// One game of any mode as the shared game controller sees it. The block and the
// bricks games keep their own score as their turns play out; the controller reads
// it from here for the displays, the best, the statistics and the daily record,
// so a game's score lives in one place.
#pragma once

namespace Fernwick::Blocks {

class IGameModel {
public:
    virtual ~IGameModel() = default;

    // Points of this game so far; a continue keeps them.
    virtual int Score() const = 0;
    // Points won outside a turn (a turn counts its own).
    virtual void AddPoints(int points) = 0;
    // The rules have ended the game: nothing left that can be played.
    virtual bool IsGameOver() const = 0;
};

}  // namespace Fernwick::Blocks
