#pragma once
// A general message box of up to three buttons. Whatever button the player presses, its
// meaning goes back to the page that asked, with the id that page gave. A lone second or
// third button sits centred between the two slots.
#include "ui/MB.h"
#include "ui/UIPage.h"

#include <array>
#include <glm/vec3.hpp>
#include <string>

class QVText;

class UIQVMessageBox : public UIPage {
public:
    static inline Engine::Ref<UIQVMessageBox> instance;
    // The label key of each button meaning, indexed by MB.
    static constexpr std::array<const char*, static_cast<size_t>(MB::COUNT)> l_szMBText = {
        "MB_YES",      "MB_NO",    "MB_OK",    "MB_CANCEL", "MB_QUIT",
        "MB_CONTINUE", "MB_RETRY", "MB_LATER", "MB_RATE",   "MB_WATCH"};

    Engine::Ref<Engine::GameObject> m_primaryButton;
    Engine::Ref<Engine::GameObject> m_secondaryButton;
    Engine::Ref<Engine::GameObject> m_tertiaryButton;
    Engine::Ref<QVText> m_titleText;
    Engine::Ref<QVText> m_messageText;
    Engine::Ref<QVText> m_secondaryText;
    Engine::Ref<QVText> m_tertiaryText;
    Engine::Ref<UIPage> m_receiver;
    std::string m_sReceiverID;
    MB m_primary = MB::INVALID;
    MB m_secondary = MB::INVALID;
    MB m_terriary = MB::INVALID;
    std::string m_sHeader;
    std::string m_sMessage;
    glm::vec3 m_vSecondaryOrgPos{0.0f};
    glm::vec3 m_vTertiaryOrgPos{0.0f};

    static const char* GetMBName(MB mb);

    void ShowMessage(const std::string& sHeader, const std::string& sMessage, MB primary, MB secondary,
                     MB tertirary, UIPage* receiver, const std::string& sID);
    void SetTitleText(const std::string& s);
    void SetMessageText(const std::string& s);
    void SetSecondaryText(const std::string& s);
    void SetTertiaryTextTMP(const std::string& s);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnButtonClicked(Engine::Button* button) override;

private:
    void UpdateBox();
    void PlaceButtons();
};
