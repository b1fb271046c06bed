/*
 * Exercises object pools, the singleton base, the audio manager, angle and link helpers and the
 * platform filter, mostly inside a Runtime that the test builds for itself. Deferred work, such as
 * a component's Start, the removal of a destroyed object or the end of a clip, shows up only after
 * a tick, so the ticks between steps belong to each scenario. Counter gives pools and searches a
 * small component to work with, while AudioFixture hands over a manager whose channels already
 * exist.
 */
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/services/Url.h"
#include "qv/QVAudioManager.h"
#include "qv/QVCategoryPool.h"
#include "qv/QVHelper.h"
#include "qv/QVObjectPool.h"
#include "qv/QVPlatform.h"
#include "qv/Singleton.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Counts Awake calls over all instances. The count is static and outlives a Runtime, so a test
// that reads it must zero it first.
class Counter : public Behaviour {
public:
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

Template Coin() {
    return Template("Coin", [](GameObject& root) { root.AddComponent<Counter>(); });
}
} // namespace

TEST(QVObjectPool, AutoReturnGrowsByStepUnlessVisual) {
    Runtime rt;
    Counter::awakes = 0;
    QVObjectPool* pool = QVObjectPool::CreatePool(Coin(), 2, nullptr, false);
    ASSERT_EQ(pool->m_list.size(), 2u);
    EXPECT_EQ(pool->m_list[1]->name(), "Coin-2");
    EXPECT_EQ(Counter::awakes, 0) << "pooled objects sleep until handed out";
    GameObject* a = pool->Get();
    a->SetActive(true);
    EXPECT_EQ(Counter::awakes, 1);
    pool->Get()->SetActive(true);
    // Both objects are active, so the list goes from 2 to 2 + 5 = 7 and a new object is handed out
    // still inactive; activating it is left to the caller.
    GameObject* c = pool->Get(); // all active: grows by the step
    EXPECT_EQ(pool->m_list.size(), 7u);
    EXPECT_EQ(pool->m_count, 7);
    EXPECT_FALSE(c->activeSelf());
    // Deactivating is all it takes to give an object back, as it never left m_list. a is chosen
    // although c and the four objects added with it are inactive too.
    a->SetActive(false);
    EXPECT_EQ(pool->Get(), a) << "an inactive object counts as free";

    QVObjectPool* visual = QVObjectPool::CreatePool(Coin(), 1, nullptr, false);
    // With m_visual set, a pool whose objects are all active hands one out again instead of
    // growing, so two callers can hold the same object.
    visual->m_visual = true;
    GameObject* first = visual->Get();
    first->SetActive(true);
    EXPECT_EQ(visual->Get(), first);
    EXPECT_EQ(visual->m_list.size(), 1u);
}

TEST(QVObjectPool, ManualPoolTakesOutAndReturnDestroysWhenFull) {
    Runtime rt;
    QVObjectPool* pool = QVObjectPool::CreatePool(Coin(), 1, nullptr, false);
    pool->m_autoReturn = false;
    pool->m_step = 2;
    Ref<GameObject> a = pool->Get();
    EXPECT_TRUE(pool->m_list.empty());
    // Two are added and one is handed out, which leaves one. m_count stays 1 and serves as the
    // limit that Return checks against.
    Ref<GameObject> b = pool->Get(); // empty: adds the step first
    EXPECT_EQ(pool->m_list.size(), 1u);
    pool->Return(a.Get()); // 1 < m_count? no: m_count is 1 and the list holds 1
    rt.Tick(0.016f);
    EXPECT_FALSE(a) << "a full pool destroys what comes back";
    // Empties the list so that 0 < 1 holds and b is kept this time: put under the pool and
    // switched off.
    pool->Get();
    pool->Return(b.Get());
    rt.Tick(0.016f);
    EXPECT_TRUE(b);
    EXPECT_EQ(b->transform()->parent(), pool->transform());
    EXPECT_FALSE(b->activeSelf());
    pool->Return(nullptr);
}

TEST(QVObjectPool, ResetAndCategoryPools) {
    Runtime rt;
    QVObjectPool* pool = QVObjectPool::CreatePool(Coin(), 4, nullptr, false);
    pool->ResetPool(2, false);
    EXPECT_EQ(pool->m_list.size(), 2u);
    pool->ResetPool(3, true);
    EXPECT_EQ(pool->m_list.size(), 3u);

    GameObject* holder = GameObject::Create("Pools");
    auto* cat = holder->AddComponent<QVCategoryPool>();
    cat->m_templates = {Coin(), Template("Gem", [](GameObject&) {})};
    cat->m_poolSettings.m_count = 2;
    cat->CreatePools();
    ASSERT_NE(cat->Get("Gem"), nullptr);
    EXPECT_EQ(cat->Get("Gem")->name(), "Gem-1");
    ScopedLogCapture cap;
    EXPECT_EQ(cat->Get("Nope"), nullptr);
    rt.Tick(0.016f);
    // Setting up again after CreatePools must not add a second set: two templates, still two
    // pools.
    cat->SetUp(false);
    EXPECT_EQ(cat->m_pools.size(), 2u);
}

