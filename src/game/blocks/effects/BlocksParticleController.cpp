/*
 * Plays particle effects made of UI images: a controller turns one template object into a fixed
 * set of particles and steps them each frame. A particle cycles through a delay timer, fade-in,
 * movement and fade-out, which the base class runs through three flags and one optional timer,
 * while the derived kinds supply starting values and motion. InitParticleController has to come
 * before StartParticle, and UpdateParticleController then carries the frame time down to the
 * particles. A finished particle reports back through OnParticleStop, and the last report of a run
 * raises the done flag that the owner polls and clears. The functions at the end build pools of
 * such emitters, step them and hide them again when their run is over.
 */
#include "game/blocks/effects/BlocksParticleController.h"

#include <cmath>
#include <string>

#include "framework/generic/MathExtensions.h"
#include "framework/ui/Extensions.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using Platform::SceneObject;
using Platform::UiRect;
using Quillon::MathExtensions;
using Quillon::Chrono::Timer;
namespace Tw = Quillon::Tween;

namespace {
// Nearest whole number, halves to even.
int RoundI(float v) { return static_cast<int>(std::lrint(v)); }
// The integer part.
int TruncI(float v) { return static_cast<int>(v); }

}  // namespace

// ---- BlocksParticle ----

void BlocksParticle::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_area, "m_area");
    v.Ref(m_rect, "m_rect");
    v.Ref(m_image, "m_image");
    v.Ref(m_controller, "m_controller");
}

// Derived kinds call this first and set their ranges and fade rate afterwards, because
// SetShowDelay and SetSpeed read m_controller. The virtual ResetParticle at the end therefore runs
// before those ranges are settled. Its draws are provisional, since OnInitTimerShow resets the
// particle again before it is shown. Clearing the flags and timer matters for clones, which are
// copied from a particle that has already been through here.
void BlocksParticle::InitParticle(BlocksParticleController* controller, UiRect* area) {
    m_controller = controller;
    m_area = area;
    m_rect = &Rect();
    m_image = GetComponent<Platform::UiImage>();
    Reseed();
    m_speedX = m_speedY = m_speedR = 0.0f;
    m_isPlaying = m_isShowing = m_isHiding = false;
    m_timer.reset();
    Object()->SetActive(false);
    ResetParticle();
}

void BlocksParticle::SetShowDelay(ParticleRangeCustomization def) {
    const ParticleRangeCustomization scene = m_controller ? m_controller->m_showDelay : ParticleRangeCustomization{};
    m_showDelay = scene.IsUnset() ? def : scene;
    // Kept so that OnDone can restore the range after AddShowDelay has shifted it.
    m_originalShowDelay = m_showDelay;
}

// The two axes are decided separately: an emitter that sets just the X range still gets the kind's
// default for Y.
void BlocksParticle::SetSpeed(ParticleRangeCustomization defX, ParticleRangeCustomization defY) {
    const ParticleRangeCustomization x = m_controller ? m_controller->m_speedXRange : ParticleRangeCustomization{};
    const ParticleRangeCustomization y = m_controller ? m_controller->m_speedYRange : ParticleRangeCustomization{};
    m_speedXRange = x.IsUnset() ? defX : x;
    m_speedYRange = y.IsUnset() ? defY : y;
}

void BlocksParticle::Reseed() { m_rand = MathExtensions::GetRandom(); }

void BlocksParticle::AddShowDelay(int32_t delay) {
    m_showDelay.min += delay;
    m_showDelay.max += delay;
}

float BlocksParticle::AreaWidth() const { return m_area ? m_area->Size().x : 0.0f; }
float BlocksParticle::AreaHeight() const { return m_area ? m_area->Size().y : 0.0f; }
// Read unrounded: adding a small per-frame turn to a whole-degree reading would stall
// slow spins on fast displays (0.4 degrees a frame at 240 Hz rounds back every frame).
float BlocksParticle::Rotation() const { return m_rect->WorldRotation(); }
void BlocksParticle::SetRotation(float degrees) { Quillon::UiRectExtensions::SetRotation(*m_rect, degrees); }

