/*
 * Feeds scripted pointer and keyboard input to a live event system and checks which element
 * reacts. Input is queued first and handled when the runtime ticks, so pointer and key checks
 * follow a tick. Clicks are counted in ints owned by each test, and text edits are collected
 * through listeners. Positions are screen pixels from the canvas's bottom-left corner.
 */
#include "UIKit.h"

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace Engine;

namespace {
// Members are built in declaration order: the runtime has to exist before the objects are created,
// and the canvas before the raycaster added to it.
struct UIScene {
    Runtime rt;
    EventSystem* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = UIKit::MakeCanvas();
    GraphicRaycaster* caster = canvas->gameObject()->AddComponent<GraphicRaycaster>();

    Button* MakeButton(const char* name, glm::vec2 at, int* clicks) {
        Image* img = UIKit::MakeImageAt(*canvas->gameObject(), name, at, {200, 100});
        Button* b = img->gameObject()->AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter must still exist whenever a click can
        // fire. A button at {300, 300} covers x 200 to 400 and y 250 to 350.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Gives press and release a frame each, so the release meets a press that was already handled;
    // two different points imitate a drag.
    void Tap(glm::vec2 down, glm::vec2 up) {
        InputScript::PointerDown(down);
        rt.Tick(0.016f);
        InputScript::PointerUp(up);
        rt.Tick(0.016f);
    }
};
} // namespace

TEST(EventSystem, ClicksTheButtonUnderThePointer) {
    UIScene s;
    int a = 0, b = 0;
    Button* first = s.MakeButton("A", {300, 300}, &a);
    s.MakeButton("B", {300, 600}, &b);
    // The release is 10 pixels off on each axis but still inside A, so it counts as a click.
    s.Tap({300, 300}, {310, 290});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(s.es->currentSelectedGameObject(), first->gameObject()) << "a pressed button stays selected";

    s.Tap({300, 300}, {300, 600}); // released over another button: no click
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    InputScript::PointerDown({300, 600}); // press and release in one frame still clicks
    InputScript::PointerUp({300, 600});
    s.rt.Tick(0.016f);
    EXPECT_EQ(b, 1);
    s.Tap({900, 1500}, {900, 1500}); // empty space clears the selection
    EXPECT_EQ(s.es->currentSelectedGameObject(), nullptr);
}

TEST(EventSystem, TopMostGraphicTakesThePointerAndGroupsGate) {
    UIScene s;
    int under = 0, over = 0;
    s.MakeButton("Under", {300, 300}, &under);
    Button* top = s.MakeButton("Over", {300, 300}, &over); // later sibling: drawn on top
    s.Tap({300, 300}, {300, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    CanvasGroup* g = top->gameObject()->AddComponent<CanvasGroup>();
    g->blocksRaycasts = false; // the pointer passes through
    s.Tap({300, 300}, {300, 300});
    EXPECT_EQ(under, 1);
    g->blocksRaycasts = true;
    // The group blocks again, so neither counter moves: the hit does not fall through to the
    // button below.
    g->interactable = false; // hit, but it does not act
    s.Tap({300, 300}, {300, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    // With the image itself out of raycasting, the pointer reaches Under although the group still
    // blocks.
    top->GetComponent<Image>()->raycastTarget = false;
    s.Tap({300, 300}, {300, 300});
    EXPECT_EQ(under, 2);

    // Raycasters of a canvas drawn higher answer first.
    Canvas* upper = UIKit::MakeCanvas("Upper", 10);
    upper->gameObject()->AddComponent<GraphicRaycaster>();
    Image* cover = UIKit::MakeImageAt(*upper->gameObject(), "Cover", {300, 300}, {400, 400});
    PointerEventData e;
    e.position = {300, 300};
    std::vector<RaycastResult> hits;
    // Called directly, so the position is filled in by hand and no tick is needed.
    s.es->RaycastAll(e, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.Get(), cover->gameObject());
}

TEST(InputField, EditsOneLineAndReportsChanges) {
    UIScene s;
    Image* box = UIKit::MakeImageAt(*s.canvas->gameObject(), "Name", {500, 500}, {400, 100});
    InputField* field = box->gameObject()->AddComponent<InputField>();
    GameObject* labelGo = GameObject::Create("Text", box->transform());
    labelGo->AddComponent<RectTransform>()->Stretch();
    field->textComponent = labelGo->AddComponent<Text>();
    field->characterLimit = 6;
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });

    InputScript::Type("ignored");
    s.rt.Tick(0.016f);
    EXPECT_TRUE(field->text().empty()) << "typing goes nowhere until the field is pressed";
    s.Tap({500, 500}, {500, 500});
    EXPECT_TRUE(field->isFocused());
    InputScript::Type("Zoë");
    s.rt.Tick(0.016f);
    // Backspace removes the whole ë, two bytes in UTF-8, and leaves "Zo"; "ey" makes four
    // characters, the tab is dropped, and two of the three marks fit.
    InputScript::Type("\bey\t!!!"); // backspace, then the limit of six characters
    s.rt.Tick(0.016f);
    EXPECT_EQ(field->text(), "Zoey!!");
    EXPECT_EQ(field->textComponent->text(), "Zoey!!");
    // Each tick's typing is reported as one change, not one per character.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zoey!!"}));
    InputScript::KeyPress(KeyCode::Return);
    s.rt.Tick(0.016f);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "Zoey!!");
    EXPECT_EQ(s.es->currentSelectedGameObject(), nullptr);

    // A newline becomes a space in this one-line field. SetText reports the change, while the
    // silent setter below leaves "Bo b" as the last entry.
    field->SetText("Bo\nb");
    EXPECT_EQ(field->text(), "Bo b");
    field->SetTextWithoutNotify("Al");
    EXPECT_EQ(changes.back(), "Bo b");
}