namespace {
class Service : public QV::Singleton<Service> {};
} // namespace

TEST(Singleton, FindsOrCreatesThenAnswersNullAfterDestruction) {
    Runtime rt;
    ScopedLogCapture cap;
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name(), "Service(Singleton)");
    EXPECT_TRUE(s->gameObject()->scene()->IsPersistent());
    EXPECT_EQ(Service::Instance(), s);
    Object::Destroy(s->gameObject());
    rt.Tick(0.016f);
    // Once its instance is destroyed the class makes no other in this session, so callers must be
    // ready for null.
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(cap.Contains("[Singleton] Instance 'Service' already destroyed on application quit. Won't "
                             "create again - returning null."));
}

TEST(Singleton, UsesTheOneInTheSceneAndComplainsAboutTwo) {
    Runtime rt;
    ScopedLogCapture cap;
    Service* placed = GameObject::Create("Placed")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), placed);
    EXPECT_TRUE(cap.Contains("Using instance already created: Placed"));
    Runtime fresh; // a new session starts the statics over
    GameObject::Create("One")->AddComponent<Service>();
    GameObject::Create("Two")->AddComponent<Service>();
    // Two candidates are an error in the log only; Instance still answers, and which of the two it
    // picks is left open.
    EXPECT_NE(Service::Instance(), nullptr);
    EXPECT_TRUE(cap.Contains("there should never be more than 1 singleton"));
}

namespace {
// A manager with six sounds, ready to play. rt is declared first because the constructor body
// creates game objects, which need a live Runtime, and soundOn is static because the switch lambda
// captures nothing.
struct AudioFixture {
    static inline bool soundOn = true; // stands in for the game's sound setting
    Runtime rt;
    QVAudioManager* mgr = nullptr;
    AudioFixture() {
        soundOn = true;
        QVAudioManager::SetSoundSwitch([] { return soundOn; });
        GameObject* go = GameObject::Create("Audio");
        mgr = go->AddComponent<QVAudioManager>();
        for (const char* n : {"click", "Click", "coin01", "coin02", "coin03", "music"}) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = n;
            clip->SetSamples(std::vector<float>(4410, 0.0f)); // 0.1 s
            mgr->sounds.push_back({n, clip});
        }
        rt.Tick(0.016f); // Start adds the channels
    }
    ~AudioFixture() { QVAudioManager::SetSoundSwitch(nullptr); }
};
} // namespace

TEST(QVAudioManager, ChannelsGoRoundRobinAndTheEleventhReusesTheFirst) {
    AudioFixture f;
    ASSERT_EQ(f.mgr->m_audioSources.size(), 10u);
    // Ten plays take channels 0 to 9 and bring the index back to 0; the eleventh takes channel 0
    // again and leaves the index at 1. No tick runs in between, so no clip can end meanwhile.
    for (int i = 0; i < 11; ++i)
        QVAudioManager::Play("click");
    EXPECT_EQ(f.mgr->m_audioSourceIndex, 1);
    EXPECT_TRUE(f.mgr->m_audioSources[9]->isPlaying());
    EXPECT_EQ(f.mgr->sounds[0].source.Get(), f.mgr->m_audioSources[0].Get());
}

TEST(QVAudioManager, SoundSwitchNamesLoopsAndTracking) {
    AudioFixture f;
    f.soundOn = false;
    QVAudioManager::Play("click");
    QVAudioManager::PlayAndSave("click");
    EXPECT_EQ(f.mgr->m_audioSourceIndex, 0);
    EXPECT_TRUE(f.mgr->m_playingAudios.empty());
    f.soundOn = true;
    QVAudioManager::Play("nope");
    EXPECT_EQ(f.mgr->m_audioSourceIndex, 0) << "unknown names play nothing";

    for (int i = 0; i < 20; ++i) {
        // Random only builds a name and appends the bare number, while PlayRandom below pads it to
        // two digits: coin02, not coin2.
        const std::string r = QVAudioManager::Random("X", 3);
        EXPECT_TRUE(r == "X1" || r == "X2" || r == "X3") << r;
    }
    QVAudioManager::PlayRandom("coin", 3);
    const std::string played = f.mgr->m_audioSources[0]->clip->name;
    EXPECT_TRUE(played == "coin01" || played == "coin02" || played == "coin03") << played;

    QVAudioManager::Play("music", 1, 0, true);
    ASSERT_EQ(f.mgr->m_loopAudios.size(), 1u);
    QVAudioManager::StopSound("mus", true);
    EXPECT_TRUE(f.mgr->m_loopAudios.empty());

    QVAudioManager::PlayAndSave("Click");
    QVAudioManager::PlayAndSave("Click");
    EXPECT_EQ(f.mgr->m_playingAudios.size(), 1u);
    // 12 ticks of 0.016 s make 0.192 s, well past the clip's end, and the manager then drops the
    // entry.
    for (int i = 0; i < 12; ++i)
        f.rt.Tick(0.016f); // the 0.1 s clip ends
    EXPECT_TRUE(f.mgr->m_playingAudios.empty());

    f.soundOn = false;
    // soundOn is still false, but nothing asks it any more. At most four plays came before this
    // point, so the index is far from wrapping at 10 and next + 1 holds.
    QVAudioManager::SetSoundSwitch(nullptr);
    const int next = f.mgr->m_audioSourceIndex;
    QVAudioManager::Play("click");
    EXPECT_EQ(f.mgr->m_audioSourceIndex, next + 1) << "with no switch handed in, sound is on";
}