// Wraps in both directions: 350 + 20 gives 10, and 5 - 20 gives 345.
void BlocksParticle::Spin(float degrees) {
    float r = m_rect->localRotation + degrees;
    if (r < 0.0f || r >= 360.0f) {
        r = std::fmod(r, 360.0f);
        if (r < 0.0f) r += 360.0f;
        // Adding 360 to a tiny negative remainder can round to exactly 360, which would break the
        // half-open range.
        if (r >= 360.0f) r -= 360.0f;
    }
    m_rect->localRotation = r;
}

// Begins a cycle, for StartParticle and again for each loop. m_isPlaying must be false by now, as
// UpdateTimer uses it to tell this delay from a lifetime. Alpha is zeroed after the reset because
// not every kind's ResetParticle does so, and a looping particle's object stays active while it
// waits.
void BlocksParticle::OnInitTimerShow() {
    ResetParticle();
    SetAlpha(0.0f);
    m_timer.emplace(static_cast<float>(Rand(m_showDelay)) / 100.0f);
}

// The order matters. A delay that runs out here starts the fade and the movement in the same
// update. Hiding comes before moving, so a particle whose fade has just ended is no longer playing
// and is not moved off its fresh starting position or sent into hiding again. An OnHide raised by
// the movement starts fading on the next update.
void BlocksParticle::UpdateParticle(float dt) {
    if (m_timer) UpdateTimer(dt);
    if (m_isShowing) UpdateShow(dt);
    if (m_isHiding) UpdateHide(dt);
    if (m_isPlaying) UpdateMove(dt);
}

void BlocksParticle::UpdateTimer(float dt) {
    if (m_timer->UpdateTimer(dt)) return;
    // Cleared before the callbacks, since some kinds' OnShow puts a lifetime timer in this same
    // slot and a later reset would throw it away.
    m_timer.reset();
    if (m_isPlaying)
        OnHide();
    else
        OnShow();
}

void BlocksParticle::OnShow() {
    Object()->SetActive(true);
    m_isPlaying = true;
    m_isShowing = true;
}

// Just raises a flag, so it may be called again on every update while the fade is running, as
// confetti and petals do.
void BlocksParticle::OnHide() { m_isHiding = true; }

// The fade takes 1 / m_alphaInc seconds from zero: a rate of 4 gives a quarter of a second, 20
// gives 0.05 seconds.
void BlocksParticle::UpdateShow(float dt) {
    float a = Alpha() + m_alphaInc * dt;
    if (a >= 1.0f) {
        a = 1.0f;
        m_isShowing = false;
    }
    SetAlpha(a);
}

void BlocksParticle::UpdateHide(float dt) {
    const float a = Alpha() - m_alphaInc * dt;
    if (a > 0.0f) {
        SetAlpha(a);
        return;
    }
    SetAlpha(0.0f);
    m_isHiding = false;
    // Must be cleared before OnInitTimerShow, or the end of the next delay would be taken for the
    // end of a lifetime and hide the particle instead of showing it.
    m_isPlaying = false;
    // The loop flag is read at the end of each cycle, which is why StopParticle lets a visible
    // particle finish first.
    if (m_controller && m_controller->IsLoop())
        OnInitTimerShow();
    else
        OnDone();
}

void BlocksParticle::UpdateMove(float) {}

// Reached once per run, when a fade-out ends and the emitter is not looping. The controller is
// told last, after this particle's own state has been put back.
void BlocksParticle::OnDone() {
    Object()->SetActive(false);
    m_isPlaying = false;
    m_showDelay = m_originalShowDelay;  // undoes AddShowDelay
    if (m_controller) m_controller->OnParticleStop();
}

// ---- Confetti ----

void BlocksParticleConfetti::InitParticle(BlocksParticleController* controller, UiRect* area) {
    BlocksParticle::InitParticle(controller, area);
    SetShowDelay({1, 1});
    SetSpeed({20, 50}, {70, 400});
    // Governs the fade-out, one second long; OnShow skips the fade-in.
    m_alphaInc = 1.0f;
}

void BlocksParticleConfetti::ResetParticle() {
    const float w = AreaWidth(), h = AreaHeight();
    const float x = RandomSign(static_cast<float>(Rand(0, RoundI(w / 2))));
    // Starts above the top edge at staggered heights. For an area 800 high the edge is at 400 and
    // y falls between 430 and 1199, so the pieces drift in one after another.
    const float y = static_cast<float>(Rand(30, RoundI(h)) + RoundI(h / 2));
    m_rect->anchoredPosition = {x, y};
    m_speedY = static_cast<float>(Rand(m_speedYRange));
    m_speedR = RandomSign(static_cast<float>(Rand(100, 200)));
    SetRotation(0.0f);
    PickTarget();
}

