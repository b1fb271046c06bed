/*
 * Keeps instances of one template in m_list and hands them out through Get. With auto-return the
 * objects stay in the list and their active flag tells whether they are in use, so a caller must
 * activate what it gets before asking again. Without it, the list holds only idle objects: Get
 * removes one and Return puts it back. m_count is the intended size, which Return, ResetPool and
 * SetUpPool work towards.
 */
#include "qv/QVObjectPool.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>

using Engine::GameObject;

void QVObjectPool::RebuildList() {
    m_list.clear();
    // Children already marked for destruction may still be listed, so they are left out.
    for (const auto& child : gameObject()->children())
        if (!child->IsMarkedForDestroy()) m_list.emplace_back(child.get());
}

GameObject* QVObjectPool::MakeOne(const std::string& name) {
    if (!m_template) {
        Engine::Debug::LogError("QVObjectPool '" + gameObject()->name() + "' has no template");
        return nullptr;
    }
    // Made inactive, so nothing in it wakes until the pool hands it out.
    Engine::BuildScope scope;
    GameObject* go = Engine::Instantiate(m_template, transform());
    if (!go) return nullptr;
    go->SetActive(false);
    go->SetName(name);
    return go;
}

GameObject* QVObjectPool::Get() {
    // Objects destroyed behind the pool's back are forgotten.
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(),
                                [](const auto& r) { return !r || r->IsMarkedForDestroy(); }),
                 m_list.end());
    if (m_autoReturn) {
        // The second pass finds the objects that the first one had to create; if creation failed,
        // the answer is null.
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (const auto& r : m_list)
                if (!r->activeSelf()) return r.Get();
            // A visual pool never grows here: when nothing is free it gives out its first object
            // again, even though that is active.
            if (m_visual) return m_list.empty() ? nullptr : m_list.front().Get();
            if (attempt == 0) CreateMore(std::max(1, m_step), true);
        }
        return nullptr;
    }
    // This growth leaves m_count alone, so Return later destroys the surplus. With a count of 2
    // and a step of 5, returned objects are kept only while fewer than 2 are idle.
    if (m_list.empty() && m_step > 0) CreateMore(m_step, false);
    if (m_list.empty()) return nullptr;
    GameObject* first = m_list.front().Get();
    m_list.erase(m_list.begin());
    return first;
}

void QVObjectPool::Return(GameObject* obj) {
    // With auto-return the object never left the list, and adding it again would list it twice.
    if (!obj || m_autoReturn) return;
    if (static_cast<int>(m_list.size()) < m_count) {
        obj->transform()->SetParent(transform(), false);
        obj->SetActive(false);
        m_list.emplace_back(obj);
    } else {
        obj->transform()->SetParent(nullptr);
        Engine::Object::Destroy(obj);
    }
}

void QVObjectPool::CreateMore(int count, bool bAdd) {
    if (count <= 0) return;
    if (bAdd) m_count += count;
    for (int i = 0; i < count; ++i)
        if (GameObject* go = MakeOne(m_template.name())) m_list.emplace_back(go);
}

// Trims from the front, or empties the list when `clear` is set, then fills up to `count`. Five
// listed objects and a count of 3 lose the first two, in use or not.
void QVObjectPool::ResetPool(int count, bool clear) {
    m_count = count;
    while (!m_list.empty() && (clear || static_cast<int>(m_list.size()) > count)) {
        Engine::Object::Destroy(m_list.front().Get());
        m_list.erase(m_list.begin());
    }
    const int missing = count - static_cast<int>(m_list.size());
    CreateMore(missing, false);
}

// Adds `count` new objects to whatever the list already holds.
void QVObjectPool::SetUpPool(const Engine::Template& tmpl, int count) {
    m_template = tmpl;
    m_count = count;
    CreateMore(count, false);
}

// With `editor` set the existing children are destroyed and made anew; otherwise they are adopted
// and only the difference to m_count is removed or created.
void QVObjectPool::SetUpPool(bool editor) {
    if (editor)
        for (const auto& child : gameObject()->children())
            Engine::Object::Destroy(child.get());
    RebuildList();
    while (static_cast<int>(m_list.size()) > m_count) {
        Engine::Object::Destroy(m_list.front().Get());
        m_list.erase(m_list.begin());
    }
    while (static_cast<int>(m_list.size()) < m_count) {
        GameObject* go = MakeOne(m_template.name() + "-" + std::to_string(m_list.size() + 1));
        // Without a template the list cannot grow, so the loop would never end.
        if (!go) break;
        m_list.emplace_back(go);
    }
}

// With auto-return this frees the whole pool; objects taken from a manual pool are not in the list
// and stay as they are.
void QVObjectPool::DisableAll() {
    for (const auto& r : m_list)
        if (r) r->SetActive(false);
}

QVObjectPool* QVObjectPool::CreatePool(const Engine::Template& tmpl, int count, Engine::Transform* par,
                                       bool editor) {
    GameObject* go = GameObject::Create(tmpl.name() + "Pool", par);
    if (!go) return nullptr;
    auto* pool = go->AddComponent<QVObjectPool>();
    // The template and count must be set before SetUpPool, which builds from both.
    pool->m_template = tmpl;
    pool->m_count = count;
    pool->SetUpPool(editor);
    return pool;
}
