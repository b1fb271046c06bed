#pragma once
// The tournament: a level is one to five rounds, fewer places qualify each round, and every
// three levels make one trophy tier of three grades (III, II, I). This holds the level to
// trophy mapping, the round nodes and the progress view the home, win and lose pages show:
// the trophy's name, "top N of M", a meter with one node per round, and the animation that
// fills the meter when a round is won (or marks it lost).
//
// Sections: Trophy and TrophyData | UITournamentNode | UITournamentProgressNew
#include "platform/render/Sprite.h"
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Template.h"

#include <string>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine
class QVText;
class UIMovHelper;

// ---- Trophy and TrophyData ----

enum class Trophy { Invalid = -1, Rookie = 0, SemiPro, Pro, Expert, Master, Legend, Rocketeer, ExtraCup };

// The enum's own name ("Rookie", "ExtraCup", "Invalid").
const char* TrophyName(Trophy t);

struct TrophyData {
    Trophy trophy = Trophy::Invalid;
    int index = -1; // grade within the tier, 0..2 (shown III, II, I)

    TrophyData() = default;
    TrophyData(Trophy t, int i) : trophy(t), index(i) {}
    bool IsSame(const TrophyData& data) const { return trophy == data.trophy && index == data.index; }
    bool operator==(const TrophyData& o) const { return IsSame(o); }
    // "Rookie III"
    std::string GetLog() const;
};

// ---- UITournamentNode ----

// One round on the meter: locked (no mark), current, finished or lost.
class UITournamentNode : public Engine::Behaviour {
public:
    enum class Item { Coin = 0, LuckySpin = 1, GachaMachine = 2, Key = 3, Count = 4 };

    Engine::Ref<Engine::Image> m_rewardImage;
    Engine::Ref<Engine::GameObject> m_winHolder;
    Engine::Ref<Engine::GameObject> m_loseHolder;
    Engine::Ref<Engine::GameObject> m_currHolder;
    Item m_rewardItem = Item::Coin;
    Engine::Ref<Engine::GameObject> m_coinIcon;
    Engine::Ref<Engine::GameObject> m_spinWheelIcon;

    void SetLocked();
    void SetCurrent();
    void SetFinished();
    void SetLost();
    bool IsFinished() const;
    bool IsCurrent() const;
    bool IsLost() const;
    void SetRewardItem(Item item);
    Item GetRewardItem() const { return m_rewardItem; }

private:
    void ShowMarks(bool win, bool lose, bool curr);
};

// ---- UITournamentProgressNew ----

class UITournamentProgressNew : public Engine::Behaviour {
public:
    static constexpr int TrophyStep = 3; // levels per trophy tier

    Engine::Ref<Engine::Image> m_bgBar;
    Engine::Ref<Engine::RectTransform> m_mainBar;  // its width follows the round count
    Engine::Ref<Engine::RectTransform> m_meterBar; // the nodes sit along it
    Engine::Ref<QVText> m_topToWinText;
    Engine::Ref<Engine::Image> m_meter; // filled image
    float m_deltaAmount = 1.0f;
    Engine::Ref<UIMovHelper> m_movHelper;    // the view's entrance
    Engine::Ref<UITournamentNode> m_endNode; // the last round, part of the view
    Engine::Template m_nodePrefab;           // makes the other rounds' nodes
    Engine::Ref<QVText> m_tournamentText;
    std::vector<Engine::Ref<UITournamentNode>> m_nodes;
    std::vector<Engine::Ref<UITournamentNode>> m_spareNodes; // an earlier set-up's, switched off
    Engine::Ref<UITournamentNode> m_currNode;
    std::vector<Engine::Sprite> m_rewardSprites; // one per node item
    Engine::Ref<Engine::Image> m_currBGImage;
    Engine::Ref<Engine::Image> m_nextBGImage;
    std::vector<Engine::Sprite> m_bgSprs;

    // Rebuilds the view for the current level and round.
    void SetUp();
    // Win page: fills the meter by one round, moves the current mark on, then shows the
    // button (or, after the lucky-spin round, goes to the lucky wheel).
    void FinishRound(Engine::GameObject* nextRaceButton);
    // Lose page: marks the current round lost, then shows the button.
    void FailRound(Engine::GameObject* nextRaceButton);
    UITournamentNode* GetCurrNode() const { return m_currNode.Get(); }
    void SetAmount(float amount);
    float GetAmount() const;
    // Shows `node` as current and makes it the current node.
    void SetNextCurr(UITournamentNode* node);
    // Both routines have ended (the button they were given is showing, or the wheel opened).
    bool IsAnimating() const { return m_animating; }

    // The localised trophy name with its grade: "ROOKIE III".
    static std::string GetTournamentName();
    // lvl -1 is the current level.
    static TrophyData GetCurrTrophy(int lvl = -1);
    // The trophy won by completing the level before the current one.
    static TrophyData GetEarnedTrophy();
    // "III", "II", "I", or "" for any other index.
    static std::string GetMA(int index);
    // From level 25 on every level is the last tier's.
    static bool IsMax();
    // The "top N of M" line for the current round.
    static std::string GetTopToWinText();

private:
    Engine::Routine FinishRoundRoutine(Engine::Ref<Engine::GameObject> button);
    Engine::Routine FailRoundRoutine(Engine::Ref<Engine::GameObject> button);
    // Waits for the entrance motion; without one but with a button, `fallback` seconds.
    Engine::Routine WaitForEntrance(bool haveButton, float fallback);
    void RestartEntrance();
    bool m_animating = false;
};
