// The game's particle effects, built from ordinary UI images.
//
// An emitter owns a fixed set of particle images (its children), made once and reused
// for every run. Its owner drives it:
//
//   emitter->InitParticleController();        // once: clones the template m_total times
//   emitter->StartParticle();                 // a run
//   ... each frame: emitter->UpdateParticleController(dt);
//   if (emitter->IsDone()) { emitter->SetDone(false); ... }
//
// Positions are anchored positions relative to the emitter, speeds are canvas units
// per second, rotation speeds degrees per second. Random draws are whole numbers in
// [min, max). Nothing allocates while a run plays.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/generic/Random.h"
#include "framework/generic/Timer.h"
#include "framework/tween/CTweens.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

using Platform::Vector2;

enum class ParticleType : int32_t { Confetti = 0, Dust = 1, Splash = 2, Spread = 3, Twinkle = 4, Petal = 5 };

// A whole-number range [min, max); (0, 0) in the scene means "the kind's default".
struct ParticleRangeCustomization {
    int32_t min = 0;
    int32_t max = 0;
    bool IsUnset() const { return min == 0 && max == 0; }
    bool operator==(const ParticleRangeCustomization&) const = default;
};

class BlocksParticleController;

class IParticle {
public:
    virtual ~IParticle() = default;
    virtual void InitParticle(BlocksParticleController* controller, Platform::UiRect* area) = 0;
    virtual void UpdateParticle(float dt) = 0;
    virtual void ResetParticle() = 0;
    virtual void OnInitTimerShow() = 0;
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
};

// One particle: waits (show delay), shows (fades in), moves, hides (fades out), then
// waits again when the emitter loops, else ends.
class BlocksParticle : public Platform::SceneComponent, public IParticle {
public:
    BlocksParticle() = default;
    // A copy starts from the original's generator: InitParticle, which every pool runs
    // on its copies, gives it one of its own (and a copied live emitter reseeds it).
    BlocksParticle(const BlocksParticle&) = default;

    void InitParticle(BlocksParticleController* controller, Platform::UiRect* area) override;
    void UpdateParticle(float dt) override;
    virtual void UpdateMove(float dt);
    virtual void UpdateShow(float dt);
    virtual void UpdateHide(float dt);
    virtual void UpdateTimer(float dt);
    void OnHide() override;
    void OnInitTimerShow() override;
    void OnShow() override;
    virtual void OnDone();
    void ResetParticle() override {}

    void VisitSetup(Platform::SetupVisitor& v) override;

    // Shifts the show-delay range in use (hundredths of a second) until the particle ends.
    void AddShowDelay(int32_t delay);
    // A generator of its own, from the process-wide seed source.
    void Reseed();

    bool IsPlaying() const { return m_isPlaying; }
    bool IsHiding() const { return m_isHiding; }
    ParticleRangeCustomization ShowDelay() const { return m_showDelay; }
    ParticleRangeCustomization SpeedXRange() const { return m_speedXRange; }
    ParticleRangeCustomization SpeedYRange() const { return m_speedYRange; }
    float Alpha() const { return m_image ? m_image->color.a : 0.0f; }
    Platform::UiImage* Image() const { return m_image; }

protected:
    // The emitter's range unless it is (0, 0).
    void SetShowDelay(ParticleRangeCustomization def);
    void SetSpeed(ParticleRangeCustomization defX, ParticleRangeCustomization defY);

    int Rand(int min, int max) { return m_rand.Range(min, max); }
    int Rand(ParticleRangeCustomization r) { return m_rand.Range(r.min, r.max); }
    // Negated on an even chance.
    float RandomSign(float v) { return m_rand.Range(1, 3) == 1 ? -v : v; }
    float AreaWidth() const;
    float AreaHeight() const;
    void SetAlpha(float a) {
        if (m_image) m_image->color.a = a;
    }
    float Rotation() const;
    void SetRotation(float degrees);
    // Turns by degrees on the local rotation, kept in [0, 360): a spin is the same turn
    // whatever the parents' rotation, so the parent chain is not walked every frame.
    void Spin(float degrees);
    void SetScale(float s) { m_rect->localScale = {s, s}; }

    Platform::UiRect* m_area = nullptr;
    Platform::UiRect* m_rect = nullptr;
    Platform::UiImage* m_image = nullptr;
    Quillon::Random m_rand;
    std::optional<Quillon::Chrono::Timer> m_timer;  // show delay while waiting, lifetime while visible
    BlocksParticleController* m_controller = nullptr;
    bool m_isPlaying = false;
    bool m_isShowing = false;
    bool m_isHiding = false;
    float m_speedX = 0.0f;
    float m_speedY = 0.0f;
    float m_speedR = 0.0f;
    float m_alphaInc = 0.0f;  // alpha per second when fading
    ParticleRangeCustomization m_originalShowDelay;
    ParticleRangeCustomization m_showDelay;
    ParticleRangeCustomization m_speedXRange;
    ParticleRangeCustomization m_speedYRange;
};

// Falls from above the area, drifting sideways and spinning.
class BlocksParticleConfetti : public Platform::Component<BlocksParticleConfetti, BlocksParticle> {
public:
    void InitParticle(BlocksParticleController* controller, Platform::UiRect* area) override;
    void UpdateMove(float dt) override;
    void OnShow() override;
    void ResetParticle() override;

private:
    void PickTarget();
    float m_targetX = 0.0f;
};

// A puff scattered over the area, sinking and then rising.
class BlocksParticleDust : public Platform::Component<BlocksParticleDust, BlocksParticle> {
public:
    void InitParticle(BlocksParticleController* controller, Platform::UiRect* area) override;
    void UpdateMove(float dt) override;
    void OnShow() override;
    void ResetParticle() override;

private:
    float m_speedDistance = 0.0f;  // added to the vertical speed each update
};

