// The finger as the player's runner reads it, fed through the engine's input queue: swipe
// thresholds in screen widths, holds after a tenth of a second, one direction per touch, and
// touches that start over the UI left alone.
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "racers/TouchControl.h"

#include <gtest/gtest.h>

using namespace Engine;
using Dir = TouchControl::Dir;

namespace {

// At 60 frames a second a tenth of a second is six frames, so the hold test can check five frames
// as too short and seven as long enough.
constexpr float kStep = 1.0f / 60.0f;
// A tall screen, so a threshold taken from the height instead of the width shows.
constexpr float kW = 1000.0f, kH = 2000.0f;

// Reads the control once per frame, after input is sampled, as the player's runner does.
class TouchReader : public Behaviour {
public:
    TouchControl m_touch;
    bool m_changed = false;
    // Overwritten each frame, so m_changed tells only about the latest tick and has to be checked
    // before the next one.
    void Update() override { m_changed = m_touch.OnUpdate(); }
};

// Each of Down, Move and Up queues one pointer event and then ticks one frame, so the reader has
// already seen the event when the call returns.
struct TouchRig {
    Runtime rt;
    TouchReader* reader = nullptr;

    TouchRig() {
        Screen::SetSize(static_cast<int>(kW), static_cast<int>(kH));
        reader = GameObject::Create("Player")->AddComponent<TouchReader>();
        // An inactive control reads no touches, so the rig has to switch it on before the first
        // Down.
        reader->m_touch.SetActive(true);
    }
    ~TouchRig() { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    TouchControl& tc() { return reader->m_touch; }
    void Down(glm::vec2 at) {
        InputScript::PointerDown(at);
        rt.Tick(kStep);
    }
    void Move(glm::vec2 to) {
        InputScript::PointerMove(to);
        rt.Tick(kStep);
    }
    void Up(glm::vec2 at) {
        InputScript::PointerUp(at);
        rt.Tick(kStep);
    }
    // A button-sized UI element under the given screen point.
    void AddUiAt(glm::vec2 centre) {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        GameObject* button = GameObject::Create("Button", canvas->transform());
        auto* r = button->AddComponent<RectTransform>();
        // Both anchors sit in the corner at the origin, so the anchored position can be given
        // directly as a screen point.
        r->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        r->SetSizeDelta({300.0f, 200.0f});
        r->SetAnchoredPosition(centre);
        button->AddComponent<Image>();
    }
};

} // namespace

// The limit lies between 95 and 105 pixels on this 1000-pixel width. Vertical travel neither helps
// nor hinders: 800 pixels up with 50 sideways gives no direction, while 200 left with 600 down
// still gives Left.
TEST(TouchControl, SwipeDirectionNeedsATenthOfTheScreenWidthSideways) {
    struct Case {
        const char* name;
        glm::vec2 move; // in screen fractions
        Dir dir;
    };
    const Case cases[] = {
        {"short right", {0.095f, 0.0f}, Dir::Invalid}, {"right", {0.105f, 0.0f}, Dir::Right},
        {"short left", {-0.095f, 0.0f}, Dir::Invalid}, {"left", {-0.105f, 0.0f}, Dir::Left},
        {"far up", {0.05f, 0.4f}, Dir::Invalid},       {"diagonal left", {-0.2f, -0.3f}, Dir::Left},
        {"long right", {0.45f, 0.0f}, Dir::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchRig rig;
        const glm::vec2 start{0.5f * kW, 0.4f * kH};
        rig.Down(start);
        EXPECT_TRUE(rig.tc().IsTouched());
        EXPECT_EQ(rig.tc().GetSwipeDir(), Dir::Invalid);
        // Turns the fractions into pixels: "far up" goes from (500, 800) to (550, 1600).
        rig.Move(start + c.move * glm::vec2(kW, kH));
        EXPECT_EQ(rig.tc().GetSwipeDir(), c.dir);
        EXPECT_EQ(rig.reader->m_changed, c.dir != Dir::Invalid) << "a found direction is news";
        // Both distances come back without sign, the sideways one as a share of the width and the
        // vertical one as a share of the height.
        EXPECT_NEAR(rig.tc().GetHorizontalValMove(), std::fabs(c.move.x), 1e-4f);
        EXPECT_NEAR(rig.tc().GetVerticalMove(), std::fabs(c.move.y), 1e-4f);
        rig.Up(start);
        EXPECT_TRUE(rig.reader->m_changed) << "a release is news";
        EXPECT_FALSE(rig.tc().IsTouched());
        EXPECT_EQ(rig.tc().GetSwipeDir(), Dir::Invalid);
        EXPECT_EQ(rig.tc().GetDir(), glm::vec3(0.0f));
    }
}

TEST(TouchControl, OneDirectionPerTouchUntilANewTouchOrAReset) {
    TouchRig rig;
    const glm::vec2 start{0.5f * kW, 0.5f * kH};
    rig.Down(start);
    rig.Move(start + glm::vec2(0.15f * kW, 0.0f));
    ASSERT_EQ(rig.tc().GetSwipeDir(), Dir::Right);
    // Ends at x = 200, 300 pixels left of the start. That would be a clear Left had this touch not
    // already settled on Right.
    rig.Move(start - glm::vec2(0.3f * kW, 0.0f)); // back and well past the start
    EXPECT_EQ(rig.tc().GetSwipeDir(), Dir::Right) << "the touch already chose";
    EXPECT_FALSE(rig.reader->m_changed);

    rig.tc().ResetPos(); // the runner does this when it becomes ready for a new gate
    EXPECT_EQ(rig.tc().GetSwipeDir(), Dir::Invalid);
    // The finger was at x = 200 when the reset came, so going to 50 is a fresh swipe of 150
    // pixels, over the limit of 100. No new touch is needed after a reset.
    rig.Move(start - glm::vec2(0.45f * kW, 0.0f));
    EXPECT_EQ(rig.tc().GetSwipeDir(), Dir::Left) << "measured from the reset, not the touch start";
    rig.Up(start);

    rig.Down(start);
    rig.Move(start + glm::vec2(0.2f * kW, 0.0f));
    EXPECT_EQ(rig.tc().GetSwipeDir(), Dir::Right) << "a new touch swipes afresh";
    rig.Up(start);
}

TEST(TouchControl, StillFingerBecomesAHoldAfterATenthOfASecond) {
    TouchRig rig;
    // Before the first touch the control reports a huge time, so a caller that asks for a recent
    // touch does not see one.
    EXPECT_EQ(rig.tc().GetTimeSinceTouch(), 1000000.0f) << "never touched";
    const glm::vec2 at{0.5f * kW, 0.5f * kH};
    rig.Down(at);
    for (int i = 0; i < 5; ++i) { // 5 frames: 0.083 s
        // Ten pixels off the start is well short of a swipe, so a finger that shifts slightly can
        // still become a hold. The time is what keeps these five frames from counting as one.
        rig.Move(at + glm::vec2(0.01f * kW, 0.0f));
        EXPECT_FALSE(rig.tc().IsHold()) << "frame " << i;
    }
    rig.rt.Tick(kStep);
    rig.rt.Tick(kStep); // 0.117 s
    EXPECT_TRUE(rig.tc().IsHold());
    // Counted from the frame of the Down: five moves and two plain ticks make seven steps, about
    // 0.117 s.
    EXPECT_NEAR(rig.tc().GetTimeSinceTouch(), 7.0f * kStep, 1e-4f);
    rig.Move(at + glm::vec2(0.2f * kW, 0.0f));
    EXPECT_FALSE(rig.tc().IsHold()) << "a finger that swiped is no hold";
    rig.Up(at);
    EXPECT_FALSE(rig.tc().IsHold());
}

TEST(TouchControl, TouchStartingOverTheUiOrWhileInactiveIsNotRead) {
    TouchRig rig;
    const glm::vec2 button{300.0f, 300.0f};
    rig.AddUiAt(button);
    rig.Down(button);
    // Where the touch began decides for its whole length. Sliding off to x = 700 does not bring it
    // back, although 400 pixels would otherwise be a swipe.
    rig.Move(button + glm::vec2(0.4f * kW, 0.0f)); // off the button, far enough for a swipe
    EXPECT_FALSE(rig.tc().IsTouched());
    EXPECT_EQ(rig.tc().GetSwipeDir(), Dir::Invalid);
    // Twice the hold time, so a touch that was being read would be reported as a hold by now.
    rig.rt.Tick(0.2f);
    EXPECT_FALSE(rig.tc().IsHold());
    rig.Up(button);

    const glm::vec2 free{0.5f * kW, 0.7f * kH};
    rig.Down(free);
    rig.Move(free - glm::vec2(0.2f * kW, 0.0f));
    EXPECT_EQ(rig.tc().GetSwipeDir(), Dir::Left) << "away from the UI the same touch reads";
    rig.Up(free);

    // Repeats a touch away from the button, so the inactive state alone is left to explain why
    // nothing is read.
    rig.tc().SetActive(false);
    rig.Down(free);
    rig.Move(free + glm::vec2(0.2f * kW, 0.0f));
    EXPECT_FALSE(rig.tc().IsTouched());
    EXPECT_FALSE(rig.reader->m_changed);
    EXPECT_EQ(rig.tc().GetSwipeDir(), Dir::Invalid);
}
