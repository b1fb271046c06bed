/*
 * Builds a ladder of prize steps and moves one light up it as the player's place improves. SetUp
 * must come first: it gives each step its prize and place and lights the bottom one. UpdateCoins
 * then compares the player's place with the lit step and starts Climb, which slides the steps in,
 * lights them one by one and slides them out again. m_currNode is the lit step and so decides what
 * GetCoins returns, while m_isBusy is up as long as the light still has to move. Places count from
 * 0, the best.
 */
#include "modes/CoinBossHandler.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "racers/Player.h"
#include "ui/QVText.h"

#include <algorithm>
#include <cmath>

// Sections: CoinBossNode | CoinBossHandler

// ---------------------------------------------------------------- CoinBossNode

void CoinBossNode::SetCoins(int coins) {
    m_coins = coins;
    if (m_coinText) m_coinText->SetText(std::to_string(coins));
}

float CoinBossNode::GetHideX() const {
    const Engine::RectTransform* rt = m_bar ? m_bar->rectTransform() : nullptr;
    // The wider the bar, the further it slides out: 135 wide gives 85, 155 wide gives 105.
    return (rt ? rt->sizeDelta().x : 0.0f) - 50.0f;
}

float CoinBossNode::BarX() const {
    const Engine::RectTransform* rt = m_bar ? m_bar->rectTransform() : nullptr;
    return rt ? rt->anchoredPosition().x : 0.0f;
}

void CoinBossNode::SetBarX(float x) {
    Engine::RectTransform* rt = m_bar ? m_bar->rectTransform() : nullptr;
    if (!rt) return;
    glm::vec2 p = rt->anchoredPosition();
    p.x = x;
    rt->SetAnchoredPosition(p);
}

void CoinBossNode::ShowText(bool show) {
    if (m_coinText) m_coinText->gameObject()->SetActive(show);
}

void CoinBossNode::Show() {
    StopAllCoroutines();
    ShowText(true);
    if (!gameObject()->activeInHierarchy()) {
        SetBarX(GetShowX());
        return;
    }
    StartCoroutine(Showing());
}

Engine::Routine CoinBossNode::Showing() {
    const float x0 = BarX(), to = GetShowX();
    for (float t = 0.0f; t < kShowTime; t += Engine::Time::deltaTime()) {
        SetBarX(to + (x0 - to) * (1.0f - std::min(t / kShowTime, 1.0f)));
        co_await Engine::WaitForNextFrame{};
    }
    SetBarX(to);
}

void CoinBossNode::Hide() {
    if (!gameObject()->activeInHierarchy()) {
        SetBarX(GetHideX());
        ShowText(false);
        return;
    }
    StopAllCoroutines();
    StartCoroutine(Hiding());
}

Engine::Routine CoinBossNode::Hiding() {
    const float h = GetHideX();
    // Each frame covers a tenth of what is left, which would never quite reach h, so the last unit
    // is jumped. The text goes off only after the slide.
    for (float x = BarX(); std::fabs(h - x) >= 1.0f; x = BarX()) {
        SetBarX(x + (h - x) * 0.1f);
        co_await Engine::WaitForNextFrame{};
    }
    SetBarX(h);
    ShowText(false);
}

// ---------------------------------------------------------------- CoinBossHandler

void CoinBossHandler::Awake() {
    if (!m_nodes.empty()) return;
    for (CoinBossNode* n : gameObject()->GetComponentsInChildren<CoinBossNode>(true))
        m_nodes.emplace_back(n);
}

void CoinBossHandler::OnDisable() {
    if (!m_isBusy) return;
    // The routine died with the screen: the light lands where it was going.
    m_isBusy = false;
    // From place 4 to an m_climbTo of 2 this lights 3, then 2. A place with no step is passed
    // over, so the light rests on the last step found.
    for (int place = m_currNode ? m_currNode->GetRank() : m_oldRank; place > m_climbTo && m_climbTo >= 0;)
        if (CoinBossNode* n = GetNode(--place)) Light(n);
}

int CoinBossHandler::StepCoins(int i) {
    // Steps 0 to 4 pay 50, 125, 275, 500 and 800.
    int c = 50;
    for (int k = 1; k <= i; ++k)
        c += 75 * k;
    return c;
}

