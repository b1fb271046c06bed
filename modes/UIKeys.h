#pragma once
// The key row: three key slots on screen. In the race it shows for a moment when the
// player picks up a key: the new key lights up in the first empty slot, then the row hides.
//
// Sections: UIKey | UIKeys
#include "platform/runtime/Behaviour.h"

#include <vector>

// ---- UIKey ----

// One slot; its key icon shows when the slot holds a key.
class UIKey : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> m_key;

    void Show(bool show);
    bool IsShown() const;
};

// ---- UIKeys ----

class UIKeys : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<UIKey>> m_keys;
    Engine::Ref<Engine::GameObject> m_effect; // a flash played over a key as it lands

    // Fills the slots from the stored keys.
    void OnEnable() override;
    // The player picked up a key: it is stored and lands in the row.
    void ShowNextKey();

private:
    Engine::Routine ShowKeyRoutine();
};
