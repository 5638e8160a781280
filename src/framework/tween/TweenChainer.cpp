/*
 * Runs tweens in groups and plays registered tweens by id. A play request picks tweens from the
 * registry, packs them into a chunk with its callback and hands that to the player, which starts
 * them and advances them until none is running. Registry and player both watch the tweens they
 * point to, so a destroyed tween leaves the registry and becomes a null slot in a running group.
 * Callbacks may start or drop groups in the middle of an update, so dropped chunks are parked
 * until the outermost update is over. The scene component's calls do nothing until it has started.
 */
#include "framework/tween/TweenChainer.h"

#include <algorithm>

#include "framework/generic/StringExt.h"

namespace Quillon::Tween {

namespace {
constexpr size_t kNotFound = static_cast<size_t>(-1);
}

// ---- TweenChunk ----

TweenChunk::TweenChunk(const std::vector<ITween*>& tweens, OnCompleteCallback callback) {
    Reset(tweens, std::move(callback));
}

// Clearing m_dropped matters for a recycled chunk: Retire had set it, and left set it would end
// the first update without the callback. Nulls are skipped too, so {a, null, a, b} becomes {a, b}.
void TweenChunk::Reset(const std::vector<ITween*>& tweens, OnCompleteCallback callback) {
    m_callback = std::move(callback);
    m_dropped = false;
    m_tweens.clear();
    m_tweens.reserve(tweens.size());
    for (ITween* t : tweens)
        if (t && !Contains(t)) m_tweens.push_back(t);
}

bool TweenChunk::Contains(const ITween* t) const {
    return std::find(m_tweens.begin(), m_tweens.end(), t) != m_tweens.end();
}

void TweenChunk::Start() {
    for (ITween* t : m_tweens)
        if (t) t->Play();
}

void TweenChunk::FastForward() {
    for (ITween* t : m_tweens)
        if (t) t->FastForward();
}

void TweenChunk::Stop() {
    for (ITween* t : m_tweens)
        if (t) t->Stop();
}

void TweenChunk::Stop(std::string_view tweenId) {
    // A reference to the slot, so that the stored pointer itself is nulled and later tweens keep
    // their index.
    for (ITween*& t : m_tweens) {
        if (t && StringExt::IsEqual(t->TweenId(), tweenId)) {
            t->Stop();
            t = nullptr;
        }
    }
}

// The callback comes in the same pass in which the last running tween reports false. A chunk with
// no tweens, or only null slots, completes on its next update.
bool TweenChunk::UpdateChunk(float dt) {
    bool any = false;
    // Index loop over a vector that never changes size: callbacks only null slots.
    for (size_t i = 0; i < m_tweens.size(); ++i) {
        ITween* t = m_tweens[i];
        if (!t) continue;
        if (t->UpdateTween(dt)) any = true;
        // A tween's callback stopped or cleared the player: this group ends silently.
        if (m_dropped) return false;
    }
    if (any) return true;
    // The chunk is still in the player's list here, so the player counts it during the callback.
    // If the callback clears the player, UpdateContainer no longer finds the chunk and moves on.
    if (m_callback) m_callback();
    return false;
}

// ---- TweenPlayer ----

namespace {
// Groups made with the player, so the first plays of a scene's game allocate nothing,
// and how many ended ones are kept.
constexpr size_t kSpareChunks = 2;
constexpr size_t kKeptChunks = 8;
constexpr size_t kChunkTweens = 8;
}  // namespace

TweenPlayer::TweenPlayer(TweenerType type) : m_type(type) {
    m_chunks.reserve(kKeptChunks);
    m_retired.reserve(kKeptChunks);
    m_spare.reserve(kKeptChunks);
    for (size_t i = 0; i < kSpareChunks; ++i) {
        auto chunk = std::make_unique<TweenChunk>(std::vector<ITween*>(), nullptr);
        // Reserved separately because the constructor only made room for the empty list it was
        // given.
        chunk->m_tweens.reserve(kChunkTweens);
        m_spare.push_back(std::move(chunk));
    }
}

std::unique_ptr<TweenChunk> TweenPlayer::MakeChunk(const std::vector<ITween*>& tweens, OnCompleteCallback callback) {
    if (m_spare.empty()) return std::make_unique<TweenChunk>(tweens, std::move(callback));
    std::unique_ptr<TweenChunk> chunk = std::move(m_spare.back());
    m_spare.pop_back();
    chunk->Reset(tweens, std::move(callback));
    return chunk;
}

// With the pool full, the chunk is simply destroyed when this parameter goes out of scope.
void TweenPlayer::Recycle(std::unique_ptr<TweenChunk> chunk) {
    if (!chunk || m_spare.size() >= kKeptChunks) return;
    // Releases whatever the callback captured now, not at the next reuse.
    chunk->m_callback = nullptr;
    chunk->m_tweens.clear();
    m_spare.push_back(std::move(chunk));
}

// Tweens can outlive the player, so each must forget it. Only m_chunks needs this, as Retire has
// already unwatched the others.
TweenPlayer::~TweenPlayer() {
    for (const auto& chunk : m_chunks)
        for (ITween* t : chunk->m_tweens)
            if (t) t->Unwatch(this);
}

void TweenPlayer::Add(std::unique_ptr<TweenChunk> chunk) {
    if (!chunk) return;
    for (ITween* t : chunk->m_tweens) t->Watch(this);
    chunk->Start();
    m_chunks.push_back(std::move(chunk));
}

// The chunk usually still stands at hint; the scan covers a list that callbacks changed. Only
// addresses are compared, so chunk is not dereferenced.
size_t TweenPlayer::IndexOf(const TweenChunk* chunk, size_t hint) const {
    if (hint < m_chunks.size() && m_chunks[hint].get() == chunk) return hint;
    for (size_t i = 0; i < m_chunks.size(); ++i)
        if (m_chunks[i].get() == chunk) return i;
    return kNotFound;
}

// With A, B, C running simultaneously and B ending, A moves i to 1, B is erased at 1, and C, now
// at 1, is still updated in this call. In StepByStep a running A breaks the loop; once A ends, B
// gets the full dt in the same call. Returns whether groups remain.
bool TweenPlayer::UpdateContainer(float dt) {
    ++m_updating;
    size_t i = 0;
    while (i < m_chunks.size()) {
        TweenChunk* chunk = m_chunks[i].get();
        const bool running = chunk->UpdateChunk(dt);
        // Callbacks may have started or dropped groups: find this one again.
        const size_t at = IndexOf(chunk, i);
        if (at == kNotFound) continue;  // dropped; whatever now stands at i goes next
        if (running) {
            if (m_type == TweenerType::StepByStep) break;
            i = at + 1;
            continue;
        }
        // Ended: the next group (in StepByStep the new oldest) is advanced in this call.
        std::unique_ptr<TweenChunk> ended = std::move(m_chunks[at]);
        m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(at));
        Retire(std::move(ended));
        i = at;
    }
    // A callback can call the update again, so a retired chunk may still be executing further up
    // the stack until the depth is back to zero.
    if (--m_updating == 0) {
        for (auto& chunk : m_retired) Recycle(std::move(chunk));
        m_retired.clear();
    }
    return !m_chunks.empty();
}

