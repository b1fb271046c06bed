/*
 * Plays races unattended, one step per Update, and turns each into a report. A new LevelManager
 * marks a new race: BeginRace takes the starting values, Answering picks sides and records the
 * ones taken, Finish stores the result, and Emit adds the closing values and hands the report
 * over. Emit waits until the next race's LevelManager appears or the bot gives up, so the pages
 * after a result still count toward that race. Pages come before racing, and Swipe only files a
 * request that MoveFinger plays out over later frames.
 */
#include "content/autoplay/AutoplayBot.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/services/HouseSdk.h"
#include "progress/ShopPurchase.h"
#include "progress/UserData.h"
#include "questions/QuestionGate.h"
#include "questions/TUTHandler.h"
#include "questions/TheTriviaHandler.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "racers/OppPlayer.h"
#include "racers/Player.h"
#include "racers/ResourcesManager.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {
const char* ModeName(LevelMode m) {
    switch (m) {
    case LevelMode::Fly: return "Fly";
    case LevelMode::Swim: return "Swim";
    case LevelMode::Special: return "Special";
    case LevelMode::Boss: return "Boss";
    case LevelMode::Basketball: return "Basketball";
    default: return "Normal";
    }
}
} // namespace

const char* ResultName(RaceReport::Result result) {
    switch (result) {
    case RaceReport::Result::Won: return "won";
    case RaceReport::Result::Lost: return "lost";
    case RaceReport::Result::Stuck: return "stuck";
    case RaceReport::Result::NoQuestions: return "no_questions";
    }
    // Reached only by a value outside the enum; with no default above, a compiler can still warn
    // about an enumerator left out.
    return "stuck";
}

std::string RaceReport::ToJson() const {
    nlohmann::ordered_json j;
    j["race"] = race;
    j["level"] = level;
    j["round"] = round;
    j["mode"] = mode;
    j["runners"] = runners;
    j["gates"] = gates;
    j["questions"] = questions;
    j["question_ids"] = questionIds;
    // Made an array up front, so a race without answers prints [] and not null.
    j["answers"] = nlohmann::ordered_json::array();
    for (const Answer& a : answers)
        j["answers"].push_back(
            {{"id", a.id}, {"group", a.group}, {"side", a.left ? "left" : "right"}, {"right", a.right}});
    j["opponents"] = nlohmann::ordered_json::array();
    for (const Opponent& o : opponents)
        j["opponents"].push_back({{"name", o.name}, {"country", o.country}});
    j["finish_rank"] = finishRank;
    j["result"] = ResultName(result);
    j["coins_before"] = coinsBefore;
    j["coins_after"] = coinsAfter;
    j["level_after"] = levelAfter;
    j["round_after"] = roundAfter;
    // Rounded to milliseconds: 12.34567 is written as 12.346.
    j["game_time"] = std::round(static_cast<double>(gameTime) * 1000.0) / 1000.0;
    // A net change, so shop spending lowers it: 100 before, 250 after and 50 spent gives 150
    // gained.
    j["coins_gained"] = coinsAfter - coinsBefore;
    j["coins_spent"] = coinsSpent;
    j["pages"] = pages;
    j["ads_shown"] = adsShown;
    return j.dump();
}

// The bot draws from its own generator, so it never disturbs the game's random stream.
float AutoplayBot::Next01() {
    // Seeded on the first draw, so m_seed must be set before then. Zero marks the unseeded state,
    // and the added 1 gives seed 0 a usable start, since the xorshift steps below would turn zero
    // into zero again.
    if (m_rng == 0) m_rng = m_seed * 0x9E3779B97F4A7C15ull + 1;
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 7;
    m_rng ^= m_rng << 17;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1. An
    // accuracy of 1 therefore passes every draw, and an accuracy of 0 passes none.
    return static_cast<float>(m_rng >> 40) / static_cast<float>(1ull << 24);
}

namespace {
int AdsShownSoFar() {
    const SabloNS::HouseSdk* sdk = SabloNS::HouseSdk::Current();
    return sdk ? sdk->AdsShown() : 0;
}
} // namespace

