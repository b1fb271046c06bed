/*
 * Runs one race from the moment the scene opens until the next one is loaded. Awake adopts the
 * loaded level, Start sets up runners and menus, and OnGameStart leads to StartGame, directly or
 * after the camera flight. From then on Update drives the runners and FixedUpdate the camera. A
 * normal run ends when Update sees the player finished; the other modes end when a question is
 * judged or the questions run out, through BonusEnding or BossEnding. The started, finished and
 * revived flags decide which steps may run, and LoadGame hands over to the loader.
 */
#include "race/LevelManager.h"

#include "modes/CoinBossHandler.h"
#include "modes/LevelBasketballEntity.h"
#include "modes/LevelBossEntity.h"
#include "modes/PickupHandler.h"
#include "modes/TraceGift.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/ui/EventSystem.h"
#include "progress/LibraryRoomHandler.h"
#include "progress/TrophyEntity.h"
#include "progress/UIBetCoins.h"
#include "progress/UserData.h"
#include "questions/QuestionGate.h"
#include "questions/SpecialQuestionAnimGate.h"
#include "questions/TUTHandler.h"
#include "questions/TheTriviaHandler.h"
#include "questions/UIQuestion.h"
#include "qv/CombineEffect.h"
#include "qv/QVAudioManager.h"
#include "race/FinishLine.h"
#include "race/LevelColors.h"
#include "race/LevelEntity.h"
#include "race/LevelLoader.h"
#include "race/Randomizer.h"
#include "racers/CameraFollow.h"
#include "racers/Player.h"
#include "services/FacebookHandler.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "services/QVOrvaneSDKHelper.h"
#include "services/QVRemoteCfgs.h"
#include "ui/TextPopup.h"
#include "ui/UIBonus.h"
#include "ui/UIBonusRevive.h"
#include "ui/UIBoss.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UIHud.h"
#include "ui/UILose.h"
#include "ui/UIPause.h"
#include "ui/UIWin.h"
#include "ui/theLocalizer.h"

// Sections: lifetime | per frame | start | answers and questions | special level |
//           endings | loading and helpers

// ---------------------------------------------------------------- lifetime

void LevelManager::Awake() {
    LevelAmbientColor::_fogFar = 0.0f;
    LevelEntity* level = LevelLoader::LoadedLevel.Get();
    if (!level) {
        // Opened directly: go through the level loader instead.
        LevelLoader::Load();
        SetEnabled(false);
        return;
    }
    // The layer index is static and -1 means not looked up yet, so later races reuse the first
    // lookup.
    if (_LAYER_GROUND == -1) _LAYER_GROUND = Engine::LayerMask::NameToLayer("Ground");
    I = this;
    m_levelEntity = level;
    level->transform()->SetParent(transform());
    if (m_kingHat) m_kingHat->gameObject()->SetActive(false);
    if (m_tutHandler) m_tutHandler->HideTUT();
    // The gift coin flies only down a running track, and not in the very first race.
    if (m_giftHandler && (level->IsSpecialRun() || !UserData::IsTUTShown()))
        m_giftHandler->gameObject()->SetActive(false);
    if (level->IsSpecialMode() || level->IsBossMode()) {
        // The collider drops 15 units from wherever the scene placed it, so a local height of 0
        // becomes -15.
        if (m_groundCollider)
            m_groundCollider->transform()->SetLocalPosition(m_groundCollider->transform()->localPosition() -
                                                            glm::vec3(0, 15, 0));
        if (level->IsBossMode() && m_libraryRoom)
            m_libraryRoom->SetLocalPosition(m_libraryRoom->localPosition() + glm::vec3(0, 1, 0));
    } else if (m_libraryRoom) {
        // On the very first race the camera skips the room and the race starts at once, so the
        // room is not shown.
        if (!UserData::IsTUTShown()) m_libraryRoom->gameObject()->SetActive(false);
        if (level->IsSwimMode()) {
            glm::vec3 p = m_libraryRoom->localPosition();
            // Swim levels set an absolute height, unlike the boss branch, which adds 1 to the
            // height from the scene.
            p.y = 3.5f;
            m_libraryRoom->SetLocalPosition(p);
        }
    }
}

void LevelManager::OnDestroy() {
    // Cleared only while it still points here; a manager that gave up in Awake, or one already
    // replaced, must not wipe out the current one.
    if (I.Get() == this) I = nullptr;
}

