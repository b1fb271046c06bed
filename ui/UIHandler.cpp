/*
 * Keeps pages in three lists: all known pages, a back stack of opened ones, and those now enabled.
 * GotoMenu and PopMenu change the stack and enable or disable pages; OnMenuEnable and
 * OnMenuDisable maintain the enabled list and let WalkModal decide which pages take input.
 * References can die, so lookups skip them and list updates drop them. UIHandlerB follows the same
 * scheme with small differences in lookup, numbering and going back.
 */
#include "ui/UIHandler.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"
#include "progress/QVMusicSave.h"
#include "ui/UIPage.h"

#include <algorithm>

using namespace Engine;

namespace {
// Matches the exact class, not its bases: asking for UIEarnedCoinsPage does not find a UIBonus.
bool IsClass(const UIPage* page, std::type_index type) {
    return page && std::type_index(typeid(*page)) == type;
}

UIPage* FindPage(const std::vector<Ref<UIPage>>& pages, std::type_index type) {
    for (const Ref<UIPage>& r : pages)
        if (UIPage* p = r.Get(); IsClass(p, type)) return p;
    return nullptr;
}

bool Contains(const std::vector<Ref<UIPage>>& list, const UIPage* page) {
    return std::any_of(list.begin(), list.end(), [page](const Ref<UIPage>& r) { return r.Get() == page; });
}

// Dead references are removed along with the page.
void Erase(std::vector<Ref<UIPage>>& list, const UIPage* page) {
    std::erase_if(list, [page](const Ref<UIPage>& r) { return !r || r.Get() == page; });
}

// Pages dropped by a scene change leave dead entries; skip them.
UIPage* Last(const std::vector<Ref<UIPage>>& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (UIPage* p = it->Get()) return p;
    return nullptr;
}

void FillFromChildren(Behaviour& owner, std::vector<Ref<UIPage>>& menus, bool indexByArray) {
    menus.clear();
    Transform* t = owner.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        UIPage* page = t->GetChild(i)->GetComponent<UIPage>();
        if (!page) continue;
        // For children page, plain object, page, the second page gets 2 by child position, or 1
        // with indexByArray.
        page->SetIndex(indexByArray ? static_cast<int>(menus.size()) : i);
        menus.emplace_back(page);
    }
}

// Sorts the enabled pages top first; the top-most modal page and those above it take
// input, nothing beneath it does.
void WalkModal(std::vector<Ref<UIPage>>& actived, bool sort, Ref<UIPage>& lastMenu) {
    // Dead entries must go first: the sort and the walk below use the pointers unchecked.
    std::erase_if(actived, [](const Ref<UIPage>& r) { return !r; });
    if (sort)
        std::stable_sort(actived.begin(), actived.end(), [](const Ref<UIPage>& a, const Ref<UIPage>& b) {
            return UIPage::SortingOrderSort(a.Get(), b.Get()) < 0;
        });
    // An empty list leaves lastMenu as it was.
    if (!actived.empty()) lastMenu = actived.front();
    bool blocked = false;
    for (const Ref<UIPage>& r : actived) {
        UIPage* p = r.Get();
        if (!blocked) {
            p->EnableRaycaster();
            // Set after the page's own raycaster is enabled, so with A above modal B above C, only
            // C loses input.
            blocked = p->IsModalUI();
        } else {
            p->DisableRaycaster();
        }
    }
}
} // namespace

// ---- UIHandler ----

void UIHandler::Awake() {
    // A second handler destroys itself and returns before touching I, so the first one and its
    // pages stay in charge.
    if (UIHandler* existing = I.Get(); existing && existing != this) {
        Object::Destroy(gameObject());
        return;
    }
    I = this;
    Object::DontDestroyOnLoad(gameObject());
    m_audio = GetComponent<AudioSource>();
    FillFromChildren(*this, m_menus, false);
}

void UIHandler::Start() {
    if (!gameObject()->IsMarkedForDestroy()) I = this;
}

// m_found remembers the slot where a class was last seen. The slot is tested again for range and
// class, since m_menus may have changed; a stale one falls through to the full scan, which
// corrects the entry instead of adding a second.
UIPage* UIHandler::GetMenu(std::type_index type) const {
    auto found = std::find_if(m_found.begin(), m_found.end(),
                              [&](const FoundPage& f) { return f.type == type.name(); });
    if (found != m_found.end() && found->at < m_menus.size())
        if (UIPage* p = m_menus[found->at].Get(); IsClass(p, type)) return p;
    for (size_t i = 0; i < m_menus.size(); ++i)
        if (UIPage* p = m_menus[i].Get(); IsClass(p, type)) {
            if (found == m_found.end())
                m_found.push_back({type.name(), i});
            else
                found->at = i;
            return p;
        }
    return nullptr;
}

GameObject* UIHandler::GetMenuObj(std::type_index type) const {
    UIPage* p = GetMenu(type);
    return p ? p->gameObject() : nullptr;
}

