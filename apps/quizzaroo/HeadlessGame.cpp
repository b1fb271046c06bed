#include "apps/quizzaroo/HeadlessGame.h"

#include "backends/headless/HeadlessLoop.h"
#include "content/autoplay/AutoplayBot.h"
#include "content/autoplay/GameBoot.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Runtime.h"
#include "progress/UserData.h"

#include <cstdio>

int RunHeadlessGame(const AppOptions& options) {
    Engine::Random::InitState(options.seed);
    Engine::Runtime runtime;
    Content::BootGame(runtime, ResolveDataDir(options));
    if (options.level > 0) {
        UserData::SetLastLevel(options.level);
        UserData::SetLastRound(0);
        UserData::SetBonusLevelActive(false);
    }

    AutoplayBot* bot = nullptr;
    int stuck = 0;
    bool noQuestions = false;
    if (options.autoplay) {
        Engine::GameObject* go = Engine::GameObject::Create("AutoplayBot");
        Engine::Object::DontDestroyOnLoad(go);
        bot = go->AddComponent<AutoplayBot>();
        bot->m_races = options.races;
        bot->m_accuracy = options.accuracy;
        bot->m_seed = options.seed;
        const bool json = options.json;
        bot->m_onReport = [json, &stuck, &noQuestions](const RaceReport& r) {
            if (r.result == "stuck") ++stuck;
            if (r.result == "no_questions") {
                noQuestions = true;
                return;
            }
            if (json) {
                std::printf("%s\n", r.ToJson().c_str());
            } else {
                std::printf("race %d: level %d round %d %s, %d runners, %zu answers, finished %d: %s (%.1f s)\n", r.race,
                            r.level, r.round, r.mode.c_str(), r.runners, r.answers.size(), r.finishRank + 1,
                            r.result.c_str(), static_cast<double>(r.gameTime));
            }
            std::fflush(stdout);
        };
    }
    Headless::LoopOptions loop;
    // Without the bot nothing ends the game by itself: run a few seconds by default.
    loop.maxFrames = options.frames > 0 ? options.frames : (options.autoplay ? 0 : 600);
    const uint64_t frames = Headless::RunLoop(runtime, loop);
    if (!options.json)
        std::printf("ran %llu frames (%.2f s of game time)\n", static_cast<unsigned long long>(frames),
                    static_cast<double>(runtime.time().time));
    if (noQuestions) {
        std::fprintf(stderr, "quizzaroo: no questions could be loaded from %s; a race needs at least one\n",
                     (Engine::Resources::Root() / "Text" / "Eng").string().c_str());
        return 1;
    }
    if (bot && bot->RacesDone() < options.races) {
        std::fprintf(stderr, "quizzaroo: stopped after %d of %d races\n", bot->RacesDone(), options.races);
        return 1;
    }
    return stuck > 0 ? 2 : 0;
}