// False when there is no level, so callers may test this without checking the level first.
bool LevelManager::IsNormalRun() const { return m_levelEntity && m_levelEntity->IsNormalRun(); }

ResourcesManager* LevelManager::Resources() {
    GameManager* gm = GameManager::I.Get();
    return gm ? gm->m_rsManager.Get() : nullptr;
}

void LevelManager::Start() {
    LevelEntity* level = m_levelEntity.Get();
    if (!level) return;
    QVOrvaneSDKHelper::CheckPPUser();
    if (m_camareFollow) {
        // With the first race behind it, the game opens on the trophy room; otherwise the camera
        // resets without a marker because the race begins immediately.
        if (UserData::IsTUTShown() && m_libraryCamMarker)
            m_camareFollow->ResetPos(m_libraryCamMarker.Get());
        else
            m_camareFollow->ResetPos();
    }
    // Counts places, while ranks start at 0: with 3 places to win, the last qualifying rank is 2,
    // as GetRankToWin returns.
    m_topToWin = Randomizer::GetTopToWin(-1);
    // The level is set up before the player and the pickups, which both receive it as their
    // argument.
    level->SetUp(this);
    if (m_player) m_player->SetUp(level);
    if (m_pickupHandler) m_pickupHandler->SetUp(level);
    // On running tracks and special levels the player is lifted 1.5 units from its set-up
    // position; on the stage and the court it stays where SetUp left it.
    if (!level->IsBossMode() && !level->IsBasketballMode() && m_player)
        m_player->transform()->SetPosition(m_player->transform()->position() + glm::vec3(0, 1.5f, 0));
    UIHandler* ui = UIHandler::I.Get();
    if (ui) {
        m_hudUI = ui->GetMenu<UIHud>();
        ui->HideAllMenus();
        // A trophy just won is shown in the room first; the room opens the home page after.
        LibraryRoomHandler* room =
            m_libraryRoom ? m_libraryRoom->GetComponent<LibraryRoomHandler>() : nullptr;
        // Without a room there is no trophy to show, so the home page opens directly.
        if (!room || !room->HaveNewTrophyUnlocked()) ui->GotoMenu<UIHome>();
    }
    if (m_hudUI) m_hudUI->OnStart(level);
    if (ui) {
        if (UIWin* win = ui->GetMenu<UIWin>()) win->SetUp();
        if (UILose* lose = ui->GetMenu<UILose>()) lose->SetUp();
    }
    if (QV::QVAdsHandler* ads = QV::QVAdsHandler::Instance()) {
        ads->ShowBanner();
        ads->RequestInterstitial();
        ads->RequestRewaredVideo();
    }
    if (level->IsBasketballMode() && m_camareFollow)
        m_camareFollow->UpdateOffsetForBasketball(level->GetLevelBasketball());
}

// ---------------------------------------------------------------- per frame

void LevelManager::Update() {
    LevelEntity* level = m_levelEntity.Get();
    if (!level) return;
    // The first race and a restart start themselves, without a press on the home page. If
    // OnGameStart refuses for lack of questions, this asks again on the next frame; if it starts
    // the race directly, the same frame goes on below.
    if (!m_isGameStarted) {
        if (!UserData::IsTUTShown() || _isRestart) OnGameStart();
        if (!m_isGameStarted) return;
    }
    if (!m_isGameFinished) UIPause::WatchRace();
    if (m_giftHandler) m_giftHandler->OnUpdate(level);
    if (m_player) m_player->OnUpdate();
    level->OnUpdate();
    // The special, boss and basketball levels stop here: they have no crown or rank bar, and their
    // end comes from the question results instead of a finish line check.
    if (!IsNormalRun() || !m_player) return;
    CharacterEntity* first = level->GetFirstCharacter();
    if (m_kingHat && first && first->m_kingRankMarker) {
        if (Engine::Runtime::FrameIsDrawn()) { // the crown only shows who leads
            m_kingHat->SetPosition(first->m_kingRankMarker->position());
            m_kingHat->SetEulerAngles(first->m_kingRankMarker->eulerAngles());
        }
        // A runner that finished first wears its own crown.
        if (m_kingHat->gameObject()->activeSelf() && first->IsFinished())
            m_kingHat->gameObject()->SetActive(false);
    }
    // The opponent count leaves the player out, so 1 is added: 7 opponents make a field of 8.
    if (m_hudUI)
        m_hudUI->UpdateRank(level->GetRankProgress(m_player->transform()->position().z), m_player->GetRank(),
                            level->GetOppCharacterCount() + 1);
    // EndGame sets the finished flag, so this fires once even though the player stays finished on
    // later frames.
    if (!m_isGameFinished && m_player->IsFinished()) EndGame();
}

