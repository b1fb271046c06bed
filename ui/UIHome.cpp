/*
 * Fills the home page each time it is enabled, from UserData and the waiting level, and turns its
 * buttons and name field into calls on other objects. OnEnable does the whole refresh and may hand
 * straight over to the key box page; after that Update rechecks only the cash button. Play starts
 * the race through LevelManager and closes the page only if questions were found. Name edits
 * arrive through the listeners added in Awake.
 */
#include "ui/UIHome.h"

#include "platform/runtime/GameObject.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "progress/UIBoxUnlock.h"
#include "progress/UIPPRedeem.h"
#include "progress/UITournamentProgressNew.h"
#include "progress/UserData.h"
#include "questions/TheTriviaHandler.h"
#include "qv/QVAudioManager.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "racers/Player.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"

void UIHome::Awake() {
    UIPage::Awake();
    if (Engine::InputField* field = m_nameInputField.Get()) {
        // The listeners hold a reference and look the page up on each call, so one that finds no
        // page does nothing.
        Engine::Ref<UIHome> self(this);
        field->onValueChanged.AddListener([self](const std::string& text) {
            if (UIHome* home = self.Get()) home->OnNameChanged(text);
        });
        field->onEndEdit.AddListener([self](const std::string& text) {
            if (UIHome* home = self.Get()) home->OnNameEndEdit(text);
        });
    }
}

// A missing bank counts as an empty one. With no LevelManager the answer is false, so the play
// button stays visible, but its click handler returns early.
bool UIHome::HasNoQuestions() {
    LevelManager* lm = LevelManager::I.Get();
    if (!lm) return false; // no race waiting, nothing to play
    if (lm->m_noQuestions) return true;
    TheTriviaHandler* bank = TheTriviaHandler::Instance();
    return !bank || bank->IsEmpty();
}

void UIHome::OnEnable() {
    QVAudioManager::PlayMusic("MusicHome");
    if (Engine::GameObject* bar = m_reviewTimeBar.Get()) bar->SetActive(false);
    // Set without notifying, or OnNameChanged would store the same name again.
    if (Engine::InputField* field = m_nameInputField.Get()) field->SetTextWithoutNotify(UserData::GetName());
    LevelManager* lm = LevelManager::I.Get();
    int level = UserData::GetLastLevel();
    if (lm && lm->GetLevel() && lm->GetLevel()->IsSpecialMode()) {
        if (Engine::GameObject* bar = m_reviewTimeBar.Get()) bar->SetActive(true);
        // Zero is the value that hides the progress view below, so a special level shows the time
        // bar in its place.
        level = 0;
    }
    if (UITournamentProgressNew* progress = m_progressNew.Get()) {
        progress->gameObject()->SetActive(level != 0);
        progress->SetUp();
    }
    UpdateTaptic();
    UpdateNoQuestions();
    if (Engine::GameObject* shop = m_shopButton.Get()) shop->SetActive(m_shopPage.Get() != nullptr);
    UpdateCashButton();
    // A full row of keys opens the key boxes first, but not when the round is being retried.
    if (UserData::IsFullKey() && lm && !LevelManager::_isRestart) {
        // The box page is looked up before this page is disabled; without one, home stays open.
        UIHandler* ui = UIHandler::I.Get();
        if (ui && ui->GetMenu<UIBoxUnlock>()) {
            Enable(false);
            ui->GotoMenu<UIBoxUnlock>();
        }
    }
}

void UIHome::Update() {
    UIPage::Update();
    // The publisher's switch for the cash feature may arrive at any time.
    UpdateCashButton();
}

void UIHome::UpdateCashButton() {
    Engine::GameObject* cash = m_paypalButton.Get();
    if (!cash) return;
    const UIHandler* ui = UIHandler::I.Get();
    // The page must be registered too, since opening an unknown class does nothing.
    const bool show = ui && ui->GetMenu<UIPPRedeem>() && UserData::ShouldShowPaypal();
    // Runs every frame, so the object is touched only when its state differs.
    if (cash->activeSelf() != show) cash->SetActive(show);
}

void UIHome::UpdateTaptic() {
    if (Engine::GameObject* off = m_tapticOff.Get()) off->SetActive(!Engine::Haptics::IsEnabled());
}

void UIHome::UpdateNoQuestions() {
    const bool none = HasNoQuestions();
    if (Engine::GameObject* play = m_playButton.Get()) play->SetActive(!none);
    if (QVText* t = m_noQuestionsText.Get()) {
        t->gameObject()->SetActive(none);
        if (none) t->SetText(NO_QUESTIONS_TEXT);
    }
}

void UIHome::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    UIHandler* ui = UIHandler::I.Get();
    if (IsName(button, "PlayButton")) {
        LevelManager* lm = LevelManager::I.Get();
        if (!lm) return;
        // The flag is read after this call because starting may be what finds the questions
        // missing; the page then stays and swaps play for the message.
        lm->OnGameStart();
        if (lm->m_noQuestions) {
            UpdateNoQuestions();
            return;
        }
        Enable(false);
    } else if (IsName(button, "ShopButton")) {
        if (UIPage* shop = m_shopPage.Get(); shop && ui) ui->GotoMenu(shop, false);
    } else if (IsName(button, "PaypalButton")) {
        if (ui && UserData::ShouldShowPaypal()) ui->GotoMenu<UIPPRedeem>();
    } else if (IsName(button, "TapticButton")) {
        Engine::Haptics::SetEnabled(!Engine::Haptics::IsEnabled());
        UpdateTaptic();
    }
}

void UIHome::OnNameChanged(const std::string& text) {
    if (text.empty()) return; // refilled when editing ends; an empty name is never stored
    UserData::SetName(text);
    if (LevelManager* lm = LevelManager::I.Get())
        if (Player* player = lm->m_player.Get()) player->UpdateName();
}

// Deleting "Ann" letter by letter stores "An", then "A", and skips the empty text, so the field
// gets "A" back here.
void UIHome::OnNameEndEdit(const std::string& text) {
    if (!text.empty()) return;
    if (Engine::InputField* field = m_nameInputField.Get()) field->SetTextWithoutNotify(UserData::GetName());
}
