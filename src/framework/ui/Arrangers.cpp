/*
 * Three independent helpers that move or flag things only when called. In the row, dragging trades
 * slot numbers between units, and a per-frame update glides the marked units to their slots. A
 * path hands movement from one segment to the next, each segment keeping its own progress. The
 * toggle set lists units and flips their flags through their own interface. Row and toggle set
 * hold plain pointers, so a unit must outlive its listing.
 */
#include "framework/ui/Arrangers.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"

namespace Quillon {

namespace {
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

// ---- CArrangeable ----

CArrangeable::CArrangeable(std::vector<IArrangeable*> units) : m_arrangeUnits(std::move(units)) {
    if (m_arrangeUnits.empty()) return;
    // Treats anchoredPosition.x as the unit's centre: x 50 with width 100 puts the left edge at 0.
    Platform::UiRect& first = m_arrangeUnits.front()->ArrangeTransform();
    m_anchorPos = {first.anchoredPosition.x - first.Size().x * 0.5f, first.anchoredPosition.y};
}

// Adds the widths before the slot and half the slot's own, giving its centre: from a left edge of
// 0 with widths 100, 60 and 80, slot 1 is at 100 + 30 = 130. An index past the end gives the row's
// right edge, a negative one its left.
Vector2 CArrangeable::GetToPos(int idx) const {
    float x = m_anchorPos.x;
    for (int i = 0; i < idx && i < static_cast<int>(m_arrangeUnits.size()); ++i)
        x += m_arrangeUnits[static_cast<size_t>(i)]->ArrangeTransform().Size().x;
    if (idx >= 0 && idx < static_cast<int>(m_arrangeUnits.size()))
        x += m_arrangeUnits[static_cast<size_t>(idx)]->ArrangeTransform().Size().x * 0.5f;
    return {x, m_anchorPos.y};
}

IArrangeable* CArrangeable::UnitAt(int arrangeIndex) const {
    for (IArrangeable* u : m_arrangeUnits)
        if (u->ArrangeIndex == arrangeIndex) return u;
    return nullptr;
}

void CArrangeable::Sort() {
    std::stable_sort(m_arrangeUnits.begin(), m_arrangeUnits.end(),
                     [](const IArrangeable* a, const IArrangeable* b) { return a->ArrangeIndex < b->ArrangeIndex; });
}

void CArrangeable::OnArrangeStart(IArrangeable& unit) {
    const int count = static_cast<int>(m_arrangeUnits.size());
    const int home = unit.ArrangeIndex;
    for (const int slot : {home - 1, home + 1}) {
        if (slot < 0 || slot >= count) continue;
        IArrangeable* n = UnitAt(slot);
        // A neighbour still gliding cannot trade again until its glide ends.
        if (!n || n == &unit || n->IsArranging) continue;
        const float x = unit.ArrangeTransform().anchoredPosition.x;
        const float nx = n->ArrangeTransform().anchoredPosition.x;
        const bool passed = (x > nx && unit.ArrangeIndex < n->ArrangeIndex) || (x < nx && unit.ArrangeIndex > n->ArrangeIndex);
        if (!passed) continue;
        // Only the slot numbers trade here; the dragged unit keeps its position and the neighbour
        // glides into the vacated slot.
        std::swap(unit.ArrangeIndex, n->ArrangeIndex);
        n->IsArranging = true;
    }
    // GetToPos adds widths in vector order but is asked by ArrangeIndex, so the two orders must
    // agree again after a swap.
    Sort();
}

void CArrangeable::OnArrangeEnd(IArrangeable& unit) { unit.IsArranging = true; }

void CArrangeable::UpdateArrangeable(float dt) {
    for (IArrangeable* u : m_arrangeUnits) {
        if (!u->IsArranging) continue;
        // A glide lasts about half a second. Each step starts from the current position, so steps
        // compound: with dt 0.1 the factors 0.2 and 0.4 leave 0.8 * 0.6 = 0.48 of the way.
        u->DeltaArrange += 2.0f * dt;
        if (u->DeltaArrange < 1.0f) {
            Platform::UiRect& r = u->ArrangeTransform();
            r.anchoredPosition = Vector2::Lerp(r.anchoredPosition, GetToPos(u->ArrangeIndex), u->DeltaArrange);
        } else {
            u->IsArranging = false;
            u->DeltaArrange = 0.0f;
        }
    }
}

// ---- Waypoint ----

Waypoint::Waypoint(Vector2 start, Vector2 end, float speed) : m_speed(speed), Cur(start), Min(start), Max(end) {}

bool Waypoint::Moving(float dt, bool isBackwards) {
    const float p = isBackwards ? Progress - 2.0f * m_speed * dt : Progress + m_speed * dt;
    Progress = Clamp01(p);
    Cur = Vector2::Lerp(Min, Max, Progress);
    // Tests the unclamped value so that an overshoot ends the segment. At speed 0.5 and dt 0.5,
    // progress 0.75 reaches exactly 1 and still counts as moving; the next call ends it.
    return p > 0.0f && p <= 1.0f;
}

void Waypoint::Reset() {
    Cur = Min;
    Progress = 0.0f;
}

// ---- CPathwayable ----

CPathwayable::CPathwayable(const std::vector<Vector2>& points, float speed) {
    // Fewer than two points make no segments, and Moving then returns false at once.
    for (size_t i = 1; i < points.size(); ++i) m_wayPoints.emplace_back(points[i - 1], points[i], speed);
    if (!points.empty()) Cur = points.front();
}

bool CPathwayable::Moving(float dt, bool isBackwards) {
    if (m_wayPoints.empty()) return false;
    Waypoint& w = m_wayPoints[static_cast<size_t>(m_curIdx)];
    const bool moving = w.Moving(dt, isBackwards);
    Cur = w.Cur;
    if (moving) return true;
    const int last = static_cast<int>(m_wayPoints.size()) - 1;
    if (!isBackwards && m_curIdx == last) return false;
    if (isBackwards && m_curIdx == 0) return false;
    // The overshoot is not carried into the next segment. A segment finished forwards stays at
    // progress 1, so turning back resumes from its end.
    m_curIdx += isBackwards ? -1 : 1;
    return true;
}

void CPathwayable::Reset() {
    m_curIdx = 0;
    for (Waypoint& w : m_wayPoints) w.Reset();
    if (!m_wayPoints.empty()) Cur = m_wayPoints.front().Cur;
}

Waypoint* CPathwayable::GetNearestPoint(Vector2 pos) {
    if (m_wayPoints.empty()) return nullptr;
    int best = 0;
    float bestDist = Vector2::Distance(pos, m_wayPoints[0].Mid());
    for (size_t i = 1; i < m_wayPoints.size(); ++i) {
        const float d = Vector2::Distance(pos, m_wayPoints[i].Mid());
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    m_curIdx = best;
    return &m_wayPoints[static_cast<size_t>(best)];
}

void CPathwayable::SetProgress(Vector2 pos) {
    // Must come first: it rewinds the segments and the index, which GetNearestPoint then sets.
    Reset();
    Waypoint* w = GetNearestPoint(pos);
    if (!w) return;
    const float length = Vector2::Distance(w->Min, w->Max);
    // Uses the straight distance from Min, not a projection: from (0,0) to (10,0), pos (3,4) gives
    // 5 / 10 = 0.5. A segment of zero length stays at 0 and avoids the division.
    w->Progress = length > 0.0f ? Clamp01(Vector2::Distance(pos, w->Min) / length) : 0.0f;
    w->Cur = Vector2::Lerp(w->Min, w->Max, w->Progress);
    Cur = w->Cur;
}

// ---- ToggleController ----

bool ToggleController::AddToggleable(IToggleableUnit& unit, bool removeIfExists) {
    if (Contains(unit)) {
        if (removeIfExists) std::erase(m_toggleables, &unit);
        return false;
    }
    // SetToggle flips rather than sets, so a unit already on would be turned off here.
    if (unit.ToggleFlag()) return false;
    unit.SetToggle();
    m_toggleables.push_back(&unit);
    return true;
}

void ToggleController::RemoveToggleable(IToggleableUnit& unit) {
    if (!unit.ToggleFlag()) return;
    unit.SetToggle();
    std::erase(m_toggleables, &unit);
}

void ToggleController::Clear() {
    // Flips without reading the flag, so listed units must still be on for this to turn them off.
    for (IToggleableUnit* u : m_toggleables) u->SetToggle();
    m_toggleables.clear();
}

bool ToggleController::Contains(const IToggleableUnit& unit) const {
    return std::find(m_toggleables.begin(), m_toggleables.end(), &unit) != m_toggleables.end();
}

}  // namespace Quillon