void LevelManager::FixedUpdate() {
    LevelEntity* level = m_levelEntity.Get();
    if (!level) return;
    // Runs before the start and after the finish too, as it comes ahead of the state checks below.
    level->UpdateRoot();
    CameraFollow* cam = m_camareFollow.Get();
    if (!m_isGameStarted) {
        if (cam && m_libraryCamMarker) cam->UpdateHome(m_libraryCamMarker.Get());
        return;
    }
    if (!cam) return;
    const bool playerFinished = m_player && m_player->IsFinished();
    // During the race the general follow step runs first in every mode, then the stage or the
    // court applies its own framing on top.
    if (!m_isGameFinished) {
        cam->UpdatePos(false, nullptr);
        if (level->IsBossMode()) cam->UpdateBossPos(level->GetLevelBoss(), playerFinished);
        if (level->IsBasketballMode()) cam->UpdateBasketballPos(level->GetLevelBasketball(), playerFinished);
        return;
    }
    // A finished special level matches neither branch, so its camera gets no further update from
    // here.
    if (level->IsBossMode()) {
        cam->UpdateBossPos(level->GetLevelBoss(), playerFinished);
    } else if (IsNormalRun() || level->IsBasketballMode()) {
        // StartGame is reached with this flag set on basketball levels; it is cleared so the
        // camera can move to the finish line marker.
        cam->m_skipUpdate = false;
        FinishLineHandler* fin = level->m_finishHandler.Get();
        cam->UpdatePos(m_player && m_player->IsFinished(), fin ? fin->m_cameraTM.Get() : nullptr);
    }
}

// ---------------------------------------------------------------- start

void LevelManager::OnGameStart() {
    // A second press while the camera flies in would start the race twice.
    if (m_isGameStarted || m_isStarting) return;
    // This check comes before any state changes, so a refused start leaves the restart flag
    // standing and a later call can try again.
    TheTriviaHandler* bank = TheTriviaHandler::Instance();
    if (!bank || bank->IsEmpty()) {
        // Gates without questions would be walls on both sides: no race without questions.
        if (!m_noQuestions) Engine::Debug::LogError("No questions could be loaded; the race cannot start");
        m_noQuestions = true;
        return;
    }
    // The flag is static and outlives the scene. It is used up here, or the next race would also
    // start by itself.
    _isRestart = false;
    LevelEntity* level = m_levelEntity.Get();
    if (UserData::IsTUTShown() && m_camareFollow && level) {
        if (level->IsNormalRun()) {
            m_camareFollow->GameStart();
        } else {
            // The court has its own player camera, whose values must be in place before the flight
            // starts.
            if (LevelBasketballEntity* court = level->GetLevelBasketball())
                m_camareFollow->SetOrgValues(court->m_playerCam.Get());
            m_camareFollow->GameStartSpecial();
        }
        // Blocks further starts until StartGame clears it, since m_isGameStarted stays false
        // during the whole flight.
        m_isStarting = true;
        QVAudioManager::Play("Whoosh"); // the camera swoops down to the start
        StartCoroutine(WaitForCamera());
    } else {
        // No fly-in on the very first race; the stage and the court still frame themselves.
        if (m_camareFollow && level)
            m_camareFollow->m_skipUpdate = level->IsBossMode() || level->IsBasketballMode();
        StartGame();
    }
    // Set last, because the branch above still has to see whether this is the first race. Once it
    // is set, Update no longer starts races by itself except on a restart.
    UserData::SetTUTShown();
}

Engine::Routine LevelManager::WaitForCamera() {
    // A missing camera also ends the wait, so the race is not held up forever.
    co_await Engine::WaitUntil{[this] { return !m_camareFollow || m_camareFollow->IsReady(); }};
    LevelEntity* level = m_levelEntity.Get();
    if (level && level->IsSpecialMode()) {
        // The stake comes first: the bet page places it through SetBetCoins.
        UIHandler* ui = UIHandler::I.Get();
        if (UIBetCoins* bet = ui ? ui->GetMenu<UIBetCoins>() : nullptr) {
            bet->Enable(true);
            Engine::Ref<UIBetCoins> page = bet;
            // Waits for the page to close, however the player answered; an empty reference ends
            // the wait as well.
            co_await Engine::WaitWhile{[page] { return page && page->IsEnabled(); }};
            // Declined: the page has queued the next race; this one never starts.
            if (!UserData::IsBonusLevelActived()) co_return;
        }
        if (m_camareFollow) m_camareFollow->m_skipUpdate = true;
    } else if (m_camareFollow && level) {
        m_camareFollow->m_skipUpdate = level->IsBossMode() || level->IsBasketballMode();
    }
    StartGame();
}

