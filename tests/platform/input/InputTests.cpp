/*
 * Checks that input queued through InputScript stays unseen until the next Tick samples it, and
 * that Input then answers from that sample for the whole frame. Presses, releases and typed text
 * last one frame, while held state stays until its release. Touches drive the same pointer as the
 * mouse, led by the first finger. The queued events need a live Runtime to land in, and the last
 * test covers what happens without one.
 */
#include "platform/input/Input.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Input, ScriptedEventsTakeEffectAtTheNextSampling) {
    Runtime rt;
    InputScript::PointerDown({100, 200});
    InputScript::KeyDown(KeyCode::Space);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "nothing changes before the frame samples";
    rt.Tick(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 200, 0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());

    InputScript::PointerMove({150, 250});
    rt.Tick(0.016f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "edges last one frame";
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(150, 250, 0));

    InputScript::PointerUp({160, 260});
    InputScript::KeyUp(KeyCode::Space);
    InputScript::KeyPress(KeyCode::Escape); // down and up within one frame
    // The backspace is kept as a character for the reader of the string to apply; it does not
    // remove the letter before it.
    InputScript::Type("hi\b");
    rt.Tick(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "hi\b");
    rt.Tick(0.016f);
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST(Input, FirstTouchDrivesThePointer) {
    Runtime rt;
    InputScript::TouchBegin(7, {10, 10});
    rt.Tick(0.016f);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    InputScript::TouchBegin(8, {500, 500}); // a second finger does not move the pointer
    InputScript::TouchMove(7, {30, 10});
    rt.Tick(0.016f);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Finger 7 went from x 10 to x 30 within this frame, so its change is 20. The second finger's
    // arrival must not affect it.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(30, 10, 0));
    // A frame without touch events: a finger that is down but did not move reports Stationary.
    rt.Tick(0.016f);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    InputScript::TouchEnd(7, {30, 10});
    rt.Tick(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The ended touch keeps its place for this one frame, so its last phase can still be read.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    rt.Tick(0.016f);
    EXPECT_EQ(Input::touchCount(), 1) << "an ended touch is gone the frame after";
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the remaining finger does not take over mid-touch";
    // Zero can only come from a default touch here, as the fingers used are 7 and 8.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range gives a default touch";
}

TEST(Input, AnswersNothingWithoutARuntime) {
    EXPECT_FALSE(Input::GetKey(KeyCode::Left));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::inputString(), "");
    InputScript::KeyDown(KeyCode::Left); // ignored, no crash
}
