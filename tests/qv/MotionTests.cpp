/*
 * Checks small components that move, scale, turn, fade or animate an object over time, along with
 * a particle effect and a shake helper. Most tests build a component through Make, advance the
 * clock in fixed steps with Seconds, and compare the object with a value worked out from the step
 * count. The exact step matters, because several checks sit one or two steps from a change.
 */
#include "tests/ui/PagesKit.h"

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "qv/CombineEffect.h"
#include "qv/QVMovOnEnable.h"
#include "qv/QVRotateOnEnable.h"
#include "qv/QVScaleOnEnable.h"
#include "qv/QVShake.h"
#include "qv/QVSpriteAnimation.h"
#include "qv/UIFadeIn.h"
#include "qv/UILightEffect.h"
#include "qv/UIMovHelper2.h"

#include <glm/gtx/quaternion.hpp>

using namespace Engine;

namespace {
constexpr float kStep = 0.02f;

// Runs whole steps, rounded to the nearest. The added 0.5 keeps a quotient just under 3 from
// losing a step, and a third of a second becomes 17 steps, or 0.34 s.
void Seconds(Runtime& rt, float s) {
    const int n = static_cast<int>(s / kStep + 0.5f);
    for (int i = 0; i < n; ++i)
        rt.Tick(kStep);
}

// A component set up before it wakes (as a scene or template would).
template <class T, class Fn> T* Make(const char* name, Fn&& setup, Transform* parent = nullptr) {
    // Waking is held back until this scope ends, which is when Make returns. The caller therefore
    // sees a component that has already woken with the fields given in setup.
    BuildScope scope;
    GameObject* go = GameObject::Create(name, parent);
    T* t = go->AddComponent<T>();
    setup(*go, *t);
    return t;
}
} // namespace

TEST(QVMovOnEnable, WaitsOutItsDelayOnTheFastClockThenSlidesHome) {
    Runtime rt;
    QVMovOnEnable* mov = Make<QVMovOnEnable>("Panel", [](GameObject& go, QVMovOnEnable& m) {
        go.transform()->SetLocalPosition({0, 5, 0});
        m.m_delayTimer = 0.4f;
        m.m_offsetOut = {0, -10, 0};
    });
    Transform* t = mov->transform();
    // Home is y 5 and the out offset is -10, so the panel waits at -5.
    EXPECT_EQ(t->localPosition(), glm::vec3(0, -5, 0)) << "starts out";
    // The delay takes 0.4 / 2.5 = 0.16 s, which is eight steps. The panel has not moved after
    // them, but it has three steps later.
    Seconds(rt, 0.16f); // 0.4 s of delay at 2.5 times the clock
    EXPECT_EQ(t->localPosition(), glm::vec3(0, -5, 0));
    Seconds(rt, 0.06f);
    EXPECT_GT(t->localPosition().y, -5.0f);
    Seconds(rt, 6.0f);
    EXPECT_TRUE(mov->IsFinished());
    EXPECT_NEAR(t->localPosition().y, 5.0f, 0.2f);

    mov->SetOut();
    Seconds(rt, 8.0f);
    EXPECT_FALSE(mov->gameObject()->activeSelf()) << "slid out, then hidden";
    mov->Activate();
    EXPECT_TRUE(mov->gameObject()->activeSelf());
    // Home must not be read again from where the panel was hidden. Taking -5 as home would put the
    // panel at -15 on this second showing.
    EXPECT_EQ(t->localPosition(), glm::vec3(0, -5, 0)) << "home was captured once";
}

TEST(QVUIMovOnEnable, ExtraOffsetStaysForTheShowing) {
    Runtime rt;
    GameObject* parent = GameObject::Create("Canvas");
    parent->AddComponent<RectTransform>();
    QVUIMovOnEnable* mov = Make<QVUIMovOnEnable>(
        "Tip",
        [](GameObject& go, QVUIMovOnEnable& m) {
            go.AddComponent<RectTransform>()->SetAnchoredPosition({100, 200});
            m.m_offsetOut = {-500, 0};
            m.m_speedFactor = 0.1f;
        },
        parent->transform());
    auto* rt2 = dynamic_cast<RectTransform*>(mov->transform());
    EXPECT_EQ(rt2->anchoredPosition(), glm::vec2(-400, 200));
    // The extra offset moves the resting place for this showing from (100, 200) to (100, 230). The
    // slide itself runs along x only, so y can be checked much more tightly than x.
    mov->Activate({0, 30});
    Seconds(rt, 2.0f);
    EXPECT_NEAR(rt2->anchoredPosition().x, 100.0f, 0.5f);
    EXPECT_NEAR(rt2->anchoredPosition().y, 230.0f, 1e-3f);
    mov->SetOut();
    Seconds(rt, 2.0f);
    EXPECT_FALSE(mov->gameObject()->activeSelf());
}