TEST(QVAudioManager, SecondManagerDestroysItselfAndDestructionStopsLoops) {
    AudioFixture f;
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<QVAudioManager>();
    QVAudioManager::Play("music", 1, 0, true);
    Ref<AudioSource> channel = f.mgr->m_loopAudios[0]->source;
    f.rt.Tick(0.016f);
    EXPECT_FALSE(second);
    EXPECT_EQ(QVAudioManager::instance.Get(), f.mgr);
    // Destroy takes effect in the next tick, so the loop is still playing right after the call.
    // The Ref turns false once its channel is gone.
    Object::Destroy(f.mgr->gameObject());
    EXPECT_TRUE(channel->isPlaying());
    f.rt.Tick(0.016f);
    EXPECT_FALSE(QVAudioManager::instance);
    EXPECT_FALSE(channel) << "the channels go with the manager's object";
}

TEST(QVHelper, AnglesAndLinks) {
    EXPECT_FLOAT_EQ(QVHelper::GetPositiveAngle(-30), 330);
    EXPECT_FLOAT_EQ(QVHelper::GetNegativeAngle(200.0f), -160);
    EXPECT_FLOAT_EQ(QVHelper::GetNormalAngle(-190), 170);
    EXPECT_FLOAT_EQ(QVHelper::GetNormalAngle(190), -170);
    // Each component is wrapped on its own by whole turns: -370 + 360 = -10, 540 - 360 = 180, and
    // 90 stays. The bound 180 is kept, not turned into -180.
    EXPECT_EQ(QVHelper::GetNegativeAngle(glm::vec3(-370, 540, 90)), glm::vec3(-10, 180, 90));
    EXPECT_NEAR(QVHelper::GetAngle({1, 0, 0}, {0, 1, 0}), -90.0f, 1e-3f)
        << "rotating up by -90 about z gives +x";
    EXPECT_NEAR(QVHelper::GetAngle({-1, 0, 0}, {0, 1, 0}), 90.0f, 1e-3f);
    EXPECT_NEAR(QVHelper::GetAngle({0, 0, 0}, {0, 3, 0}, {0, 1, 0}), 0.0f, 1e-3f);
    EXPECT_FALSE(QVHelper::RateUs(false));
    EXPECT_TRUE(QVHelper::RateUs(true));
    EXPECT_EQ(Url::LastRequested(), QVHelper::GetAppLink());
    EXPECT_NE(QVHelper::GetAppLink().find("?id="), std::string::npos);
    EXPECT_FALSE(Url::Open("file:///etc/passwd"));
}

TEST(QVHelper, FindChildRecursiveChecksEachChildBeforeItsSubtree) {
    Runtime rt;
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    // Three objects are called Target; this one and c carry a Counter, b does not. The search goes
    // depth first, so it enters A before it looks at b or c.
    GameObject::Create("Target", a->transform())->AddComponent<Counter>();
    GameObject* b = GameObject::Create("Target", root->transform()); // no Counter
    GameObject* c = GameObject::Create("Target", root->transform());
    Counter* onC = c->AddComponent<Counter>();
    (void)b;
    Counter* found = QVHelper::FindChildRecursive<Counter>(root, "Target");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject()->transform()->parent()->gameObject(), a)
        << "A's subtree comes before later siblings";
    EXPECT_NE(found, onC);
    EXPECT_EQ(QVHelper::FindChildRecursive<Counter>(root, "Nobody"), nullptr);
}

TEST(QVPlatform, KeepsObjectOnlyForItsPlatform) {
    Runtime rt;
    const std::pair<QVPlatform::OS, bool> cases[] = {
        {QVPlatform::OS::Invalid, true}, {QVPlatform::OS::Android, true}, {QVPlatform::OS::iOS, false}};
    for (auto [os, active] : cases) {
        // A plain copy, because a C++17 lambda cannot capture a structured binding.
        const QVPlatform::OS kind = os;
        // The type is set while the template builds the object, since the check has already run by
        // the time Instantiate returns. Invalid stays active just as Android does.
        GameObject* go = Instantiate(
            Template("P", [kind](GameObject& g) { g.AddComponent<QVPlatform>()->m_osType = kind; }));
        EXPECT_EQ(go->activeSelf(), active);
    }
}
