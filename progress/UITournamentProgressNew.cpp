/*
 * Maps a level number to a trophy tier and grade, and shows the current level as a meter with one
 * node per round. SetUp reads the stored level and round, builds the nodes and leaves the fill,
 * m_deltaAmount and m_currNode for the animations, so it has to run before FinishRound or
 * FailRound. Those two hide the button, restart the slide-in and start a coroutine that moves the
 * meter and the marks. The coroutines change the view and store no progress.
 */
#include "progress/UITournamentProgressNew.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/UILuckySpin.h"
#include "progress/UserData.h"
#include "qv/QVScaleOnEnable.h"
#include "race/Randomizer.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/UIMovHelper.h"
#include "ui/theLocalizer.h"

#include <algorithm>
#include <cctype>

// Sections: trophies | nodes | view set-up | round animations

namespace {

// A view whose page never drives its slide-in must still hand the button back.
constexpr float kEntranceTimeout = 1.5f;
// The slide-in counts as arrived from here on.
constexpr float kEntranceDone = 0.98f;

void ReplaceAll(std::string& text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

void SetActive(const Engine::Ref<Engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

} // namespace

// ---------------------------------------------------------------- trophies

const char* TrophyName(Trophy t) {
    // These strings also form the tail of the localisation keys built in GetTournamentName, so
    // renaming one changes which text is looked up.
    switch (t) {
    case Trophy::Rookie: return "Rookie";
    case Trophy::SemiPro: return "SemiPro";
    case Trophy::Pro: return "Pro";
    case Trophy::Expert: return "Expert";
    case Trophy::Master: return "Master";
    case Trophy::Legend: return "Legend";
    case Trophy::Rocketeer: return "Rocketeer";
    case Trophy::ExtraCup: return "ExtraCup";
    default: return "Invalid";
    }
}

std::string TrophyData::GetLog() const {
    return std::string(TrophyName(trophy)) + " " + UITournamentProgressNew::GetMA(index);
}

TrophyData UITournamentProgressNew::GetCurrTrophy(int lvl) {
    if (lvl == -1) lvl = UserData::GetLastLevel();
    if (lvl <= 0) return {Trophy::Invalid, 0};
    // Levels count from 1 and steps from 0: level 5 is step 4, so the tier is 4 / 3 = 1 (SemiPro)
    // and the grade 4 % 3 = 1 (II).
    const int step = lvl - 1;
    // The cap keeps the cast inside the enum: level 25 gives 24 / 3 = 8, one past ExtraCup at 7,
    // and stays ExtraCup while its grade goes on cycling.
    const int tier = std::min(step / TrophyStep, static_cast<int>(Trophy::ExtraCup));
    return {static_cast<Trophy>(tier), step % TrophyStep};
}

TrophyData UITournamentProgressNew::GetEarnedTrophy() {
    const TrophyData curr = GetCurrTrophy(-1);
    if (curr.index > 0) return {curr.trophy, curr.index - 1};
    if (curr.trophy == Trophy::Invalid) return {Trophy::Invalid, TrophyStep - 1};
    // The last tier goes on for ever: the level before an extra cup's first grade was an
    // extra cup too once the tier has been reached, not a trophy of the tier below.
    if (curr.trophy == Trophy::ExtraCup &&
        GetCurrTrophy(UserData::GetLastLevel() - 1).trophy == Trophy::ExtraCup)
        return {Trophy::ExtraCup, TrophyStep - 1};
    // On a tier's first grade the win belongs to the top grade of the tier below: level 4 gives
    // Rookie I. Level 1 has no tier below it, and 0 - 1 lands on Invalid.
    return {static_cast<Trophy>(static_cast<int>(curr.trophy) - 1), TrophyStep - 1};
}

std::string UITournamentProgressNew::GetMA(int index) {
    switch (index) {
    case 0: return "III";
    case 1: return "II";
    case 2: return "I";
    default: return "";
    }
}

// Levels 22 to 24 are already ExtraCup but give false here; level 25, with 24 above 23, is the
// first to pass.
bool UITournamentProgressNew::IsMax() { return UserData::GetLastLevel() - 1 > 23; }

std::string UITournamentProgressNew::GetTournamentName() {
    const TrophyData curr = GetCurrTrophy(-1);
    std::string key = std::string("TROPHY_") + TrophyName(curr.trophy);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return theLocalizer::I()->GetText(key) + " " + GetMA(curr.index);
}

std::string UITournamentProgressNew::GetTopToWinText() {
    // The placeholders are replaced by name, so a translation may put them in either order. The
    // second number is one above the count Randomizer returns.
    std::string text = theLocalizer::I()->GetText("MENU_TOP_TO_WIN");
    ReplaceAll(text, "{0}", std::to_string(Randomizer::GetTopToWin(-1)));
    ReplaceAll(text, "{1}", std::to_string(Randomizer::GetCharacterNumber(-1, true) + 1));
    return text;
}

// ---------------------------------------------------------------- nodes

void UITournamentNode::ShowMarks(bool win, bool lose, bool curr) {
    SetActive(m_winHolder, win);
    SetActive(m_loseHolder, lose);
    SetActive(m_currHolder, curr);
}

void UITournamentNode::SetLocked() { ShowMarks(false, false, false); }
void UITournamentNode::SetCurrent() { ShowMarks(false, false, true); }
void UITournamentNode::SetFinished() { ShowMarks(true, false, false); }
void UITournamentNode::SetLost() { ShowMarks(false, true, false); }
// The state lives in the holders' own active flags and not in a field, so a node without the
// matching holder answers false even after its setter ran.
bool UITournamentNode::IsFinished() const { return m_winHolder && m_winHolder->activeSelf(); }
bool UITournamentNode::IsCurrent() const { return m_currHolder && m_currHolder->activeSelf(); }
bool UITournamentNode::IsLost() const { return m_loseHolder && m_loseHolder->activeSelf(); }

void UITournamentNode::SetRewardItem(Item item) {
    // The item is stored whatever it is, but just Coin and LuckySpin switch the icons; other items
    // leave both as they were.
    m_rewardItem = item;
    if (item == Item::LuckySpin) {
        SetActive(m_spinWheelIcon, true);
        SetActive(m_coinIcon, false);
    } else if (item == Item::Coin) {
        SetActive(m_spinWheelIcon, false);
        SetActive(m_coinIcon, true);
    }
}

// ---------------------------------------------------------------- view set-up

void UITournamentProgressNew::SetUp() {
    // Nodes of an earlier set-up are switched off and made again below, in the same order;
    // the end node is part of the view and stays.
    std::vector<Engine::Ref<UITournamentNode>> spare;
    for (const Engine::Ref<UITournamentNode>& node : m_nodes) {
        if (!node || node == m_endNode) continue;
        node->gameObject()->SetActive(false);
        spare.push_back(node);
    }
    // Older spares queue behind the nodes just retired, so going from 5 rounds to 3 and back to 5
    // reuses the four made nodes instead of making more.
    for (const Engine::Ref<UITournamentNode>& node : m_spareNodes)
        if (node) spare.push_back(node);
    m_spareNodes.clear();
    m_nodes.clear();
    m_currNode = nullptr;

    if (m_tournamentText) m_tournamentText->SetText(GetTournamentName());
    if (m_topToWinText) m_topToWinText->SetText(GetTopToWinText());

    const int level = UserData::GetLastLevel();
    const int round = UserData::GetLastRound();
    // At least one round, since n is a divisor below and n - 1 is the end node's index.
    const int n = std::max(1, Randomizer::GetRaceRoundNumber(-1));
    const int spin = Randomizer::SpinIndex(-1);
    SetAmount(static_cast<float>(round) / static_cast<float>(n));

    m_nodes.resize(static_cast<size_t>(n));
    m_nodes[static_cast<size_t>(n - 1)] = m_endNode;
    Engine::Transform* holder = m_endNode ? m_endNode->transform()->parent() : nullptr;
    size_t reused = 0;
    for (int i = 0; i < n - 1; ++i) {
        UITournamentNode* node = reused < spare.size() ? spare[reused++].Get() : nullptr;
        Engine::GameObject* go = node           ? node->gameObject()
                                 : m_nodePrefab ? Engine::Instantiate(m_nodePrefab, holder)
                                                : nullptr;
        if (!node) node = go ? go->GetComponent<UITournamentNode>() : nullptr;
        // A round whose node cannot be made keeps an empty slot, so an index in m_nodes still
        // equals the round number.
        if (!node) continue;
        go->SetActive(true);
        if (node->m_winHolder)
            if (auto* pop = node->m_winHolder->GetComponent<QVScaleOnEnable>())
                pop->SetOrgScale(glm::vec3(1.0f));
        m_nodes[static_cast<size_t>(i)] = node;
    }
    m_spareNodes.assign(spare.begin() + static_cast<std::ptrdiff_t>(reused), spare.end());

    if (m_mainBar) m_mainBar->SetSizeDelta({50.0f + 45.0f * static_cast<float>(n), m_mainBar->sizeDelta().y});

    // Read after the main bar is resized, so that a meter stretched with it reports its new width.
    const float width = m_meterBar ? m_meterBar->rect().width : 0.0f;
    for (int i = 0; i < n; ++i) {
        UITournamentNode* node = m_nodes[static_cast<size_t>(i)].Get();
        if (!node) continue;
        // A node sits at the end of its round's stretch: with 4 rounds and width 200, at 50, 100,
        // 150 and 200. At round 1 the fill stops at 50 and the current node is at 100, one
        // m_deltaAmount ahead.
        const glm::vec2 at(width / static_cast<float>(n) * static_cast<float>(i + 1), 0.0f);
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(node->transform())) {
            // Measured from the meter's left end.
            rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            rect->SetAnchoredPosition(at);
        } else {
            node->transform()->SetLocalPosition({at.x, at.y, 0.0f});
        }
        // If the stored round equals n, no node is current and m_currNode stays null.
        if (i == round) {
            node->SetCurrent();
            m_currNode = node;
        } else if (i < round) {
            node->SetFinished();
        } else {
            node->SetLocked();
        }
        node->SetRewardItem(i == spin ? UITournamentNode::Item::LuckySpin : UITournamentNode::Item::Coin);
        if (node->m_rewardImage) {
            const auto item = static_cast<size_t>(node->GetRewardItem());
            if (item < m_rewardSprites.size()) node->m_rewardImage->sprite = m_rewardSprites[item];
        }
    }

    m_deltaAmount = 1.0f / static_cast<float>(n);

    if (!m_bgSprs.empty()) {
        const int count = static_cast<int>(m_bgSprs.size());
        // Backgrounds repeat by level: with 4 of them, level 4 shows index 3 now and index 0 next.
        // The max keeps level 0 from giving a negative index.
        if (m_currBGImage)
            m_currBGImage->sprite = m_bgSprs[static_cast<size_t>(std::max(level - 1, 0) % count)];
        if (m_nextBGImage) m_nextBGImage->sprite = m_bgSprs[static_cast<size_t>(std::max(level, 0) % count)];
    }
}

void UITournamentProgressNew::SetAmount(float amount) {
    if (m_meter) m_meter->SetFillAmount(amount);
}

float UITournamentProgressNew::GetAmount() const { return m_meter ? m_meter->fillAmount() : 0.0f; }

void UITournamentProgressNew::SetNextCurr(UITournamentNode* node) {
    if (!node) return;
    node->SetCurrent();
    m_currNode = node;
}

// ---------------------------------------------------------------- round animations

void UITournamentProgressNew::RestartEntrance() {
    // Called before the routine starts, because a transition factor left at the end of an earlier
    // slide-in would let WaitForEntrance return at once.
    if (!m_movHelper) return;
    m_movHelper->ResetMe();
    m_movHelper->Show(true);
}

void UITournamentProgressNew::FinishRound(Engine::GameObject* nextRaceButton) {
    RestartEntrance();
    if (nextRaceButton) nextRaceButton->SetActive(false);
    // Set before the coroutine starts, so IsAnimating is already true during the entrance wait.
    m_animating = true;
    StartCoroutine(FinishRoundRoutine(nextRaceButton));
}

void UITournamentProgressNew::FailRound(Engine::GameObject* nextRaceButton) {
    RestartEntrance();
    if (nextRaceButton) nextRaceButton->SetActive(false);
    m_animating = true;
    StartCoroutine(FailRoundRoutine(nextRaceButton));
}

Engine::Routine UITournamentProgressNew::WaitForEntrance(bool haveButton, float fallback) {
    if (m_movHelper && m_movHelper->gameObject()->activeInHierarchy()) {
        float waited = 0.0f;
        while (m_movHelper && m_movHelper->m_fTransitionFactor < kEntranceDone && waited < kEntranceTimeout) {
            co_await Engine::WaitForNextFrame{};
            waited += Engine::Time::deltaTime();
        }
    } else if (haveButton) {
        co_await Engine::WaitForSeconds{fallback};
    }
}

Engine::Routine UITournamentProgressNew::FinishRoundRoutine(Engine::Ref<Engine::GameObject> button) {
    const bool haveButton = static_cast<bool>(button);
    co_await WaitForEntrance(haveButton, 0.1f);

    UITournamentNode* finished = m_currNode.Get();
    const float from = GetAmount();
    float to = from + m_deltaAmount;
    // Shares such as thirds may not add up to exactly 1 in floats, so a fill this close is snapped
    // to full. With no current node, or on the end node, the meter also runs to the end.
    if (to > 0.99f || !finished || finished == m_endNode.Get()) to = 1.0f;
    for (float t = 0.0f; t < 1.0f;) {
        // t gains 2 per second, so the fill takes about half a second.
        t += 2.0f * Engine::Time::deltaTime();
        SetAmount(Engine::Mathf::Lerp(from, to, t));
        if (t < 1.0f) co_await Engine::WaitForNextFrame{};
    }
    SetAmount(to);

    if (finished) finished->SetFinished();
    co_await Engine::WaitForSeconds{0.25f};

    // The round after the finished one becomes current.
    auto at = std::find(m_nodes.begin(), m_nodes.end(), Engine::Ref<UITournamentNode>(finished));
    // After the last round nothing follows, and m_currNode stays on the finished end node. The
    // null test keeps an empty slot from being taken for the finished node.
    if (finished && at != m_nodes.end() && at + 1 != m_nodes.end()) SetNextCurr((at + 1)->Get());
    co_await Engine::WaitForSeconds{0.25f};

    const UITournamentNode::Item reward = finished ? finished->GetRewardItem() : UITournamentNode::Item::Coin;
    if (reward == UITournamentNode::Item::LuckySpin || reward == UITournamentNode::Item::GachaMachine) {
        // The wheel pays this round and leads on to the next race: no button here.
        co_await Engine::WaitForSeconds{0.5f};
        UIHandler* ui = UIHandler::I.Get();
        // Without a handler or a wheel menu the code falls through to the button, so the player
        // can still go on.
        if (ui && ui->GetMenu<UILuckySpin>()) {
            ui->GotoMenu<UILuckySpin>();
            m_animating = false;
            co_return;
        }
    }
    if (button) button->SetActive(true);
    m_animating = false;
}

Engine::Routine UITournamentProgressNew::FailRoundRoutine(Engine::Ref<Engine::GameObject> button) {
    co_await WaitForEntrance(static_cast<bool>(button), 0.25f);
    // The meter keeps its fill, as a lost round adds nothing to it.
    if (m_currNode) m_currNode->SetLost();
    co_await Engine::WaitForSeconds{0.5f};
    if (button) button->SetActive(true);
    m_animating = false;
}
