/*
 * Hands out and takes back objects by category, passing each call to the QVObjectPool on a child
 * object. The map is filled from the children already present in SetUp, or from new pools in
 * CreatePools. Both use the template's name as the key, so two templates with the same name would
 * share one entry.
 */
#include "qv/QVCategoryPool.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"

void QVCategoryPool::SetUp(bool /*editor*/) {
    m_pools.clear();
    for (const auto& child : gameObject()->children()) {
        // A child marked for destruction can still be listed, and its pool must not get into the
        // map.
        if (child->IsMarkedForDestroy()) continue;
        if (auto* pool = child->GetComponent<QVObjectPool>()) m_pools[pool->m_template.name()] = pool;
    }
}

Engine::GameObject* QVCategoryPool::Get(const std::string& category) {
    auto it = m_pools.find(category);
    if (it == m_pools.end() || !it->second) {
        Engine::Debug::LogWarning("QVCategoryPool: no pool for category '" + category + "'");
        return nullptr;
    }
    return it->second->Get();
}

void QVCategoryPool::Return(const std::string& category, Engine::GameObject* o) {
    // An unknown category is ignored without the warning that Get logs, and the object is left as
    // it is.
    auto it = m_pools.find(category);
    if (it != m_pools.end() && it->second) it->second->Return(o);
}

void QVCategoryPool::CreatePools() {
    for (const auto& child : gameObject()->children())
        Engine::Object::Destroy(child.get());
    m_pools.clear();
    for (const Engine::Template& t : m_templates) {
        Engine::GameObject* go = Engine::GameObject::Create(t.name() + "Pool", transform());
        auto* pool = go->AddComponent<QVObjectPool>();
        pool->m_template = t;
        pool->m_count = m_poolSettings.m_count;
        pool->m_step = m_poolSettings.m_step;
        pool->m_visual = m_poolSettings.m_visual;
        pool->m_autoReturn = m_poolSettings.m_autoReturn;
        pool->SetUpPool(false);
        m_pools[t.name()] = pool;
    }
}
