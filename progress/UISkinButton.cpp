/*
 * Works out what a shop item shows from the saved ownership and the item now worn. A list gathers
 * its buttons in Awake, and SetUp hands each one its tab and the catalogue. UpdateStatus then asks
 * UserData about the item, so it must follow SetUp, because the tab decides which records are
 * read. The resulting status drives the label and the lock icon, and sets the flag by which the
 * list finds its worn button.
 */
#include "progress/UISkinButton.h"

#include "platform/runtime/GameObject.h"
#include "progress/SkinDesc.h"
#include "progress/SkinHandler.h"
#include "progress/UserData.h"
#include "racers/CharacterSkin.h"
#include "racers/ResourcesManager.h"
#include "ui/QVText.h"
#include "ui/theLocalizer.h"

namespace {
// Fills only the first "{0}", three characters long: "+{0}" with 200 gives "+200". A pattern
// without the placeholder comes back unchanged.
std::string Format(const char* pattern, int value) {
    std::string s(pattern);
    const size_t at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, std::to_string(value));
    return s;
}
} // namespace

// ---------------------------------------------------------------- UISkinButton

std::string UISkinButton::GetPriceText(int price) { return Format(PRICE_PREFIX, price); }
std::string UISkinButton::GetPlusCoinText(int price) { return Format(PLUS_COIN_PREFIX, price); }
std::string UISkinButton::GetMinusCoinText(int price) { return Format(MINUS_COIN_PREFIX, price); }

void UISkinButton::SetUp(UITab::Tab tab, SkinHandler* catalogue) {
    m_tab = tab;
    m_catalogue = catalogue;
    // Dance buttons skip this and keep the price set on them. A skin button whose catalogue entry
    // has no description also keeps its earlier price.
    if (tab != UITab::Tab::Animation && catalogue) {
        m_owned = catalogue->GetSkinByID(m_id);
        if (const SkinDesc* d = Desc()) m_price = d->m_price;
    }
    SetSelected(false);
}

const SkinDesc* UISkinButton::Desc() const {
    const CharacterSkin* skin = m_owned.Get();
    return skin ? skin->m_desc.Get() : nullptr;
}

bool UISkinButton::IsColorSkin() const {
    const SkinDesc* d = Desc();
    return d && d->m_isColorSkin;
}

// Colours and special skins share one tab but have separate ownership records, so the description
// decides which to ask. A button without a description counts as a skin here.
bool UISkinButton::IsOwned() const {
    switch (m_tab) {
    case UITab::Tab::Animation: return UserData::IsWinAnimOwned(m_id);
    case UITab::Tab::Skin: return IsColorSkin() ? UserData::IsColOwned(m_id) : UserData::IsSkinOwned(m_id);
    default: return UserData::IsSkinOwned(m_id);
    }
}

// The tests run in order of precedence: worn, owned, locked, priced. A reward item already won
// therefore shows "USE" and not the lock.
void UISkinButton::UpdateStatus(const ResourcesManager* rsManager) {
    const bool owned = IsOwned();
    switch (m_tab) {
    case UITab::Tab::Animation:
        if (UserData::IsCurrentWinAnim(m_id))
            m_status = Status::InUse;
        else if (owned)
            m_status = Status::Use;
        else if (rsManager && rsManager->IsAnimLocked(m_id))
            m_status = Status::Locked;
        else
            m_status = Status::Price;
        break;
    case UITab::Tab::Skin: {
        // A colour is worn only on a shape: on a special skin no colour shows.
        const SkinHandler* catalogue = m_catalogue.Get();
        const bool onShape = catalogue && catalogue->IsShapeSkin(UserData::GetCurrentSkin());
        // An owned colour that is still the current one reads "USE" while a special skin is worn,
        // since onShape is then false.
        if (UserData::IsCurrentSkin(m_id) || (IsColorSkin() && onShape && UserData::IsCurrCol(m_id)))
            m_status = Status::InUse;
        else if (owned)
            m_status = Status::Use;
        else if (rsManager && rsManager->IsSkinLocked(m_id))
            m_status = Status::Locked;
        else
            m_status = Status::Price;
        break;
    }
    default:
        if (UserData::IsCurrentSkin(m_id))
            m_status = Status::InUse;
        else
            m_status = owned ? Status::Use : Status::Price;
        break;
    }
    // Set before the label check below, so a button without a label still reports that it is worn.
    m_isInUse = m_status == Status::InUse;
    if (Engine::GameObject* lock = m_lockedIcon.Get()) lock->SetActive(m_status == Status::Locked);
    QVText* text = m_statusText.Get();
    if (!text) return;
    switch (m_status) {
    case Status::InUse: text->SetText(theLocalizer::I()->GetText(IN_USE_TEXT)); break;
    case Status::Use: text->SetText(theLocalizer::I()->GetText(USE_TEXT)); break;
    case Status::Price: text->SetText(GetPriceText(m_price)); break;
    case Status::Locked: text->SetText(""); break;
    }
}

void UISkinButton::SetSelected(bool selected) {
    if (Engine::GameObject* frame = m_selectFrame.Get()) frame->SetActive(selected);
}

// ---------------------------------------------------------------- UISkinButtonList

void UISkinButtonList::Awake() {
    if (!m_buttons.empty()) return;
    for (UISkinButton* b : gameObject()->GetComponentsInChildren<UISkinButton>(true))
        m_buttons.emplace_back(b);
}

void UISkinButtonList::SetUp(SkinHandler* catalogue) {
    for (const Engine::Ref<UISkinButton>& ref : m_buttons) {
        UISkinButton* b = ref.Get();
        if (!b) continue;
        b->SetUp(m_tab, catalogue);
        // A dance priced at 0 or less is marked as owned during set-up, so the next UpdateStatus
        // never shows it with a price.
        if (m_tab == UITab::Tab::Animation && b->m_price <= 0) UserData::SetWinAnimOwned(b->m_id, false);
    }
}

void UISkinButtonList::UpdateStatus(const ResourcesManager* rsManager) {
    for (const Engine::Ref<UISkinButton>& ref : m_buttons)
        if (UISkinButton* b = ref.Get()) b->UpdateStatus(rsManager);
}

// Reads the flags left by the last UpdateStatus; after a change of worn item, call that first or
// the old button is returned.
UISkinButton* UISkinButtonList::GetInUseButton() const {
    for (const Engine::Ref<UISkinButton>& ref : m_buttons)
        if (UISkinButton* b = ref.Get(); b && b->m_isInUse) return b;
    return nullptr;
}

UISkinButton* UISkinButtonList::GetButton(int id) const {
    for (const Engine::Ref<UISkinButton>& ref : m_buttons)
        if (UISkinButton* b = ref.Get(); b && b->m_id == id) return b;
    return nullptr;
}