UIPage* UIHandler::FindOnStack(std::type_index type) const { return FindPage(m_menuStack, type); }

UIPage* UIHandler::GetCurrMenu() const { return Last(m_menuStack); }

bool UIHandler::IsCurrMenu(std::type_index type) const { return IsClass(GetCurrMenu(), type); }

bool UIHandler::IsMenuShowing(std::type_index type) const {
    const UIPage* p = GetMenu(type);
    return p && p->gameObject()->activeSelf();
}

// Asks whether the page is in the enabled list, whereas IsMenuShowing asks whether its object is
// active.
bool UIHandler::IsMenuEnabled(std::type_index type) const {
    return FindPage(m_activedMenus, type) != nullptr;
}

void UIHandler::Show(std::type_index type, bool bShow) {
    if (UIPage* p = GetMenu(type)) p->Show(bShow);
}

void UIHandler::Enable(std::type_index type, bool bEnable) {
    if (UIPage* p = GetMenu(type)) p->Enable(bEnable);
}

void UIHandler::UpdateSortingOrder(std::type_index type) {
    if (UIPage* p = GetMenu(type)) p->SetSortingOrder(++m_nSortingOrder);
}

// Re-sorts the page to the top and re-runs its handlers for becoming active.
void UIHandler::Reopen(UIPage* page) {
    page->UpdateSortingOrder();
    // Hiding first makes the later Show(true) a real change even for a page that is already
    // visible.
    page->Show(false);
    page->Enable(true);
    page->Show(true);
}

void UIHandler::GotoMenu(std::type_index type, bool bReplaceStack, bool bReplaceLast) {
    UIPage* page = GetMenu(type);
    if (!page) return;
    // Read before the stack changes, because the old page must still be disabled after its entry
    // is gone.
    UIPage* exists = GetCurrMenu();
    // From stack A, B a call for C gives A, B, C by default, A, C with bReplaceLast, and C alone
    // with bReplaceStack.
    if (bReplaceStack)
        m_menuStack.clear();
    else if (exists && bReplaceLast)
        Erase(m_menuStack, exists);
    if (exists) exists->Enable(false);
    Reopen(page);
    // Removing the page first moves it to the top instead of listing it twice: from A, B, C, going
    // to A gives B, C, A.
    Erase(m_menuStack, page);
    m_menuStack.emplace_back(page);
}

void UIHandler::GotoMenu(UIPage* gotoPage, bool bReplaceStack) {
    if (!gotoPage) return;
    if (UIPage* exists = GetCurrMenu()) exists->Enable(false);
    if (bReplaceStack) m_menuStack.clear();
    Reopen(gotoPage);
    Erase(m_menuStack, gotoPage);
    m_menuStack.emplace_back(gotoPage);
}

// Opens a page by its place in m_menus. HideAllMenus empties the back stack and the page is not
// pushed onto it here.
void UIHandler::GotoMenu(int nIndex) {
    HideAllMenus();
    const int count = static_cast<int>(m_menus.size());
    if (count == 0) return;
    // Wraps in both directions: with 5 pages, -1 gives 4 and 7 gives 2. The test above keeps a
    // count of zero out of the division.
    const int i = ((nIndex % count) + count) % count;
    UIPage* page = m_menus[static_cast<size_t>(i)].Get();
    if (!page) return;
    page->Show(true);
    page->Enable(true);
}

void UIHandler::PopMenu() {
    // With dead entries gone, back() is a live page and can be used unchecked.
    std::erase_if(m_menuStack, [](const Ref<UIPage>& r) { return !r; });
    if (m_menuStack.empty()) return;
    UIPage* top = m_menuStack.back().Get();
    top->Enable(false);
    m_menuStack.pop_back();
    // When the last page was popped, nothing is reopened.
    if (UIPage* next = GetCurrMenu()) Reopen(next);
}

void UIHandler::HideAllMenus() {
    for (const Ref<UIPage>& r : m_menus) {
        if (UIPage* p = r.Get()) {
            p->Enable(false);
            p->Show(false);
        }
    }
    m_menuStack.clear();
}

bool UIHandler::HaveModalNode() const {
    return std::any_of(m_activedMenus.begin(), m_activedMenus.end(),
                       [](const Ref<UIPage>& r) { return r && r->IsModalUI(); });
}

void UIHandler::OnMenuEnable(UIPage* page) {
    if (!page) return;
    // A page enabled twice is listed once, but the sort still runs, as its order may have changed.
    if (!Contains(m_activedMenus, page)) m_activedMenus.emplace_back(page);
    WalkModal(m_activedMenus, true, m_lasMenu);
}

void UIHandler::OnMenuDisable(UIPage* page) {
    if (!page) return;
    Erase(m_activedMenus, page);
    // Taking a page out leaves the others in order, so no new sort is needed.
    WalkModal(m_activedMenus, false, m_lasMenu);
}

