/*
 * Builds the tutorial canvas: a text pill, two swipe arrows, a hold ring and a finger, with an
 * animator that has one looping state per gesture. TUTHandler receives the text and the animator,
 * while TUTHintMotion receives the same animator plus the shapes, so both work from one animation
 * state. The caller gets the handler back.
 */
#include "content/race/TutorialOverlay.h"

#include "content/ui/UIBuild.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "questions/TUTHandler.h"
#include "questions/TUTHintMotion.h"
#include "ui/QVText.h"

namespace Content {

using Engine::GameObject;

namespace {
// Over the HUD pages (which count up from 1) but under anything that asks for the top.
constexpr int kTutorialSortingOrder = 500;
// One state per hint, each a loop of the gesture.
std::shared_ptr<const Engine::AnimatorController> HintController() {
    // Built on the first call and then shared as const by later overlays, so the states are added
    // only once.
    static std::shared_ptr<const Engine::AnimatorController> c = [] {
        auto ctl = std::make_shared<Engine::AnimatorController>("TUT");
        const int l = ctl->AddLayer("Base Layer");
        ctl->AddState(l, "MOV_LEFT", 0.9f, true);
        ctl->AddState(l, "MOV_RIGHT", 0.9f, true);
        ctl->AddState(l, "MOV_LEFT_RIGHT", 1.6f, true);
        ctl->AddState(l, "HOLD", 1.2f, true);
        return ctl;
    }();
    return c;
}
} // namespace

TUTHandler* BuildTutorialOverlay(Engine::Transform* parent) {
    // Holds back waking until the function returns, so the handler and the motion wake with their
    // fields already assigned.
    Engine::BuildScope scope;
    GameObject* tut = GameObject::Create("TUT", parent);
    tut->AddComponent<Engine::RectTransform>();
    tut->AddComponent<Engine::Canvas>()->SetSortingOrder(kTutorialSortingOrder);
    tut->AddComponent<Engine::CanvasScaler>();
    auto* handler = tut->AddComponent<TUTHandler>();
    handler->m_animator = tut->AddComponent<Engine::Animator>(HintController());

    // Below the centre: the runner stands there, the question panel is at the top.
    GameObject* area = UIBuild::MakeRect(*tut, "HintArea", {0.0f, -330.0f}, {1000.0f, 420.0f});
    // Positions are relative to the hint area, itself 330 below the centre: the pill's centre
    // lands at -450 and the gesture shapes, at +70, at -260.
    Engine::Image* pill = UIBuild::MakeImage(*area, "TextBack", "ui_panel", {0.0f, -120.0f}, {860.0f, 130.0f},
                                             {0.05f, 0.07f, 0.16f, 0.78f});
    handler->m_tutText = UIBuild::LabelWrapper(
        UIBuild::MakeLabel(*pill->gameObject(), "TUTText", "", 66.0f, {1.0f, 0.92f, 0.3f, 1.0f}));

    // Both arrows sit under one object so the motion component can be given them as a single unit.
    GameObject* arrows = UIBuild::MakeRect(*area, "SwipeArrows", {0.0f, 70.0f}, {700.0f, 120.0f});
    Engine::Image* left =
        UIBuild::MakeImage(*arrows, "ArrowLeft", "ui_arrow", {-310.0f, 0.0f}, {110.0f, 110.0f});
    left->gameObject()->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f}); // the arrow sprite points right
    UIBuild::MakeImage(*arrows, "ArrowRight", "ui_arrow", {310.0f, 0.0f}, {110.0f, 110.0f});

    // Ring and finger share a centre. At 210 against 120 across, the ring leaves a band of 45
    // visible round the finger.
    Engine::Image* ring = UIBuild::MakeImage(*area, "HoldRing", "ui_ring", {0.0f, 70.0f}, {210.0f, 210.0f},
                                             {1.0f, 1.0f, 1.0f, 0.85f});
    Engine::Image* finger = UIBuild::MakeImage(*area, "Finger", "ui_circle", {0.0f, 70.0f}, {120.0f, 120.0f},
                                               {1.0f, 1.0f, 1.0f, 0.95f});
    // A child of the finger, so it follows wherever the finger is moved.
    UIBuild::MakeImage(*finger->gameObject(), "Tip", "ui_circle", {0.0f, 0.0f}, {70.0f, 70.0f},
                       {1.0f, 0.55f, 0.3f, 1.0f});

    auto* motion = tut->AddComponent<TUTHintMotion>();
    motion->m_handler = handler;
    motion->m_animator = handler->m_animator;
    // The motion gets the finger's own rect, not the hint area's, so moving it leaves the text
    // pill in place.
    motion->m_finger = UIBuild::Rect(finger->gameObject());
    motion->m_ring = UIBuild::Rect(ring->gameObject());
    motion->m_swipeArrows = arrows;
    return handler;
}

} // namespace Content
