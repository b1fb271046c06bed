#pragma once
// A pool of objects made from one template. With auto-return an inactive object counts as
// free, so callers just deactivate what they are done with; without it objects are taken
// out of the list and handed back with Return.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Template.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

struct ObjectPoolSettings {
    int m_count = 0;
    int m_step = 5;
    bool m_autoReturn = true;
    bool m_visual = false;
};

class QVObjectPool : public Engine::Behaviour {
public:
    Engine::Template m_template;
    int m_count = 0;
    int m_step = 5;
    bool m_autoReturn = true;
    bool m_visual = false;
    std::vector<Engine::Ref<Engine::GameObject>> m_list;

    void Awake() override { RebuildList(); }

    Engine::GameObject* Get();
    void Return(Engine::GameObject* obj);
    void CreateMore(int count, bool bAdd);
    void ResetPool(int count, bool clear);
    void SetUpPool(const Engine::Template& tmpl, int count);
    void SetUpPool(bool editor);
    void CreatePool() { SetUpPool(true); }
    void DisableAll();

    static QVObjectPool* CreatePool(const Engine::Template& tmpl, int count, Engine::Transform* par,
                                    bool editor);

private:
    void RebuildList();
    Engine::GameObject* MakeOne(const std::string& name);
};