TEST(QVScaleOnEnable, PopsInAfterItsDelayAndRestsAfterAThirdOfASecond) {
    struct Case {
        float delay;
        float hiddenUntil;
    };
    // The first case waits half a second at scale zero. The second has a negative delay, so it
    // skips the waiting check.
    for (const Case c : {Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}}) {
        Runtime rt;
        SCOPED_TRACE(c.delay);
        QVScaleOnEnable* s = Make<QVScaleOnEnable>("Pop", [&](GameObject& go, QVScaleOnEnable& q) {
            go.transform()->SetLocalScale({2, 2, 2});
            q.m_delayTimer = c.delay;
        });
        EXPECT_EQ(s->transform()->localScale(), glm::vec3(0.0f));
        if (c.hiddenUntil > 0.0f) {
            // Stops one step short of the delay, at 0.48 s, where the object must still be
            // invisible.
            Seconds(rt, c.hiddenUntil - kStep);
            EXPECT_EQ(s->transform()->localScale(), glm::vec3(0.0f));
        }
        Seconds(rt, 3 * kStep); // a negative delay starts at once
        EXPECT_GT(s->transform()->localScale().x, 0.5f);
        EXPECT_GT(std::fabs(s->transform()->localScale().x - 2.0f), 0.05f) << "still popping";
        Seconds(rt, 1.0f / 3.0f);
        // The pop ends at the scale set before waking, which is 2 here, and not at 1.
        EXPECT_FLOAT_EQ(s->transform()->localScale().x, 2.0f);
        Seconds(rt, 0.7f);
        // The scale rests well before this check, so IsFnished is not pinned to the moment the pop
        // ends.
        EXPECT_TRUE(s->IsFnished());
    }
}

TEST(QVScaleOnEnableIgnoreTimeScale, RunsWhilePausedAndStartsItsEffect) {
    Runtime rt;
    // The effect starts hidden and its particles do not play on waking, so it can only be playing
    // later because the pop started it.
    CombineEffect* fx = Make<CombineEffect>("FX", [](GameObject& go, CombineEffect&) {
        go.AddComponent<ParticleSystem>()->main.playOnAwake = false;
        go.SetActive(false);
    });
    Time::SetTimeScale(0.0f);
    QVScaleOnEnableIgnoreTimeScale* s =
        Make<QVScaleOnEnableIgnoreTimeScale>("Pop", [&](GameObject&, QVScaleOnEnableIgnoreTimeScale& q) {
            q.m_delayTimer = 0.1f;
            q.m_effect = fx;
        });
    // Four steps make 0.08 s, short of the 0.1 s delay, and three more reach 0.14 s. Both run with
    // the time scale at zero, so the delay must count unscaled time.
    Seconds(rt, 0.08f);
    EXPECT_FALSE(fx->IsPlaying());
    Seconds(rt, 0.06f);
    EXPECT_TRUE(fx->IsPlaying()) << "started on the step the pop began";
    Seconds(rt, 0.5f);
    EXPECT_FLOAT_EQ(s->transform()->localScale().x, 1.0f);
    // The scale is static state, so it is put back for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST(QVRotateOnEnable, FlipsUpInFourTenthsOfASecond) {
    Runtime rt;
    QVRotateOnEnable* r = Make<QVRotateOnEnable>("Card", [](GameObject&, QVRotateOnEnable&) {});
    auto tilt = [r] { return glm::degrees(glm::angle(r->transform()->localRotation())); };
    EXPECT_NEAR(tilt(), 90.0f, 1e-3f);
    // The card has no size until its first step, which keeps it from showing before the flip
    // begins.
    EXPECT_EQ(r->transform()->localScale(), glm::vec3(0.0f));
    Seconds(rt, 0.2f); // the tenth step turns by what the timer said before it: 9 x 0.05
    // This comes to 0.55 of 90 degrees, or 49.5. The timer gains 0.05 a step, so the flip is over
    // after 22 steps and the tilt stays at 0 instead of passing it.
    EXPECT_NEAR(tilt(), (1.0f - 9 * 2.5f * kStep) * 90.0f, 0.01f);
    EXPECT_EQ(r->transform()->localScale(), glm::vec3(1.0f));
    Seconds(rt, 0.24f);
    EXPECT_NEAR(tilt(), 0.0f, 0.01f);
}