// Thrown up from the emitter and falling back.
class BlocksParticleSplash : public Platform::Component<BlocksParticleSplash, BlocksParticle> {
public:
    void InitParticle(BlocksParticleController* controller, Platform::UiRect* area) override;
    void UpdateMove(float dt) override;
    void OnShow() override;
    void ResetParticle() override;

protected:
    void ResetSplash();
    void MoveSplash(float dt);
    float m_gravity = 0.0f;  // taken from the vertical speed each update
};

// A splash that spins and shrinks away.
class BlocksParticlePetal : public Platform::Component<BlocksParticlePetal, BlocksParticleSplash> {
public:
    void UpdateMove(float dt) override;
    void OnShow() override;
    void ResetParticle() override;

private:
    Quillon::Chrono::Timer m_timerScale{0.0f};  // time before shrinking
};

// Flies straight out to beyond the area's edge on a move tween.
class BlocksParticleSpread : public Platform::Component<BlocksParticleSpread, BlocksParticle> {
public:
    BlocksParticleSpread() = default;
    // Kept by hand: a copy carries the particle's state (BlocksParticle) and builds its own tween.
    BlocksParticleSpread(const BlocksParticleSpread& other) : Component(other) {}

    void InitParticle(BlocksParticleController* controller, Platform::UiRect* area) override;
    void UpdateMove(float dt) override;
    void OnDone() override;
    void ResetParticle() override;

    Vector2 Target() const { return {m_targetX, m_targetY}; }
    const std::vector<Quillon::Tween::ITween*>& Tweens() const { return m_tweens; }

private:
    // One move tween per particle, restarted towards each new target.
    std::unique_ptr<Quillon::Tween::CTweenMove> m_tweenMove;
    float m_targetX = 0.0f;
    float m_targetY = 0.0f;
    std::vector<Quillon::Tween::ITween*> m_tweens;
};

// Blinks in place.
class BlocksParticleTwinkle : public Platform::Component<BlocksParticleTwinkle, BlocksParticle> {
public:
    void InitParticle(BlocksParticleController* controller, Platform::UiRect* area) override;
    void UpdateMove(float dt) override;
    void ResetParticle() override;

private:
    float m_posX = 0.0f;
    float m_posY = 0.0f;
    float m_speed = 0.0f;  // alpha change per update
};

class BlocksParticleController : public Platform::Component<BlocksParticleController> {
public:
    // Scene set-up.
    ParticleType m_type = ParticleType::Confetti;
    std::vector<Platform::SpritePtr> m_sprites;     // each particle takes one at random
    Platform::SceneObject* m_template = nullptr;    // the first particle; the others copy it
    Platform::UiRect* m_area = nullptr;             // the emitter's own rect when not set
    bool m_isLoop = false;
    int32_t m_total = 0;
    float m_nativeSizeRatio = 0.0f;                 // above 0: native size times this
    ParticleRangeCustomization m_showDelay;         // hundredths of a second
    ParticleRangeCustomization m_speedXRange;
    ParticleRangeCustomization m_speedYRange;

    BlocksParticleController() = default;
    // Kept by hand: a copy of an initialised emitter is an initialised emitter of the
    // copied particles (run-time state carried over), with a generator of its own.
    BlocksParticleController(const BlocksParticleController& other);

    void VisitSetup(Platform::SetupVisitor& v) override;
    // The visited references, and copied live particles reseeded.
    void RemapRefs(const Platform::CloneMap& map) override;

    // Once: the template becomes particle 0 and m_total - 1 copies are made.
    void InitParticleController();
    void SetImage(Platform::UiImage& image, int min, int max);
    // Nothing while a run is under way.
    void StartParticle();
    // Particles end after their current cycle.
    void StopParticle() { m_isLoop = false; }
    void UpdateParticleController(float dt);
    void AddShowDelay(int32_t delay);
    // Every particle takes the picture; with both ratios above 0 its size is then
    // multiplied by r / 10, r in [minRatio, maxRatio).
    void ForceChangeImage(const Platform::SpritePtr& picture, int minRatio, int maxRatio);
    void SetPos(Vector2 pos) { Rect().anchoredPosition = pos; }
    const std::vector<BlocksParticle*>& GetParticles() const { return m_particles; }
    bool IsDone() const { return m_isDone; }
    void SetDone(bool flag) { m_isDone = flag; }
    // One particle has ended; the run ends with the last one.
    void OnParticleStop();
    void ParticlesDone() { m_isDone = true; }

    bool IsLoop() const { return m_isLoop; }
    bool IsAnimated() const { return m_isAnimated; }
    int32_t TotalDone() const { return m_totalDone; }
    Platform::UiRect* Area() const { return m_area; }

private:
    void AddBehaviour(Platform::SceneObject& obj) const;

    int32_t m_totalDone = 0;
    std::vector<BlocksParticle*> m_particles;
    Platform::UiRect* m_rect = nullptr;
    Quillon::Random m_rand;
    bool m_isAnimated = false;
    bool m_isDone = false;
};

// The break effects' emitters: one set per cell under `layer`, a copy of each template
// (hidden, off screen, initialised), in template order. The templates are freed.
std::vector<std::vector<BlocksParticleController*>> MakeEmitterSets(
    Platform::World& world, const std::vector<BlocksParticleController*>& templates, size_t cells,
    Platform::SceneObject* layer);

// Steps every shown emitter of the sets; a finished one is hidden, back in its pool.
void StepEmitterSets(const std::vector<std::vector<BlocksParticleController*>>& sets, float dt);
// How many emitters of the sets are shown (a run playing).
int EmittersShown(const std::vector<std::vector<BlocksParticleController*>>& sets);

}  // namespace Fernwick::Blocks