void LevelManager::StartGame() {
    m_isStarting = false;
    LevelEntity* level = m_levelEntity.Get();
    if (m_giftHandler) m_giftHandler->OnGameStart(level);
    // The balance to compare with at the end: starting with 100 coins and holding 175 later gives
    // 75 from GetCoinsAdded. It is read after the bet page has closed, so changes made there are
    // not counted.
    m_oldCoins = UserData::GetCoins();
    m_isGameStarted = true;
    QVAudioManager::PlayMusic("MusicRace");
    if (m_hudUI && m_hudUI->m_questionUI) m_hudUI->m_questionUI->ShowQuestion();
    if (level) level->OnGameStart();
    if (UIHandler* ui = UIHandler::I.Get()) ui->HideAllMenus();
    // The HUD is one of the handler's menus, so it has to be enabled after they have been hidden.
    if (m_hudUI) m_hudUI->Enable(true);
    if (IsNormalRun() && level) {
        // Ranks are brought up to date first, so the crown appears on the runner who leads at the
        // start.
        level->UpdateRank();
        if (CharacterEntity* first = level->GetFirstCharacter();
            first && first->m_kingRankMarker && m_kingHat) {
            m_kingHat->SetPosition(first->m_kingRankMarker->position());
            m_kingHat->gameObject()->SetActive(true);
        }
    }
    Engine::GameAnalytics::NewProgressionEvent(Engine::GAProgressionStatus::Start, UserData::GetGALevelID(),
                                               UserData::GetGARoundID());
    QVOrvaneSDKHelper::LogStartLevel(UserData::GetLastLevel(), UserData::GetLastRound());
    QVGARemoteCfgs::UpdateConfigs();
    // The rank bar needs a normal run and stays hidden on level 0 even then.
    if (m_hudUI) m_hudUI->ShowRankBar(UserData::GetLastLevel() != 0 && IsNormalRun());
    // Cleared only when the race really starts. WaitForCamera reads this flag to tell an accepted
    // bet from a declined one, so clearing it sooner would look like a refusal.
    if (level && level->IsSpecialMode()) UserData::SetBonusLevelActive(false);
    if (LibraryRoomHandler* room =
            m_libraryRoom ? m_libraryRoom->GetComponent<LibraryRoomHandler>() : nullptr)
        room->SetOut();
}

// ---------------------------------------------------------------- answers and questions

void LevelManager::PlayerAnswer(bool isLeft) {
    LevelEntity* level = m_levelEntity.Get();
    if (m_hudUI) {
        m_hudUI->OnFirstAnswer(level);
        if (m_hudUI->m_questionUI) m_hudUI->m_questionUI->Answer(isLeft);
    }
    if (!level) return;
    if (LevelSpecialEntity* sp = level->GetLevelSpecial())
        if (SpecialQuestionAnimGate* gate = sp->GetGate()) gate->OnGameStart();
    if (level->IsBossMode()) level->OnPlayerAnswer();
    if (level->IsBasketballMode()) {
        level->OnPlayerAnswer();
        // The hoop of the wrong answer shuts.
        QuestionGate* gate = m_player ? m_player->GetCurrQuestion() : nullptr;
        // The argument names the side to shut: when the left answer is correct it is false and the
        // right hoop closes. GetNextQuestion opens them again.
        if (LevelBasketballEntity* court = level->GetLevelBasketball(); court && gate)
            court->CloseHoops(!gate->IsLeftCorrect());
    }
}

// The gate itself is not used; the praise and the effect belong to normal runs.
void LevelManager::PlayerAnswerCorrect(AnswerGate*) {
    if (!IsNormalRun()) return;
    if (m_correctAnswerEffect) m_correctAnswerEffect->Play();
    ShowFloatingText(GetCoolText(), 1.0f);
}

