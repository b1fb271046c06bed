// The tournament: trophies per level, the progress view the result and home pages show and
// its round animations, the trophy room's collection, unveiling and drag, and the trophy
// shown in boss and basketball levels.
#include "content/race/TrophyRoom.h"
#include "content/ui/TournamentPages.h"
#include "content/ui/UIBuild.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/LibraryRoomHandler.h"
#include "progress/TrophyEntity.h"
#include "progress/UITournamentProgressNew.h"
#include "progress/UserData.h"
#include "qv/CombineEffect.h"
#include "qv/RadiusRaycaster.h"
#include "racers/CameraFollow.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UIPage.h"
#include "ui/theLocalizer.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Engine;

namespace {

// Game time moves in these tests only when Tick is called, a sixtieth of a second at a time, so an
// animation's length is counted in frames and never depends on the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;

void Frames(Runtime& rt, int n) {
    for (int i = 0; i < n; ++i)
        rt.Tick(kFrame);
}

// Asks done before each tick, so a condition that already holds returns 0 without any time
// passing. A run that gives up returns maxFrames, which is why callers check for a result below
// 900; that limit is 15 seconds of game time. Because done is called once per frame, it can also
// sample values along the way, as the unveiling test does.
template <class F> int RunUntil(Runtime& rt, F done, int maxFrames = 900) {
    int n = 0;
    while (n < maxFrames && !done()) {
        rt.Tick(kFrame);
        ++n;
    }
    return n;
}

// Writes both values, so a round left by an earlier case cannot carry over into the next. A view
// that is already laid out needs another SetUp to follow the change.
void SetProgress(int level, int round) {
    UserData::SetLastLevel(level);
    UserData::SetLastRound(round);
}

// ---------------------------------------------------------------- trophies

TEST(Trophies, LevelsMapToTiersGradesAndNames) {
    Runtime rt;
    // Needed because GetTournamentName is compared with displayed text. The earned trophy test
    // compares no text and does without it.
    theLocalizer::Initialize();
    struct Case {
        int level;
        Trophy trophy;
        int index;
        const char* name;
    };
    // From level 1 on, three levels make a tier: (level - 1) / 3 picks the tier and (level - 1) %
    // 3 the grade, counted from III up to I. Level 21 gives 20 / 3 = 6 and 20 % 3 = 2, Rocketeer
    // I. Beyond level 22 the tier stays at ExtraCup while the grade goes on cycling, so level 25
    // gives III again and level 27 gives I.
    const Case cases[] = {
        {0, Trophy::Invalid, 0, "TOURNAMENT III"},  {1, Trophy::Rookie, 0, "ROOKIE III"},
        {2, Trophy::Rookie, 1, "ROOKIE II"},        {3, Trophy::Rookie, 2, "ROOKIE I"},
        {4, Trophy::SemiPro, 0, "SEMI-PRO III"},    {21, Trophy::Rocketeer, 2, "ROCKETEER I"},
        {22, Trophy::ExtraCup, 0, "EXTRA CUP III"}, {25, Trophy::ExtraCup, 0, "EXTRA CUP III"},
        {27, Trophy::ExtraCup, 2, "EXTRA CUP I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetProgress(c.level, 0);
        EXPECT_EQ(UITournamentProgressNew::GetCurrTrophy(-1), TrophyData(c.trophy, c.index));
        EXPECT_EQ(UITournamentProgressNew::GetTournamentName(), c.name);
    }
    SetProgress(1, 0);
    // The stored level is 1 here, so SemiPro can only come from the argument; -1 in the loop above
    // asks for the stored level instead.
    EXPECT_EQ(UITournamentProgressNew::GetCurrTrophy(4), TrophyData(Trophy::SemiPro, 0)) << "a given level";
    EXPECT_EQ(UITournamentProgressNew::GetMA(3), "");
    EXPECT_EQ(UITournamentProgressNew::GetMA(-1), "");
    // The log form uses the enumerator's spelling, unlike the displayed "SEMI-PRO", and index 1 is
    // the middle grade, II.
    EXPECT_EQ(TrophyData(Trophy::SemiPro, 1).GetLog(), "SemiPro II");
    // Eight tiers of three grades make 24 trophies, so the last one is still being played for at
    // level 24 and the maximum is reached at 25.
    SetProgress(24, 0);
    EXPECT_FALSE(UITournamentProgressNew::IsMax());
    SetProgress(25, 0);
    EXPECT_TRUE(UITournamentProgressNew::IsMax());
}

TEST(Trophies, EarnedTrophyIsTheLevelBefore) {
    Runtime rt;
    struct Case {
        int level;
        Trophy trophy;
        int index;
    };
    // Level 1 has no level before it, so the tier is Invalid and the grade index wraps from 0 to
    // 2. Levels 22 and 25 both play for ExtraCup 0, yet they earned different trophies: Rocketeer
    // 2 from level 21 and ExtraCup 2 from level 24. The current trophy alone therefore cannot tell
    // which one was earned.
    const Case cases[] = {
        {1, Trophy::Invalid, 2},   {2, Trophy::Rookie, 0},    {3, Trophy::Rookie, 1},
        {4, Trophy::Rookie, 2},    {7, Trophy::SemiPro, 2},   {22, Trophy::Rocketeer, 2},
        {23, Trophy::ExtraCup, 0}, {25, Trophy::ExtraCup, 2}, // the last tier does not fall back a tier
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetProgress(c.level, 0);
        EXPECT_EQ(UITournamentProgressNew::GetEarnedTrophy(), TrophyData(c.trophy, c.index));
    }
}

// ---------------------------------------------------------------- the progress view

class ViewPage : public UIPage {};

// A page carrying the view as the game lays it out, and a button for the view to hand back.
struct ViewRig {
    // Declared first, so the runtime exists before the constructor body touches the stored
    // progress or creates objects.
    Runtime rt;
    ViewPage* page = nullptr;
    UITournamentProgressNew* view = nullptr;
    GameObject* button = nullptr;

    ViewRig(int level, int round) {
        theLocalizer::Initialize();
        // The progress has to be stored before view->SetUp() below, which takes the number of
        // nodes and their marks from it.
        SetProgress(level, round);
        // The builder captures this to hand out page, view and button, and Instantiate must have
        // run it before the lines below use those pointers.
        Instantiate(Template("UIRoot", [this](GameObject& r) {
            r.AddComponent<EventSystem>();
            r.AddComponent<RadiusRaycastHandler>();
            r.AddComponent<AudioSource>();
            r.AddComponent<UIHandler>();
            BuildScope scope;
            page = UIBuild::MakePage<ViewPage>(r, "ViewPage");
            view = UIRoot::BuildTournamentProgress(*page->gameObject(), {0.0f, 200.0f});
            button = UIBuild::MakeButton(*page->gameObject(), "NextButton", "NEXT", {0, -600}, {400, 160})
                         ->gameObject();
        }));
        Frames(rt, 1);
        UIHandler::I->GotoMenu<ViewPage>();
        view->SetUp();
        Frames(rt, 1);
    }
    // at() throws on an index outside the list, and a negative i becomes a huge size_t and throws
    // too, so a wrong index cannot read past the nodes.
    UITournamentNode* Node(int i) const { return view->m_nodes.at(static_cast<size_t>(i)).Get(); }
    // 'c' current, 'f' finished, 'x' lost, '-' locked, one per node.
    std::string Marks() const {
        std::string s;
        // The tests run in order, so a node that is both current and finished would show as 'c'.
        // An empty reference shows as '?', which no expected string contains.
        for (const Ref<UITournamentNode>& n : view->m_nodes)
            s += !n ? '?' : n->IsCurrent() ? 'c' : n->IsFinished() ? 'f' : n->IsLost() ? 'x' : '-';
        return s;
    }
    // Passing true takes in nodes that are switched off, and nodes already marked for destruction
    // are left out. Set beside ShownNodes, this tells a node kept in reserve from one that is
    // gone.
    int LiveNodes() const {
        int n = 0;
        for (UITournamentNode* node : view->gameObject()->GetComponentsInChildren<UITournamentNode>(true))
            n += node->IsMarkedForDestroy() ? 0 : 1;
        return n;
    }
    // Passing false leaves out nodes that are switched off, so this is the number the player would
    // see.
    int ShownNodes() const {
        return static_cast<int>(view->gameObject()->GetComponentsInChildren<UITournamentNode>(false).size());
    }
};

TEST(TournamentView, SetUpLaysOutOneNodePerRound) {
    struct Case {
        int level, round;
        const char* marks;
        int spin; // the node offering the lucky spin, -1 none
        float fill;
        const char* topToWin;
    };
    // Level 1 has one round, level 3 four, with its lucky spin after the second.
    const Case cases[] = {
        {1, 0, "c", -1, 0.0f, "TOP 1 OF 2 GO THROUGH"},
        {3, 0, "c---", 1, 0.0f, "TOP 4 OF 5 GO THROUGH"},
        {3, 2, "ffc-", 1, 0.5f, "TOP 2 OF 3 GO THROUGH"},
        {3, 3, "fffc", 1, 0.75f, "TOP 1 OF 2 GO THROUGH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " round " << c.round);
        ViewRig rig(c.level, c.round);
        UITournamentProgressNew& v = *rig.view;
        const int n = static_cast<int>(v.m_nodes.size());
        EXPECT_EQ(rig.Marks(), c.marks);
        EXPECT_EQ(v.m_nodes.back(), v.m_endNode) << "the last round is the view's own node";
        EXPECT_EQ(v.GetCurrNode(), rig.Node(c.round));
        // The bar grows with the rounds: 50 + 45 x 4 = 230 for level 3, and 95 for the single
        // round of level 1.
        EXPECT_FLOAT_EQ(v.m_mainBar->sizeDelta().x, 50.0f + 45.0f * n);
        // The fill counts rounds already won, round / n. Level 3 at round 2 gives 2 / 4 = 0.5, and
        // the text then has n - round = 2 racers going through out of 3.
        EXPECT_FLOAT_EQ(v.GetAmount(), c.fill);
        EXPECT_FLOAT_EQ(v.m_deltaAmount, 1.0f / n);
        EXPECT_EQ(v.m_topToWinText->GetText(), c.topToWin);
        const float meter = v.m_meterBar->rect().width;
        for (int i = 0; i < n; ++i) {
            auto* rect = dynamic_cast<RectTransform*>(rig.Node(i)->transform());
            ASSERT_NE(rect, nullptr);
            // Nodes stand at the end of their share of the meter, not its start: with four rounds
            // they sit at 1/4, 2/4, 3/4 and the full width, so the fill reaches a node when its
            // round is won.
            EXPECT_FLOAT_EQ(rect->anchoredPosition().x, meter / n * (i + 1)) << "node " << i;
            // A spin of -1 matches no index, so all nodes of that case are expected to offer
            // coins.
            const auto want = i == c.spin ? UITournamentNode::Item::LuckySpin : UITournamentNode::Item::Coin;
            EXPECT_EQ(rig.Node(i)->GetRewardItem(), want) << "node " << i;
            EXPECT_EQ(rig.Node(i)->m_spinWheelIcon->activeSelf(), i == c.spin);
            EXPECT_EQ(rig.Node(i)->m_coinIcon->activeSelf(), i != c.spin);
        }
    }
}

// A new set-up shows one node per round; the earlier set-up's other nodes wait switched off
// and are used again, not added to, when more rounds come back.
TEST(TournamentView, SetUpAgainShowsOneNodePerRoundAndReusesTheRest) {
    ViewRig rig(3, 1);
    ASSERT_EQ(rig.LiveNodes(), 4);
    SetProgress(1, 0);
    rig.view->SetUp();
    Frames(rig.rt, 1);
    // With one round left, the list holds just the view's own end node, and the three others are
    // the ones switched off.
    EXPECT_EQ(rig.view->m_nodes.size(), 1u);
    EXPECT_EQ(rig.ShownNodes(), 1) << "the nodes of the earlier set-up are hidden";
    EXPECT_EQ(rig.Marks(), "c");
    EXPECT_FLOAT_EQ(rig.view->m_mainBar->sizeDelta().x, 95.0f);

    SetProgress(3, 2);
    rig.view->SetUp();
    Frames(rig.rt, 1);
    // A count above 4 would mean that SetUp had made new nodes beside the hidden ones, and the
    // view would grow with each visit.
    EXPECT_EQ(rig.LiveNodes(), 4) << "the hidden nodes serve again";
    EXPECT_EQ(rig.ShownNodes(), 4);
    EXPECT_EQ(rig.Marks(), "ffc-");
    EXPECT_EQ(rig.view->GetCurrNode(), rig.Node(2));
}

TEST(TournamentView, WonRoundFillsTheMeterAndMovesTheMarkOn) {
    struct Case {
        int level, round;
        float fill;
        const char* marks;
    };
    // A win fills the meter to (round + 1) / n, so round 1 of 4 ends at 0.5. After the last round
    // there is no next node to take the current mark, which leaves "ffff", or "f" for a single
    // round.
    const Case cases[] = {
        {3, 0, 0.25f, "fc--"},
        {3, 1, 0.5f, "ffc-"}, // the lucky spin round: the wheel is not there, the button comes back
        {3, 3, 1.0f, "ffff"}, // the end node fills the meter exactly
        {1, 0, 1.0f, "f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " round " << c.round);
        ViewRig rig(c.level, c.round);
        rig.view->FinishRound(rig.button);
        Frames(rig.rt, 1);
        // This check also gives the next one its meaning: if the button were still shown, RunUntil
        // would return 0 at once and pass without any animation.
        EXPECT_FALSE(rig.button->activeSelf()) << "the button waits for the animation";
        EXPECT_LT(RunUntil(rig.rt, [&] { return rig.button->activeSelf(); }), 900);
        EXPECT_FLOAT_EQ(rig.view->GetAmount(), c.fill);
        EXPECT_EQ(rig.Marks(), c.marks);
        EXPECT_FALSE(rig.view->IsAnimating());
    }
}

TEST(TournamentView, LostRoundMarksTheNodeLost) {
    ViewRig rig(3, 2);
    rig.view->FailRound(rig.button);
    Frames(rig.rt, 1);
    EXPECT_FALSE(rig.button->activeSelf());
    EXPECT_LT(RunUntil(rig.rt, [&] { return rig.button->activeSelf(); }), 900);
    // The lost node takes the place of the current mark and nothing moves on: the node after it
    // stays locked and the fill keeps the 2 / 4 of the rounds won before.
    EXPECT_EQ(rig.Marks(), "ffx-");
    EXPECT_FLOAT_EQ(rig.view->GetAmount(), 0.5f) << "a lost round fills nothing";
}

// ---------------------------------------------------------------- the trophy room

// The race controller glides the camera to the room's marker every physics tick before the
// race; this stands in for it.
class HomeGlide : public Behaviour {
public:
    Ref<CameraFollow> cam;
    Ref<Transform> marker;
    void FixedUpdate() override {
        // Both references start empty, and the marker arrives only when NewRoom has built a room,
        // so there may be nothing to follow yet.
        if (cam && marker) cam->UpdateHome(marker.Get());
    }
};

// '1'..'3' the grade step shown, 'B' the silhouette, '-' nothing.
char Shown(const TrophyEntity* t) {
    if (!t->gameObject()->activeSelf()) return '-';
    if (t->m_black && t->m_black->activeSelf()) return 'B';
    for (int step = 1; step <= 3; ++step)
        if (t->GetStep(step) && t->GetStep(step)->activeSelf()) return static_cast<char>('0' + step);
    return '-';
}

std::string Collection(const std::vector<Ref<TrophyEntity>>& trophies) {
    std::string s;
    for (const Ref<TrophyEntity>& t : trophies)
        s += t ? Shown(t.Get()) : '?';
    return s;
}

// The heading in degrees around the vertical axis, 0 along +Z and growing towards +X; an offset of
// (1, y, 1) gives 45. Height is ignored, and 57.29578 turns radians into degrees. Yaw measures the
// same way, so the two results can be compared.
float YawTowards(const Transform* from, const Transform* to) {
    const glm::vec3 d = to->position() - from->position();
    return std::atan2(d.x, d.z) * 57.29578f;
}

float Yaw(const Transform* t) {
    const glm::vec3 f = t->forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

// The room as the race scene builds it, the race camera resting at its marker, and a page
// manager with the home page.
struct RoomRig {
    Runtime rt;
    CameraFollow* cam = nullptr;
    HomeGlide* glide = nullptr;
    LibraryRoomHandler* room = nullptr;

    explicit RoomRig(int level, bool hidden = false) {
        theLocalizer::Initialize();
        SetProgress(level, 0);
        Instantiate(Template("UIRoot", [](GameObject& r) {
            r.AddComponent<EventSystem>();
            r.AddComponent<RadiusRaycastHandler>();
            r.AddComponent<AudioSource>();
            r.AddComponent<UIHandler>();
            BuildScope scope;
            UIBuild::MakePage<UIHome>(r, "UIHome");
        }));
        {
            BuildScope scope;
            GameObject* go = GameObject::Create("Main Camera");
            auto* camera = go->AddComponent<Camera>();
            cam = go->AddComponent<CameraFollow>();
            cam->m_cam = camera;
            glide = go->AddComponent<HomeGlide>();
            glide->cam = cam;
        }
        NewRoom(hidden);
    }
    // The next race scene's room; the first race of all hides it.
    void NewRoom(bool hidden = false) {
        // Only the room is replaced. The runtime and the stored progress live on, which lets a
        // test carry a trophy won in one race into the next room.
        if (room) Object::Destroy(room->gameObject());
        {
            BuildScope scope;
            room = Content::BuildTrophyRoom(nullptr);
            room->m_cameraFollow = cam;
            if (hidden) room->gameObject()->SetActive(false);
        }
        // The old marker goes with the old room, so the glide is pointed at the new one before the
        // next tick runs its FixedUpdate.
        glide->marker = room->m_camMarker;
        cam->ResetPos(room->m_camMarker.Get());
        Frames(rt, 1);
    }
    // Inside this struct the method's own name hides the enum, so the parameter type needs the
    // leading ::.
    TrophyEntity* Trophy(::Trophy t) const { return room->GetTrophy(t); }
};

TEST(TrophyRoom, ShowsTheWonGradesAndTheNextTrophyAsSilhouette) {
    struct Case {
        int level;
        const char* shown; // Rookie .. ExtraCup
    };
    // Level - 1 trophies have been won. At level 5 that is four: three grades of Rookie and one of
    // Semi-Pro. A silhouette appears only where the next trophy opens a tier with nothing won in
    // it; at level 2 Rookie already shows a grade, so there is none.
    const Case cases[] = {
        {1, "B-------"}, // nothing won: the first trophy waits as a silhouette
        {2, "1-------"}, // Rookie III won, Rookie II to play for
        {4, "3B------"}, // Rookie complete, Semi-Pro next
        {5, "31------"}, // Semi-Pro III won
        {25, "33333333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RoomRig rig(c.level);
        EXPECT_FALSE(rig.room->HaveNewTrophyUnlocked()) << "a new game unveils nothing";
        EXPECT_EQ(Collection(rig.room->m_trophies), c.shown);
        EXPECT_GE(rig.room->m_timer, 1.0f) << "the room can be looked round at once";
    }
}

TEST(TrophyRoom, UnveilsATrophyEarnedDuringTheGameOnce) {
    RoomRig rig(1, true); // the tutorial race, with the room hidden
    // More than a check: asking records that nothing has been won yet. Without that record, a room
    // first seen at level 2 would count as a new game and unveil nothing, as in the test above.
    EXPECT_FALSE(rig.room->HaveNewTrophyUnlocked())
        << "asked while hidden: nothing won yet, and that is kept";
    SetProgress(2, 0); // level 1 won
    rig.NewRoom();
    rig.room->gameObject()->SetActive(false);
    EXPECT_FALSE(rig.room->HaveNewTrophyUnlocked()) << "a hidden room must not hold the home page back";
    rig.room->gameObject()->SetActive(true);
    ASSERT_TRUE(rig.room->HaveNewTrophyUnlocked());
    // Level 2 normally shows "1-------"; while the unveiling is pending the room still shows the
    // state from before the win.
    EXPECT_EQ(Collection(rig.room->m_trophies), "B-------") << "the new trophy is not out before its turn";

    Transform* marker = rig.room->m_camMarker.Get();
    const Transform* rookie = rig.Trophy(Trophy::Rookie)->transform();
    float zoom = 0.0f;
    bool sparks = false;
    EXPECT_LT(RunUntil(rig.rt,
                       [&] {
                           // The offset is back at 0 by the time the home page opens, so the
                           // lowest value is kept along the way, and the sparks are remembered
                           // likewise.
                           zoom = std::min(zoom, rig.cam->m_fovOffset);
                           CombineEffect* fx = rig.room->m_newTrophyUnlockedEffect.Get();
                           sparks = sparks || (fx && fx->IsPlaying());
                           return rig.room->IsHomeOpened();
                       }),
              900);
    EXPECT_FLOAT_EQ(zoom, LibraryRoomHandler::kUnveilFOVOffset) << "the camera zoomed in on the trophy";
    EXPECT_TRUE(sparks);
    EXPECT_EQ(LibraryRoomHandler::GetCurrTrophy(), TrophyData(Trophy::Rookie, 0));
    EXPECT_EQ(Collection(rig.room->m_trophies), "1-------");
    EXPECT_NEAR(Yaw(marker), YawTowards(marker, rookie), 0.5f) << "the camera turned to the trophy";
    EXPECT_FLOAT_EQ(rig.cam->m_fovOffset, 0.0f);
    EXPECT_TRUE(UIHandler::I->IsCurrMenu<UIHome>());
    EXPECT_TRUE(UserData::IsReviewShown());

    // A fresh room has no memory of its own, so this shows that the unveiling was recorded outside
    // the room.
    rig.NewRoom();
    EXPECT_FALSE(rig.room->HaveNewTrophyUnlocked()) << "unveiled once";
}

TEST(TrophyRoom, DragTurnsTheCameraWithinItsStops) {
    for (float step : {-120.0f, 120.0f}) {
        SCOPED_TRACE(step);
        RoomRig rig(5);
        Transform* marker = rig.room->m_camMarker.Get();
        const glm::vec3 start = marker->localEulerAngles();
        glm::vec2 at(540.0f, 900.0f);
        InputScript::PointerDown(at);
        Frames(rig.rt, 1);
        float widest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            // Sixty steps of 120 move the pointer 7200 in all, far more than the turn allows, so
            // the view is held against its limit well before the finger lifts.
            at.x += step;
            InputScript::PointerMove(at);
            Frames(rig.rt, 1);
            // The peak is taken as a distance from the start, so one expected value serves both
            // directions. The pull reaches 38.5 degrees, 3.5 beyond the stop at 35.
            widest = std::max(widest, std::fabs(marker->localEulerAngles().y - start.y));
        }
        EXPECT_NEAR(widest, 38.5f, 0.01f) << "a finger pulls a little past the stop";
        InputScript::PointerUp(at);
        Frames(rig.rt, 2);
        const glm::vec3 end = marker->localEulerAngles();
        EXPECT_NEAR(std::fabs(end.y - start.y), 35.0f, 0.01f) << "and springs back when let go";
        // Dragging to the left turns the view to the right, as a finger pushes the room along.
        EXPECT_EQ(end.y > start.y, step < 0.0f);
        EXPECT_NEAR(end.x, start.x, 0.01f);
        EXPECT_NEAR(end.z, start.z, 0.01f);
    }
}

// ---------------------------------------------------------------- boss and basketball trophy

TEST(TrophyHandler, ShowsTheTrophyAtStakeThenTheOneEarned) {
    Runtime rt;
    SetProgress(4, 0);
    TrophyHandler* h = nullptr;
    {
        BuildScope scope;
        h = Content::BuildTrophyShowcase(nullptr, glm::vec3(0.0f));
    }
    Frames(rt, 1);
    auto materialsOf = [](const TrophyEntity* t, int step) {
        std::vector<Material*> out;
        // Passing true finds renderers on hidden steps too, so an empty list means that the cup
        // has not been built, not merely that it is switched off.
        for (MeshRenderer* r : t->GetStep(step)->GetComponentsInChildren<MeshRenderer>(true))
            out.push_back(r->material());
        return out;
    };
    EXPECT_TRUE(materialsOf(h->GetTrophy(Trophy::SemiPro), 1).empty()) << "a cup is built when first shown";
    h->ShowNextTropy();
    // The step itself is active and painted black, so Shown reads '1' here and not 'B', which
    // stands for the separate silhouette object.
    EXPECT_EQ(Collection(h->m_trophies), "-1------") << "Semi-Pro III to win";
    // The loop below would pass without checking anything on an empty list, so the test stops here
    // if the cup was not built.
    ASSERT_FALSE(materialsOf(h->GetTrophy(Trophy::SemiPro), 1).empty());
    EXPECT_TRUE(materialsOf(h->GetTrophy(Trophy::Rookie), 1).empty()) << "one never shown, never built";
    for (Material* m : materialsOf(h->GetTrophy(Trophy::SemiPro), 1))
        EXPECT_EQ(m, h->m_blackMat.get());

    SetProgress(5, 0); // won: the earned trophy is read once the level has moved on
    h->ShowEarnedTropy();
    EXPECT_EQ(Collection(h->m_trophies), "-1------") << "Semi-Pro III earned";
    // Same cup and same step as before the win, now with the trophy material in place of the black
    // one.
    for (Material* m : materialsOf(h->GetTrophy(Trophy::SemiPro), 1))
        EXPECT_EQ(m, h->m_trophyMat.get());
    EXPECT_TRUE(h->m_unlockedEffect->IsPlaying());

    // Going back a level earns the trophy of level 3, Rookie I, which reads '3'. The Semi-Pro cup
    // shown a moment ago must be switched off as well.
    SetProgress(4, 0);
    h->ShowEarnedTropy();
    EXPECT_EQ(Collection(h->m_trophies), "3-------") << "Rookie I earned";

    SetProgress(1, 0);
    // The earned tier is Invalid at level 1, so no cup matches, and the Rookie cup from the
    // previous call has to disappear.
    h->ShowEarnedTropy();
    EXPECT_EQ(Collection(h->m_trophies), "--------") << "no trophy before the first level is won";
}

} // namespace
