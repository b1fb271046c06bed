/*
 * Gathers the components first, then runs SetUp on each with editor set to true.
 */
#include "qv/PreSet.h"

#include "platform/runtime/FindObjects.h"

void PreSet::SetUpS(Engine::GameObject* obj) {
    const std::vector<PreSet*> all =
        obj ? obj->GetComponentsInChildren<PreSet>(true) : Engine::FindObjectsOfType<PreSet>(true);
    for (PreSet* p : all)
        p->SetUp(true);
}