void LevelManager::UpdateQuestion(QuestionGate* questionGate) {
    if (m_hudUI && m_hudUI->m_questionUI && questionGate) m_hudUI->m_questionUI->UpdateQuestion(questionGate);
}

void LevelManager::HideQuestion() {
    if (m_hudUI && m_hudUI->m_questionUI) m_hudUI->m_questionUI->HideQuestion();
}

void LevelManager::GetNextQuestion() {
    // An ending is already under way, so asking for another question must not start a second one.
    if (m_isGameFinished) {
        HideQuestion();
        return;
    }
    LevelEntity* level = m_levelEntity.Get();
    if (!level) return;
    // True means the questions are used up. Having lasted that long counts as a win in the
    // special, boss and basketball modes; a normal run just carries on to its finish line.
    if (level->GetNextQuestion()) {
        if (level->IsSpecialMode()) StartCoroutine(BonusEnding(true));
        if (level->IsBossMode() || level->IsBasketballMode()) StartCoroutine(BossEnding(true));
        return;
    }
    if (LevelBasketballEntity* court = level->GetLevelBasketball()) {
        court->OpenHoops();
        if (m_hudUI && m_player && m_player->IsFinished()) m_hudUI->OnGameFinished();
    }
}

void LevelManager::SkipQuestion() {
    if (m_levelEntity) m_levelEntity->SkipQuestion();
}

std::string LevelManager::GetCoolText() {
    // The remainder picks one of six texts: a draw of 20 leaves 2 and gives GREAT!, and a
    // remainder of 5 falls to the default.
    switch (Engine::Random::Range(0, 1000000) % 6) {
    case 0: return COOL_TEXT_1;
    case 1: return COOL_TEXT_2;
    case 2: return COOL_TEXT_3;
    case 3: return COOL_TEXT_4;
    case 4: return COOL_TEXT_5;
    default: return COOL_TEXT_6;
    }
}

void LevelManager::ShowCoolText() { ShowFloatingText(GetCoolText(), 1.0f); }

void LevelManager::ShowComboText(int combo) {
    if (combo <= 0) return;
    std::string text = theLocalizer::I()->GetText("MENU_COMBO_PREFIX_TEXT");
    // Replaces the three characters of the first {0}, so "x{0}" with a combo of 4 becomes "x4". A
    // text without the placeholder is shown unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(combo));
    ShowFloatingText(text, 1.0f);
}

void LevelManager::ShowFloatingText(const std::string& text, float speed) {
    if (m_textPopupHandler) m_textPopupHandler->ShowText(text, speed);
}

void LevelManager::EatPickup(PickupEntity* pickup) {
    // Collect refuses a pickup that was already taken, so touching it twice neither repeats the
    // sound nor restarts the skill.
    if (!pickup || !pickup->Collect()) return;
    QVAudioManager::Play("Whoosh");
    if (m_pickupHandler) m_pickupHandler->ActiveSkill(pickup->m_type);
}

void LevelManager::ActivePickup(PickupEntity::Type pType) {
    switch (pType) {
    case PickupEntity::Type::SpeedUp:
        if (m_player) m_player->SetSpeedUp(true);
        ShowFloatingText("Speed Up!", 1.0f);
        break;
    case PickupEntity::Type::Freezing:
        if (m_levelEntity) m_levelEntity->SetFreezing();
        ShowFloatingText("Freezing!", 1.0f);
        break;
    default: break;
    }
}

void LevelManager::DeactivePickup(PickupEntity::Type pType) {
    switch (pType) {
    case PickupEntity::Type::SpeedUp:
        if (m_player) m_player->SetSpeedUp(false);
        break;
    case PickupEntity::Type::Freezing:
        if (m_levelEntity) m_levelEntity->UnFreezing();
        break;
    default: break;
    }
}

void LevelManager::EatKey(Engine::GameObject* key) {
    // Without a key object there is no place for the effect, but the handler is still told and the
    // sound still plays.
    if (m_eatPickupEffect && key) {
        m_eatPickupEffect->transform()->SetPosition(key->transform()->position());
        m_eatPickupEffect->Play();
    }
    if (m_pickupHandler) m_pickupHandler->ActiveKey(key);
    QVAudioManager::Play("Success");
}

// ---------------------------------------------------------------- special level

