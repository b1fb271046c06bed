/*
 * Assembles four small pop-up pages in code: a notice with a count, a three-button message box and
 * two rating prompts. A builder opens a BuildScope, makes its page component, lays the dark
 * backdrop and then adds boxes, labels and buttons on top. Objects the page changes later are
 * stored in its fields. Button names are the link to the code that answers taps, so a name changed
 * here has to change there too.
 */
#include "content/ui/MessagePages.h"

#include "content/ui/UIBuild.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/QVLocalizerText.h"
#include "ui/QVText.h"
#include "ui/UIQVMessageBox.h"
#include "ui/UIQVRateMenu.h"
#include "ui/UIQVRatePopup.h"
#include "ui/UIShowingIAd.h"

namespace UIRoot {
namespace {

using Engine::Button;
using Engine::GameObject;
using Engine::Image;

const glm::vec4 kPanel{0.1f, 0.12f, 0.22f, 0.95f};

// A backdrop that also answers taps, for pages that close or answer on a tap outside.
void TappableDarkPanel(GameObject& page) {
    Image* dark = UIBuild::MakeDarkPanel(page);
    // The button sits on the backdrop object itself, so a tap outside the box arrives under the
    // backdrop's own name.
    dark->gameObject()->AddComponent<Button>()->targetGraphic = dark;
}

GameObject* Box(GameObject& page, const char* name, glm::vec2 pos, glm::vec2 size) {
    return UIBuild::MakeImage(page, name, "ui_panel", pos, size, kPanel)->gameObject();
}

// The outer rect carries `name`, position and size, while the text is a child called "Text".
// Labels made with an empty string are the ones whose wrapper goes into a page field; fixed
// wording needs no field.
QVText* Label(GameObject& parent, const char* name, const char* text, glm::vec2 pos, glm::vec2 size,
              float fontSize) {
    GameObject* box = UIBuild::MakeRect(parent, name, pos, size);
    return UIBuild::LabelWrapper(UIBuild::MakeLabel(*box, "Text", text, fontSize));
}

// A button whose label is a menu text key.
Button* KeyButton(GameObject& parent, const char* name, const char* key, glm::vec2 pos, glm::vec2 size,
                  const char* sprite = "ui_button") {
    Button* b = UIBuild::MakeButton(parent, name, key, pos, size, sprite);
    // The label starts out showing the raw key, and the localizer is handed that same text to work
    // on. A button with no rich text under it is left as it is.
    if (auto* label = b->GetComponentInChildren<Engine::RichText>(true))
        label->gameObject()->AddComponent<QVLocalizerText>()->m_tmpText = label;
    return b;
}

} // namespace

void BuildShowingIAd(GameObject& root) {
    Engine::BuildScope scope;
    UIShowingIAd* page = UIBuild::MakePage<UIShowingIAd>(root, "UIShowingIAd");
    GameObject& go = *page->gameObject();
    // A plain backdrop without a button: unlike the message box, this page has nothing to tap.
    UIBuild::MakeDarkPanel(go, 0.8f);
    GameObject* box = Box(go, "Bar", {0.0f, 0.0f}, {860.0f, 520.0f});
    // The two labels share the 520 high bar without touching: this one covers 40 to 200 and the
    // count covers -200 to 20.
    page->m_showAdsText = Label(*box, "ShowAdsText", "", {0.0f, 120.0f}, {780.0f, 160.0f}, 60.0f);
    page->m_countText = Label(*box, "CountText", "", {0.0f, -90.0f}, {300.0f, 220.0f}, 160.0f);
}

void BuildMessageBox(GameObject& root) {
    Engine::BuildScope scope;
    UIQVMessageBox* page = UIBuild::MakePage<UIQVMessageBox>(root, "UIQVMessageBox");
    GameObject& go = *page->gameObject();
    TappableDarkPanel(go);
    GameObject* box = Box(go, "Bar", {0.0f, 0.0f}, {920.0f, 900.0f});
    page->m_titleText = Label(*box, "TitleText", "", {0.0f, 340.0f}, {820.0f, 120.0f}, 72.0f);
    page->m_messageText = Label(*box, "MessageText", "", {0.0f, 90.0f}, {820.0f, 340.0f}, 50.0f);
    // The primary caption is set to OK here and has no text field on the page. The other two
    // buttons start blank and hand over their labels as well as their objects.
    Button* first = UIBuild::GoButton(
        UIBuild::MakeButton(*box, "PrimaryButton", "OK", {0.0f, -180.0f}, {520.0f, 140.0f}));
    page->m_primaryButton = first->gameObject();
    // The lower pair splits the 920 wide box evenly: this button runs from -415 to -15 and the
    // third from 15 to 415, leaving a gap of 30.
    Button* second = UIBuild::MakeButton(*box, "SecondaryButton", "", {-215.0f, -345.0f}, {400.0f, 130.0f});
    page->m_secondaryButton = second->gameObject();
    // The caption is empty, but the label object is still needed, because the wrapper is built
    // around it.
    page->m_secondaryText = UIBuild::LabelWrapper(second->GetComponentInChildren<Engine::RichText>(true));
    Button* third = UIBuild::MakeButton(*box, "TertiaryButton", "", {215.0f, -345.0f}, {400.0f, 130.0f});
    page->m_tertiaryButton = third->gameObject();
    page->m_tertiaryText = UIBuild::LabelWrapper(third->GetComponentInChildren<Engine::RichText>(true));
}

void BuildRatePopup(GameObject& root) {
    Engine::BuildScope scope;
    UIQVRatePopup* page = UIBuild::MakePage<UIQVRatePopup>(root, "UIQVRatePopup");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go);

