// The race screen and the home page on phone shapes from 9:21 to 3:4: the bars and the panels
// keep to the screen edges, the middle stays free for the gates, and the answers are large
// and clear.
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "questions/UIQuestion.h"
#include "ui/QVText.h"
#include "ui/UIHome.h"

#include "tests/ui/HudKit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Engine::RectTransform;
using Engine::Screen;

// A rectangle on the screen in pixels (y up), from an overlay element's world corners.
struct Px {
    float left, bottom, right, top;
};
Px OnScreen(const Engine::Transform* t) {
    const auto* rt = dynamic_cast<const RectTransform*>(t);
    EXPECT_NE(rt, nullptr);
    if (!rt) return {};
    const auto c = rt->GetWorldCorners();
    Px p{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const glm::vec3& v : c) {
        p.left = std::min(p.left, v.x);
        p.right = std::max(p.right, v.x);
        p.bottom = std::min(p.bottom, v.y);
        p.top = std::max(p.top, v.y);
    }
    return p;
}

float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const glm::vec4& c) {
    return 0.2126f * Channel(c.x) + 0.7152f * Channel(c.y) + 0.0722f * Channel(c.z);
}
float Contrast(const glm::vec4& a, const glm::vec4& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class HudLayout : public HudKit::HudTest {
protected:
    void TearDown() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        HudTest::TearDown();
    }
    // The screen shape, with a frame for the canvases to lay themselves out again.
    float Resize(int w, int h) {
        Screen::SetSize(w, h);
        Frames(2);
        // The pages scale so the whole reference layout fits: by the narrower ratio.
        return std::min(static_cast<float>(w) / 1080.0f, static_cast<float>(h) / 1920.0f);
    }
    Engine::Transform* Part(const char* path) {
        Engine::Transform* t = hud->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
};

TEST_F(HudLayout, KeepsToTheEdgesAndLeavesTheMiddleFreeOnEveryPhoneShape) {
    UIHandler::I->GotoMenu<UIHud>();
    hud->m_skipButton->SetActive(true);
    struct Shape {
        int w, h;
    };
    // 9:16, the two phones of the reports, 9:21, 9:19.5 and 3:4.
    for (const Shape s : {Shape{540, 960}, {443, 960}, {360, 900}, {411, 960}, {1080, 2340}, {720, 960}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        const float k = Resize(s.w, s.h);
        const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
        // Gaps to the edges in reference pixels are those of the reference screen.
        const Px rank = OnScreen(Part("RankProgress"));
        EXPECT_NEAR((H - rank.top) / k, 30.0f, 1.0f);
        const Px top = OnScreen(Part("TopQuestion"));
        EXPECT_NEAR((H - top.top) / k, 250.0f, 1.0f);
        const Px bottom = OnScreen(Part("BottomQuestion"));
        EXPECT_NEAR(bottom.bottom / k, 100.0f, 1.0f);
        const Px skip = OnScreen(Part("ReplayWithAdButton"));
        EXPECT_NEAR(skip.bottom / k, 80.0f, 1.0f);
        // The gates come in the middle of the screen: no question panel reaches it.
        EXPECT_LE(H - top.bottom, 0.4f * H);
        EXPECT_GE(H - bottom.top, 0.6f * H);
        for (const Px& p : {rank, top, bottom, skip}) {
            EXPECT_GE(p.left, -0.5f);
            EXPECT_LE(p.right, W + 0.5f);
        }
    }
}

TEST_F(HudLayout, AnswersAreLargeClearAndFitTheirBoxes) {
    Resize(540, 960);
    UIHandler::I->GotoMenu<UIHud>();
    UIQuestion* q = hud->m_topQquestionUI.Get();
    ASSERT_NE(q, nullptr);
    q->ShowQuestion();
    Frames(60);
    auto labelOf = [](QVText* answer) { return answer ? answer->m_tmpText.Get() : nullptr; };
    // At rest, and with the left answer chosen: the other box shrinks then.
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "left chosen" : "at rest");
        if (chosen) {
            q->Answer(true);
            Frames(120);
        }
        for (Engine::TextBase* label :
             {labelOf(q->m_leftAnswerText.Get()), labelOf(q->m_rightAnswerText.Get())}) {
            ASSERT_NE(label, nullptr);
            const Engine::Image* box = label->transform()->parent()->GetComponent<Engine::Image>();
            ASSERT_NE(box, nullptr);
            EXPECT_GE(Contrast(label->color, box->color), 4.5f) << "text on its box";
            EXPECT_GE(label->fontSize() * label->transform()->lossyScale().y, 20.0f)
                << "pixels on the screen";
        }
    }
    // Long answers wrap at that size and stay inside their box.
    for (QVText* answer : {q->m_leftAnswerText.Get(), q->m_rightAnswerText.Get()})
        for (const char* text :
             {"Leonardo da Vinci", "The International Space Station", "Antidisestablishmentarianism"}) {
            answer->SetText(text);
            const Engine::TextBase* label = labelOf(answer);
            const auto* rt = dynamic_cast<const RectTransform*>(label->transform());
            EXPECT_LE(label->layout().height, rt->rect().height) << text;
            EXPECT_LE(label->layout().width, rt->rect().width + 1.0f) << text;
        }
}

TEST_F(HudLayout, TheLevelNumberHasItsCaption) {
    Engine::Transform* caption = Part("RankProgress/LevelCaption/Text");
    ASSERT_NE(caption, nullptr);
    const auto* text = caption->gameObject()->GetComponent<Engine::RichText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "LEVEL");
    // Above the number, not on it.
    EXPECT_GE(OnScreen(caption).bottom, OnScreen(Part("RankProgress/LevelText")).top - 1.0f);
}

} // namespace

TEST_F(HudLayout, TheHomePageKeepsItsBarsToTheEdges) {
    UIHandler::I->GotoMenu<UIHome>();
    Frames(2);
    auto* home = UIHandler::I->GetMenu<UIHome>();
    ASSERT_NE(home, nullptr);
    struct Edge {
        const char* name;
        bool top;
    };
    const Edge edges[] = {{"CoinCounter", true}, {"PaypalButton", true}, {"PlayButton", false}};
    // The gap to its edge, in reference pixels, on the reference screen and on the others.
    auto gaps = [&](int w, int h) {
        const float k = Resize(w, h);
        std::vector<float> out;
        for (const Edge& e : edges) {
            Engine::Transform* t = home->transform()->Find(e.name);
            EXPECT_NE(t, nullptr) << e.name;
            const Px p = t ? OnScreen(t) : Px{};
            out.push_back((e.top ? static_cast<float>(h) - p.top : p.bottom) / k);
        }
        return out;
    };
    const std::vector<float> reference = gaps(540, 960);
    for (auto [w, h] : {std::pair{443, 960}, {360, 900}, {720, 960}})
        for (size_t i = 0; i < reference.size(); ++i)
            EXPECT_NEAR(gaps(w, h)[i], reference[i], 1.0f) << edges[i].name << " at " << w << " x " << h;
}
