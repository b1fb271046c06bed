#pragma once
// The controller of one race: adopts the level the loader built, sets up the runners,
// waits for the start, drives the race every frame and physics tick, decides the result,
// records it and moves on to the next race. One per race scene, reached as LevelManager::I.
//
// Sections: scene links | race state | engine calls | race operations | endings
#include "modes/PickupEntity.h"
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/RuntimeLocal.h"

#include <string>

class AnswerGate;
class CameraFollow;
class CombineEffect;
class LevelEntity;
class PickupHandler;
class Player;
class QuestionGate;
class ResourcesManager;
class TUTHandler;
class TextPopupHandler;
class TraceGift;
class UIHud;

class LevelManager : public Engine::Behaviour {
public:
    static inline Engine::Ref<LevelManager> I;
    static inline Engine::RuntimeLocal<bool> _isRestart{false}; // per runtime, like the race it restarts
    static inline int _LAYER_GROUND = -1;

    static constexpr const char* COOL_TEXT_1 = "COOL!";
    static constexpr const char* COOL_TEXT_2 = "NICE!";
    static constexpr const char* COOL_TEXT_3 = "GREAT!";
    static constexpr const char* COOL_TEXT_4 = "SUPER!";
    static constexpr const char* COOL_TEXT_5 = "PERFECT!";
    static constexpr const char* COOL_TEXT_6 = "EXCELLENT!";

    // How the last race ended for the player (read by tests and the headless bot).
    enum class Result { None, Won, Lost };

    // ---- scene links ----
    Engine::Ref<CameraFollow> m_camareFollow;
    Engine::Ref<Player> m_player;
    Engine::Ref<Engine::Transform> m_kingHat;
    Engine::Ref<CombineEffect> m_eatPickupEffect;
    Engine::Ref<TUTHandler> m_tutHandler;
    Engine::Ref<Engine::GameObject> m_groundCollider;
    Engine::Ref<CombineEffect> m_correctAnswerEffect;
    Engine::Ref<Engine::Transform> m_libraryRoom; // the trophy room behind the home page
    Engine::Ref<Engine::Transform> m_libraryCamMarker;
    Engine::Ref<TextPopupHandler> m_textPopupHandler;
    Engine::Ref<TraceGift> m_giftHandler;       // the gift coin flying down the track
    Engine::Ref<PickupHandler> m_pickupHandler; // pickups and the level's key

    // ---- race state ----
    Engine::Ref<LevelEntity> m_levelEntity;
    Engine::Ref<UIHud> m_hudUI;
    bool m_isGameStarted = false;
    bool m_isGameFinished = false;
    int m_topToWin = 1;
    bool m_revived = false;
    int m_oldCoins = 0;
    int m_coinRewared = 25;
    int m_betCoins = 25;
    Result m_result = Result::None;
    // No question could be loaded: a race cannot start (the home page says so).
    bool m_noQuestions = false;

    // ---- engine calls ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // ---- race operations ----
    void OnGameStart();
    void PlayerAnswer(bool isLeft);
    void PlayerAnswerCorrect(AnswerGate* answerGate);
    void UpdateQuestion(QuestionGate* questionGate);
    void HideQuestion();
    void OnPlayerReady() {}
    void OnPlayerAnswer() {}
    void GetNextQuestion();
    void SkipQuestion();
    void EndGame();
    // The level's analytics, publisher and social events for a finished or failed level.
    static void SendEndEvent(bool isWin);
    void CheckResultBonusLevel();
    // Judges a boss-level question; true when the race is over for the player.
    bool CheckResultBossLevel();
    // The player's place on the boss stage (the runners still in, less one) and the ladder.
    void UpdateBossLevelRank(bool isEnd);
    void UpdateBasketballLevelRank();
    void SetBetCoins(int coins);
    int GetRewardCoins() const { return m_coinRewared; }
    int GetCoinsAdded() const;
    void Revive();
    bool CanRevive() const;
    int GetLowestRank() const;
    int GetRankToWin() const { return m_topToWin - 1; }
    bool IsRaceFinished() const;
    void UpdateWinUsers();
    // A won round's qualifiers are on record for the next round.
    bool AreWinUsersRecorded() const { return m_winUsersRecorded; }
    // A won round waits for its last qualifiers before it can record them.
    bool AreWinUsersPending() const { return m_winUsersPending; }
    LevelEntity* GetLevel() const { return m_levelEntity.Get(); }
    // The player's runner touched a pickup: its effect starts unless it was taken already.
    void EatPickup(PickupEntity* pickup);
    void ActivePickup(PickupEntity::Type pType);
    void DeactivePickup(PickupEntity::Type pType);
    // The player took the level's key (by touch, or by the basketball through it).
    void EatKey(Engine::GameObject* key);
    void ShowCoolText();
    void ShowComboText(int combo);
    static std::string GetCoolText();
    static void LoadGame(bool isRestart);
    static bool IsPointerOverUIObject();
    // The resources holder of the game manager, when there is one.
    static ResourcesManager* Resources();

private:
    void StartGame();
    Engine::Routine WaitForCamera();
    Engine::Routine EndOfRace();
    Engine::Routine WinEffect(bool isWin);
    Engine::Routine BonusEnding(bool isWin);
    // The boss and the basketball endings: the ladder's prize, then the result page.
    Engine::Routine BossEnding(bool isWin);
    Engine::Routine RecordWinUsers();
    bool m_winUsersRecorded = false;
    bool m_winUsersPending = false;
    bool m_isStarting = false; // the camera is flying in; the race starts when it lands
    bool IsNormalRun() const;
    void ShowFloatingText(const std::string& text, float speed);
};