void LevelManager::SetBetCoins(int coins) {
    LevelEntity* level = m_levelEntity.Get();
    LevelSpecialEntity* sp = level ? level->GetLevelSpecial() : nullptr;
    if (!sp) return;
    // The reward starts at the stake and grows by the same amount for each question survived: a
    // bet of 50 stands at 50, then 100, then 150. Revive passes this running sum to the level.
    m_coinRewared = m_betCoins = coins;
    if (sp->GetGate()) sp->GetGate()->SetCoins(m_betCoins);
}

void LevelManager::CheckResultBonusLevel() {
    LevelEntity* level = m_levelEntity.Get();
    if (!level) return;
    // The level judges the question first, since the crash state tested next is its outcome.
    level->CheckResult();
    if (m_player && m_player->IsState(CharacterEntity::STATE::CRASH)) {
        StartCoroutine(BonusEnding(false));
        return;
    }
    if (LevelSpecialEntity* sp = level->GetLevelSpecial()) {
        const glm::vec3 at =
            m_player && m_player->m_holder ? m_player->m_holder->position() : glm::vec3(0.0f);
        sp->GiveCoins(m_betCoins, at);
        // The coins go into the balance at once, so a crash on a later question does not take them
        // back here.
        UserData::AddCoins(m_betCoins);
        m_coinRewared += m_betCoins;
    }
}

// ---------------------------------------------------------------- boss and basketball levels

bool LevelManager::CheckResultBossLevel() {
    LevelEntity* level = m_levelEntity.Get();
    // Nothing is left to judge, so the caller is told the race is over.
    if (!level || !m_player) return true;
    if (const QuestionGate* q = m_player->GetCurrQuestion())
        ShowFloatingText(q->GetTrivia().GetCorrectAnswer(), 1.0f);
    level->CheckResult();
    // Ranks count from 0, so the player holds the last place still open. A player who is out keeps
    // the rank it had.
    if (!m_player->IsDeath()) m_player->SetRank(level->GetLastRank() - 1);
    // The race goes on while the player is in with at least one rival; being out, or being the
    // last one left, ends it.
    if (!m_player->IsDeath() && level->GetRemainingCharacterNumber() > 1) return false;
    m_player->SetFinishRank(m_player->GetRank(), 0.0f);
    UpdateBossLevelRank(true);
    StartCoroutine(BossEnding(!m_player->IsDeath()));
    return true;
}

void LevelManager::UpdateBossLevelRank(bool isEnd) {
    LevelEntity* level = m_levelEntity.Get();
    if (!level || !m_player) return;
    if (!m_player->IsDeath()) m_player->SetRank(level->GetLastRank() - 1);
    if (isEnd) m_player->SetFinishRank(m_player->GetRank(), 0.0f);
    // The ladder is refreshed after the rank is set, because it reads the player's place through
    // this manager.
    if (m_hudUI && m_hudUI->m_coinBossHandler) m_hudUI->m_coinBossHandler->UpdateCoins(this);
}

void LevelManager::UpdateBasketballLevelRank() {
    if (m_levelEntity) m_levelEntity->UpdateRankBasketball();
}

Engine::Routine LevelManager::BossEnding(bool isWin) {
    QVAudioManager::StopMusic();
    QVAudioManager::Play(isWin ? "Finish" : "Lose");
    UpdateBossLevelRank(true);
    // The prize is read from the ladder only once it has come to rest.
    co_await Engine::WaitWhile{
        [this] { return m_hudUI && m_hudUI->m_coinBossHandler && m_hudUI->m_coinBossHandler->IsBusy(); }};
    // Sent before WinRound, because the event reads the current level and round, which WinRound
    // moves on.
    if (isWin) SendEndEvent(true);
    // Credited on a loss too, and before GetCoinsAdded decides whether there is a result page to
    // show; 50 is the prize when there is no ladder.
    UserData::AddCoins(m_hudUI && m_hudUI->m_coinBossHandler ? m_hudUI->m_coinBossHandler->GetCoins() : 50);
    if (isWin) {
        if (m_levelEntity) m_levelEntity->Win();
        UserData::WinRound();
    }
    // Set after the ladder has settled, so the race camera and the pause check keep running until
    // then.
    m_isGameFinished = true;
    if (m_hudUI) m_hudUI->Enable(false);
    co_await Engine::WaitForSeconds{1.5f};
    if (isWin) {
        LevelEntity* level = m_levelEntity.Get();
        TrophyHandler* trophy = nullptr;
        if (LevelBossEntity* boss = level ? level->GetLevelBoss() : nullptr)
            trophy = boss->m_trophyHandler.Get();
        if (LevelBasketballEntity* court = level ? level->GetLevelBasketball() : nullptr)
            trophy = court->m_trophyHandler.Get();
        if (trophy) trophy->ShowEarnedTropy();
        if (level) level->BonusFinish();
        co_await Engine::WaitForSeconds{0.5f};
    }
    m_result = isWin ? Result::Won : Result::Lost;
    UIHandler* ui = UIHandler::I.Get();
    // A first loss offers the revive page. A win, or a loss after reviving, is final: coins earned
    // open the result page, and no gain goes straight to the next race.
    if (isWin || m_revived) {
        if (GetCoinsAdded() > 0) {
            if (ui) ui->GotoMenu<UIBoss>();
        } else {
            if (!isWin) SendEndEvent(false);
            co_await Engine::WaitForSeconds{0.5f};
            LoadGame(false);
        }
    } else if (ui) {
        ui->GotoMenu<UIBonusRevive>();
    }
}

