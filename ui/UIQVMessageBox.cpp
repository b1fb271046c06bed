/*
 * Shows one shared dialog with up to three answers and passes the chosen one back to the page that
 * asked. ShowMessage enables the page, stores the request and has UpdateBox write the texts and
 * lay out the buttons, a layout Update repeats after the base step. A click is turned from the
 * button's object name into the stored MB value, handed to the receiver with its id, and then the
 * box closes.
 */
#include "ui/UIQVMessageBox.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/theLocalizer.h"

namespace {
// Indexed by the numeric value of MB, in the same order as l_szMBText, so a new meaning needs an
// entry at the same place in both.
const char* const kMBNames[] = {"YES",      "NO",    "OK",    "CANCEL", "QUIT",
                                "CONTINUE", "RETRY", "LATER", "RATE",   "WATCH"};

// INVALID and COUNT both mean that a slot has no button; values strictly between them may index
// the label table.
bool IsSet(MB mb) { return mb > MB::INVALID && mb < MB::COUNT; }

void SetLabel(QVText* label, const std::string& s) {
    if (label) label->SetText(s);
}
} // namespace

const char* UIQVMessageBox::GetMBName(MB mb) {
    return IsSet(mb) ? kMBNames[static_cast<int>(mb)] : (mb == MB::COUNT ? "COUNT" : "INVALID");
}

void UIQVMessageBox::Awake() {
    instance = this;
    UIPage::Awake();
    // The authored positions must be read before PlaceButtons first moves a button, because every
    // later layout starts from them.
    if (Engine::GameObject* b = m_secondaryButton.Get()) m_vSecondaryOrgPos = b->transform()->localPosition();
    if (Engine::GameObject* b = m_tertiaryButton.Get()) m_vTertiaryOrgPos = b->transform()->localPosition();
}

void UIQVMessageBox::OnDestroy() {
    // Clears the shared reference only if it still points here, so a box that registered later
    // stays reachable.
    if (instance.Get() == this) instance = nullptr;
}

// There is one set of fields, so a second message replaces the first, and the earlier receiver
// gets no answer.
void UIQVMessageBox::ShowMessage(const std::string& sHeader, const std::string& sMessage, MB primary,
                                 MB secondary, MB tertirary, UIPage* receiver, const std::string& sID) {
    Enable(true);
    m_sHeader = sHeader;
    m_sMessage = sMessage;
    m_primary = primary;
    m_secondary = secondary;
    m_terriary = tertirary;
    m_receiver = receiver;
    m_sReceiverID = sID;
    UpdateBox();
    UpdateSortingOrder();
}

void UIQVMessageBox::SetTitleText(const std::string& s) { SetLabel(m_titleText.Get(), s); }
void UIQVMessageBox::SetMessageText(const std::string& s) { SetLabel(m_messageText.Get(), s); }
void UIQVMessageBox::SetSecondaryText(const std::string& s) { SetLabel(m_secondaryText.Get(), s); }
void UIQVMessageBox::SetTertiaryTextTMP(const std::string& s) { SetLabel(m_tertiaryText.Get(), s); }

void UIQVMessageBox::UpdateBox() {
    SetTitleText(m_sHeader);
    SetMessageText(m_sMessage);
    const theLocalizer* loc = theLocalizer::I();
    if (IsSet(m_secondary)) SetSecondaryText(loc->GetText(l_szMBText[static_cast<size_t>(m_secondary)]));
    if (IsSet(m_terriary)) SetTertiaryTextTMP(loc->GetText(l_szMBText[static_cast<size_t>(m_terriary)]));
    PlaceButtons();
    Engine::Debug::Log(GetMBName(m_primary));
}

// Switches all buttons off and puts them back in their own slots first, so nothing remains of the
// previous layout. With slots at x = -100 and x = 100, a lone second or third button goes to x =
// 0.
void UIQVMessageBox::PlaceButtons() {
    Engine::GameObject* first = m_primaryButton.Get();
    Engine::GameObject* second = m_secondaryButton.Get();
    Engine::GameObject* third = m_tertiaryButton.Get();
    for (Engine::GameObject* b : {first, second, third})
        if (b) b->SetActive(false);
    if (second) second->transform()->SetLocalPosition(m_vSecondaryOrgPos);
    if (third) third->transform()->SetLocalPosition(m_vTertiaryOrgPos);
    const glm::vec3 mid = (m_vSecondaryOrgPos + m_vTertiaryOrgPos) * 0.5f;
    if (first && IsSet(m_primary)) first->SetActive(true);
    if (second && IsSet(m_secondary)) {
        second->SetActive(true);
        if (!IsSet(m_terriary)) second->transform()->SetLocalPosition(mid);
    }
    if (third && IsSet(m_terriary)) {
        third->SetActive(true);
        if (!IsSet(m_secondary)) third->transform()->SetLocalPosition(mid);
    }
}

void UIQVMessageBox::Update() {
    UIPage::Update();
    PlaceButtons();
}

void UIQVMessageBox::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    const Engine::GameObject* first = m_primaryButton.Get();
    MB answer = MB::INVALID;
    // A click on the dark backdrop counts as the primary answer only while the primary button is
    // shown; otherwise it falls through to the return and the box stays open.
    if (IsName(button, "PrimaryButton") || (IsName(button, "DarkPanel") && first && first->activeSelf()))
        answer = m_primary;
    else if (IsName(button, "SecondaryButton"))
        answer = m_secondary;
    else if (IsName(button, "TertiaryButton"))
        answer = m_terriary;
    else
        return;
    // The receiver runs while the box is still enabled; if it is gone, the box just closes.
    if (UIPage* receiver = m_receiver.Get()) receiver->OnMessageReceiver(answer, m_sReceiverID);
    Enable(false);
}