TEST(QVSpriteAnimation, LoopsOrEndsByHidingItsObject) {
    for (bool loop : {false, true}) {
        Runtime rt;
        SCOPED_TRACE(loop);
        QVSpriteAnimation* anim = Make<QVSpriteAnimation>("Anim", [&](GameObject& go, QVSpriteAnimation& a) {
            go.AddComponent<SpriteRenderer>();
            a.m_list = {Sprite("f0"), Sprite("f1"), Sprite("f2")};
            a.m_timer = 0.1f;
            a.m_loop = loop;
        });
        SpriteRenderer* r = anim->GetComponent<SpriteRenderer>();
        EXPECT_EQ(r->sprite.name, "f0");
        // A frame shows until its countdown drops below zero: six 0.02 s steps here.
        Seconds(rt, 0.12f);
        EXPECT_EQ(r->sprite.name, "f1");
        // The second frame starts at step 6, the third at step 12, and the end comes at step 18.
        // The checks fall on steps 6, 14 and 18.
        Seconds(rt, 0.16f);
        EXPECT_TRUE(anim->gameObject()->activeSelf());
        EXPECT_EQ(r->sprite.name, "f2");
        Seconds(rt, 0.08f);
        EXPECT_EQ(anim->gameObject()->activeSelf(), loop) << "three frames of about 0.1 s";
        if (loop) {
            EXPECT_EQ(r->sprite.name, "f0");
        }
    }
}

TEST(CombineEffect, PlaysOnceUntilItsParticlesAreDone) {
    Runtime rt;
    CombineEffect* fx = Make<CombineEffect>("FX", [](GameObject& go, CombineEffect&) {
        for (const char* n : {"Sparks", "Smoke"}) {
            ParticleSystem* ps = GameObject::Create(n, go.transform())->AddComponent<ParticleSystem>();
            ps->main.playOnAwake = false;
            ps->main.loop = false;
            // Emission lasts 0.2 s and a particle lives 0.3 s, so all are gone about 0.5 s after a
            // start. The full second run below leaves room for that.
            ps->main.duration = 0.2f;
            ps->main.startLifetime = 0.3f;
            ps->emission.rateOverTime = 50.0f;
        }
        go.SetActive(false);
    });
    GameObject* target = GameObject::Create("Runner");
    target->transform()->SetPosition({0, 0, 10});
    fx->Play({0, 1, 0}, target->transform());
    ASSERT_EQ(fx->m_particles.size(), 2u);
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    // The first argument is an offset from the target: (0, 1, 0) added to (0, 0, 10).
    EXPECT_EQ(fx->transform()->position(), glm::vec3(0, 1, 10));
    Seconds(rt, 0.1f);
    const float t = fx->m_particles[0]->time();
    fx->Play(); // already playing: not restarted
    EXPECT_FLOAT_EQ(fx->m_particles[0]->time(), t);
    target->transform()->SetPosition({0, 0, 20});
    rt.Tick(kStep);
    EXPECT_EQ(fx->transform()->position(), glm::vec3(0, 1, 20)) << "follows its target";

    // Stopping ends the effect at once by its own account, while particles already in the air live
    // on. The two queries therefore differ here.
    fx->Stop(true);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAnyParticlePlaying()) << "what is out finishes";
    fx->Play(); // after a stop it starts over
    EXPECT_TRUE(fx->IsPlaying());
    // A time of zero shows a real restart, unlike the call above that left a running effect alone.
    EXPECT_FLOAT_EQ(fx->m_particles[0]->time(), 0.0f);
    Seconds(rt, 1.0f);
    EXPECT_FALSE(fx->gameObject()->activeSelf()) << "done: cleared and hidden";
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_EQ(fx->m_particles[0]->particleCount(), 0);

    ParticleHelper* helper = fx->m_particles[0]->gameObject()->AddComponent<ParticleHelper>();
    helper->ps = fx->m_particles[0];
    // The helper passes the limit on to the system it was given, so ps must be set first.
    helper->SetMax(3);
    EXPECT_EQ(fx->m_particles[0]->main.maxParticles, 3);
    EXPECT_TRUE(helper->GetParticles().empty());
}