void CoinBossHandler::SetUp(LevelEntity* levelEntity) {
    StopAllCoroutines();
    m_rankList.clear();
    const int n = levelEntity ? levelEntity->GetCharacterCount() : 0;
    for (int i = 0; i < static_cast<int>(m_nodes.size()); ++i) {
        CoinBossNode* node = m_nodes[static_cast<size_t>(i)].Get();
        if (!node) continue;
        if (i >= n) {
            node->gameObject()->SetActive(false);
            continue;
        }
        node->gameObject()->SetActive(true);
        if (Engine::RectTransform* rt = node->m_bar ? node->m_bar->rectTransform() : nullptr)
            rt->SetSizeDelta({135.0f + 5.0f * static_cast<float>(i), rt->sizeDelta().y});
        node->SetCoins(StepCoins(i));
        // With five runners and five steps, step 0 stands for place 4 and step 4 for place 0, the
        // win.
        node->SetRank(n - 1 - i);
        if (node->m_bar) node->m_bar->color = m_normalNodeCol;
        m_rankList.emplace_back(node);
    }
    m_currNode = m_rankList.empty() ? nullptr : m_rankList.front().Get();
    m_oldRank = m_currNode ? m_currNode->GetRank() : 0;
    m_isBusy = false;
    m_climbTo = -1;
    if (m_currNode && m_currNode->m_bar) m_currNode->m_bar->color = m_currNodeCol;
    // Comes after the bars got their widths, since GetHideX reads them.
    HideCoins();
}

void CoinBossHandler::UpdateCoins(LevelManager* levelManager) {
    const Player* player = levelManager ? levelManager->m_player.Get() : nullptr;
    if (!player) return;
    const int place = player->GetFinishRank() != -1 ? player->GetFinishRank() : player->GetRank();
    if (GetNode(place) == m_currNode.Get()) {
        m_isBusy = false;
        return;
    }
    if (m_climb) StopCoroutine(m_climb);
    // Raised before Climb starts, because Climb lowers it again when the new place is no better
    // than the lit one.
    m_isBusy = true;
    m_climbTo = place;
    m_climb = gameObject()->activeInHierarchy() ? StartCoroutine(Climb(place)) : Engine::Coroutine{};
    if (!m_climb) OnDisable(); // no screen to climb on: land at once
}

Engine::Routine CoinBossHandler::Climb(int place) {
    int lit = m_currNode ? m_currNode->GetRank() : m_oldRank;
    // The light only climbs: a place that got worse leaves the prize as it was.
    if (place >= lit) {
        m_isBusy = false;
        co_return;
    }
    for (const auto& n : m_rankList)
        if (n) n->Show();
    co_await Engine::WaitForSeconds{kClimbDelay};
    while (lit > place) {
        --lit;
        if (CoinBossNode* next = GetNode(lit)) {
            Engine::Haptics::Medium();
            Light(next);
        }
        co_await Engine::WaitForSeconds{kStepDelay};
    }
    // Lowered before the steps are hidden, so a wait on IsBusy ends with the last step. Going from
    // 4 to 2 takes 0.6 + 2 x 0.1 = 0.8 s, and the ladder then stays in view for 1.5 s more.
    m_isBusy = false;
    co_await Engine::WaitForSeconds{kShownAfterClimb};
    HideCoins();
}

void CoinBossHandler::Light(CoinBossNode* node) {
    if (CoinBossNode* old = m_currNode.Get(); old && old->m_bar) old->m_bar->color = m_normalNodeCol;
    m_currNode = node;
    if (node && node->m_bar) node->m_bar->color = m_currNodeCol;
}

CoinBossNode* CoinBossHandler::GetNode(int rank) const {
    for (const auto& n : m_rankList)
        if (n && n->GetRank() == rank) return n.Get();
    return nullptr;
}

// With no step lit this falls back to 50, the same as StepCoins(0).
int CoinBossHandler::GetCoins() const { return m_currNode ? m_currNode->GetCoins() : 50; }

void CoinBossHandler::HideCoins() {
    for (const auto& n : m_rankList)
        if (n) n->Hide();
}