void AutoplayBot::BeginRace(LevelManager* lm) {
    m_current = lm;
    m_report = RaceReport{};
    m_report.race = m_done + 1;
    m_report.level = UserData::GetLastLevel();
    m_report.round = UserData::GetLastRound();
    m_report.coinsBefore = UserData::GetCoins();
    m_report.coinsSpent = ShopPurchase::_coinsSpent; // the takings so far; the race's at Emit
    m_raceStart = Engine::Time::time();
    // Another running total: Emit subtracts this baseline, so 7 at the start and 9 at the end
    // reports 2 adverts.
    m_adsAtStart = AdsShownSoFar();
    m_resultKnown = false;
    m_pending = false;
    // With no decided gate, the first question of the race gets fresh draws and a fresh retry time
    // in Answering.
    m_decidedGate = nullptr;
    m_recordedGate = nullptr;
    m_decidedQuestion.clear();
    m_recordedQuestion.clear();
    m_swipeFrame = -1;
    m_notedOpponents = false;
}

// Can run twice for one race: after a revive, the later result overwrites the earlier one. The
// report is only marked as pending here; Emit sends it.
void AutoplayBot::Finish(LevelManager* lm, RaceReport::Result result) {
    m_resultKnown = true;
    m_pending = true;
    m_resultAt = Engine::Time::time();
    LevelEntity* level = lm ? lm->GetLevel() : nullptr;
    if (level) {
        m_report.mode = ModeName(level->m_mode);
        m_report.runners = level->GetCharacterCount();
        m_report.gates = level->GetQuesNumber();
    }
    m_report.finishRank = lm && lm->m_player ? lm->m_player->GetFinishRank() : -1;
    m_report.result = result;
    m_report.gameTime = Engine::Time::time() - m_raceStart;
}

// The race and the pages after it are over: the next race has loaded (or the bot stops).
void AutoplayBot::Emit() {
    m_pending = false;
    m_report.coinsAfter = UserData::GetCoins();
    // Until now the field held the shop total at the race's start: 500 then and 620 now leaves 120
    // for this race.
    m_report.coinsSpent = ShopPurchase::_coinsSpent - m_report.coinsSpent;
    m_report.levelAfter = UserData::GetLastLevel();
    m_report.roundAfter = UserData::GetLastRound();
    // Taking the list also empties it, so the next report starts with its own pages.
    m_report.pages = m_pilot.TakePagesSeen();
    m_report.adsShown = AdsShownSoFar() - m_adsAtStart;
    ++m_done;
    // The callback runs before the quit below, so the last report is delivered too.
    if (m_onReport) m_onReport(m_report);
    if (m_done >= m_races) Engine::Application::Quit();
}

void AutoplayBot::Swipe(bool left) {
    m_swipeLeft = left;
    m_swipeFrame = 0;
}

