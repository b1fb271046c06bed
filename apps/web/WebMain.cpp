// The game in the browser: the same session as the desktop's (seed, saves, scenes, the
// built-in player and its JSON), run by the browser front end. The page's address takes the
// options the command line takes elsewhere:
//   ?autoplay=N        the built-in player plays N races; a JSON line per race on the console
//   ?seed=S ?accuracy=A ?level=L ?ads=house|never|fail ?nosprint
//   ?steps=K           with autoplay: K game frames per animation frame (default 1)
//   ?stats             frame time figures on the console
#include "apps/quizzaroo/AppOptions.h"
#include "apps/quizzaroo/HeadlessGame.h"
#include "backends/web/BrowserStore.h"
#include "backends/web/WebLoop.h"
#include "backends/web/WebPage.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/EventLog.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/UserData.h"
#include "progress/UserStorage.h"
#include "race/LevelManager.h"

#include <cstdio>
#include <limits>
#include <memory>

namespace {

// The page's game: it lives as long as the page.
struct WebGame {
    AppOptions options;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<Web::EventMirror> events;
    bool raceShown = false;
    bool saveProblemShown = false;
};

// The options from the address; false with a message for a value that does not read.
bool ReadOptions(AppOptions& o, int& steps, bool& stats, std::string& error) {
    auto number = [&error](const char* name, auto read) {
        if (const auto text = Web::QueryParameter(name); text && error.empty()) error = read(*text);
    };
    if (const auto races = Web::QueryParameter("autoplay")) {
        o.autoplay = true;
        o.json = true;
        if (!races->empty())
            error = ReadWhole("autoplay", *races, 1, std::numeric_limits<int>::max(), o.races);
    }
    number("seed", [&o](const std::string& t) {
        int seed = 0;
        std::string e = ReadWhole("seed", t, 0, std::numeric_limits<int>::max(), seed);
        o.seed = static_cast<uint32_t>(seed);
        return e;
    });
    number("accuracy", [&o](const std::string& t) { return ReadFraction("accuracy", t, o.accuracy); });
    number("level",
           [&o](const std::string& t) { return ReadWhole("level", t, 1, UserData::MAX_LEVEL, o.level); });
    number("steps", [&steps](const std::string& t) { return ReadWhole("steps", t, 1, 1000, steps); });
    if (const auto ads = Web::QueryParameter("ads")) {
        if (*ads == "house" || *ads == "never" || *ads == "fail")
            o.ads = *ads;
        else if (error.empty())
            error = "ads must be house, never or fail";
    }
    o.noSprint = Web::QueryParameter("nosprint").has_value();
    stats = Web::QueryParameter("stats").has_value();
    return error.empty();
}

} // namespace

int main() {
    static WebGame game; // the browser keeps calling into it after main returns
    Engine::Resources::SetRoot("/data");
    int steps = 1;
    bool stats = false;
    std::string error;
    if (!ReadOptions(game.options, steps, stats, error)) {
        Web::ShowUnsupported("This address does not start the game", error);
        std::fprintf(stderr, "quizzaroo: %s\n", error.c_str());
        return 1;
    }
    // The browser's storage holds the save; the session's own folder is never opened.
    game.options.inMemory = true;
    game.session = std::make_unique<GameSession>(game.options);

    std::string storeProblem;
    if (auto store = Web::BrowserStore::Open(&storeProblem)) {
        Engine::PlayerPrefs::SetStore(std::move(store));
    } else {
        std::fprintf(stderr, "quizzaroo: %s; progress will not be kept\n", storeProblem.c_str());
        Web::ShowNotice("Progress will not be kept: " + storeProblem + ".");
    }
    // Events and remote settings live in a folder of the page's memory, the events kept in
    // the browser's storage too.
    const std::filesystem::path dataDir = "/quizzaroo";
    Engine::DataFolder::Set(dataDir);
    game.events = std::make_unique<Web::EventMirror>(dataDir / Engine::EventLog::kFileName);
    game.events->Restore();

    Web::LoopOptions loop;
    loop.stats = stats;
    if (game.options.autoplay) {
        // The built-in player plays on the fixed step, frame for frame as the headless game.
        loop.fixedStep = 1.0f / 60.0f;
        loop.stepsPerFrame = steps;
    }
    loop.boot = [] {
        UserStorage::s_showSaveProblems = true;
        game.session->Boot();
    };
    loop.afterFrame = [](uint64_t frame) {
        if (!game.raceShown && LevelManager::I) {
            game.raceShown = true;
            std::printf("first race frame %.0f ms after the page started loading\n",
                        1000.0 * Web::SecondsSinceLoad());
            std::fflush(stdout);
        }
        if (frame % 30 == 0) {
            game.events->Mirror();
            if (!game.saveProblemShown && Engine::PlayerPrefs::FailedWrites() > 0) {
                game.saveProblemShown = true;
                Web::ShowNotice("Progress will not be kept: " + Engine::PlayerPrefs::Store().WriteError() +
                                ".");
            }
        }
        return true;
    };
    loop.finished = [] {
        game.events->Mirror();
        const int code = game.session->Finish();
        std::printf("quizzaroo finished (%d)\n", code);
        std::fflush(stdout);
    };

    std::string detail;
    if (Web::Start(game.session->runtime(), loop, &detail) != Web::StartResult::Ok) {
        Web::ShowUnsupported("Quizzaroo needs WebGL 2", detail);
        std::fprintf(stderr, "quizzaroo: %s\n", detail.c_str());
        return 1;
    }
    Web::MarkReady();
    return 0;
}
