/*
 * Shows the stored keys as lit slots and plays the arrival of a new one. Enabling the row draws
 * the stored count, then ShowNextKey's routine lights the next slot and hides the row again.
 */
#include "modes/UIKeys.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "progress/UserData.h"

// ---- UIKey ----

void UIKey::Show(bool show) {
    if (Engine::GameObject* key = m_key.Get()) key->SetActive(show);
}

bool UIKey::IsShown() const { return m_key && m_key->activeSelf(); }

// ---- UIKeys ----

void UIKeys::OnEnable() {
    const int keys = UserData::GetKeys();
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (UIKey* k = m_keys[i].Get()) k->Show(static_cast<int>(i) < keys);
    if (Engine::GameObject* fx = m_effect.Get()) fx->SetActive(false);
}

void UIKeys::ShowNextKey() {
    // The row shows the keys held so far; the new one lands after a moment.
    gameObject()->SetActive(true);
    // Stored only after the row is switched on, since OnEnable reads the stored count. With one
    // key held, slot 0 lights at once and slot 1 is left for the routine.
    UserData::AddKeys(1);
    StartCoroutine(ShowKeyRoutine());
}

Engine::Routine UIKeys::ShowKeyRoutine() {
    co_await Engine::WaitForSeconds{0.5f};
    UIKey* slot = nullptr;
    // With every slot already lit, no flash plays, but the row still hides after its second.
    for (const auto& k : m_keys)
        if (k && !k->IsShown()) {
            slot = k.Get();
            break;
        }
    const bool wasHidden = slot != nullptr;
    if (!slot && !m_keys.empty()) slot = m_keys.back().Get();
    if (slot && wasHidden) {
        slot->Show(true);
        if (Engine::GameObject* fx = m_effect.Get()) {
            fx->transform()->SetPosition(slot->transform()->position());
            // Switching it off first restarts a flash that is still active.
            fx->SetActive(false);
            fx->SetActive(true);
        }
    }
    co_await Engine::WaitForSeconds{1.0f};
    gameObject()->SetActive(false);
}
