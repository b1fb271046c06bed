// The race camera on its own: the fly-in behind the player, following, the finish framing,
// the home glide and what the skip switch holds back.
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "racers/CameraFollow.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;
const glm::vec3 kCamStart{0.0f, 6.5f, -9.0f};
const glm::vec3 kCamRot{22.0f, 0.0f, 0.0f};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A camera behind a runner at the origin, set up the way the race scene builds it: the
// offset is measured when the camera wakes.
struct CamRig {
    Runtime rt;
    Transform* player = nullptr;
    CameraFollow* follow = nullptr;

    CamRig() {
        BuildScope scope;
        player = GameObject::Create("Player")->transform();
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->SetPosition(kCamStart);
        go->transform()->SetLocalEulerAngles(kCamRot);
        auto* cam = go->AddComponent<Camera>();
        cam->fieldOfView = 62.0f;
        follow = go->AddComponent<CameraFollow>();
        follow->m_cam = cam;
        follow->m_target = player;
    }
    Transform* cam() const { return follow->transform(); }
    Transform* Marker(const char* name, glm::vec3 pos, glm::vec3 euler) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetPosition(pos);
        t->SetEulerAngles(euler);
        return t;
    }
    // Frames until the intro arrives; how many it took (-1: not within `limit`).
    int FlyIn(int limit, float* fastest = nullptr) {
        for (int i = 1; i <= limit; ++i) {
            const glm::vec3 before = cam()->position();
            rt.Tick(kStep);
            if (fastest) *fastest = std::max(*fastest, glm::length(cam()->position() - before));
            if (follow->IsReady()) return i;
        }
        return -1;
    }
};

} // namespace

TEST(CameraFollow, IntroFliesBehindThePlayerRampingUpToItsTopSpeed) {
    CamRig rig;
    ExpectNear(rig.follow->m_offset, kCamStart, 1e-5f);
    const glm::vec3 home{0.0f, 4.0f, -38.0f};
    rig.cam()->SetPosition(home);
    rig.cam()->SetLocalEulerAngles({15.0f, 0.0f, 0.0f});
    rig.follow->GameStart();
    EXPECT_FALSE(rig.follow->IsReady());
    EXPECT_TRUE(rig.follow->m_skipUpdate) << "the race's follow step keeps off during the flight";

    const glm::vec3 goal = kCamStart - glm::vec3(0.0f, 1.0f, 0.0f);
    // The first 0.2 s ramp up: the first step is tiny, later ones reach 33 units a second.
    rig.rt.Tick(kStep);
    const float firstStep = glm::length(rig.cam()->position() - home);
    EXPECT_LT(firstStep, 0.05f * 33.0f * kStep);
    rig.follow->UpdatePos(false, nullptr); // held back while flying
    float fastest = 0.0f;
    const int frames = rig.FlyIn(600, &fastest);
    ASSERT_GT(frames, 0) << "never arrived";
    EXPECT_NEAR(fastest, 33.0f * kStep, 1e-3f);
    // At 33 units a second after a short ramp: not sooner, and not much later.
    const float seconds = static_cast<float>(frames + 1) * kStep;
    EXPECT_GE(seconds, glm::length(goal - home) / 33.0f);
    EXPECT_LT(seconds, glm::length(goal - home) / 33.0f + 0.4f);
    ExpectNear(rig.cam()->position(), goal, 0.01f);
    EXPECT_NEAR(rig.cam()->localEulerAngles().x, kCamRot.x, 1.0f) << "turned toward the resting angles";
}

TEST(CameraFollow, SpecialIntroLandsExactlyOnTheRestingPose) {
    CamRig rig;
    rig.cam()->SetPosition({3.0f, 9.0f, -20.0f});
    rig.cam()->SetLocalEulerAngles({40.0f, 20.0f, 0.0f});
    rig.player->SetPosition({0.0f, 0.0f, 50.0f}); // the special goal ignores where the player is
    rig.follow->GameStartSpecial();
    ASSERT_GT(rig.FlyIn(600), 0);
    EXPECT_EQ(rig.cam()->position(), kCamStart);
    ExpectNear(rig.cam()->localEulerAngles(), kCamRot, 1e-3f);
}

