#pragma once
// The stand-alone lucky wheel scene: on start every page hides and the wheel page opens;
// the wheel's way on goes back through the level loader.
#include "platform/runtime/Behaviour.h"

class UILuckySpin;

class LuckySpinHandler : public Engine::Behaviour {
public:
    static constexpr const char* SCENE = "LuckySpinScene";

    Engine::Ref<UILuckySpin> m_luckySpinUI; // found in the UI root when unset

    void Start() override;
    static void Load();
};