void AutoplayBot::Answering(LevelManager* lm) {
    Player* p = lm->m_player.Get();
    if (!p) return;
    QuestionGate* q = p->GetCurrQuestion();
    // An answer counts once the runner has taken a side for this question. A gate can ask
    // again: a basketball level repeats its last gate, a revive asks the same gate anew.
    if (q && p->m_answerGate &&
        (q != m_recordedGate.Get() || q->GetTrivia().m_question != m_recordedQuestion)) {
        // Gate and question are remembered together, so an answer is recorded once however many
        // frames the runner stays on that side.
        m_recordedGate = q;
        m_recordedQuestion = q->GetTrivia().m_question;
        const bool left = q->IsLeft(p->m_answerGate.Get());
        const Trivia& t = q->GetTrivia();
        const TheTriviaHandler* bank = TheTriviaHandler::Instance();
        const std::string group = bank ? bank->GroupOf(t) : "";
        m_report.questions.push_back(t.m_id);
        m_report.questionIds.push_back(group + ":" + std::to_string(t.m_id));
        m_report.answers.push_back({t.m_id, group, left, left == q->IsLeftCorrect()});
    }
    // No new swipe while the runner isn't ready, has already taken a side, or an earlier swipe is
    // still being played.
    if (!q || !p->m_isReady || p->m_answerGate || m_swipeFrame >= 0) return;
    const float now = Engine::Time::time();
    if (q != m_decidedGate.Get() || q->GetTrivia().m_question != m_decidedQuestion) {
        m_decidedGate = q;
        m_decidedQuestion = q->GetTrivia().m_question;
        // Drawn once per question, so retries keep to the same answer. True means the correct
        // side, not the right-hand one.
        m_chooseRight = Next01() < m_accuracy;
        // Between 9 and 23 units before the gate; a draw of 0.5 gives 16.
        m_decideDist = 9.0f + 14.0f * Next01();
        m_retryAt = 0.0f;
        // On the boss stage and the court nothing runs toward the gate: the question is read
        // first, then the sign goes up or the ball is thrown.
        if (p->IsBossMode() || p->IsBasketBallMode()) m_retryAt = now + 0.5f + Next01();
    }
    const float dz = std::fabs(p->transform()->position().z - q->transform()->position().z);
    // A waiting or special run may not close the distance, so there only the retry time holds the
    // swipe back.
    if ((dz <= m_decideDist || p->IsWaiting() || p->IsSpecialRun()) && now >= m_retryAt) {
        // Equal flags mean left: a correct choice with the left side correct swipes left, a wrong
        // choice with the left side correct swipes right.
        const bool left = m_chooseRight == q->IsLeftCorrect();
        Swipe(left);
        // If no side has been taken by then, the same swipe is made again.
        m_retryAt = now + 0.4f; // the first race ignores touches for a moment
    }
}

void AutoplayBot::NoteOpponents(LevelManager* lm) {
    m_notedOpponents = true;
    m_report.opponents.clear();
    if (LevelEntity* level = lm->GetLevel())
        for (const auto& o : level->m_oppCharacters)
            if (o)
                m_report.opponents.push_back(
                    {o->m_saveUser.name, ResourcesManager::GetCountryCode(o->m_saveUser.id)});
}

// Makes at most one change to the finger per call. A swipe asked for while the finger is up first
// presses at mid-screen, and the drag starts on the next call.
void AutoplayBot::MoveFinger(Player* p, bool hold) {
    Engine::InputSystem* in = Engine::InputSystem::Current();
    if (!in) return;
    const float w = static_cast<float>(Engine::Screen::width()),
                h = static_cast<float>(Engine::Screen::height());
    const float y = 0.3f * h;
    auto lift = [&](int frames) {
        in->QueueMouseButton(0, false);
        m_fingerDown = false;
        m_liftFrames = frames;
    };
    // Keeps the finger up for the given number of calls, so the release is seen apart from the
    // next press.
    if (m_liftFrames > 0) {
        --m_liftFrames;
        return;
    }
    if (!m_fingerDown) {
        if (!hold && m_swipeFrame < 0) return;
        m_fingerX = 0.5f * w;
        in->QueueMouseMove({m_fingerX, y});
        in->QueueMouseButton(0, true);
        m_fingerDown = true;
        m_downFrames = 0;
        return;
    }
    ++m_downFrames;
    if (m_swipeFrame >= 0) {
        // A drag of a quarter of the screen over three frames, then the finger lifts.
        if (m_swipeFrame < 3) {
            // On a screen 1080 wide each step is 90, so a swipe to the right from 540 goes through
            // 630 and 720 to 810.
            m_fingerX += (m_swipeLeft ? -0.25f : 0.25f) * w / 3.0f;
            in->QueueMouseMove({m_fingerX, y});
            ++m_swipeFrame;
        } else {
            m_swipeFrame = -1;
            lift(2);
        }
        return;
    }
    // The game let go of this touch (a hint reset it): press again.
    if (p && m_downFrames > 3 && p->m_touchControl.m_actived && !p->m_touchControl.IsTouched()) lift(1);
    // With no swipe left to finish and no reason to hold, the finger goes up and may press again
    // on the next call.
    if (!hold) lift(0);
}

