#pragma once
// The home page in front of a waiting race: play, the shop, the cash balance, the vibration
// switch and the player's name. With no question to ask it says so instead of offering play.
#include "ui/UIPage.h"

#include <string>

namespace Engine {
class InputField;
}
class QVText;
class UITournamentProgressNew;

class UIHome : public UIPage {
public:
    static constexpr const char* NO_QUESTIONS_TEXT =
        "NO QUESTIONS FOUND\nThe question files could not be read.";

    Engine::Ref<UITournamentProgressNew> m_progressNew;
    Engine::Ref<Engine::InputField> m_nameInputField;
    Engine::Ref<Engine::GameObject> m_tapticOff;     // shown while vibration is off
    Engine::Ref<Engine::GameObject> m_reviewTimeBar; // shown on the home page of a special level
    Engine::Ref<Engine::GameObject> m_playButton;
    Engine::Ref<Engine::GameObject> m_shopButton;
    Engine::Ref<Engine::GameObject> m_paypalButton;
    Engine::Ref<QVText> m_noQuestionsText;
    // Pages the home page hands over to; until they exist their buttons stay hidden and
    // the flow goes on without them.
    Engine::Ref<UIPage> m_shopPage;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnButtonClicked(Engine::Button* button) override;

    // The name field's listeners: a non-empty name is stored as it is typed; a field left
    // empty gets the stored name back.
    void OnNameChanged(const std::string& text);
    void OnNameEndEdit(const std::string& text);
    // No question could be loaded: play cannot start a race.
    static bool HasNoQuestions();

private:
    void UpdateTaptic();
    void UpdateCashButton();
    void UpdateNoQuestions();
};