// Static, so callers need no handler; without one, without an audio source or with sound off it
// stays silent.
void UIHandler::ButtonClicked() {
    UIHandler* h = I.Get();
    if (!h || !QVMusicSave::SoundIsOn) return;
    if (AudioSource* a = h->m_audio.Get()) a->Play();
}

// ---- UIHandlerB ----

void UIHandlerB::Awake() {
    if (UIHandlerB* existing = I.Get(); existing && existing != this) {
        Object::Destroy(gameObject());
        return;
    }
    I = this;
    Object::DontDestroyOnLoad(gameObject());
}

void UIHandlerB::Start() {
    if (gameObject()->IsMarkedForDestroy()) return;
    I = this;
    // Only when the scene assigned no pages; then every page is numbered by its position.
    if (m_menus.empty()) FillFromChildren(*this, m_menus, true);
    // Runs for pages assigned in the scene too. Empty slots are skipped but still count, so an
    // index matches the place in m_menus.
    for (size_t i = 0; i < m_menus.size(); ++i)
        if (UIPage* p = m_menus[i].Get()) p->SetIndex(static_cast<int>(i));
}

void UIHandlerB::OnDestroy() {
    // A duplicate destroyed in Awake does not hold I, so its end leaves the first handler
    // registered.
    if (I.Get() == this) I = nullptr;
}

UIPage* UIHandlerB::GetMenu(std::type_index type) const { return FindPage(m_menus, type); }

GameObject* UIHandlerB::GetMenuObj(std::type_index type) const {
    UIPage* p = GetMenu(type);
    return p ? p->gameObject() : nullptr;
}

UIPage* UIHandlerB::GetCurrMenu() const { return Last(m_menuStack); }
bool UIHandlerB::IsCurrMenu(std::type_index type) const { return IsClass(GetCurrMenu(), type); }
bool UIHandlerB::IsMenuShowing(std::type_index type) const {
    const UIPage* p = GetMenu(type);
    return p && p->gameObject()->activeSelf();
}
bool UIHandlerB::IsMenuEnabled(std::type_index type) const {
    return FindPage(m_activedMenus, type) != nullptr;
}

void UIHandlerB::Show(std::type_index type, bool bShow) {
    if (UIPage* p = GetMenu(type)) p->Show(bShow);
}
void UIHandlerB::Enable(std::type_index type, bool bEnable) {
    if (UIPage* p = GetMenu(type)) p->Enable(bEnable);
}
void UIHandlerB::UpdateSortingOrder(std::type_index type) {
    if (UIPage* p = GetMenu(type)) p->SetSortingOrder(++s_nSortingOrder);
}

void UIHandlerB::GotoMenu(std::type_index type, bool bReplaceStack, bool bReplaceLast) {
    UIPage* page = GetMenu(type);
    if (!page) return;
    UIPage* exists = GetCurrMenu();
    if (bReplaceStack)
        m_menuStack.clear();
    else if (exists && bReplaceLast)
        Erase(m_menuStack, exists);
    if (exists) exists->Enable(false);
    // The same steps, in the same order, as UIHandler::Reopen.
    page->UpdateSortingOrder();
    page->Show(false);
    page->Enable(true);
    page->Show(true);
    Erase(m_menuStack, page);
    m_menuStack.emplace_back(page);
}

void UIHandlerB::GotoMenu(int nIndex) {
    HideAllMenus();
    const int count = static_cast<int>(m_menus.size());
    if (count == 0) return;
    UIPage* page = m_menus[static_cast<size_t>(((nIndex % count) + count) % count)].Get();
    if (!page) return;
    page->Show(true);
    page->Enable(true);
}

void UIHandlerB::PopMenu() {
    std::erase_if(m_menuStack, [](const Ref<UIPage>& r) { return !r; });
    if (m_menuStack.empty()) return;
    m_menuStack.back()->Enable(false);
    m_menuStack.pop_back();
    // The page below is only enabled again, without the re-sorting and the hide and show that
    // UIHandler::PopMenu does through Reopen.
    if (UIPage* next = GetCurrMenu()) next->Enable(true);
}

// Unlike UIHandler's version, this neither calls Enable(false) on the pages nor empties the back
// stack.
void UIHandlerB::HideAllMenus() {
    for (const Ref<UIPage>& r : m_menus)
        if (UIPage* p = r.Get()) p->Show(false);
}

// WalkModal sees only this handler's enabled list, so a modal page here blocks input just for
// pages in that list.
void UIHandlerB::OnMenuEnable(UIPage* page) {
    if (!page) return;
    if (!Contains(m_activedMenus, page)) m_activedMenus.emplace_back(page);
    WalkModal(m_activedMenus, true, m_lasMenu);
}

void UIHandlerB::OnMenuDisable(UIPage* page) {
    if (!page) return;
    Erase(m_activedMenus, page);
    WalkModal(m_activedMenus, false, m_lasMenu);
}