// Chooses the next sideways leg from the current position. Distance and speed are negated
// together, so the particle heads towards its target whichever side is drawn. From x = 100, a
// distance of 400 at speed 30 sets the target at 500, a little over 13 seconds away.
void BlocksParticleConfetti::PickTarget() {
    float distance = static_cast<float>(Rand(300, 600));
    m_speedX = static_cast<float>(Rand(m_speedXRange));
    if (Rand(1, 3) == 1) {
        distance = -distance;
        m_speedX = -m_speedX;
    }
    m_targetX = m_rect->anchoredPosition.x + distance;
}

void BlocksParticleConfetti::UpdateMove(float dt) {
    Vector2& pos = m_rect->anchoredPosition;
    pos.y -= m_speedY * dt;
    Spin(m_speedR * dt);
    const float step = m_speedX * dt;
    const bool passes = (step <= 0.0f && m_targetX > pos.x + step) || (step > 0.0f && m_targetX < pos.x + step);
    // A step that would overshoot lands exactly on the target and starts a new leg: at 498 with a
    // step of 3 and a target of 500, x becomes 500 and PickTarget draws again.
    if (passes) {
        pos.x = m_targetX;
        PickTarget();
    } else {
        pos.x += step;
    }
    // Waits until the piece is 30 units below the bottom edge, -430 for a height of 800. It goes
    // on falling while it fades.
    if (pos.y < -AreaHeight() / 2 - 30.0f) OnHide();
}

void BlocksParticleConfetti::OnShow() {
    BlocksParticle::OnShow();
    // Full alpha at once: the UpdateShow that follows in the same update sees 1 and ends the
    // fade-in.
    SetAlpha(1.0f);
}

// ---- Dust ----

void BlocksParticleDust::InitParticle(BlocksParticleController* controller, UiRect* area) {
    BlocksParticle::InitParticle(controller, area);
    SetShowDelay({0, 60});
    SetSpeed({1, 40}, {20, 80});
    m_alphaInc = 4.0f;
}

void BlocksParticleDust::ResetParticle() {
    // Half extents, because positions are measured from the middle of the area.
    const int hw = RoundI(AreaWidth() / 2), hh = RoundI(AreaHeight() / 2);
    const float x = static_cast<float>(Rand(-hw, hw));
    const float y = static_cast<float>(Rand(-hh, hh));
    m_rect->anchoredPosition = {x, y};
    m_speedX = RandomSign(static_cast<float>(Rand(m_speedXRange)));
    // Negative, so the puff sinks first. UpdateMove then adds m_speedDistance: starting at -50
    // with 5 per update, the speed reaches zero after ten updates and the puff rises from there.
    m_speedY = -static_cast<float>(Rand(m_speedYRange));
    m_speedDistance = static_cast<float>(Rand(2, 8));
    SetScale(static_cast<float>(Rand(20, 100)) / 100.0f);
    SetRotation(static_cast<float>(Rand(0, 360)));
    SetAlpha(0.0f);
}

void BlocksParticleDust::UpdateMove(float dt) {
    Vector2& pos = m_rect->anchoredPosition;
    pos.y += m_speedY * dt;
    pos.x += m_speedX * dt;
    m_speedY += m_speedDistance;  // per update, not per second
}

void BlocksParticleDust::OnShow() {
    BlocksParticle::OnShow();
    // Set after the base OnShow, while m_isPlaying is true, so its end leads to OnHide. It gives
    // 1.00 to 3.99 seconds including the fade-in; the fade-out comes on top.
    m_timer.emplace(static_cast<float>(Rand(100, 400)) / 100.0f);  // lifetime
}

// ---- Splash ----

void BlocksParticleSplash::InitParticle(BlocksParticleController* controller, UiRect* area) {
    BlocksParticle::InitParticle(controller, area);
    SetShowDelay({0, 300});
    SetSpeed({0, 180}, {220, 400});
    m_alphaInc = 4.0f;
}

