#pragma once
// The progress reward: a skin or dance that fills up over several wins. Each showing adds a
// step to the meter (five for a skin, three for a dance); a full meter hands the item to the
// supply box page to get, otherwise a tap closes the page.
#include "platform/runtime/Coroutine.h"
#include "racers/ResourcesManager.h"
#include "ui/UIPage.h"

#include <optional>
#include <string>

namespace Engine {
class Image;
}
class QVText;
class UIPlayer;

class UIProgressReward : public UIPage {
public:
    using SupplyBoxItem = ResourcesManager::SupplyBoxItem;
    static constexpr float SKIN_PER_DELTA = 0.2f;
    static constexpr float DANCE_PER_DELTA = 0.33333334f;
    static constexpr float FILL_SPEED = 0.5f; // meter per second

    static inline Engine::Ref<UIProgressReward> I;

    Engine::Ref<UIPlayer> m_player;
    Engine::Ref<Engine::GameObject> m_3dHolder;
    Engine::Ref<QVText> m_giftText;
    Engine::Ref<Engine::Image> m_meter; // filled image
    Engine::Ref<QVText> m_percentageText;
    SupplyBoxItem m_supplyBoxItem;
    Engine::Ref<Engine::GameObject> m_tapToContinueText;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void Update() override;
    // Nothing for none.
    void ShowItem(const std::optional<SupplyBoxItem>& item);

    // "20%": the fill as a whole percentage, halves to even.
    static std::string GetPercentageText(float fill);

private:
    void UpdatePercentage();
    void ShowPreview(bool show);
    Engine::Routine FillRoutine();
};
