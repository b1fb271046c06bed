/*
 * Registers three small scenes and checks when loads and unloads take effect, what survives them
 * and who is told. Each scene is a builder that makes one root object with a Recorder, so both a
 * search by name and the call log show whether it is there. A load is only queued when asked for;
 * Flush or the end of a Tick applies it, so a test must run one of them before it can see the
 * result.
 */
#include "Recorder.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct Fixture {
    CallLog log; // outlives the runtime, whose shutdown still logs
    Runtime rt;
    Fixture() {
        for (const char* name : {"Menu", "Race", "Overlay"}) {
            // The builder keeps the fixture's address, so the fixture must stay where it was built
            // for as long as scenes can load. The name is a pointer to a string literal, which
            // lasts for the whole program.
            SceneManager::RegisterScene(name, [this, name] {
                GameObject::Create(std::string(name) + "Root")->AddComponent<Recorder>(&log, name);
            });
        }
    }
};
} // namespace

TEST(Scenes, SingleLoadReplacesAndTakesEffectAtFrameEnd) {
    Fixture f;
    SceneManager::LoadScene("Menu");
    f.rt.Flush();
    ASSERT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    // Drops the calls made while Menu loaded, so the comparison below holds only the frame that
    // swaps the scenes.
    f.log.Take();

    SceneManager::LoadScene("Race");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr) << "not in the middle of the frame";
    f.rt.Tick(0.016f);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_NE(GameObject::Find("RaceRoot"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // Flush woke Menu without running a frame, so its Start falls in this Tick. Race wakes after
    // the updates are over, so its own Start is not in the list yet.
    const auto calls = f.log.Take();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Menu.Start", "Menu.Update", "Menu.LateUpdate", "Menu.OnDisable",
                                        "Menu.OnDestroy", "Race.Awake", "Race.OnEnable"}))
        << "the old scene finishes its frame; the new one wakes at the frame's end";
}

TEST(Scenes, AdditiveKeepsAndUnloadRemoves) {
    Fixture f;
    SceneManager::LoadScene("Menu");
    // One Flush applies both queued loads in order. The additive one leaves Menu as the active
    // scene.
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    f.rt.Flush();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_NE(GameObject::Find("OverlayRoot"), nullptr);
    SceneManager::UnloadScene("Overlay");
    f.rt.Tick(0.016f);
    EXPECT_EQ(GameObject::Find("OverlayRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST(Scenes, KeptObjectsSurviveSingleLoads) {
    Fixture f;
    SceneManager::LoadScene("Menu");
    f.rt.Flush();
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject::Create("Child", keeper->transform());
    Object::DontDestroyOnLoad(keeper);
    {
        ScopedLogCapture cap;
        // Only a root can be kept; asking for a child logs a message instead.
        Object::DontDestroyOnLoad(keeper->transform()->GetChild(0)->gameObject());
        EXPECT_TRUE(cap.Contains("root"));
    }
    SceneManager::LoadScene("Race");
    f.rt.Tick(0.016f);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // The child was not kept in its own right; it survives because it hangs under Keeper.
    EXPECT_NE(GameObject::Find("Keeper/Child"), nullptr);
    EXPECT_TRUE(keeper->scene()->IsPersistent());
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "the persistent scene is not counted";
}

TEST(Scenes, AsyncLoadReportsProgressAndHoldsActivation) {
    Fixture f;
    auto op = SceneManager::LoadSceneAsync("Race");
    ASSERT_TRUE(op);
    // Set before the first Tick, since a Tick could otherwise activate the scene.
    op->allowSceneActivation = false;
    float last = -1.0f;
    for (int i = 0; i < 10; ++i) {
        f.rt.Tick(0.016f);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    // While activation is held back, progress stops at 0.9 and the builder has not run. The last
    // tenth comes with activation.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("RaceRoot"), nullptr);
    bool completed = false;
    // Put in place before activation is allowed, so that the Tick which finishes the load finds
    // it.
    op->completed = [&](AsyncOperation&) { completed = true; };
    op->allowSceneActivation = true;
    f.rt.Tick(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("RaceRoot"), nullptr);
}

TEST(Scenes, UnknownNamesAreLoggedAndIgnored) {
    Fixture f;
    SceneManager::LoadScene("Menu");
    f.rt.Flush();
    ScopedLogCapture cap;
    // A known name would replace Menu here. An unknown one leaves it running, and the async form
    // returns null, so callers must check the result before using it.
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    f.rt.Tick(0.016f);
    EXPECT_TRUE(cap.Contains("Nowhere"));
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST(Scenes, LoadedListenersHearEachLoad) {
    Fixture f;
    std::vector<std::string> heard;
    // The id is what removes the listener later. The lambda refers to the local list, so it must
    // not be called once that list is gone.
    const int id =
        SceneManager::AddSceneLoadedListener([&](Scene& s, LoadSceneMode) { heard.push_back(s.name()); });
    SceneManager::LoadScene("Menu");
    f.rt.Flush();
    // Removed before Race loads, so the list keeps Menu alone.
    SceneManager::RemoveSceneLoadedListener(id);
    SceneManager::LoadScene("Race");
    f.rt.Flush();
    EXPECT_EQ(heard, (std::vector<std::string>{"Menu"}));
}