// ---------------------------------------------------------------- endings

int LevelManager::GetCoinsAdded() const { return UserData::GetCoins() - m_oldCoins; }

// The -1 for a missing level keeps IsRaceFinished false, as long as at least one place qualifies.
int LevelManager::GetLowestRank() const { return m_levelEntity ? m_levelEntity->GetLowestRank() : -1; }

// With 3 places to win, this turns true when the lowest rank reaches 2.
bool LevelManager::IsRaceFinished() const { return GetLowestRank() >= m_topToWin - 1; }

void LevelManager::UpdateWinUsers() {
    if (!m_levelEntity) return;
    // Reached from RecordWinUsers when the places are filled, or earlier from LoadGame when the
    // player moves on first.
    m_levelEntity->UpdateWinUsers();
    m_winUsersRecorded = true;
    m_winUsersPending = false;
}

Engine::Routine LevelManager::RecordWinUsers() {
    // The next round races the runners that qualified in this one; they are known once every
    // qualifying place is taken.
    co_await Engine::WaitUntil{[this] { return IsRaceFinished(); }};
    UpdateWinUsers();
}

// One revive per race, and none on a running track.
bool LevelManager::CanRevive() const { return m_levelEntity && m_levelEntity->IsSpecialRun() && !m_revived; }

void LevelManager::Revive() {
    if (!CanRevive()) return;
    // Lets Update, FixedUpdate and GetNextQuestion treat the race as running again.
    m_isGameFinished = false;
    m_revived = true;
    m_result = Result::None;
    // The level gets the question the player failed on and the coins so far before the player
    // itself is brought back.
    if (m_player) m_levelEntity->Revive(m_player->GetCurrQuestion(), m_coinRewared);
    if (m_player) m_player->Revive();
    if (m_hudUI) m_hudUI->Enable(true);
    QVAudioManager::PlayMusic("MusicRace");
}

void LevelManager::EndGame() {
    if (m_isGameFinished) return;
    LevelEntity* level = m_levelEntity.Get();
    if (level) level->OnPlayerFinished();
    if (m_pickupHandler) m_pickupHandler->OnGameEnd();
    if (TheTriviaHandler* bank = TheTriviaHandler::Instance()) bank->Save();
    m_isGameFinished = true;
    if (m_hudUI) m_hudUI->OnGameFinished();
    // Only first place is reported as a finished level, even when more places qualify.
    const bool first = m_player && m_player->GetFinishRank() == 0;
    // Reported before EndOfRace changes the stored round. With 3 qualifying places, a second place
    // is sent as failed here although EndOfRace treats it as a win.
    SendEndEvent(first);
    StartCoroutine(EndOfRace());
}

void LevelManager::SendEndEvent(bool isWin) {
    const int level = UserData::GetLastLevel(), round = UserData::GetLastRound();
    Engine::GameAnalytics::NewProgressionEvent(isWin ? Engine::GAProgressionStatus::Complete
                                                     : Engine::GAProgressionStatus::Fail,
                                               UserData::GetGALevelID(), UserData::GetGARoundID());
    if (isWin)
        QVOrvaneSDKHelper::LogFinishLevel(level, round);
    else
        QVOrvaneSDKHelper::LogFailLevel(level, round);
    FacebookHandler::LogLevelEvent(UserData::GetFBLevelID(), isWin);
}

