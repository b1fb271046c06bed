// What the race screen shows per level mode: the question panel in use, the skip-question
// and cash buttons, and the panels sliding in each time a question is shown.
#include "HudKit.h"

#include "questions/UIQuestion.h"
#include "qv/QVMovOnEnable.h"

#include <glm/geometric.hpp>

using namespace HudKit;

namespace {

// Gives the trace messages a readable mode. There is no default case, so compilers can warn when a
// new mode is missing here; the "?" serves values outside the list.
const char* Name(LevelMode m) {
    switch (m) {
    case LevelMode::Normal: return "Normal";
    case LevelMode::Fly: return "Fly";
    case LevelMode::Swim: return "Swim";
    case LevelMode::Special: return "Special";
    case LevelMode::Boss: return "Boss";
    case LevelMode::Basketball: return "Basketball";
    }
    return "?";
}

} // namespace

// One HUD goes through all the rows, so each OnStart must also undo what the row before left
// behind: the tutorial row follows a Boss row and has to bring the top panel back.
TEST_F(HudTest, OnStartPicksThePanelAndTheButtonsForTheMode) {
    // In this table only Boss uses the bottom panel. The skip button is on except in Special, Boss
    // and level 0, and the cash button needs both the cash feature and a row where skip is on.
    const struct {
        LevelMode mode;
        int level;
        bool cashFeature;
        bool bottomPanel, skip, cash;
    } cases[] = {
        {LevelMode::Normal, 3, false, false, true, false},
        {LevelMode::Normal, 3, true, false, true, true},
        {LevelMode::Fly, 3, true, false, true, true},
        {LevelMode::Swim, 3, true, false, true, true},
        {LevelMode::Basketball, 3, true, false, true, true},
        {LevelMode::Basketball, 3, false, false, true, false},
        {LevelMode::Special, 3, true, false, false, false},
        {LevelMode::Boss, 3, true, true, false, false},
        {LevelMode::Boss, 3, false, true, false, false},
        {LevelMode::Normal, 0, true, false, false, false}, // the tutorial level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.mode) << " level " << c.level << " cash " << c.cashFeature);
        // Both values are stored before OnStart, since the level number and the cash feature
        // decide which buttons it shows.
        UserData::SetLastLevel(c.level);
        UserData::SetShowPaypal(c.cashFeature);
        SmallLevel l = MakeLevel(c.mode, 4);
        hud->OnStart(l.level);

        UIQuestion* inUse = c.bottomPanel ? hud->m_bottomQquestionUI.Get() : hud->m_topQquestionUI.Get();
        UIQuestion* other = c.bottomPanel ? hud->m_topQquestionUI.Get() : hud->m_bottomQquestionUI.Get();
        EXPECT_EQ(hud->m_questionUI.Get(), inUse);
        EXPECT_TRUE(inUse->gameObject()->activeSelf());
        EXPECT_FALSE(other->gameObject()->activeSelf());
        EXPECT_EQ(hud->m_skipButton->activeSelf(), c.skip);
        EXPECT_EQ(hud->m_paypalObj->activeSelf(), c.cash);
        EXPECT_FALSE(hud->m_isFirstAnswer) << "OnStart answers its own first call";

        // Later answers change nothing; the end of the race hides both buttons.
        SmallLevel boss = MakeLevel(LevelMode::Boss, 2);
        // A boss level calls for no skip button, so in a Normal row, where skip is on, a button
        // that stays on proves that this later answer was ignored.
        hud->OnFirstAnswer(boss.level);
        EXPECT_EQ(hud->m_skipButton->activeSelf(), c.skip);
        hud->OnGameFinished();
        EXPECT_FALSE(hud->m_skipButton->activeSelf());
        EXPECT_FALSE(hud->m_paypalObj->activeSelf());

        Engine::Object::Destroy(l.level->gameObject());
        Engine::Object::Destroy(boss.level->gameObject());
        Frames(1);
    }
}

// Here the stored switch changes while the HUD is running. Each change is followed by at least one
// frame before the check, because the button follows the switch from frame to frame and not at the
// moment it is set.
TEST_F(HudTest, CashButtonFollowsTheCashFeatureDuringTheRace) {
    SmallLevel normal = MakeLevel(LevelMode::Normal, 4);
    hud->OnStart(normal.level);
    hud->Enable(true);
    Frames(2);
    EXPECT_FALSE(hud->m_paypalObj->activeSelf()) << "off until the publisher switches it on";
    UserData::SetShowPaypal(true);
    Frames(1);
    EXPECT_TRUE(hud->m_paypalObj->activeSelf());
    UserData::SetShowPaypal(false);
    Frames(1);
    EXPECT_FALSE(hud->m_paypalObj->activeSelf());

    // The feature is switched on again before the race ends, so a hidden button can only be due to
    // the finish and not to the switch.
    UserData::SetShowPaypal(true);
    hud->OnGameFinished();
    Frames(2);
    EXPECT_FALSE(hud->m_paypalObj->activeSelf()) << "stays hidden after the race";

    // The same HUD starts anew with the cash feature still on, which leaves the level mode as the
    // only reason for the button to stay hidden.
    SmallLevel special = MakeLevel(LevelMode::Special, 4);
    hud->OnStart(special.level);
    Frames(2);
    EXPECT_FALSE(hud->m_paypalObj->activeSelf()) << "never in a special level";
}

