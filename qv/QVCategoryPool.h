#pragma once
// Pools by category name: one child pool per template, keyed by the template's name.
#include "qv/PreSet.h"
#include "qv/QVObjectPool.h"

#include <map>
#include <string>
#include <vector>

class QVCategoryPool : public PreSet {
public:
    std::vector<Engine::Template> m_templates;
    ObjectPoolSettings m_poolSettings;
    std::map<std::string, Engine::Ref<QVObjectPool>> m_pools;

    void SetUp(bool editor) override;
    Engine::GameObject* Get(const std::string& category);
    void Return(const std::string& category, Engine::GameObject* o);
    void CreatePools();
};
