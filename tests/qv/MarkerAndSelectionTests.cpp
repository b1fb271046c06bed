/*
 * Checks two components that tie the scene to the screen. One places an object at the middle of a
 * screen edge as the camera moves, and the other remembers which object the player last pressed.
 * Both need frames to run: results are read after a tick, not straight after the setup or the
 * pointer call.
 */
#include "tests/ui/PagesKit.h"

#include "content/ui/UIRoot.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "qv/QVEventSysHandler.h"
#include "qv/QVScreenMarker.h"
#include "ui/UITextPopupMenu.h"

using namespace Engine;

TEST(QVScreenMarker, SitsAtTheMiddleOfItsScreenEdge) {
    Runtime rt;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 3, -12});
    struct Case {
        QVScreenMarker::Marker marker;
        glm::vec2 screen;
    };
    // The expected points are for a screen of 1080 by 1920 with y growing upward, so Top is at
    // 1920 and Bottom at 0.
    const Case cases[] = {{QVScreenMarker::Marker::Top, {540, 1920}},
                          {QVScreenMarker::Marker::Left, {0, 960}},
                          {QVScreenMarker::Marker::Bottom, {540, 0}},
                          {QVScreenMarker::Marker::Right, {1080, 960}}};
    std::vector<std::pair<QVScreenMarker*, glm::vec2>> markers;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Marker");
        MeshRenderer* mesh = go->AddComponent<MeshRenderer>();
        QVScreenMarker* m = go->AddComponent<QVScreenMarker>();
        m->marker = c.marker;
        markers.emplace_back(m, c.screen);
        // The mesh is still visible here, so hiding it belongs to the marker's first frame and not
        // to AddComponent.
        EXPECT_TRUE(mesh->enabled());
    }
    rt.Tick(PagesKit::kFrame);
    for (auto& [m, screen] : markers) {
        EXPECT_FALSE(m->GetComponent<MeshRenderer>()->enabled()) << "a marker hides itself";
        const glm::vec3 s = cam->WorldToScreenPoint(m->GetPos());
        EXPECT_NEAR(s.x, screen.x, 0.05f);
        EXPECT_NEAR(s.y, screen.y, 0.05f);
        EXPECT_NEAR(m->GetPos().z, 0.0f, 1e-3f) << "on the plane through the origin";
    }
    cam->transform()->SetPosition({0, 3, -20}); // follows the camera every late step
    rt.Tick(PagesKit::kFrame);
    EXPECT_NEAR(markers[0].first->GetPos().z, 0.0f, 1e-3f);
    EXPECT_NEAR(cam->WorldToScreenPoint(markers[0].first->GetPos()).y, 1920.0f, 0.05f);
}

TEST(QVEventSysHandler, AnswersWhatThePlayerLastPressed) {
    Runtime rt;
    GameObject* root = UIRoot::Create();
    ASSERT_NE(root, nullptr);
    PagesKit::Frames(rt, 1);
    QVEventSysHandler* sel = QVEventSysHandler::I.Get();
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(sel->IsDoNotClickedAnyObject());
    UITextPopupMenu* menu = UITextPopupMenu::instance.Get();
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(UIHandler::I->m_menus.size(), 1u);
    menu->ShowText("Hi", "OK", nullptr);
    PagesKit::Frames(rt, 30);
    Button* gotIt = menu->m_buttons.front().Get();
    // The pointer goes down and stays down, so the checks below show that a press counts before
    // its release.
    InputScript::PointerDown(PagesKit::ScreenCentre(gotIt));
    rt.Tick(PagesKit::kFrame);
    EXPECT_TRUE(sel->IsClickedOn(gotIt->gameObject()));
    // The match is on the object's name, not on the label "OK" that the button shows.
    EXPECT_TRUE(sel->IsClickedOnObjectName("GotItButton"));
    EXPECT_TRUE(sel->IsClickedOnObjectType<Button>());
    EXPECT_FALSE(sel->IsClickedOnObjectType<Camera>());
    EXPECT_FALSE(sel->IsDoNotClickedAnyObject());
    // Forgets the object while the pointer is still held. The later release still reaches the
    // button and closes the menu.
    sel->ResetMe();
    EXPECT_EQ(sel->GetClickedObj(), nullptr);
    InputScript::PointerUp(PagesKit::ScreenCentre(gotIt));
    rt.Tick(PagesKit::kFrame);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
}
