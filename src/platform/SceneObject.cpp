/*
 * Implements the object tree (lookup, activity, reparenting, sibling order) and the walks over a
 * component's listed set-up. Copying a component field by field, pointing its references into a
 * copied subtree and counting unset references each send a visitor through VisitSetup, so a field
 * left off that list is missed by these walks. Ownership sits in the child list of the parent, or
 * in the World's root list, and a move takes the pointer out of one list before the other gets it.
 * Each parent's count of active children has to follow every such move and every flag change.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/World.h"

namespace Platform {

void KeepWorldPlacement(UiRect& rect, Vector2 worldPos, float worldRot, Vector2 lossy);

SceneObject* CloneMap::Find(const SceneObject* from) const {
    if (!from) return nullptr;
    auto it = m_objects.find(from);
    return it == m_objects.end() ? nullptr : it->second;
}

SceneComponent* CloneMap::Find(const SceneComponent* from) const {
    if (!from) return nullptr;
    auto it = m_components.find(from);
    return it == m_components.end() ? nullptr : it->second;
}

// Rects have no entries in the map, so the owner is looked up instead; a rect whose owner was not
// copied keeps pointing at the original.
void CloneMap::Remap(UiRect*& ref) const {
    if (!ref) return;
    if (SceneObject* to = Find(ref->Owner())) ref = &to->Rect();
}

namespace {

// Rewrites every reference into the copied subtree to its copy.
class RemapVisitor final : public SetupVisitor {
public:
    explicit RemapVisitor(const CloneMap& map) : m_map(map) {}
    void Object(SceneObject*& ref, const char*, bool) override { m_map.Remap(ref); }
    void Rect(UiRect*& ref, const char*, bool) override { m_map.Remap(ref); }
    // InnerRef hands in a local pointer and casts it back to the field's type only when it
    // changed, so leaving ref alone here leaves the field alone.
    void Component(SceneComponent*& ref, const char*, bool) override {
        if (SceneComponent* to = m_map.Find(ref)) ref = to;
    }

private:
    const CloneMap& m_map;
};

// Counts and logs required references that are null.
class SetupCheck final : public SetupVisitor {
public:
    explicit SetupCheck(const SceneObject& obj) : m_obj(obj) {}
    void Object(SceneObject*& ref, const char* name, bool required) override { Check(ref, name, required); }
    void Rect(UiRect*& ref, const char* name, bool required) override { Check(ref, name, required); }
    void Component(SceneComponent*& ref, const char* name, bool required) override { Check(ref, name, required); }
    int missing = 0;

private:
    void Check(const void* ref, const char* name, bool required) {
        if (ref || !required) return;
        ++missing;
        Log::Error(m_obj.Name() + ": " + name + " is not set");
    }
    const SceneObject& m_obj;
};

// Looks at no active or enabled flag, so switched-off parts of the tree are checked too.
int CheckIn(const SceneObject& obj) {
    int missing = 0;
    for (const auto& c : obj.Components()) {
        SetupCheck check(obj);
        c->VisitSetup(check);
        missing += check.missing;
    }
    for (const auto& child : obj.Children()) missing += CheckIn(*child);
    return missing;
}

// Copies each listed field of the copy from the same member of the original: both
// are complete objects of one type, so a member lies at the same offset in each.
class CopyVisitor final : public SetupVisitor {
public:
    // dynamic_cast to void* yields the start of the complete object, which can differ from the
    // address of its SceneComponent base. Offsets must count from there to match `size`.
    CopyVisitor(const SceneComponent& from, SceneComponent& to, size_t size)
        : m_from(static_cast<const char*>(dynamic_cast<const void*>(&from))),
          m_to(static_cast<char*>(dynamic_cast<void*>(&to))),
          m_size(size),
          m_original(from) {}
    void Field(void* field, const FieldType& type, const char* name) override {
        const char* at = static_cast<const char*>(field);
        // A field 48 bytes into the copy is read 48 bytes into the original. An address outside
        // the copy, such as a heap element, has no such counterpart and is skipped.
        if (at < m_to || at >= m_to + m_size) {
            // The original is named because a fresh copy has no object until it is attached.
            const std::string what = m_original.Object() ? m_original.Object()->Name() : std::string("a component");
            Log::Error(what + ": " + name + " is listed in its set-up but is not its own member");
            return;
        }
        type.copy(field, m_from + (at - m_to));
    }

private:
    const char* m_from;
    char* m_to;
    size_t m_size;
    const SceneComponent& m_original;
};

}  // namespace

int CheckSetup(const SceneObject& root) { return CheckIn(root); }

// Walks `to`, so the visitor receives addresses inside the copy. The created and started flags are
// not carried over, which lets the copy get its own OnCreate and OnStart.
void SceneComponent::CopySetup(const SceneComponent& from, SceneComponent& to, size_t size) {
    to.m_enabled = from.m_enabled;
    CopyVisitor copy(from, to, size);
    to.VisitSetup(copy);
}

void SceneComponent::RemapRefs(const CloneMap& map) {
    RemapVisitor visitor(map);
    VisitSetup(visitor);
}

World& SceneComponent::GetWorld() const { return m_object->GetWorld(); }
UiRect& SceneComponent::Rect() const { return m_object->Rect(); }

SceneObject::SceneObject(World* world, std::string name) : m_world(world), m_name(std::move(name)), m_rect(this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

// A child's whole subtree is searched before its next sibling, so with duplicate names a deep
// match under the first child beats the second child itself.
SceneObject* SceneObject::FindDescendant(const std::string& name) const {
    for (const auto& c : m_children) {
        if (c->m_name == name) return c.get();
        if (SceneObject* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

SceneObject* SceneObject::AddChild(std::string name) { return m_world->CreateObject(name, this); }

// Only a component that never started needs a start pass; one not yet attached has no world to
// tell.
void SceneComponent::SetEnabled(bool enabled) {
    if (enabled && !m_enabled && !m_started && m_object) m_object->GetWorld().MarkStartPending();
    m_enabled = enabled;
}

void SceneObject::SetActive(bool active) {
    if (active && !m_active) m_world->MarkStartPending();  // its subtree may hold unstarted components
    SetActiveFlag(active);
}

void SceneObject::SetActiveFlag(bool active) {
    // Without this return, setting the same value twice would count the object twice in its
    // parent.
    if (active == m_active) return;
    m_active = active;
    if (m_parent) m_parent->m_activeChildren += active ? 1u : ~0u;  // wraps: one fewer
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (!o->m_active) return false;
    return true;
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        if (o == ancestor) return true;
    return false;
}

// The returned pointer stays valid when the list grows, since only the owning pointers move.
SceneComponent* SceneObject::Attach(std::unique_ptr<SceneComponent> c) {
    c->m_object = this;
    m_world->MarkUncreated();  // the next start pass runs its OnCreate
    m_components.push_back(std::move(c));
    return m_components.back().get();
}

// Hands ownership to the caller, or returns null when child is not in this list. The count drops
// here and SetParent raises it on the new parent.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& p) { return p.get() == child; });
    if (it == m_children.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    m_children.erase(it);
    if (owned->m_active) --m_activeChildren;
    owned->m_parent = nullptr;
    return owned;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == m_parent) return;
    // Such a move would make the subtree own itself, cut off from the World.
    if (parent == this || (parent && parent->IsDescendantOf(this))) {
        Log::Error("scene object : cannot parent " + m_name + " under its own subtree");
        return;
    }
    m_world->MarkStartPending();  // out from under an inactive parent, perhaps
    // Read before the move, while the old parent chain still defines them.
    const Vector2 worldPos = m_rect.WorldPosition();
    const float worldRot = m_rect.WorldRotation();
    const Vector2 lossy = m_rect.LossyScale();

    // Keeps this object alive while it is in neither list.
    std::unique_ptr<SceneObject> self = m_parent ? m_parent->DetachChild(this) : m_world->TakeRoot(this);
    if (!self) return;
    if (parent) {
        self->m_parent = parent;
        if (m_active) ++parent->m_activeChildren;
        parent->m_children.push_back(std::move(self));
    } else {
        m_world->AddRoot(std::move(self));
    }
    // Comes after linking, because the local values that keep the old placement depend on the new
    // parent.
    if (keepWorld) KeepWorldPlacement(m_rect, worldPos, worldRot, lossy);
}

int SceneObject::SiblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_world->RootList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_world->RootList();
    const int from = SiblingIndex();
    if (from < 0) return;
    // The object was found, so the list is not empty and the upper bound is at least 0.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<SceneObject> self = std::move(list[static_cast<size_t>(from)]);
    // `to` is the final position: moving A to 2 in A B C D leaves B C D, then gives B C A D.
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    const auto& list = m_parent ? m_parent->m_children : m_world->RootList();
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

}  // namespace Platform
