/*
 * Drives a menu page through fade-in, input, fade-out and hiding. The canvas group's
 * blocksRaycasts flag is itself the enabled state: Enable writes it, IsEnabled reads it, and
 * Update moves the transition factor towards 1 or 0 to match. Disabling leaves the object active
 * so that Update can finish the fade, after which Show(false) switches it off. Clicks go from the
 * button listeners to the virtual OnButtonClicked, and Enable reports to UIHandler when there is
 * one.
 */
#include "ui/UIPage.h"

#include "platform/input/Input.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "qv/RadiusRaycaster.h"
#include "ui/UIHandler.h"
#include "ui/UIMovHelper.h"

using namespace Engine;

void UIPage::Awake() {
    PreSet::Awake();
    m_fTransitionFactor = 0.0f;
    if (CanvasGroup* g = m_canvasGroup.Get()) g->alpha = 0.0f;
    // Enable(false) alone would leave the page active until a fade ended; the Show(false) after it
    // hides the page at once.
    Enable(false);
    Show(false);
    UpdateButtonOnClickedListenter(false);
    if (m_dontUseRaycaster) DisableRaycaster();
}

// Fills only references that are still empty, so ones assigned beforehand survive; editor mode
// looks them up again. When no DarkPanel child is found, m_darkBG keeps its old value either way.
void UIPage::SetUp(bool editor) {
    if (!m_canvasGroup || editor) m_canvasGroup = GetComponent<CanvasGroup>();
    if (!m_canvas || editor) m_canvas = GetComponent<Canvas>();
    if (!m_darkBG || editor) {
        if (Transform* dark = transform()->Find("DarkPanel")) m_darkBG = dark->GetComponent<Image>();
    }
    if (m_moveUIs.empty() || editor) {
        m_moveUIs.clear();
        for (UIMovHelper* m : gameObject()->GetComponentsInChildren<UIMovHelper>(true))
            m_moveUIs.emplace_back(m);
    }
    if (m_buttons.empty() || editor) {
        m_buttons.clear();
        for (Button* b : gameObject()->GetComponentsInChildren<Button>(true))
            m_buttons.emplace_back(b);
    }
    if (!m_raycaster || editor) m_raycaster = GetComponent<RadiusRaycaster>();
}

void UIPage::OnValidate() {
    if (!m_validate) return;
    m_validate = false;
    SetUp(true);
}

void UIPage::Update() {
    const float dt = Time::deltaTime();
    // deltaTime is already scaled by the time scale, so scaling the smoothing time as well keeps
    // the fade's real length: at half speed 0.15 becomes 0.075 while dt halves too.
    const float smooth = m_fSmoothDampTime * Time::timeScale();
    if (IsEnabled()) {
        m_fTransitionFactor =
            Mathf::SmoothDamp(m_fTransitionFactor, 1.0f, m_fVelocity, smooth, Mathf::Infinity, dt);
        if (m_fTransitionFactor > 0.9f && !m_dontUseRaycaster && Input::GetKeyDown(KeyCode::Escape))
            OnBackButtonDown();
    } else {
        m_fTransitionFactor =
            Mathf::SmoothDamp(m_fTransitionFactor, 0.0f, m_fVelocity, smooth, Mathf::Infinity, dt);
        if (m_fTransitionFactor < 0.01f) Show(false);
    }
    if (CanvasGroup* g = m_canvasGroup.Get()) g->alpha = m_fTransitionFactor;
    for (const Ref<UIMovHelper>& m : m_moveUIs)
        if (UIMovHelper* mov = m.Get()) mov->OnUpdate();
    m_timer += dt;
}

void UIPage::Enable(bool bEnable) {
    if (CanvasGroup* g = m_canvasGroup.Get()) g->blocksRaycasts = bEnable;
    if (bEnable) {
        gameObject()->SetActive(true);
        m_timer = 0.0f;
    }
    for (const Ref<UIMovHelper>& m : m_moveUIs) {
        UIMovHelper* mov = m.Get();
        if (!mov) continue;
        mov->m_bHide = !bEnable;
        if (bEnable) mov->ResetMe();
    }
    UIHandler* handler = UIHandler::I.Get();
    if (bEnable) {
        UpdateSortingOrder();
        if (handler) handler->OnMenuEnable(this);
    } else if (handler) {
        handler->OnMenuDisable(this);
    }
}

bool UIPage::IsModalUI() const {
    const Image* dark = m_darkBG.Get();
    return !m_dontUseRaycaster && dark && dark->raycastTarget;
}

void UIPage::OnButtonClicked(Button* button) {
    Debug::Log(button ? button->gameObject()->name() : std::string("(no button)"));
    UIHandler::ButtonClicked();
}

void UIPage::OnBackButtonDown() { UIHandler::ButtonClicked(); }

void UIPage::Show(bool bShow) { gameObject()->SetActive(bShow); }

bool UIPage::IsEnabled() const {
    const CanvasGroup* g = m_canvasGroup.Get();
    return g && g->blocksRaycasts;
}

void UIPage::SetSortingOrder(int n) {
    if (Canvas* c = m_canvas.Get()) c->SetSortingOrder(n);
}

int UIPage::GetSortingOrder() const {
    const Canvas* c = m_canvas.Get();
    return c ? c->sortingOrder() : 0;
}

// Draws the next number from the handler's shared counter, which puts the page above those
// numbered before it: a counter at 7 becomes 8, and so does the page. A canvas already at the
// maximum order, or a page with m_dontChangeOrder, uses up no number.
void UIPage::UpdateSortingOrder() {
    Canvas* c = m_canvas.Get();
    if (!c || c->sortingOrder() == Canvas::kMaxSortingOrder || m_dontChangeOrder) return;
    UIHandler* handler = UIHandler::I.Get();
    if (!handler) {
        Debug::LogWarning("UIPage: no UIHandler to draw a sorting order from");
        return;
    }
    c->SetSortingOrder(++handler->m_nSortingOrder);
}

void UIPage::EnableRaycaster() {
    if (m_dontUseRaycaster) return;
    if (RadiusRaycaster* r = m_raycaster.Get()) r->SetEnabled(true);
}

void UIPage::DisableRaycaster() {
    if (RadiusRaycaster* r = m_raycaster.Get()) r->SetEnabled(false);
}

bool UIPage::IsName(const Button* b, std::string_view bname) { return b && b->gameObject()->name() == bname; }

// Can be called again without doubling clicks, since the old listeners go first; that also drops
// listeners added elsewhere. The lambda looks up both refs at click time, and its virtual call
// lands in the subclass.
void UIPage::UpdateButtonOnClickedListenter(bool reset) {
    if (reset || m_buttons.empty()) {
        m_buttons.clear();
        for (Button* b : gameObject()->GetComponentsInChildren<Button>(true))
            m_buttons.emplace_back(b);
    }
    Ref<UIPage> self(this);
    for (const Ref<Button>& r : m_buttons) {
        Button* b = r.Get();
        if (!b) continue;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self, r] {
            if (UIPage* page = self.Get()) page->OnButtonClicked(r.Get());
        });
    }
}

// Gives a three-way result, not a less-than test: orders 5 and 3 return -1, which puts 5 first. A
// null page counts as order 0.
int UIPage::SortingOrderSort(const UIPage* m1, const UIPage* m2) {
    if (m1 == m2) return 0;
    const int o1 = m1 ? m1->GetSortingOrder() : 0;
    const int o2 = m2 ? m2->GetSortingOrder() : 0;
    if (o1 > o2) return -1;
    return o1 != o2 ? 1 : 0;
}