// The chunk must be non-null and already out of m_chunks. Setting m_dropped makes an UpdateChunk
// in progress on it return without its callback.
void TweenPlayer::Retire(std::unique_ptr<TweenChunk> chunk) {
    for (ITween* t : chunk->m_tweens)
        if (t) t->Unwatch(this);
    chunk->m_dropped = true;
    // A group may be dropped from inside its own update; it is kept until the update is over.
    if (m_updating > 0) m_retired.push_back(std::move(chunk));
    else Recycle(std::move(chunk));
}

// The groups move to a local list first, so a group added while these are being dropped goes into
// the emptied m_chunks and survives.
void TweenPlayer::DropAll(DropMode mode) {
    std::vector<std::unique_ptr<TweenChunk>> chunks = std::move(m_chunks);
    m_chunks.clear();
    for (auto& chunk : chunks) {
        if (mode == DropMode::FastForward) chunk->FastForward();
        if (mode == DropMode::Stop) chunk->Stop();
        Retire(std::move(chunk));
    }
}

void TweenPlayer::FastForward() { DropAll(DropMode::FastForward); }
void TweenPlayer::Stop() { DropAll(DropMode::Stop); }
void TweenPlayer::Clear() { DropAll(DropMode::Leave); }

// The groups themselves stay. One whose tweens are all removed finds nothing running at its next
// update and then calls its callback.
void TweenPlayer::Remove(std::string_view tweenId) {
    for (const auto& chunk : m_chunks) {
        for (ITween*& t : chunk->m_tweens) {
            if (t && StringExt::IsEqual(t->TweenId(), tweenId)) {
                t->Stop();
                t->Unwatch(this);
                t = nullptr;
            }
        }
    }
}

void TweenPlayer::OnTweenDestroyed(ITween* tween) {
    for (const auto& chunk : m_chunks)
        for (ITween*& t : chunk->m_tweens)
            if (t == tween) t = nullptr;
}

// ---- CTweenChainer ----

CTweenChainer::~CTweenChainer() {
    // Covers the registry's watch only; m_tweener's destructor runs after this body and unwatches
    // for the running groups.
    for (ITween* t : m_tweens) t->Unwatch(this);
}

void CTweenChainer::Register(ITween* node) {
    if (std::find(m_tweens.begin(), m_tweens.end(), node) != m_tweens.end()) return;
    m_tweens.push_back(node);
    m_found.reserve(m_tweens.size());  // PlayIds finds at most every tween
    node->Watch(this);
}

// Setup goes first because a tween component's Prepare works on the tween that Setup built. Both
// run again for a tween already registered, but its entry is not repeated.
CTweenChainer& CTweenChainer::Add(ITween* node) {
    if (!node) return *this;
    node->Setup();
    node->Prepare();
    Register(node);
    return *this;
}

