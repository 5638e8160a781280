// One cached catalogue picture a view shows, prepared off the frame. Asked for, it is
// ready at once when already decoded (kept in the asset store); otherwise it waits
// its turn, is checked and decoded on a PictureJob's thread, and becomes a sprite on
// the frame thread the frame its job is done. Until then the view shows nothing in
// its place. A cached file that fails its checks is removed (the next download
// fetches it again) and never drawn.
//
// Where no thread can start (the browser) the job runs inside Update: the views share
// a budget of one start a frame, so one frame carries at most one bounded decode.
//
//     if (Platform::SpritePtr s = picture.Ask(world, fileName)) show s   // at refresh
//     int starts = 1;                                                     // each frame
//     if (Platform::SpritePtr s = picture.Update(world, starts)) show s
//
// Dropping the picture (or its view) while a job runs is safe: the thread owns its
// job and ends alone.
#pragma once
#include <memory>
#include <string>

#include "platform/Graphics.h"
#include "platform/World.h"

namespace CrossPromo {

struct PictureJob;

class CachedPicture {
public:
    enum class State {
        None,      // nothing asked
        Waiting,   // asked, its job not started yet
        Decoding,  // its job runs
        Ready,     // Sprite() is the picture
        Failed     // missing, unsafe or refused: nothing to show
    };

    // Forgets what was asked before. The sprite when the picture is kept, else null.
    Platform::SpritePtr Ask(Platform::World& world, const std::string& fileName);
    // Starts the waiting job when `starts` allows (and takes one), then takes a done
    // job's result. The sprite on the call it becomes ready, else null.
    Platform::SpritePtr Update(Platform::World& world, int& starts);
    // Nothing asked any more; a running job ends alone.
    void Drop();

    State GetState() const { return m_state; }
    bool IsPending() const { return m_state == State::Waiting || m_state == State::Decoding; }
    const std::string& FileName() const { return m_fileName; }
    const Platform::SpritePtr& Sprite() const { return m_sprite; }

private:
    std::string m_fileName;
    std::string m_path;
    State m_state = State::None;
    std::shared_ptr<PictureJob> m_job;
    Platform::SpritePtr m_sprite;
};

}  // namespace CrossPromo
