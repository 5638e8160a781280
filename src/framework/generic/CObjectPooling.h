// A pool of scene objects cloned from one template. The template is the first
// pooled object; more are cloned under the template's parent when the pool runs dry.
#pragma once
#include <algorithm>
#include <deque>
#include <vector>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace Quillon::Generic {

template <class U>  // U is the owner's type
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual int PoolableId() const = 0;
    virtual void SetPoolableId(int id) = 0;
    virtual void InitPoolable(U owner) = 0;
};

// T is a component implementing IPoolable<U>.
template <class T, class U>
class CObjectPooling {
public:
    std::vector<T*> Released;  // handed out, oldest first

    CObjectPooling(U owner, Platform::SceneObject* templateObj) : m_owner(owner), m_template(templateObj) {
        if (T* first = m_template ? m_template->GetComponent<T>() : nullptr) {
            first->InitPoolable(m_owner);
            m_pool.push_back(first);
        } else {
            Platform::Log::Error("object pool : template " + (m_template ? m_template->Name() : std::string("(none)")) +
                                 " has no poolable component");
        }
    }

    // The oldest idle object, or a new clone; active, with the given id. Null only
    // when the template cannot give one.
    T* Release(int id) {
        T* item = nullptr;
        if (!m_pool.empty()) {
            item = m_pool.front();
            m_pool.pop_front();
        } else if (m_template) {
            Platform::SceneObject* copy = m_template->GetWorld().Instantiate(*m_template, m_template->Parent());
            item = copy->GetComponent<T>();
            if (!item) return nullptr;
            item->InitPoolable(m_owner);
        } else {
            return nullptr;
        }
        item->SetPoolableId(id);
        item->Object()->SetActive(true);
        Released.push_back(item);
        return item;
    }

    // Puts the first released object with that id back in the pool, inactive.
    void Retain(int id) {
        auto it = std::find_if(Released.begin(), Released.end(), [id](T* t) { return t->PoolableId() == id; });
        if (it == Released.end()) return;
        T* item = *it;
        item->Object()->SetActive(false);
        Released.erase(it);
        m_pool.push_back(item);
    }

    size_t PoolCount() const { return m_pool.size(); }
    Platform::SceneObject* Template() const { return m_template; }

private:
    std::deque<T*> m_pool;  // idle, oldest first
    U m_owner;
    Platform::SceneObject* m_template = nullptr;
};

}  // namespace Quillon::Generic