void AutoplayBot::Update() {
    // Stands ahead of every early return, so it runs in each update whatever state the race is in.
    m_pilot.StepFinger();
    LevelManager* lm = LevelManager::I.Get();
    const float now = Engine::Time::time();
    const auto draw = [this] { return Next01(); };
    if (!lm) {
        m_pilot.Step(now, draw); // between scenes: an advert may still be up
        return;
    }
    if (lm != m_current.Get()) {
        // The old race's report must go out before BeginRace clears m_report.
        if (m_pending) {
            Emit();
            if (m_done >= m_races) return;
        }
        BeginRace(lm);
    }
    if (m_resultKnown) {
        // A revive puts the race back on: the result is taken again when it ends.
        if (lm->m_result == LevelManager::Result::None && !lm->m_isGameFinished) {
            m_resultKnown = false;
        } else {
            // Ends a sprint hold, so the race's finger doesn't stay down while the pilot taps
            // buttons.
            MoveFinger(lm->m_player.Get(), false);
            m_pilot.Step(now, draw);
            // Counted from the result, not from the race's start, so a long race leaves the pages
            // their full time.
            if (now - m_resultAt > m_stuckAfter) {
                std::fprintf(stderr,
                             "quizzaroo: race %d: no page led on after the result (last pressed: %s)\n",
                             m_report.race, m_pilot.LastPressed().c_str());
                m_report.result = RaceReport::Result::Stuck;
                Emit();
                // Emit quits by itself once the last race is counted; this covers stopping short
                // of that number.
                if (m_done < m_races) Engine::Application::Quit(); // nothing more will happen
            }
            return;
        }
    }
    // Checked only while no result is known. The clock starts in BeginRace, so pages before the
    // start count too, and a revive doesn't restart it.
    if (now - m_raceStart > m_stuckAfter) {
        // Where the player stands, for whoever looks into it.
        if (const Player* p = lm->m_player.Get()) {
            const QuestionGate* q = p->GetCurrQuestion();
            std::fprintf(stderr,
                         "quizzaroo: race %d got stuck: the player is %s at z %.1f (ready %d, started %d, "
                         "finished %d), its gate at z %.1f\n",
                         m_report.race, CharacterEntity::StateName(p->m_state), p->transform()->position().z,
                         p->m_isReady ? 1 : 0, lm->m_isGameStarted ? 1 : 0, lm->m_isGameFinished ? 1 : 0,
                         q ? q->transform()->position().z : -1.0f);
        }
        Finish(lm, RaceReport::Result::Stuck);
        Emit();
        if (m_done < m_races) Engine::Application::Quit();
        return;
    }
    if (lm->m_noQuestions) {
        Finish(lm, RaceReport::Result::NoQuestions);
        Emit();
        Engine::Application::Quit();
        return;
    }
    if (lm->m_isGameStarted && !m_notedOpponents) NoteOpponents(lm); // the first race starts by itself
    if (lm->m_result != LevelManager::Result::None) {
        // The next update finds m_resultKnown set and turns to the pages that follow.
        Finish(lm, lm->m_result == LevelManager::Result::Won ? RaceReport::Result::Won
                                                             : RaceReport::Result::Lost);
        return;
    }
    // Pages first: the home page's play, the bet, a pause box, an advert.
    const bool racing = lm->m_isGameStarted && !lm->m_isGameFinished;
    // Step must run first, as it also records the pages that opened. While it claims the frame or
    // a tap is under way, the race gets no new swipe.
    if (m_pilot.Step(now, draw) || m_pilot.Busy()) {
        MoveFinger(lm->m_player.Get(), false);
        return;
    }
    const TUTHandler* tut = lm->m_tutHandler.Get();
    const bool lessonAsks = tut && tut->IsShowingHoldTUT();
    // Moved before Answering, so a swipe decided in this update begins in the next one.
    MoveFinger(lm->m_player.Get(), racing && (m_sprint || lessonAsks));
    if (racing) Answering(lm);
}