TEST(CameraFollow, FollowsAlongTheTrackAndSwingsToTheFinishMarker) {
    CamRig rig;
    rig.follow->ResetPos();
    EXPECT_TRUE(rig.follow->IsReady()) << "placed behind the player, ready at once";
    rig.player->SetPosition({2.0f, 3.0f, 40.0f});
    rig.rt.Tick(kStep);
    rig.follow->UpdatePos(false, nullptr);
    EXPECT_FLOAT_EQ(rig.cam()->position().z, 40.0f + kCamStart.z) << "z keeps up at once";
    EXPECT_LT(rig.cam()->position().x, 2.0f) << "x is smoothed";
    for (int i = 0; i < 300; ++i) {
        rig.rt.Tick(kStep);
        rig.follow->UpdatePos(false, nullptr);
    }
    // The height stays the resting one however the runner jumps.
    ExpectNear(rig.cam()->position(), {2.0f, kCamStart.y, 40.0f + kCamStart.z}, 0.01f);

    // Finish: onto the marker itself (no offset), turning to its angles.
    Transform* marker = rig.Marker("FinishCam", {1.0f, 3.2f, 90.0f}, {12.0f, 30.0f, 0.0f});
    rig.rt.Tick(kStep);
    rig.follow->UpdatePos(true, marker);
    EXPECT_GT(glm::length(rig.cam()->position() - marker->position()), 1.0f) << "glides, does not jump";
    for (int i = 0; i < 600; ++i) {
        rig.rt.Tick(kStep);
        rig.follow->UpdatePos(true, marker);
    }
    ExpectNear(rig.cam()->position(), marker->position(), 0.05f);
    ExpectNear(rig.cam()->eulerAngles(), {12.0f, 30.0f, 0.0f}, 0.1f);
    // Without a marker it frames the runner itself.
    for (int i = 0; i < 600; ++i) {
        rig.rt.Tick(kStep);
        rig.follow->UpdatePos(true, nullptr);
    }
    ExpectNear(rig.cam()->position(), rig.player->position(), 0.05f);
}

TEST(CameraFollow, HomeStartsBeyondTheRoomMarkerAndTheSkipSwitchHoldsEveryStep) {
    CamRig rig;
    rig.player->SetPosition({0.0f, 0.0f, 0.0f});
    Transform* room = rig.Marker("CamMarker", {0.0f, 4.0f, -38.0f}, {15.0f, 0.0f, 0.0f});
    rig.follow->ResetPos(room);
    const glm::vec3 away = glm::normalize(room->position() - rig.player->position());
    ExpectNear(rig.cam()->position(), room->position() + 10.0f * away, 1e-4f);
    EXPECT_FALSE(rig.follow->IsReady()) << "only the place behind the player counts as ready";
    for (int i = 0; i < 600; ++i) {
        rig.rt.Tick(kStep);
        rig.follow->UpdateHome(room);
    }
    ExpectNear(rig.cam()->position(), room->position(), 0.05f);

    rig.follow->SkipUpdate(true);
    const glm::vec3 held = rig.cam()->position();
    Transform* elsewhere = rig.Marker("Elsewhere", {5.0f, 5.0f, 5.0f}, {0.0f, 90.0f, 0.0f});
    rig.player->SetPosition({3.0f, 0.0f, 30.0f});
    rig.rt.Tick(kStep);
    rig.follow->UpdateHome(elsewhere);
    rig.follow->UpdatePos(false, nullptr);
    rig.follow->UpdatePos(true, elsewhere);
    rig.follow->ResetPos(elsewhere);
    rig.follow->ResetPos();
    EXPECT_EQ(rig.cam()->position(), held);
    EXPECT_FALSE(rig.follow->IsReady());
}

TEST(CameraFollow, CrashShakeWidensTheViewBrieflyAndDoesNotStack) {
    CamRig rig;
    Camera* cam = rig.follow->m_cam.Get();
    rig.follow->Shake();
    rig.rt.Tick(kStep);
    rig.follow->Shake(); // a second crash right after
    EXPECT_FLOAT_EQ(rig.follow->m_fovShakeOffset, 3.0f);
    float widest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        rig.rt.Tick(kStep);
        widest = std::max(widest, cam->fieldOfView);
    }
    EXPECT_GT(widest, 62.5f);
    EXPECT_LE(widest, 65.0f);
    EXPECT_EQ(rig.follow->m_fovShakeOffset, 0.0f) << "gone within 0.3 s";
    for (int i = 0; i < 60; ++i)
        rig.rt.Tick(kStep);
    EXPECT_NEAR(cam->fieldOfView, 62.0f, 0.01f);
}
