#include "apps/quizzaroo/HeadlessGame.h"

#include "backends/headless/HeadlessLoop.h"
#include "content/GameBoot.h"
#include "content/autoplay/AutoplayBot.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/AdsMode.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/UserData.h"

#include <cstdio>

GameSession::GameSession(const AppOptions& options) : m_options(options) {
    m_runtime = std::make_unique<Engine::Runtime>();
    Engine::Random::InitState(options.seed); // the runtime's own source
}

GameSession::~GameSession() = default;

void GameSession::Boot() {
    // In memory: the runtime's own fresh store stays, and the data folder is never opened.
    Content::BootGame(*m_runtime, m_options.inMemory ? std::filesystem::path() : ResolveDataDir(m_options));
    if (m_options.level > 0) {
        UserData::SetLastLevel(m_options.level);
        UserData::SetLastRound(0);
        UserData::SetBonusLevelActive(false);
    }
    if (const auto mode = Engine::AdsSettings::Parse(m_options.ads)) Engine::AdsSettings::SetMode(*mode);
    if (!m_options.autoplay) return;
    Engine::GameObject* go = Engine::GameObject::Create("AutoplayBot");
    Engine::Object::DontDestroyOnLoad(go);
    m_bot = go->AddComponent<AutoplayBot>();
    m_bot->m_races = m_options.races;
    m_bot->m_accuracy = m_options.accuracy;
    m_bot->m_seed = m_options.seed;
    m_bot->m_sprint = !m_options.noSprint;
    const bool json = m_options.json;
    m_bot->m_onReport = [this, json](const RaceReport& r) {
        if (r.result == RaceReport::Result::Stuck) ++m_stuck;
        if (r.result == RaceReport::Result::NoQuestions) {
            m_noQuestions = true;
            return;
        }
        if (json) {
            std::printf("%s\n", r.ToJson().c_str());
        } else {
            // A special level has no finish line: its runners answer in place.
            const std::string place = r.mode == "Special" ? ""
                                      : r.finishRank < 0  ? ", did not finish"
                                                          : ", finished " + std::to_string(r.finishRank + 1);
            std::printf("race %d: level %d round %d %s, %d runners, %zu answer%s%s: %s (%.1f s)\n", r.race,
                        r.level, r.round, r.mode.c_str(), r.runners, r.answers.size(),
                        r.answers.size() == 1 ? "" : "s", place.c_str(), ResultName(r.result),
                        static_cast<double>(r.gameTime));
        }
        std::fflush(stdout);
    };
}

int GameSession::Finish() const {
    if (m_noQuestions) {
        std::fprintf(stderr, "quizzaroo: no questions could be loaded from %s; a race needs at least one\n",
                     (Engine::Resources::Root() / "Text" / "Eng").string().c_str());
        return 1;
    }
    // Progress that was asked to be kept and was not: the store said why when it happened
    // (when it was opened, or at the first write that failed). What is still gathered lands first.
    Engine::PlayerPrefs::EndGatheringWrites();
    if (!m_options.inMemory && !Engine::PlayerPrefs::SaveProblem().empty()) {
        if (const uint64_t failed = Engine::PlayerPrefs::FailedWrites(); failed > 0)
            std::fprintf(stderr,
                         "quizzaroo: %llu writes to the save failed (%s); progress of this run is lost\n",
                         static_cast<unsigned long long>(failed), Engine::PlayerPrefs::SaveProblem().c_str());
        return 1;
    }
    // A run cut short by --frames is not a failure of the races.
    if (m_bot && m_options.frames == 0 && m_bot->RacesDone() < m_options.races) {
        std::fprintf(stderr, "quizzaroo: stopped after %d of %d races\n", m_bot->RacesDone(),
                     m_options.races);
        return 1;
    }
    return m_stuck > 0 ? 2 : 0;
}

int RunHeadlessGame(const AppOptions& options) {
    GameSession session(options);
    session.Boot();
    Headless::LoopOptions loop;
    // Without the bot nothing ends the game by itself: run a few seconds by default.
    loop.maxFrames = options.frames > 0 ? options.frames : (options.autoplay ? 0 : 600);
    const uint64_t frames = Headless::RunLoop(session.runtime(), loop);
    if (!options.json)
        std::printf("ran %llu frames (%.2f s of game time)\n", static_cast<unsigned long long>(frames),
                    static_cast<double>(session.runtime().time().time));
    return session.Finish();
}
