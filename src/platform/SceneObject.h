// Scene objects and their components: the tree the game is built from.
//
//  - SceneObject owns its children and its components; the World owns the top level.
//  - Components are copied by Instantiate. A component lists its set-up once, in
//    VisitSetup: the references (objects, rects, components) and the values the
//    scene gives it. Remapping a copy into the copy, the missing set-up check and,
//    for a component that cannot be copied member-wise, the copy itself all walk
//    that list; run-time state starts fresh in such a copy.
//  - Hooks (OnCreate, OnStart, OnFrame, OnPause, OnGui, OnDestroy) are called by the World.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/UiRect.h"

namespace Platform {

class World;
class SceneObject;
class SceneComponent;

// Maps originals to copies during Instantiate.
class CloneMap {
public:
    void Add(const SceneObject* from, SceneObject* to) { m_objects[from] = to; }
    void Add(const SceneComponent* from, SceneComponent* to) { m_components[from] = to; }
    SceneObject* Find(const SceneObject* from) const;
    SceneComponent* Find(const SceneComponent* from) const;

    // Rewrites a reference in place when it points into the copied subtree.
    void Remap(SceneObject*& ref) const {
        if (SceneObject* to = Find(ref)) ref = to;
    }
    // A rect follows its object's copy.
    void Remap(UiRect*& ref) const;
    template <class T>
    void Remap(T*& ref) const {
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            if (SceneObject* to = Find(static_cast<const SceneObject*>(ref))) ref = static_cast<T*>(to);
        } else {
            static_assert(std::is_polymorphic_v<T>, "only objects, rects and components are remapped");
            if (!ref) return;
            const SceneComponent* base = dynamic_cast<const SceneComponent*>(ref);
            if (SceneComponent* to = Find(base)) ref = dynamic_cast<T*>(to);
        }
    }
    template <class T>
    void Remap(std::vector<T*>& refs) const {
        for (T*& r : refs) Remap(r);
    }

private:
    std::unordered_map<const SceneObject*, SceneObject*> m_objects;
    std::unordered_map<const SceneComponent*, SceneComponent*> m_components;
};

// How a listed field of type T is copied and compared, without knowing T.
struct FieldType {
    void (*copy)(void* to, const void* from) = nullptr;
    bool (*equal)(const void* a, const void* b) = nullptr;  // null: no operator== for T
    bool reference = false;                                 // a pointer, or a list of them
};

template <class T>
inline constexpr bool kIsPointerList = false;
template <class T>
inline constexpr bool kIsPointerList<std::vector<T*>> = true;

// Whether T == T compiles (a vector only when its elements compare).
template <class T>
inline constexpr bool kComparable = std::equality_comparable<T>;
template <class T, class A>
inline constexpr bool kComparable<std::vector<T, A>> = kComparable<T>;

template <class T>
inline constexpr FieldType kFieldType{
    [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); },
    [] {
        if constexpr (kComparable<T>)
            return +[](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); };
        else
            return static_cast<bool (*)(const void*, const void*)>(nullptr);
    }(),
    std::is_pointer_v<T> || kIsPointerList<T>,
};

// A field copied by copy(T& to, const T& from), a captureless function object: for a
// value that is not plainly assignable (an owned object the copy makes anew).
template <class T, class Copy>
inline constexpr FieldType kCustomFieldType{
    [](void* to, const void* from) { Copy{}(*static_cast<T*>(to), *static_cast<const T*>(from)); },
    nullptr,
    false,
};

// Walks a component's set-up: every field (Field), and for references also what
// they point at (Object, Rect, Component), by name, optional or required. A
// visitor overrides the calls it needs.
class SetupVisitor {
public:
    virtual ~SetupVisitor() = default;
    // Every listed field, a reference or a value, by address (a member of the component).
    virtual void Field(void* /*field*/, const FieldType& /*type*/, const char* /*name*/) {}
    virtual void Object(SceneObject*& /*ref*/, const char* /*name*/, bool /*required*/) {}
    virtual void Rect(UiRect*& /*ref*/, const char* /*name*/, bool /*required*/) {}
    virtual void Component(SceneComponent*& /*ref*/, const char* /*name*/, bool /*required*/) {}

    // A set-up value (copied by assignment).
    template <class T>
    void Value(T& value, const char* name) {
        static_assert(!std::is_pointer_v<T> && !kIsPointerList<T>, "list references with Ref");
        Field(&value, kFieldType<T>, name);
    }
    // A set-up value the copy makes anew: copy(T& to, const T& from), captureless.
    template <class T, class Copy>
    void Value(T& value, const char* name, Copy /*copy*/) {
        Field(&value, kCustomFieldType<T, Copy>, name);
    }
    // A reference of any kind: an object, a rect, or a component (by any of its bases).
    template <class T>
    void Ref(T*& ref, const char* name, bool required = false) {
        Field(&ref, kFieldType<T*>, name);
        InnerRef(ref, name, required);
    }
    template <class T>
    void Ref(std::vector<T*>& refs, const char* name) {
        Field(&refs, kFieldType<std::vector<T*>>, name);
        for (T*& r : refs) InnerRef(r, name, false);
    }
    // A reference held inside a listed value (an element of a list of records): remapped
    // and checked here, copied with its value.
    template <class T>
    void InnerRef(T*& ref, const char* name, bool required = false);
};

// Logs every required reference left unset under root ("<object>: <field> is not
// set"), walking VisitSetup; returns how many. A loaded scene is checked.
int CheckSetup(const SceneObject& root);

// The platform's components that every drawn frame looks for in every object
// (drawing, hits, canvases), told apart by one virtual call rather than dynamic_cast.
enum class ComponentKind : uint8_t { Other, Image, Text, AlphaGroup, Mask, Canvas };

