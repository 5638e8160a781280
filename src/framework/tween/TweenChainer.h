// Tween groups played by id: CTweenChainer (a registry plus a player), TweenPlayer (the
// running groups), TweenChunk (one group) and the TweenChainer scene component.
//
//   CTweenChainer chainer;
//   chainer.Add(panel, true);                         // every ITween component under panel
//   chainer.PlayExistingTween("tw_show", [this] { OnShown(); });
//   ... each frame: chainer.Update(dt);
//
// Ids are compared without case; an empty id matches nothing. Chainers and groups do not
// own their tweens; a tween that is destroyed is dropped from every chainer that knows it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tween/TweenTypes.h"
#include "platform/SceneObject.h"

namespace Quillon::Tween {

enum class TweenerType : int32_t {
    Simultaneous = 0,  // every running group advances
    StepByStep = 1,    // only the oldest group advances; the others wait their turn
};

// One running group.
class TweenChunk {
public:
    // Keeps the collection's order; a tween listed twice is kept once.
    TweenChunk(const std::vector<ITween*>& tweens, OnCompleteCallback callback);
    // The same on a chunk made before: its storage is reused.
    void Reset(const std::vector<ITween*>& tweens, OnCompleteCallback callback);

    void Start();
    void FastForward();
    void Stop();
    // Stops and removes the tweens with that id.
    void Stop(std::string_view tweenId);
    // Updates every tween, finished ones too; false (after the callback) once none plays.
    bool UpdateChunk(float dt);

    const std::vector<ITween*>& Tweens() const { return m_tweens; }
    bool Contains(const ITween* t) const;

private:
    friend class TweenPlayer;
    // Removed tweens leave a null slot, so an update in progress keeps its place.
    std::vector<ITween*> m_tweens;
    OnCompleteCallback m_callback;
    bool m_dropped = false;  // taken off the player while it was being updated
};

// The running groups, oldest first.
class TweenPlayer final : public ITweenWatcher {
public:
    explicit TweenPlayer(TweenerType type = TweenerType::Simultaneous);
    ~TweenPlayer();
    TweenPlayer(const TweenPlayer&) = delete;
    TweenPlayer& operator=(const TweenPlayer&) = delete;

    int Count() const { return static_cast<int>(m_chunks.size()); }
    // Starts the group's tweens and appends it.
    void Add(std::unique_ptr<TweenChunk> chunk);
    // A group to Add: one that ended before when there is one (no allocation).
    std::unique_ptr<TweenChunk> MakeChunk(const std::vector<ITween*>& tweens, OnCompleteCallback callback);
    bool UpdateContainer(float dt);
    // Both drop every group without calling its callback.
    void FastForward();
    void Stop();
    // Stops and removes the tweens with that id from every group.
    void Remove(std::string_view tweenId);
    // Drops every group without touching its tweens.
    void Clear();

    void OnTweenDestroyed(ITween* tween) override;

private:
    enum class DropMode { FastForward, Stop, Leave };
    void DropAll(DropMode mode);
    void Retire(std::unique_ptr<TweenChunk> chunk);
    // Keeps an ended group for MakeChunk (its callback and tweens let go).
    void Recycle(std::unique_ptr<TweenChunk> chunk);
    size_t IndexOf(const TweenChunk* chunk, size_t hint) const;

    std::vector<std::unique_ptr<TweenChunk>> m_chunks;
    TweenerType m_type = TweenerType::Simultaneous;
    int m_updating = 0;                                   // depth of UpdateContainer calls
    std::vector<std::unique_ptr<TweenChunk>> m_retired;   // dropped mid-update, freed after it
    std::vector<std::unique_ptr<TweenChunk>> m_spare;     // ended groups, made again by MakeChunk
};

class CTweenChainer final : public ITweenWatcher {
public:
    CTweenChainer() = default;
    explicit CTweenChainer(TweenerType type) : m_tweener(type) {}
    ~CTweenChainer();
    CTweenChainer(const CTweenChainer&) = delete;
    CTweenChainer& operator=(const CTweenChainer&) = delete;

    bool IsPlaying() const { return m_tweener.Count() > 0; }

    // Runs the tween's Setup, then registers it once.
    CTweenChainer& Add(ITween* node);
    CTweenChainer& Add(const std::vector<ITween*>& nodes);
    // The object's ITween components; with children also every descendant's, inactive
    // ones included, the object first and then depth first in child order.
    CTweenChainer& Add(Platform::SceneObject* obj, bool includeChildren);
    // Each object's own ITween components only.
    CTweenChainer& Add(const std::vector<Platform::SceneObject*>& objs);

    // A group of exactly these tweens (they need not be registered).
    void PlayOnly(const std::vector<ITween*>& tweens, OnCompleteCallback callback = {});
    // One group of every idle registered tween whose id matches one of the ids; false,
    // and nothing started or called, when none matches.
    bool PlayExistingTween(std::string_view tweenId, OnCompleteCallback callback = {});
    bool PlayExistingTween(std::initializer_list<std::string_view> tweenIds, OnCompleteCallback callback = {});
    bool PlayExistingTween(const std::vector<std::string>& tweenIds, OnCompleteCallback callback = {});
    // One group of every registered tween, playing or not.
    void PlayExistingAll(OnCompleteCallback callback = {});

    bool Update(float dt) { return m_tweener.UpdateContainer(dt); }
    void FastForward() { m_tweener.FastForward(); }
    void Stop() { m_tweener.Stop(); }
    void Clear() { m_tweener.Clear(); }

    bool IsTweenPlaying(std::string_view tweenId) const;
    bool IsTweensPlaying(std::initializer_list<std::string_view> tweenIds) const;
    void StopTween(std::string_view tweenId) { m_tweener.Remove(tweenId); }
    ITween* GetExistingTween(std::string_view tweenId) const;
    std::vector<ITween*> GetExistingTweens(std::string_view tweenId) const;

    const std::vector<ITween*>& Tweens() const { return m_tweens; }
    TweenPlayer& Player() { return m_tweener; }

    void OnTweenDestroyed(ITween* tween) override;

private:
    template <class Ids>
    bool PlayIds(const Ids& ids, OnCompleteCallback callback);
    void Register(ITween* node);

    TweenPlayer m_tweener;
    std::vector<ITween*> m_tweens;  // order of first registration
    std::vector<ITween*> m_found;   // PlayIds' scratch
};

// Wraps a chainer around one scene object: at scene start it registers every tween
// component of the object and its descendants and plays m_playOnStart.
class TweenChainer : public Platform::Component<TweenChainer> {
public:
    TweenerType m_tweenerType = TweenerType::Simultaneous;
    std::vector<std::string> m_playOnStart;

    TweenChainer() = default;
    // A copy takes the set-up; its chainer is made when it starts.
    TweenChainer(const TweenChainer&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Value(m_tweenerType, "m_tweenerType");
        v.Value(m_playOnStart, "m_playOnStart");
    }

    void OnStart() override;
    void OnFrame(float dt) override;

    void Play(std::string_view tweenId);
    void Stop();
    void FastForward();
    // Fast-forwards what runs, then plays m_playOnStart.
    void Replay();

    CTweenChainer* Chainer() const { return m_tweener.get(); }

private:
    std::unique_ptr<CTweenChainer> m_tweener;
};

}  // namespace Quillon::Tween
