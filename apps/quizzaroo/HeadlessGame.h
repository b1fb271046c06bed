#pragma once
// Running the game: the session set-up both modes share (seed, saves, scenes, the built-in
// player and its reports), the headless loop, and the window.
#include "apps/quizzaroo/AppOptions.h"

#include <memory>

namespace Engine {
class Runtime;
}
class AutoplayBot;

// What a run of the game reports at its end.
class GameSession {
public:
    explicit GameSession(const AppOptions& options);
    ~GameSession();
    Engine::Runtime& runtime() { return *m_runtime; }
    // Registers the scenes and starts the boot scene (plus the bot with --autoplay).
    void Boot();
    // The exit code: 0, 1 when the bot stopped early, no question could be loaded or progress
    // was not kept (the save could not be opened for writing, or a write failed; not with
    // --in-memory), 2 when a race got stuck.
    int Finish() const;

private:
    const AppOptions& m_options;
    std::unique_ptr<Engine::Runtime> m_runtime;
    AutoplayBot* m_bot = nullptr;
    int m_stuck = 0;
    bool m_noQuestions = false;
};

int RunHeadlessGame(const AppOptions& options);