// Shared with the petal, which adds its spin to the same start. The vertical speed is upwards and
// m_gravity wears it down: 300 with a gravity of 15 reaches zero after 20 updates, and then the
// particle falls.
void BlocksParticleSplash::ResetSplash() {
    m_rect->anchoredPosition = {0.0f, 0.0f};
    m_speedX = RandomSign(static_cast<float>(Rand(m_speedXRange)));
    m_speedY = static_cast<float>(Rand(m_speedYRange));
    m_gravity = static_cast<float>(Rand(10, 20));
    SetScale(static_cast<float>(Rand(90, 100)) / 100.0f);
    SetRotation(static_cast<float>(Rand(0, 360)));
    SetAlpha(0.0f);
}

void BlocksParticleSplash::ResetParticle() { ResetSplash(); }

// Moves with the current speed and lowers it afterwards, so the first step uses the full speed
// that was drawn.
void BlocksParticleSplash::MoveSplash(float dt) {
    Vector2& pos = m_rect->anchoredPosition;
    pos.y += m_speedY * dt;
    pos.x += m_speedX * dt;
    m_speedY -= m_gravity;  // per update
}

void BlocksParticleSplash::UpdateMove(float dt) { MoveSplash(dt); }

void BlocksParticleSplash::OnShow() {
    BlocksParticle::OnShow();
    m_timer.emplace(static_cast<float>(Rand(100, 200)) / 100.0f);  // lifetime
}

// ---- Petal ----

void BlocksParticlePetal::ResetParticle() {
    ResetSplash();
    m_speedR = RandomSign(static_cast<float>(Rand(100, 400)));
}

// Once m_timerScale has run out, each update takes 0.05 off the scale. From 0.92, eighteen updates
// leave 0.02 and the nineteenth is clamped to 0 and calls OnHide. Without the clamp the scale
// would turn negative. The petal keeps moving and spinning throughout.
void BlocksParticlePetal::UpdateMove(float dt) {
    if (!m_timerScale.UpdateTimer(dt)) {
        float s = m_rect->localScale.x - 0.05f;  // per update
        if (s < 0.0f) {
            s = 0.0f;
            OnHide();
        }
        SetScale(s);
    }
    MoveSplash(dt);
    Spin(m_speedR * dt);
}

void BlocksParticlePetal::OnShow() {
    BlocksParticle::OnShow();  // no lifetime: a petal ends by shrinking away
    // Holds full size for 0.50 to 0.99 seconds, drawn anew for each showing.
    m_timerScale = Timer(static_cast<float>(Rand(50, 100)) * 0.01f);
}

// ---- Spread ----

void BlocksParticleSpread::InitParticle(BlocksParticleController* controller, UiRect* area) {
    BlocksParticle::InitParticle(controller, area);
    SetShowDelay({0, 200});
    // For this kind the X range is a flight time in hundredths of a second, not a speed: {100,
    // 250} gives 1.00 to 2.49 seconds.
    SetSpeed({100, 250}, {0, 0});
    m_alphaInc = 20.0f;
}

void BlocksParticleSpread::ResetParticle() {
    m_rect->anchoredPosition = {0.0f, 0.0f};
    const int b = TruncI(AreaHeight() / 2), c = TruncI(AreaWidth() / 2);
    if (Rand(1, 3) == 1) {
        m_targetX = static_cast<float>(Rand(b + 50, b + 100));
        m_targetY = static_cast<float>(Rand(0, c + 100));
    } else {
        m_targetY = static_cast<float>(Rand(c + 50, c + 100));
        m_targetX = static_cast<float>(Rand(0, b + 100));
    }
    // The signs are drawn independently, so targets fall in all four quadrants around the emitter.
    m_targetX = RandomSign(m_targetX);
    m_targetY = RandomSign(m_targetY);
    SetScale(static_cast<float>(Rand(20, 100)) / 100.0f);
    SetRotation(static_cast<float>(Rand(0, 360)));
    SetAlpha(0.0f);

    const float duration = static_cast<float>(Rand(m_speedXRange)) / 100.0f;
    const Vector2 target{m_targetX, m_targetY};
    // Built on the first reset and kept for later cycles, so the completion callback is registered
    // once.
    if (!m_tweenMove) {
        m_tweenMove = std::make_unique<Tw::CTweenMove>(
            Tw::TargetType::Rect, Object(), Tw::MoveData(target, duration, Tw::TweenType::To, Tw::Easing::Linear));
        // The tween belongs to this particle, so the captured pointer lasts as long as the
        // callback. Arrival ends the flight by starting the fade-out.
        m_tweenMove->SetCompleteCallback([this] { OnHide(); });
    }
    // The same tween each cycle, sent towards the new target: a restart allocates nothing.
    m_tweenMove->Tween().Play(Tw::TweenLerpData(m_rect->anchoredPosition, target, duration, 0.0f), Tw::LoopData());
    // Holds a borrowed pointer; m_tweenMove is the owner. Assigning replaces the previous cycle's
    // entry, so a looping particle does not step its tween twice per update.
    m_tweens.assign(1, m_tweenMove.get());
}

