// Small layout utilities: a drag-to-reorder row, straight-segment paths and a set
// of toggles.
#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/UiRect.h"

namespace Quillon {

using Platform::Vector2;

// A unit of a reorderable row. The owner embeds it and says which rect it moves.
class IArrangeable {
public:
    virtual ~IArrangeable() = default;
    virtual Platform::UiRect& ArrangeTransform() = 0;

    int ArrangeIndex = 0;       // the slot the unit belongs in
    bool IsArranging = false;   // gliding to its slot
    float DeltaArrange = 0.0f;  // glide progress
};

// A row of units laid out left to right, reordered by dragging one of them.
class CArrangeable {
public:
    // The row's left edge is taken from the first unit.
    explicit CArrangeable(std::vector<IArrangeable*> units);

    Vector2 GetToPos(int idx) const;
    // While a unit is dragged: trades slots with a neighbour it has passed.
    void OnArrangeStart(IArrangeable& unit);
    // The released unit glides to its slot.
    void OnArrangeEnd(IArrangeable& unit);
    void UpdateArrangeable(float dt);

    const std::vector<IArrangeable*>& Units() const { return m_arrangeUnits; }

private:
    IArrangeable* UnitAt(int arrangeIndex) const;
    void Sort();

    std::vector<IArrangeable*> m_arrangeUnits;  // sorted by ArrangeIndex
    Vector2 m_anchorPos{};
};

// One straight segment from Min to Max; m_speed is the fraction covered per second.
class Waypoint {
public:
    Waypoint() = default;
    Waypoint(Vector2 start, Vector2 end, float speed);

    // True while 0 < progress <= 1. Going back is twice as fast.
    bool Moving(float dt, bool isBackwards);
    Vector2 Mid() const { return (Min + Max) * 0.5f; }
    void Reset();

    float m_speed = 0.0f;
    Vector2 Cur{};
    Vector2 Min{};
    Vector2 Max{};
    float Progress = 0.0f;
};

// A path through n points: n - 1 segments walked one after the other.
class CPathwayable {
public:
    CPathwayable(const std::vector<Vector2>& points, float speed);

    // True while moving; false at the last segment forwards or the first backwards.
    bool Moving(float dt, bool isBackwards);
    void Reset();
    // The segment whose midpoint is nearest (earlier on ties) becomes current.
    Waypoint* GetNearestPoint(Vector2 pos);
    // Puts the nearest segment's progress where pos lies along it.
    void SetProgress(Vector2 pos);

    int CurrentIndex() const { return m_curIdx; }
    const std::vector<Waypoint>& Waypoints() const { return m_wayPoints; }

    Vector2 Cur{};

private:
    std::vector<Waypoint> m_wayPoints;
    int m_curIdx = 0;
};

class IToggleableUnit {
public:
    virtual ~IToggleableUnit() = default;
    virtual void SetToggle() = 0;          // flips the unit's flag
    virtual bool ToggleFlag() const = 0;   // reads it
};

// The units whose flag is on.
class ToggleController {
public:
    // False when already listed (removed when removeIfExists) or already on.
    bool AddToggleable(IToggleableUnit& unit, bool removeIfExists);
    void RemoveToggleable(IToggleableUnit& unit);
    void Clear();
    const std::vector<IToggleableUnit*>& GetToggleables() const { return m_toggleables; }
    bool Contains(const IToggleableUnit& unit) const;
    int Count() const { return static_cast<int>(m_toggleables.size()); }

private:
    std::vector<IToggleableUnit*> m_toggleables;
};

}  // namespace Quillon
