#pragma once
// The page manager: every page is a direct child of its object. It opens pages by their
// exact class, keeps a navigation stack (the last entry is the current page), hands out
// sorting orders so the most recently opened page draws and takes input on top, and keeps
// the enabled pages sorted top first so a modal page switches off input beneath it.
//
//   UIHandler::I->GotoMenu<UIWin>();   // open a page by class
//   UIHandler::I->PopMenu();           // back to the page beneath
//
// Sections: UIHandler | UIHandlerB (the lean twin no game code uses)
#include "platform/runtime/Behaviour.h"

#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Engine {
class AudioSource;
class GameObject;
} // namespace Engine
class UIPage;

// ---- UIHandler ----

class UIHandler : public Engine::Behaviour {
public:
    static inline Engine::Ref<UIHandler> I;

    std::vector<Engine::Ref<UIPage>> m_menus;
    std::vector<Engine::Ref<UIPage>> m_menuStack;
    int m_nSortingOrder = 0;
    Engine::Ref<UIPage> m_lasMenu;
    std::vector<Engine::Ref<UIPage>> m_activedMenus;
    Engine::Ref<Engine::AudioSource> m_audio;

    int SortingOrder() const { return m_nSortingOrder; }
    const std::vector<Engine::Ref<UIPage>>& ActivedMenus() const { return m_activedMenus; }

    // Opening by class: an unknown class does nothing.
    void GotoMenu(std::type_index menuType, bool bReplaceStack = false, bool bReplaceLast = false);
    template <class T> void GotoMenu(bool bReplaceStack = false, bool bReplaceLast = false) {
        GotoMenu(std::type_index(typeid(T)), bReplaceStack, bReplaceLast);
    }
    void GotoMenu(UIPage* gotoPage, bool bReplaceStack);
    // Hides everything, then shows page nIndex (modulo the page count); the stack stays.
    void GotoMenu(int nIndex);
    void PopMenu();
    void HideAllMenus();
    void ClearMenuStack() { m_menuStack.clear(); }

    UIPage* GetMenu(std::type_index menuType) const;
    template <class T> T* GetMenu() const { return static_cast<T*>(GetMenu(std::type_index(typeid(T)))); }
    Engine::GameObject* GetMenuObj(std::type_index menuType) const;
    template <class T> Engine::GameObject* GetMenuObj() const {
        return GetMenuObj(std::type_index(typeid(T)));
    }
    // The first page of class T on the stack, from the bottom.
    template <class T> T* GetUIPage() const {
        return static_cast<T*>(FindOnStack(std::type_index(typeid(T))));
    }
    UIPage* GetCurrMenu() const;
    bool IsCurrMenu(std::type_index menuType) const;
    bool IsMenuShowing(std::type_index menuType) const;
    bool IsMenuNotShowing(std::type_index menuType) const { return !IsMenuShowing(menuType); }
    bool IsMenuEnabled(std::type_index menuType) const;
    void Show(std::type_index menuType, bool bShow);
    void Enable(std::type_index menuType, bool bEnable);
    void UpdateSortingOrder(std::type_index menuType);
    template <class T> bool IsCurrMenu() const { return IsCurrMenu(typeid(T)); }
    template <class T> bool IsMenuShowing() const { return IsMenuShowing(typeid(T)); }
    template <class T> bool IsMenuNotShowing() const { return IsMenuNotShowing(typeid(T)); }
    template <class T> bool IsMenuEnabled() const { return IsMenuEnabled(typeid(T)); }
    template <class T> void Show(bool bShow) { Show(typeid(T), bShow); }
    template <class T> void Enable(bool bEnable) { Enable(typeid(T), bEnable); }
    template <class T> void UpdateSortingOrder() { UpdateSortingOrder(typeid(T)); }

    bool HaveModalNode() const;
    void OnMenuEnable(UIPage* page);
    void OnMenuDisable(UIPage* page);
    // The button click: through the manager's audio source, while sound is on.
    static void ButtonClicked();

    void Awake() override;
    void Start() override;

private:
    // Where a class's page was last found in m_menus (by its type name, one pointer per
    // class), so the look-ups made every frame compare one entry instead of every page.
    struct FoundPage {
        const char* type;
        size_t at;
    };
    mutable std::vector<FoundPage> m_found;

    UIPage* FindOnStack(std::type_index menuType) const;
    void Reopen(UIPage* page);
    void RefreshRaycasters();
};

// ---- UIHandlerB ----

class UIHandlerB : public Engine::Behaviour {
public:
    static inline Engine::Ref<UIHandlerB> I;
    static inline int s_nSortingOrder = 0;

    std::vector<Engine::Ref<UIPage>> m_menus;
    std::vector<Engine::Ref<UIPage>> m_menuStack;
    Engine::Ref<UIPage> m_lasMenu;
    std::vector<Engine::Ref<UIPage>> m_activedMenus;

    int SortingOrder() const { return s_nSortingOrder; }

    void GotoMenu(std::type_index menuType, bool bReplaceStack = false, bool bReplaceLast = false);
    template <class T> void GotoMenu(bool bReplaceStack = false, bool bReplaceLast = false) {
        GotoMenu(std::type_index(typeid(T)), bReplaceStack, bReplaceLast);
    }
    void GotoMenu(int nIndex);
    void PopMenu();
    void HideAllMenus();
    UIPage* GetMenu(std::type_index menuType) const;
    template <class T> T* GetMenu() const { return static_cast<T*>(GetMenu(std::type_index(typeid(T)))); }
    Engine::GameObject* GetMenuObj(std::type_index menuType) const;
    UIPage* GetCurrMenu() const;
    bool IsCurrMenu(std::type_index menuType) const;
    bool IsMenuShowing(std::type_index menuType) const;
    bool IsMenuNotShowing(std::type_index menuType) const { return !IsMenuShowing(menuType); }
    bool IsMenuEnabled(std::type_index menuType) const;
    void Show(std::type_index menuType, bool bShow);
    void Enable(std::type_index menuType, bool bEnable);
    void UpdateSortingOrder(std::type_index menuType);
    void OnMenuEnable(UIPage* page);
    void OnMenuDisable(UIPage* page);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