// The tween is started in ResetParticle but advances only here, while the particle is playing, so
// the show delay does not eat into the flight.
void BlocksParticleSpread::UpdateMove(float dt) {
    for (Tw::ITween* t : m_tweens) t->UpdateTween(dt);
}

void BlocksParticleSpread::OnDone() {
    for (Tw::ITween* t : m_tweens) t->Stop();
    // Emptied for the idle time between runs; the ResetParticle that opens the next run fills it
    // again.
    m_tweens.clear();
    BlocksParticle::OnDone();
}

// ---- Twinkle ----

void BlocksParticleTwinkle::InitParticle(BlocksParticleController* controller, UiRect* area) {
    BlocksParticle::InitParticle(controller, area);
    SetShowDelay({0, 250});
    SetSpeed({11, 11}, {11, 11});
    // With a zero rate the base fades leave alpha to UpdateMove. UpdateShow still clamps an
    // overshoot to 1, and UpdateHide ends the cycle at once because alpha is already at or below
    // zero.
    m_alphaInc = 0.0f;
    // Has to follow SetSpeed, which settles the range. The default 11 becomes an alpha step of
    // 0.11.
    m_speed = static_cast<float>(m_speedXRange.min) / 100.0f;
}

void BlocksParticleTwinkle::ResetParticle() {
    m_posY = RandomSign(static_cast<float>(Rand(0, TruncI(AreaHeight() / 2))));
    m_posX = RandomSign(static_cast<float>(Rand(0, TruncI(AreaWidth() / 2))));
    m_rect->anchoredPosition = {m_posX, m_posY};
    SetScale(static_cast<float>(Rand(20, 100)) / 100.0f);
    SetRotation(static_cast<float>(Rand(0, 360)));
    SetAlpha(0.0f);
}

// With a step of 0.11, ten updates raise alpha from 0 to 1.10 and the sign flips. The next
// UpdateShow cuts it to 1, and ten more updates bring it to about -0.10, where the sign flips back
// and OnHide ends the blink. The step is therefore positive again for the next cycle.
void BlocksParticleTwinkle::UpdateMove(float) {
    // Per update, whatever the frame rate.
    const float a = Alpha() + m_speed;
    SetAlpha(a);
    if (a >= 1.0f || a <= 0.0f) m_speed = -m_speed;
    if (a <= 0.0f) OnHide();
}

// ---- BlocksParticleController ----

BlocksParticleController::BlocksParticleController(const BlocksParticleController& other)
    : Component(other),
      m_type(other.m_type),
      m_sprites(other.m_sprites),
      m_template(other.m_template),
      m_area(other.m_area),
      m_isLoop(other.m_isLoop),
      m_total(other.m_total),
      m_nativeSizeRatio(other.m_nativeSizeRatio),
      m_showDelay(other.m_showDelay),
      m_speedXRange(other.m_speedXRange),
      m_speedYRange(other.m_speedYRange),
      m_totalDone(other.m_totalDone),
      m_particles(other.m_particles),
      m_rect(other.m_rect),
      // An uninitialised copy (a pool's) gets its generator from InitParticleController.
      m_rand(other.m_particles.empty() ? other.m_rand : MathExtensions::GetRandom()),
      m_isAnimated(other.m_isAnimated),
      m_isDone(other.m_isDone) {}

