#pragma once
// The built-in player: presses the pages' buttons (play, next, no thanks, watch, claim),
// swipes toward the right answer with a given probability at a human-like moment, and
// reports each race once its result pages have led to the next race.
#include "content/autoplay/PagePilot.h"
#include "platform/runtime/Behaviour.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class LevelManager;
class Player;
class QuestionGate;

struct RaceReport {
    enum class Result { Won, Lost, Stuck, NoQuestions };

    int race = 0;
    int level = 0, round = 0;
    std::string mode;
    int runners = 0, gates = 0;
    struct Answer {
        int id = -1;
        std::string group; // ids count within a bank group
        bool left = false;
        bool right = false;
    };
    struct Opponent {
        std::string name;
        std::string country;
    };
    std::vector<int> questions;
    std::vector<std::string> questionIds; // "group:id", unique across the banks
    std::vector<Answer> answers;
    std::vector<Opponent> opponents;
    int finishRank = -1;
    Result result = Result::Stuck;
    int coinsBefore = 0, coinsAfter = 0;
    int coinsSpent = 0; // paid in the shop meanwhile
    int levelAfter = 0, roundAfter = 0;
    float gameTime = 0.0f;
    // From the race's start to the next race: the pages that opened, in order ("Advert" for
    // an advert), and the adverts played.
    std::vector<std::string> pages;
    int adsShown = 0;

    std::string ToJson() const;
};

// The word the JSON and the text lines print: "won", "lost", "stuck" or "no_questions".
const char* ResultName(RaceReport::Result result);

class AutoplayBot : public Engine::Behaviour {
public:
    int m_races = 1;
    float m_accuracy = 1.0f;
    // Hold the finger down to sprint whenever racing; without it the bot holds only when the
    // hold lesson asks for it, so runners bunch up at the gates as slow players make them.
    bool m_sprint = true;
    uint64_t m_seed = 1;
    float m_stuckAfter = 300.0f; // seconds of game time
    std::function<void(const RaceReport&)> m_onReport;
    // How the bot treats video offers and adverts (its own draws, never the game's).
    Autoplay::PagePilot m_pilot;

    int RacesDone() const { return m_done; }
    void Update() override;

private:
    void BeginRace(LevelManager* lm);
    // The race's result is in; the report waits for the pages that follow it.
    void Finish(LevelManager* lm, RaceReport::Result result);
    void Emit();
    void Answering(LevelManager* lm);
    void Swipe(bool left);
    void MoveFinger(Player* p, bool hold);
    void NoteOpponents(LevelManager* lm);
    float Next01();

    Engine::Ref<LevelManager> m_current;
    RaceReport m_report;
    float m_raceStart = 0.0f;
    bool m_resultKnown = false; // the result is in and the pages lead on
    bool m_pending = false;     // a report waits to be sent
    float m_resultAt = 0.0f;
    int m_adsAtStart = 0;
    int m_done = 0;
    bool m_notedOpponents = false;
    Engine::Ref<QuestionGate> m_decidedGate;
    Engine::Ref<QuestionGate> m_recordedGate;
    std::string m_decidedQuestion, m_recordedQuestion; // the question asked at those gates
    bool m_chooseRight = true;
    float m_decideDist = 12.0f;
    // The finger: held down to sprint, dragged sideways to answer, lifted between swipes.
    int m_swipeFrame = -1;
    bool m_swipeLeft = false;
    bool m_fingerDown = false;
    float m_fingerX = 0.0f;
    int m_liftFrames = 0;
    int m_downFrames = 0;
    float m_retryAt = 0.0f;
    uint64_t m_rng = 0;
};