TEST_F(HudTest, QuestionPanelAndAnswersSlideInEachTimeTheyAreShown) {
    const struct {
        LevelMode mode;
        float fromAbove; // the panel comes from above (+1) or below (-1)
    } cases[] = {{LevelMode::Normal, 1.0f}, {LevelMode::Boss, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.mode));
        SmallLevel l = MakeLevel(c.mode, 4);
        hud->OnStart(l.level);
        UIQuestion* q = hud->m_questionUI.Get();
        // Index 0 is the panel, 1 the left answer and 2 the right answer; the checks on start and
        // home below rely on this order.
        Engine::GameObject* parts[] = {q->m_movHelper.Get(), q->m_leftAnswerMovHelper.Get(),
                                       q->m_rightAnswerMovHelper.Get()};
        glm::vec3 firstHome[3];
        // The second round begins with all parts at rest in their homes, so it shows that a
        // repeated ShowQuestion sends them away again and does not leave them standing.
        for (int showing = 0; showing < 2; ++showing) {
            // The race shows the panel and then the HUD; each new question shows it again.
            q->ShowQuestion();
            hud->Enable(true);
            glm::vec3 start[3], home[3];
            for (int i = 0; i < 3; ++i) {
                home[i] = parts[i]->GetComponent<QVMovOnEnable>()->GetOrgPos();
                // No frame runs between showing the parts and reading their positions, so they
                // must be moved away at once; otherwise the player could see them at home for a
                // frame.
                start[i] = parts[i]->transform()->localPosition();
                if (showing == 0) firstHome[i] = home[i];
                // If a part took its current position as home each time it was enabled, its home
                // would shift between showings; comparing with the first round catches that.
                EXPECT_EQ(home[i], firstHome[i]) << "part " << i << " keeps its home";
                EXPECT_GT(glm::distance(start[i], home[i]), 300.0f)
                    << "part " << i << " starts away, showing " << showing;
            }
            // The factor turns both directions into one check: a boss panel starting at y -500
            // with home 0 gives -500 * -1 = 500, which is above 0.
            EXPECT_GT((start[0].y - home[0].y) * c.fromAbove, 0.0f) << "from the nearer screen edge";
            EXPECT_EQ(home[0], glm::vec3(0.0f)) << "the panel's home is the centre of its holder";
            EXPECT_EQ(home[1].x, -home[2].x) << "the answers sit either side of the middle";
            EXPECT_LT(start[1].x, home[1].x) << "left answer from the left";
            EXPECT_GT(start[2].x, home[2].x) << "right answer from the right";

            // After 20 frames each part need only be nearer its home than at the start, so the
            // test does not depend on the exact shape of the movement.
            Frames(20);
            for (int i = 0; i < 3; ++i) {
                const glm::vec3 now = parts[i]->transform()->localPosition();
                EXPECT_LT(glm::distance(now, home[i]), glm::distance(start[i], home[i]))
                    << "part " << i << " under way";
            }
            // That makes 110 frames since the showing, by which time each part must be within one
            // unit of home and report itself finished.
            Frames(90);
            for (int i = 0; i < 3; ++i) {
                EXPECT_LT(glm::distance(parts[i]->transform()->localPosition(), home[i]), 1.0f)
                    << "part " << i << " home";
                EXPECT_TRUE(parts[i]->GetComponent<QVMovOnEnable>()->IsFinished());
            }
        }
        Engine::Object::Destroy(l.level->gameObject());
        Frames(1);
    }
}

// Hiding has two stages: the panel stays active while it moves out and is switched off only
// afterwards. Switching it off at once would cut the movement short.
TEST_F(HudTest, HidingTheQuestionSlidesThePanelOutBeforeItGoes) {
    SmallLevel l = MakeLevel(LevelMode::Normal, 4);
    hud->OnStart(l.level);
    hud->Enable(true);
    UIQuestion* q = hud->m_questionUI.Get();
    q->ShowQuestion();
    // The long wait lets the panel come to rest, so the position read next is its home and not a
    // point on the way in.
    Frames(120);
    Engine::GameObject* panel = q->m_movHelper.Get();
    const glm::vec3 home = panel->transform()->localPosition();
    q->HideQuestion();
    // Ten frames is early enough to catch the panel still active, yet it must already be more than
    // 10 units from its place.
    Frames(10);
    ASSERT_TRUE(panel->activeSelf()) << "still on its way out";
    EXPECT_GT(glm::distance(panel->transform()->localPosition(), home), 10.0f)
        << "moving away from its place";
    Frames(180);
    EXPECT_FALSE(panel->activeSelf()) << "gone once out";
    // No frame is run before the check, so ShowQuestion itself has to make the panel active again.
    q->ShowQuestion();
    EXPECT_TRUE(panel->activeSelf()) << "the next question brings it back";
    Engine::Object::Destroy(l.level->gameObject());
    Frames(1);
}