CTweenChainer& CTweenChainer::Add(const std::vector<ITween*>& nodes) {
    for (ITween* n : nodes) Add(n);
    return *this;
}

CTweenChainer& CTweenChainer::Add(Platform::SceneObject* obj, bool includeChildren) {
    if (!obj) return *this;
    std::vector<ITween*> found;
    if (includeChildren) {
        obj->GetComponentsInChildren<ITween>(found, true);
    } else {
        for (const auto& c : obj->Components())
            if (ITween* t = dynamic_cast<ITween*>(c.get())) found.push_back(t);
    }
    return Add(found);
}

CTweenChainer& CTweenChainer::Add(const std::vector<Platform::SceneObject*>& objs) {
    for (Platform::SceneObject* o : objs) Add(o, false);
    return *this;
}

// An empty list still makes a group, whose callback runs at its first update; PlayIds returns
// false instead.
void CTweenChainer::PlayOnly(const std::vector<ITween*>& tweens, OnCompleteCallback callback) {
    m_tweener.Add(m_tweener.MakeChunk(tweens, std::move(callback)));
}

// Collects id by id, so ids {"b", "a"} put b's tweens ahead of a's whatever their registration
// order. An id given twice collects its tweens twice, and Reset drops the repeats.
template <class Ids>
bool CTweenChainer::PlayIds(const Ids& ids, OnCompleteCallback callback) {
    // Copied into the group before it starts: reused from play to play.
    std::vector<ITween*>& found = m_found;
    found.clear();
    for (const auto& id : ids)
        for (ITween* t : m_tweens)
            if (StringExt::IsEqual(t->TweenId(), id) && !t->IsPlaying()) found.push_back(t);
    if (found.empty()) return false;
    m_tweener.Add(m_tweener.MakeChunk(found, std::move(callback)));
    return true;
}

bool CTweenChainer::PlayExistingTween(std::string_view tweenId, OnCompleteCallback callback) {
    const std::string_view ids[1] = {tweenId};
    return PlayIds(ids, std::move(callback));
}

bool CTweenChainer::PlayExistingTween(std::initializer_list<std::string_view> tweenIds, OnCompleteCallback callback) {
    return PlayIds(tweenIds, std::move(callback));
}

bool CTweenChainer::PlayExistingTween(const std::vector<std::string>& tweenIds, OnCompleteCallback callback) {
    return PlayIds(tweenIds, std::move(callback));
}

void CTweenChainer::PlayExistingAll(OnCompleteCallback callback) {
    m_tweener.Add(m_tweener.MakeChunk(m_tweens, std::move(callback)));
}

// Asks the tweens, not the player, so a registered tween played from elsewhere counts as well.
bool CTweenChainer::IsTweenPlaying(std::string_view tweenId) const {
    for (ITween* t : m_tweens)
        if (StringExt::IsEqual(t->TweenId(), tweenId) && t->IsPlaying()) return true;
    return false;
}

bool CTweenChainer::IsTweensPlaying(std::initializer_list<std::string_view> tweenIds) const {
    for (std::string_view id : tweenIds)
        if (IsTweenPlaying(id)) return true;
    return false;
}

// The first match in registration order, or null. The caller does not own it.
ITween* CTweenChainer::GetExistingTween(std::string_view tweenId) const {
    for (ITween* t : m_tweens)
        if (StringExt::IsEqual(t->TweenId(), tweenId)) return t;
    return nullptr;
}

std::vector<ITween*> CTweenChainer::GetExistingTweens(std::string_view tweenId) const {
    std::vector<ITween*> out;
    for (ITween* t : m_tweens)
        if (StringExt::IsEqual(t->TweenId(), tweenId)) out.push_back(t);
    return out;
}

void CTweenChainer::OnTweenDestroyed(ITween* tween) { std::erase(m_tweens, tween); }

// ---- TweenChainer (component) ----

void TweenChainer::OnStart() {
    // m_tweenerType is read here; changing it afterwards does not affect this chainer.
    m_tweener = std::make_unique<CTweenChainer>(m_tweenerType);
    m_tweener->Add(Object(), true);
    Replay();
}

void TweenChainer::OnFrame(float dt) {
    if (m_tweener) m_tweener->Update(dt);
}

void TweenChainer::Play(std::string_view tweenId) {
    if (m_tweener) m_tweener->PlayExistingTween(tweenId);
}

void TweenChainer::Stop() {
    if (m_tweener) m_tweener->Stop();
}

void TweenChainer::FastForward() {
    if (m_tweener) m_tweener->FastForward();
}

void TweenChainer::Replay() {
    if (!m_tweener) return;
    // Has to come first: PlayIds passes over tweens that are still playing. This drops all running
    // groups, not just those of m_playOnStart, and their callbacks are not called.
    m_tweener->FastForward();
    m_tweener->PlayExistingTween(m_playOnStart);
}

}  // namespace Quillon::Tween
