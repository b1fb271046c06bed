// Values held per runtime: what a runtime sets dies with it, runtimes taking turns keep
// their own, the process-wide value stands in without one; and the engine's own state
// (random source, screen, log switch, listener, settings store, canvases) starts clean.
#include "platform/audio/AudioSystem.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Engine;

namespace {

RuntimeLocal<int> g_counter{7};

// Counts how many values are alive, and reads another local as it goes.
struct Tracked {
    static inline int alive = 0;
    static inline int counterSeenAtDestruction = -1;
    Tracked() { ++alive; }
    Tracked(const Tracked&) { ++alive; }
    ~Tracked() {
        --alive;
        counterSeenAtDestruction = g_counter;
    }
};
RuntimeLocal<Tracked> g_tracked;

// Writes its runtime's counter when destroyed with the runtime.
class CounterOnDestroy : public Behaviour {
public:
    int* seen = nullptr;
    void OnDestroy() override { *seen = g_counter; }
};

} // namespace

TEST(RuntimeLocal, EachRuntimeStartsFromTheInitialValue) {
    {
        Runtime a;
        EXPECT_EQ(g_counter, 7);
        g_counter = 12;
        EXPECT_EQ(g_counter.get(), 12);
    }
    Runtime b;
    EXPECT_EQ(g_counter, 7);
}

TEST(RuntimeLocal, RuntimesTakingTurnsKeepTheirOwnValues) {
    Runtime a;
    g_counter = 1;
    ScopedLogCapture quiet; // the second runtime warns that it replaces the first
    Runtime b;
    EXPECT_EQ(g_counter, 7);
    g_counter = 2;
    a.Tick(0.02f);
    EXPECT_EQ(g_counter, 1);
    b.Tick(0.02f);
    EXPECT_EQ(g_counter, 2);
}

TEST(RuntimeLocal, WithoutARuntimeTheProcessValueStandsInAndOutlivesRuntimes) {
    g_counter = 40;
    {
        Runtime rt;
        EXPECT_EQ(g_counter, 7);
        g_counter = 41;
    }
    EXPECT_EQ(g_counter, 40);
    g_counter = 7;
}

TEST(RuntimeLocal, ValuesOutliveTheObjectsAndGoWithTheirRuntime) {
    const int before = Tracked::alive;
    int seenByObject = -1;
    {
        Runtime rt;
        (void)g_tracked.get();
        g_counter = 5; // made after the tracked value, so destroyed before it
        EXPECT_EQ(Tracked::alive, before + 1);
        GameObject::Create("Watcher")->AddComponent<CounterOnDestroy>()->seen = &seenByObject;
    }
    EXPECT_EQ(seenByObject, 5) << "objects are destroyed while their runtime's values live";
    EXPECT_EQ(Tracked::alive, before);
    // A destructor that reads a local meets the process value, never a destroyed one.
    EXPECT_EQ(Tracked::counterSeenAtDestruction, 7);
}

TEST(RuntimeLocal, TypesThatCannotBeCopiedStartEmpty) {
    static RuntimeLocal<std::unique_ptr<std::string>> text;
    {
        Runtime rt;
        EXPECT_EQ(text.get(), nullptr);
        text = std::make_unique<std::string>("first game");
    }
    Runtime rt;
    EXPECT_EQ(text.get(), nullptr);
}

// Every piece of engine state a game changes: set in one runtime, gone in the next.
TEST(RuntimeState, EngineStateStartsCleanInANewRuntime) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> atDefault;
    };
    const Case cases[] = {
        {"random source", [] { Random::InitState(99); },
         [] { return Random::GetState() == Random::kInitialState; }},
        {"screen", [] { Screen::SetSize(540, 960), Screen::SetDpi(320.0f); },
         [] {
             return Screen::width() == Screen::kDefaultWidth && Screen::height() == Screen::kDefaultHeight &&
                    Screen::dpi() == Screen::kDefaultDpi;
         }},
        {"log switch", [] { Debug::SetEnabled(false); }, [] { return Debug::IsEnabled(); }},
        {"listener", [] { AudioListener::SetPause(true), AudioListener::SetVolume(0.25f); },
         [] { return !AudioListener::pause() && AudioListener::volume() == 1.0f; }},
        {"settings value", [] { PlayerPrefs::SetInt("coins", 300); },
         [] { return !PlayerPrefs::HasKey("coins"); }},
        {"settings store",
         [] {
             auto store = SettingsStore::OpenInMemory();
             store->SetString("who", "last game");
             PlayerPrefs::SetStore(std::move(store));
         },
         [] { return PlayerPrefs::Store().Entries().empty(); }},
        {"canvases",
         [] {
             GameObject* go = GameObject::Create("Canvas");
             go->AddComponent<RectTransform>();
             go->AddComponent<Canvas>();
         },
         [] { return Canvas::AllCanvases().empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t generation = 0;
        {
            Runtime rt;
            ASSERT_TRUE(c.atDefault());
            c.change();
            ASSERT_FALSE(c.atDefault()) << "the change shows in its own runtime";
            generation = PlayerPrefs::Generation();
        }
        Runtime next;
        EXPECT_TRUE(c.atDefault());
        // A cache filled from the last runtime's settings must not trust the new store.
        EXPECT_NE(PlayerPrefs::Generation(), generation);
    }
}