Engine::Routine LevelManager::EndOfRace() {
    // Worked out before WinRound can change the level that sets the number of places: with 3
    // places, ranks 0 to 2 win and rank 3 loses.
    const bool isWin =
        m_player && m_player->GetFinishRank() <= Randomizer::GetTopToWin(UserData::GetLastLevel()) - 1;
    QVAudioManager::StopMusic();
    QVAudioManager::Play(isWin ? "Finish" : "Lose");
    if (m_hudUI) m_hudUI->Enable(false);
    co_await Engine::WaitForSeconds{0.5f};
    // Runs alongside this routine, so the result page does not wait for the finish effects.
    StartCoroutine(WinEffect(isWin));
    if (isWin) {
        if (m_levelEntity) m_levelEntity->Win();
        // The next round, or the next level once the rounds are used up, in one step on disk.
        if (!UserData::WinRound()) {
            // Raised before the routine starts, so that UpdateWinUsers has the last word even if
            // the places are already filled.
            m_winUsersPending = true;
            StartCoroutine(RecordWinUsers());
        }
        m_result = Result::Won;
        if (UIHandler* ui = UIHandler::I.Get()) ui->GotoMenu<UIWin>();
    } else {
        // A loss sends the player back to the first round of the same level.
        UserData::SetLastRound(0);
        m_result = Result::Lost;
        if (UIHandler* ui = UIHandler::I.Get()) ui->GotoMenu<UILose>();
    }
}

Engine::Routine LevelManager::WinEffect(bool isWin) {
    co_await Engine::WaitForSeconds{0.1f};
    if (m_levelEntity && m_levelEntity->m_finishHandler) m_levelEntity->m_finishHandler->OnGameEnd(isWin);
    Engine::Haptics::Vibrate();
}

Engine::Routine LevelManager::BonusEnding(bool isWin) {
    // Set before the first wait, so question requests during the ending only hide the question.
    m_isGameFinished = true;
    QVAudioManager::StopMusic();
    QVAudioManager::Play(isWin ? "Finish" : "Lose");
    if (m_hudUI) m_hudUI->Enable(false);
    co_await Engine::WaitForSeconds{0.5f};
    if (m_levelEntity) m_levelEntity->BonusFinish();
    co_await Engine::WaitForSeconds{0.5f};
    m_result = isWin ? Result::Won : Result::Lost;
    UIHandler* ui = UIHandler::I.Get();
    // Follows the same rule as BossEnding: the revive page comes after a first loss only, and a
    // final result without coins skips the page.
    if (isWin || m_revived) {
        if (GetCoinsAdded() > 0) {
            if (ui) ui->GotoMenu<UIBonus>();
        } else {
            co_await Engine::WaitForSeconds{0.5f};
            LoadGame(false);
        }
    } else if (ui) {
        ui->GotoMenu<UIBonusRevive>();
    }
}

// ---------------------------------------------------------------- loading and helpers

void LevelManager::LoadGame(bool isRestart) {
    // Stored in a static because this manager goes away with its scene; the next one reads it in
    // its Update.
    _isRestart = isRestart;
    // Replay is for running the same level again, and it must reach the level before the loader
    // takes over.
    if (LevelManager* lm = I.Get(); lm && isRestart && lm->m_levelEntity) lm->m_levelEntity->Replay();
    // Moving on before the last qualifier is home: the standings decide who goes through.
    if (LevelManager* lm = I.Get(); lm && lm->m_winUsersPending) lm->UpdateWinUsers();
    LevelLoader::Load();
}

namespace {
// The pointer test's reusable record, per runtime so no raycast result of an ended game is
// carried into the next.
struct Scratch {
    Engine::PointerEventData data;
    std::vector<Engine::RaycastResult> results;
};
Engine::RuntimeLocal<Scratch> s_pointerScratch;
} // namespace

bool LevelManager::IsPointerOverUIObject() {
    Engine::EventSystem* es = Engine::EventSystem::current();
    // Without an event system no menu can be hit, so the touch counts as meant for the game.
    if (!es) return false;
    // One record, reused every frame (the touch control asks each frame).
    Scratch& scratch = s_pointerScratch;
    Engine::PointerEventData& data = scratch.data;
    std::vector<Engine::RaycastResult>& results = scratch.results;
    const glm::vec3 p = Engine::Input::mousePosition();
    data.position = glm::vec2(p.x, p.y);
    // Results left from the last call would count as a hit. Clearing keeps the vector's capacity,
    // so repeated tests seldom need new memory.
    results.clear();
    es->RaycastAll(data, results);
    return !results.empty();
}
