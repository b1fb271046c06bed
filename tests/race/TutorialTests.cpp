// The first race ever, as a new player meets it: the swipe hint drawn where the player looks,
// the swipe that answers, then the hold hint and the hold that lets the runner go on.
#include "RaceFixture.h"

#include "backends/desktop/FrameBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "questions/TUTHandler.h"
#include "ui/QVText.h"
#include "ui/theLocalizer.h"

#include <array>

namespace {

// Glyphs the hint label adds to a frame: the frame is built with the label and without it.
int DrawnGlyphs(const TUTHandler& tut) {
    Engine::RichText* label = tut.m_tutText ? tut.m_tutText->m_tmpText.Get() : nullptr;
    if (!label) return 0; // a hint with no label draws nothing
    Desktop::FrameBuilder builder;
    Desktop::FrameData with, without;
    builder.Build(with, Engine::Screen::width(), Engine::Screen::height());
    label->SetEnabled(false);
    builder.Build(without, Engine::Screen::width(), Engine::Screen::height());
    label->SetEnabled(true);
    return with.stats.glyphs - without.stats.glyphs;
}

std::array<glm::vec3, 4> Corners(const Engine::Component& c) {
    const auto* rt = dynamic_cast<const Engine::RectTransform*>(c.transform());
    return rt ? rt->GetWorldCorners() : std::array<glm::vec3, 4>{};
}

bool Overlap(const std::array<glm::vec3, 4>& a, const std::array<glm::vec3, 4>& b) {
    return a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
}

int Letters(const std::string& s) {
    int n = 0;
    for (char ch : s)
        n += ch != ' ';
    return n;
}

} // namespace

TEST_F(RaceFixture, TheFirstRaceDrawsTheSwipeHintThenTheHoldHintAndNeverStalls) {
    Boot(1, 0, /*tutorialDone=*/false);
    TUTHandler* tut = Lm()->m_tutHandler.Get();
    ASSERT_TRUE(RunUntil([&] { return tut->IsShowing(); }, 20.0f)) << "the first stop shows the hint";
    EXPECT_TRUE(P()->IsWaiting());
    const std::string swipe = theLocalizer::I()->GetText("MENU_SWIPE_TO_ANSWER_TEXT");
    ASSERT_EQ(swipe, "SWIPE TO ANSWER!");
    EXPECT_EQ(tut->m_tutText->GetText(), swipe);
    ASSERT_GE(DrawnGlyphs(*tut), Letters(swipe)) << "the hint reaches the screen";
    // Over the race and every page: nothing is drawn on top of it.
    const Engine::Canvas* canvas = tut->m_tutText->m_tmpText->canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->rootCanvas()->renderMode, Engine::RenderMode::ScreenSpaceOverlay);
    // Canvases above it (the advert overlay, the fade) may exist, but must draw nothing there.
    const auto hint = Corners(*tut->m_tutText->m_tmpText);
    for (const Engine::Canvas* other : Engine::Canvas::AllCanvases()) {
        if (!other->isRootCanvas() || other == canvas->rootCanvas() ||
            other->renderMode != Engine::RenderMode::ScreenSpaceOverlay ||
            other->sortingOrder() < canvas->rootCanvas()->sortingOrder())
            continue;
        for (const Engine::Graphic* g : other->gameObject()->GetComponentsInChildren<Engine::Graphic>()) {
            if (!g->enabled() || g->color.w <= 0.0f) continue;
            EXPECT_FALSE(Overlap(Corners(*g), hint)) << other->gameObject()->name() << " draws over the hint";
        }
    }

    QuestionGate* gate = P()->GetCurrQuestion();
    Frames(70); // touches count a second after the first stop
    Swipe(gate->IsLeftCorrect());
    EXPECT_FALSE(tut->IsShowing());
    ASSERT_TRUE(RunUntil([&] { return tut->IsShowingHoldTUT(); }, 10.0f)) << "then the hold lesson";
    EXPECT_EQ(tut->m_tutText->GetText(), "HOLD TO SPEED UP!");
    EXPECT_GE(DrawnGlyphs(*tut), Letters("HOLD TO SPEED UP!"));
    Frames(30);
    EXPECT_TRUE(P()->IsWaiting()) << "the runner waits for the hold the hint asks for";

    auto* in = Engine::InputSystem::Current();
    in->QueueKey(Engine::KeyCode::Space, true);
    ASSERT_TRUE(RunUntil([&] { return !tut->IsShowing(); }, 3.0f)) << "holding answers the hint";
    EXPECT_TRUE(P()->m_isHoldToSprint);
    EXPECT_TRUE(RunUntil([&] { return Lm()->m_result != LevelManager::Result::None; }, 30.0f));
    in->QueueKey(Engine::KeyCode::Space, false);
}

TEST_F(RaceFixture, AFingerDownBeforeTheFirstRaceListensStillSwipes) {
    Boot(1, 0, /*tutorialDone=*/false);
    TUTHandler* tut = Lm()->m_tutHandler.Get();
    ASSERT_TRUE(RunUntil([&] { return tut->IsShowing(); }, 20.0f));
    QuestionGate* gate = P()->GetCurrQuestion();
    // The player puts a finger down as soon as the hint appears and drags once it has read it.
    auto* in = Engine::InputSystem::Current();
    const float w = static_cast<float>(Engine::Screen::width()),
                h = static_cast<float>(Engine::Screen::height());
    in->QueueMouseMove({0.5f * w, 0.3f * h});
    in->QueueMouseButton(0, true);
    Frames(75);
    const float dx = (gate->IsLeftCorrect() ? -0.25f : 0.25f) * w;
    for (int i = 1; i <= 3; ++i) {
        in->QueueMouseMove({0.5f * w + dx * static_cast<float>(i) / 3.0f, 0.3f * h});
        Frames(1);
    }
    in->QueueMouseButton(0, false);
    Frames(1);
    EXPECT_TRUE(P()->IsAnswerCorrect()) << "the drag counted from the moment the control listened";
}