    // The question and the rate request are two boxes of the same size in the same place. Neither
    // is switched off here, so the page decides through these two fields which one shows. Both
    // hold an "ExitButton", so that name alone does not tell which box was answered.
    GameObject* like = Box(go, "DoYouLikeBar", {0.0f, 0.0f}, {900.0f, 860.0f});
    page->m_doYouLikeBar = like;
    page->m_gamIcon = UIBuild::MakeImage(*like, "GameIcon", "ui_star", {0.0f, 230.0f}, {240.0f, 240.0f});
    GameObject* rateBox = UIBuild::MakeRect(*like, "RateText", {0.0f, 10.0f}, {800.0f, 140.0f});
    // This field takes a plain Text rather than the wrapped rich text used elsewhere on these
    // pages. It has no wording yet, and it is no raycast target, so it does not catch taps.
    auto* rateText = rateBox->AddComponent<Engine::Text>();
    rateText->SetFontSize(64.0f);
    rateText->raycastTarget = false;
    page->m_rateText = rateText;
    UIBuild::GoButton(KeyButton(*like, "YesButton", "MB_YES", {0.0f, -190.0f}, {480.0f, 140.0f}));
    KeyButton(*like, "ExitButton", "MB_NO", {0.0f, -340.0f}, {400.0f, 110.0f});

    GameObject* rate = Box(go, "RateBar", {0.0f, 0.0f}, {900.0f, 860.0f});
    page->m_rateBar = rate;
    page->m_gamIconRate = UIBuild::MakeImage(*rate, "GameIcon", "ui_star", {0.0f, 230.0f}, {240.0f, 240.0f});
    Label(*rate, "RateAsk", "Glad you like it!\nWould you rate the game?", {0.0f, 10.0f}, {800.0f, 180.0f},
          54.0f);
    UIBuild::GoButton(KeyButton(*rate, "RateButton", "MB_RATE", {0.0f, -190.0f}, {480.0f, 140.0f}));
    KeyButton(*rate, "ExitButton", "MB_LATER", {0.0f, -340.0f}, {400.0f, 110.0f});
}

void BuildRateMenu(GameObject& root) {
    Engine::BuildScope scope;
    // No field of this page is filled, so its button names and the tappable backdrop are all that
    // ties the layout to its behaviour.
    UIQVRateMenu* page = UIBuild::MakePage<UIQVRateMenu>(root, "UIQVRateMenu");
    GameObject& go = *page->gameObject();
    TappableDarkPanel(go);
    GameObject* box = Box(go, "Bar", {0.0f, 0.0f}, {900.0f, 760.0f});
    UIBuild::MakeImage(*box, "Stars", "ui_star", {0.0f, 200.0f}, {200.0f, 200.0f});
    Label(*box, "RateText", "Enjoying the races?\nRate us in the store!", {0.0f, 0.0f}, {800.0f, 180.0f},
          54.0f);
    UIBuild::GoButton(KeyButton(*box, "RateButton", "MB_RATE", {0.0f, -170.0f}, {480.0f, 140.0f}));
    KeyButton(*box, "BackButton", "MB_LATER", {0.0f, -310.0f}, {400.0f, 110.0f});
}

} // namespace UIRoot