// m_particles is visited as a reference like the template and the area, so RemapRefs can point a
// copied emitter at its own particles. Run state such as m_totalDone is not listed here; the copy
// constructor carries it over.
void BlocksParticleController::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_template, "m_template");
    v.Ref(m_area, "m_area");
    v.Ref(m_rect, "m_rect");
    v.Ref(m_particles, "m_particles");
    v.Value(m_type, "m_type");
    v.Value(m_sprites, "m_sprites");
    v.Value(m_isLoop, "m_isLoop");
    v.Value(m_total, "m_total");
    v.Value(m_nativeSizeRatio, "m_nativeSizeRatio");
    v.Value(m_showDelay, "m_showDelay");
    v.Value(m_speedXRange, "m_speedXRange");
    v.Value(m_speedYRange, "m_speedYRange");
}

void BlocksParticleController::RemapRefs(const Platform::CloneMap& map) {
    // Taken before the base call rewrites the pointers. An entry that changed is a copied particle
    // and gets a new generator; an unchanged one is still the original's and must keep its
    // sequence.
    const std::vector<BlocksParticle*> before = m_particles;
    SceneComponent::RemapRefs(map);
    // A copied live particle must not replay the original's draws.
    for (size_t i = 0; i < m_particles.size(); ++i)
        if (m_particles[i] != before[i]) m_particles[i]->Reseed();
}

// A type value outside the enum adds nothing, and InitParticleController then stops at its check
// for a behaviour.
void BlocksParticleController::AddBehaviour(SceneObject& obj) const {
    if (obj.GetComponent<BlocksParticle>()) return;  // set up in the scene already
    switch (m_type) {
        case ParticleType::Confetti: obj.AddComponent<BlocksParticleConfetti>(); break;
        case ParticleType::Dust: obj.AddComponent<BlocksParticleDust>(); break;
        case ParticleType::Splash: obj.AddComponent<BlocksParticleSplash>(); break;
        case ParticleType::Spread: obj.AddComponent<BlocksParticleSpread>(); break;
        case ParticleType::Twinkle: obj.AddComponent<BlocksParticleTwinkle>(); break;
        case ParticleType::Petal: obj.AddComponent<BlocksParticlePetal>(); break;
    }
}

void BlocksParticleController::InitParticleController() {
    // A second pass would reparent the template and add another set of clones to the list.
    if (!m_particles.empty()) {
        Platform::Log::Warning("particles : emitter " + Object()->Name() + " is already initialised");
        return;
    }
    m_rand = MathExtensions::GetRandom();
    m_rect = &Rect();
    if (!m_area) m_area = m_rect;
    if (!m_template || !m_template->GetComponent<Platform::UiImage>()) {
        Platform::Log::Error("particles : emitter " + Object()->Name() + " has no particle template with an image");
        return;
    }
    // Done before any cloning, so the copies come with the behaviour already attached.
    AddBehaviour(*m_template);
    if (!m_template->GetComponent<BlocksParticle>()) return;
    m_particles.reserve(static_cast<size_t>(m_total > 0 ? m_total : 0));
    // With m_total at 3 the template itself becomes particle0 and two clones become particle1 and
    // particle2. Each clone is taken from the already initialised template, so InitParticle must
    // still run on it to give it its own rect, image and generator.
    for (int32_t i = 0; i < m_total; ++i) {
        SceneObject* obj = m_template;
        if (i == 0)
            obj->SetParent(Object(), false);
        else
            obj = GetWorld().Instantiate(*m_template, Object());
        obj->SetName("particle" + std::to_string(i));
        auto* image = obj->GetComponent<Platform::UiImage>();
        image->catchesPointer = false;
        SetImage(*image, 0, static_cast<int>(m_sprites.size()));
        BlocksParticle* particle = obj->GetComponent<BlocksParticle>();
        particle->InitParticle(this, m_area);
        m_particles.push_back(particle);
    }
}

// Draws an index from [min, max) and clamps it to the list: with 4 sprites, a draw of 7 uses index
// 3. An emitter without sprites leaves the image as it is. The ratio scales the native size, so 64
// by 32 at 0.5 becomes 32 by 16.
void BlocksParticleController::SetImage(Platform::UiImage& image, int min, int max) {
    if (m_sprites.empty()) return;
    int idx = m_rand.Range(min, max);
    idx = MathExtensions::Clamp(idx, 0, static_cast<int>(m_sprites.size()) - 1);
    image.sprite = m_sprites[static_cast<size_t>(idx)];
    image.SetNativeSize();
    if (m_nativeSizeRatio > 0.0f) image.Rect().SetSize(image.NativeSize() * m_nativeSizeRatio);
}