class SceneComponent {
public:
    SceneComponent() = default;
    SceneComponent(const SceneComponent& other) : m_enabled(other.m_enabled) {}
    SceneComponent& operator=(const SceneComponent&) = delete;
    virtual ~SceneComponent() = default;

    // After the builder (or Instantiate) set every field.
    virtual void OnCreate() {}
    // Once, before the first frame in which the object is active in hierarchy.
    virtual void OnStart() {}
    virtual void OnFrame(float /*dt*/) {}
    virtual void OnPause(bool /*paused*/) {}
    // Immediate-mode drawing, after the scene was rendered.
    virtual void OnGui() {}
    // When the object is freed: unregister from longer-lived services here.
    virtual void OnDestroy() {}

    virtual std::unique_ptr<SceneComponent> Clone() const = 0;
    // Lists the set-up the scene gives the component, references and values (see
    // SetupVisitor). A class that adds set-up calls its base's first.
    virtual void VisitSetup(SetupVisitor& /*visitor*/) {}
    // Points references into the copied subtree at their copies: by default every
    // reference VisitSetup lists.
    virtual void RemapRefs(const CloneMap& map);
    virtual ComponentKind Kind() const { return ComponentKind::Other; }

    SceneObject* Object() const { return m_object; }
    World& GetWorld() const;
    UiRect& Rect() const;
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    template <class T> T* GetComponent() const;

protected:
    // Makes `to` (a fresh object of from's type, `size` bytes) a copy of from's set-up:
    // the enabled flag and every field VisitSetup lists.
    static void CopySetup(const SceneComponent& from, SceneComponent& to, size_t size);

private:
    friend class SceneObject;
    friend class World;
    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;  // OnCreate ran
    bool m_started = false;
};

// Base for concrete components. Clone() is the copy constructor, or, for a class
// whose copy constructor is deleted, a fresh object given the listed set-up.
template <class Derived, class Base = SceneComponent>
class Component : public Base {
public:
    using Base::Base;
    std::unique_ptr<SceneComponent> Clone() const override {
        const Derived& self = static_cast<const Derived&>(*this);
        if constexpr (std::is_copy_constructible_v<Derived>) {
            return std::make_unique<Derived>(self);
        } else {
            auto copy = std::make_unique<Derived>();
            SceneComponent::CopySetup(self, *copy, sizeof(Derived));
            return copy;
        }
    }
};

class SceneObject {
public:
    SceneObject(World* world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    World& GetWorld() const { return *m_world; }
    UiRect& Rect() { return m_rect; }
    const UiRect& Rect() const { return m_rect; }

    // Hierarchy.
    SceneObject* Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return m_children; }
    size_t ChildCount() const { return m_children.size(); }
    // Room for `extra` more children: objects that move here during play (pooled pieces)
    // are taken in without the list growing.
    void ReserveChildren(size_t extra) { m_children.reserve(m_children.size() + extra); }
    SceneObject* Child(size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
    SceneObject* FindChild(const std::string& name) const;      // direct children only
    SceneObject* FindDescendant(const std::string& name) const;  // pre-order, self excluded
    SceneObject* AddChild(std::string name);                     // new empty child, last sibling
    // Moves this object under parent (nullptr: top level). keepWorld recomputes the
    // local placement so nothing moves on screen.
    void SetParent(SceneObject* parent, bool keepWorld = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsDescendantOf(const SceneObject* ancestor) const;

    // Activity.
    bool ActiveSelf() const { return m_active; }
    // Children whose own flag is on: the frame's passes skip a parent whose children
    // are all off (a pool of hidden copies or particles) without touching them.
    size_t ActiveChildCount() const { return m_activeChildren; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool Destroyed() const { return m_destroyed; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    SceneComponent* Attach(std::unique_ptr<SceneComponent> c);
    const std::vector<std::unique_ptr<SceneComponent>>& Components() const { return m_components; }

    template <class T>
    T* GetComponent() const {
        using Plain = std::remove_cv_t<T>;
        if constexpr (requires { Plain::kKind; }) {
            static_assert(std::is_final_v<Plain>, "a kind names one class");
            for (const auto& c : m_components)
                if (c->Kind() == Plain::kKind) return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (const auto& c : m_components)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : m_children) {
            if (!includeInactive && !ch->m_active) continue;
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    // Self first, then children in order (pre-order), inactive included.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        for (const auto& c : m_components)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : m_children)
            if (includeInactive || ch->m_active) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class World;
    friend class UiRect;
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);

    World* m_world = nullptr;
    std::string m_name;
    UiRect m_rect;
    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<SceneComponent>> m_components;
    bool m_active = true;
    uint32_t m_activeChildren = 0;
    // Sets the flag and keeps the parent's count of active children.
    void SetActiveFlag(bool active);
    bool m_destroyed = false;
};

template <class T>
T* SceneComponent::GetComponent() const {
    return m_object ? m_object->GetComponent<T>() : nullptr;
}

template <class T>
void SetupVisitor::InnerRef(T*& ref, const char* name, bool required) {
    if constexpr (std::is_base_of_v<SceneObject, T>) {
        SceneObject* o = ref;
        Object(o, name, required);
        ref = static_cast<T*>(o);
    } else if constexpr (std::is_same_v<UiRect, T>) {
        Rect(ref, name, required);
    } else {
        static_assert(std::is_polymorphic_v<T>, "only objects, rects and components are references");
        SceneComponent* c = ref ? dynamic_cast<SceneComponent*>(ref) : nullptr;
        SceneComponent* const before = c;
        Component(c, name, required);
        if (c != before) ref = c ? dynamic_cast<T*>(c) : nullptr;
    }
}

}  // namespace Platform