TEST(QVShake, WobblesThenSettles) {
    Runtime rt;
    // This is a plain object, not a component, so the test has to call OnUpdate itself after each
    // tick. The result is a scale factor, with 1 meaning at rest.
    QVShake shake;
    rt.Tick(kStep);
    EXPECT_EQ(shake.OnUpdate(), glm::vec3(1.0f));
    shake.Shake(1.0f);
    float widest = 0.0f;
    for (int i = 0; i < 25; ++i) {
        rt.Tick(kStep);
        const glm::vec3 s = shake.OnUpdate();
        EXPECT_NEAR(s.x - 1.0f, 1.0f - s.y, 1e-6f) << "squash as much as stretch";
        widest = std::max(widest, s.x);
    }
    EXPECT_GT(widest, 1.05f);
    // The 25 steps above and these 30 make 1.1 s, just past the one second asked for.
    for (int i = 0; i < 30; ++i) {
        rt.Tick(kStep);
        shake.OnUpdate();
    }
    EXPECT_EQ(shake.OnUpdate(), glm::vec3(1.0f)) << "gone after a second";
}

TEST(UIEffects, FadeInSweepAndSelfDrivenSlide) {
    Runtime rt;
    UIFadeIn* fade =
        Make<UIFadeIn>("Fade", [](GameObject& go, UIFadeIn&) { go.AddComponent<CanvasGroup>(); });
    EXPECT_FLOAT_EQ(fade->m_canvasGroup->alpha, 0.0f);
    Seconds(rt, 0.24f);
    // Alpha rises by 2 a second: 0.24 s gives 0.48, and it is full after half a second. The next
    // check, at 0.64 s, shows that it stops at 1.
    EXPECT_NEAR(fade->m_canvasGroup->alpha, 0.48f, 1e-4f);
    Seconds(rt, 0.4f);
    EXPECT_FLOAT_EQ(fade->m_canvasGroup->alpha, 1.0f);

    UILightEffect* light = Make<UILightEffect>("Light", [](GameObject& go, UILightEffect& l) {
        go.AddComponent<RectTransform>()->SetAnchoredPosition({10, 7});
        l.m_range = {-100, 100};
    });
    auto* lrt = dynamic_cast<RectTransform*>(light->transform());
    Seconds(rt, 0.5f + kStep);
    // The range of -100 to 100 is taken around the starting x of 10, so the middle of the sweep is
    // 10 again. The y value is left as it was.
    EXPECT_NEAR(lrt->anchoredPosition().x, 10.0f, 1e-3f) << "half way through the sweep";
    EXPECT_FLOAT_EQ(lrt->anchoredPosition().y, 7.0f);
    Seconds(rt, 0.6f);
    EXPECT_NEAR(light->m_timer, 0.0f, kStep + 1e-4f) << "starts over after resting at the end";

    UIMovHelper2* slide = Make<UIMovHelper2>("Slide", [](GameObject& go, UIMovHelper2&) {
        // The child's local position tells the slide where out is, here 300 to the right.
        GameObject::Create("markerOut", go.transform())->transform()->SetLocalPosition({300, 0, 0});
    });
    // Reset puts the object out at once. It then comes home by itself, without a call to Show.
    slide->Reset();
    EXPECT_EQ(slide->transform()->localPosition(), glm::vec3(300, 0, 0));
    Seconds(rt, 2.0f);
    EXPECT_NEAR(slide->transform()->localPosition().x, 0.0f, 0.5f);
    slide->Show(false);
    Seconds(rt, 2.0f);
    EXPECT_NEAR(slide->transform()->localPosition().x, 300.0f, 0.5f);
}