// Each particle draws its own delay here, so an AddShowDelay meant for this run has to come first.
void BlocksParticleController::StartParticle() {
    if (m_isAnimated) return;
    m_isAnimated = true;
    for (BlocksParticle* p : m_particles) p->OnInitTimerShow();
}

void BlocksParticleController::UpdateParticleController(float dt) {
    if (!m_isAnimated) return;
    // The last particle to end clears m_isAnimated from inside this loop. The flag is tested once,
    // above, so the particles after it still get their update.
    for (BlocksParticle* p : m_particles) p->UpdateParticle(dt);
}

void BlocksParticleController::AddShowDelay(int32_t delay) {
    for (BlocksParticle* p : m_particles) p->AddShowDelay(delay);
}

void BlocksParticleController::ForceChangeImage(const Platform::SpritePtr& picture, int minRatio, int maxRatio) {
    for (BlocksParticle* p : m_particles) {
        Platform::UiImage* image = p->Image();
        if (!image) continue;
        image->sprite = picture;
        // Back to native size before scaling, so repeated calls do not compound. A draw of 12 then
        // makes the image 1.2 times its native size.
        image->SetNativeSize();
        if (minRatio > 0 && maxRatio > 0)
            image->Rect().SetSize(image->Rect().Size() * (static_cast<float>(m_rand.Range(minRatio, maxRatio)) / 10.0f));
    }
}

// Counts endings until they reach m_total. Count and m_isAnimated are put back before the done
// flag is raised, so the owner can call StartParticle again straight away. A looping emitter gets
// here only after StopParticle.
void BlocksParticleController::OnParticleStop() {
    ++m_totalDone;
    if (m_totalDone < m_total) return;
    m_isAnimated = false;
    m_totalDone = 0;
    ParticlesDone();
}

// The result is indexed by cell, then by template: 3 templates and 64 cells give 192 emitters. The
// templates should not be initialised beforehand, because a copy that already has particles is
// refused by InitParticleController.
std::vector<std::vector<BlocksParticleController*>> MakeEmitterSets(
    Platform::World& world, const std::vector<BlocksParticleController*>& templates, size_t cells,
    Platform::SceneObject* layer) {
    std::vector<std::vector<BlocksParticleController*>> sets(cells);
    for (std::vector<BlocksParticleController*>& set : sets) {
        set.reserve(templates.size());
        for (BlocksParticleController* t : templates) {
            Platform::SceneObject* obj = world.Instantiate(*t->Object(), layer);
            obj->SetActive(false);
            obj->Rect().anchoredPosition = {-1000.0f, -1000.0f};
            obj->Rect().localScale = {1.0f, 1.0f};
            BlocksParticleController* emitter = obj->GetComponent<BlocksParticleController>();
            emitter->InitParticleController();
            set.push_back(emitter);
        }
    }
    // Only after the last cell is filled, since each cell copies from the templates. Their
    // pointers are dead once this function returns.
    for (BlocksParticleController* t : templates) world.Destroy(t->Object());
    return sets;
}

void StepEmitterSets(const std::vector<std::vector<BlocksParticleController*>>& sets, float dt) {
    for (const std::vector<BlocksParticleController*>& set : sets) {
        for (BlocksParticleController* e : set) {
            // Hidden emitters cost nothing more than this test; to play one, the owner activates
            // its object and calls StartParticle.
            if (!e->Object()->ActiveSelf()) continue;
            e->UpdateParticleController(dt);
            if (e->IsDone()) {
                e->Object()->SetActive(false);
                // Left set, the flag would hide the emitter on the first step of its next run.
                e->SetDone(false);
            }
        }
    }
}

// Uses the same ActiveSelf test as StepEmitterSets, so zero means a step would have nothing to do.
int EmittersShown(const std::vector<std::vector<BlocksParticleController*>>& sets) {
    int n = 0;
    for (const std::vector<BlocksParticleController*>& set : sets)
        for (const BlocksParticleController* e : set) n += e->Object()->ActiveSelf() ? 1 : 0;
    return n;
}

}  // namespace Fernwick::Blocks
