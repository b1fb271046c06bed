/*
 * Builds the shop page and the stage its runner is previewed on, creating every object in code and
 * storing pointers to them in the page's fields. BuildShop lays out the backdrop, then one button
 * list per tab, then the tab headers that point at those lists, then the buy and coin buttons, and
 * finally the preview stage. The lists are filled from the skin and dance catalogues, so a new
 * catalogue entry gets its tile without a change here. The link from the home page is made at the
 * very end on each UIHome found under the root, so home pages have to be built before this runs.
 */
#include "content/ui/ShopPages.h"

#include "content/race/Palette.h"
#include "content/race/Runners.h"
#include "content/ui/CoinPages.h"
#include "content/ui/UIBuild.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/SkinHandler.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPlayer.h"
#include "progress/UIShop.h"
#include "progress/UISkinButton.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/UIHome.h"

#include <string>

// Sections: pieces | preview stage | item buttons | the shop

namespace UIRoot {
namespace {

using Engine::Button;
using Engine::GameObject;
using Engine::Image;

const glm::vec4 kGold{1.0f, 0.85f, 0.3f, 1.0f};
const glm::vec4 kBack{0.13f, 0.16f, 0.3f, 1.0f};
const glm::vec4 kTile{0.22f, 0.27f, 0.48f, 1.0f};
const glm::vec4 kStage{0.55f, 0.7f, 0.95f, 1.0f};

// ---------------------------------------------------------------- pieces

QVText* Label(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size, const std::string& text,
              float fontSize, glm::vec4 colour = glm::vec4(1.0f)) {
    GameObject* box = UIBuild::MakeRect(parent, name, pos, size);
    return UIBuild::LabelWrapper(UIBuild::MakeLabel(*box, "Text", text, fontSize, colour));
}

// A button whose label goes in a box of its own, so the button may carry more than a word.
Button* PlainButton(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size,
                    const char* sprite = "ui_button") {
    // The button is made with an empty label of its own, which is switched off here. This has to
    // happen before callers add their texts, because the search takes a label from anywhere below
    // the button.
    Button* b = UIBuild::MakeButton(parent, name, "", pos, size, sprite);
    if (auto* label = b->GetComponentInChildren<Engine::RichText>(true))
        label->gameObject()->SetActive(false);
    return b;
}

// A small runner drawn with UI shapes, for the item tiles.
void FigureIcon(GameObject& tile, glm::vec4 body) {
    // The head's centre is 48 up with a radius of 20, so it reaches down to 28, while the body's
    // top is at 31. The small overlap joins the two shapes into one figure.
    UIBuild::MakeImage(tile, "IconBody", "ui_panel", {0.0f, 0.0f}, {52.0f, 62.0f}, body);
    UIBuild::MakeImage(tile, "IconHead", "ui_circle", {0.0f, 48.0f}, {40.0f, 40.0f},
                       {1.0f, 0.86f, 0.72f, 1.0f});
}

// ---------------------------------------------------------------- item buttons

constexpr int kColumns = 4;
// The pitch is the distance between tile centres, so it must stay larger than the tile: 255 - 240
// leaves 15 units between columns and 160 - 150 leaves 10 between rows.
constexpr float kTileW = 240.0f, kTileH = 150.0f, kPitchX = 255.0f, kPitchY = 160.0f, kTopRow = -90.0f;

// Subtracting 1.5 centres four columns around x = 0 and has to change along with kColumns. Index 0
// lands at (-382.5, -90); index 5 is row 1, column 1, at (-127.5, -250).
glm::vec2 GridPos(int i) {
    const int row = i / kColumns, col = i % kColumns;
    return {(static_cast<float>(col) - 1.5f) * kPitchX, kTopRow - static_cast<float>(row) * kPitchY};
}

// The index is the tile's place in its own list and sets its grid position; the id is the
// catalogue's and is independent of that place. The picture is left to the caller, which draws
// into the empty "Icon" child.
UISkinButton* ItemButton(GameObject& list, const std::string& name, int index, int id, const char* title) {
    Button* b = PlainButton(list, name.c_str(), GridPos(index), {kTileW, kTileH}, "ui_panel");
    if (auto* img = b->GetComponent<Image>()) img->color = kTile;
    GameObject& go = *b->gameObject();
    auto* item = go.AddComponent<UISkinButton>();
    item->m_index = index;
    item->m_id = id;
    GameObject* icon = UIBuild::MakeRect(go, "Icon", {-62.0f, 8.0f}, {100.0f, 120.0f});
    // The picture is put together from several shapes under the "Icon" child, so there is no
    // single image to store here.
    item->m_icon = nullptr;
    Label(go, "Name", {45.0f, 30.0f}, {145.0f, 50.0f}, title, 28.0f);
    item->m_statusText = Label(go, "StatusText", {45.0f, -28.0f}, {145.0f, 50.0f}, "", 34.0f);
    // The lock takes the same spot as the status text, so showing both at once would draw one over
    // the other. It starts hidden.
    Image* lock = UIBuild::MakeImage(go, "LockedIcon", "ui_lock", {45.0f, -28.0f}, {48.0f, 48.0f});
    lock->gameObject()->SetActive(false);
    item->m_lockedIcon = lock->gameObject();
    // Covers the whole tile and is added last, so its translucent gold tints everything on the
    // tile while shown.
    Image* frame = UIBuild::MakeImage(go, "SelectFrame", "ui_panel", {0.0f, 0.0f}, {kTileW, kTileH},
                                      {1.0f, 0.85f, 0.3f, 0.35f});
    frame->gameObject()->SetActive(false);
    item->m_selectFrame = frame->gameObject();
    (void)icon;
    return item;
}

// The list's own rect is only an origin at the page's centre; the tiles hang below it, well past
// its height of 100.
UISkinButtonList* MakeList(GameObject& page, const char* name, UITab::Tab tab) {
    GameObject* go = UIBuild::MakeRect(page, name, {0.0f, 0.0f}, {1080.0f, 100.0f});
    auto* list = go->AddComponent<UISkinButtonList>();
    list->m_tab = tab;
    return list;
}

// The list must already exist, since the header keeps its object. Headers sit at y = 50 and are
// 110 tall, ending at -5, just above the first tile row, whose top is at -15.
UITabButton* TabButton(GameObject& page, const char* name, const char* text, float x, UITab::Tab tab,
                       UISkinButtonList* list) {
    Button* b = UIBuild::MakeButton(page, name, text, {x, 50.0f}, {330.0f, 110.0f}, "ui_panel");
    auto* img = b->GetComponent<Image>();
    img->color = kTile;
    if (auto* label = b->GetComponentInChildren<Engine::RichText>(true)) label->SetFontSize(46.0f);
    auto* header = b->gameObject()->AddComponent<UITabButton>();
    header->m_tab = tab;
    header->m_frame = img;
    header->m_activeFrame = Engine::Sprite("ui_button");
    header->m_ownList = list->gameObject();
    return header;
}

// Shapes go to one list, colours and specials to the other. Each list has its own counter so both
// grids fill without gaps: a colour, a shape and a special in that order get skin index 0, shape
// index 0 and skin index 1.
void FillSkins(UISkinButtonList* skins, UISkinButtonList* shapes) {
    int shapeIndex = 0, skinIndex = 0;
    for (const Content::SkinItem& s : Content::SkinCatalogue()) {
        const bool shape = s.kind == Content::SkinItem::Kind::Shape;
        UISkinButtonList* list = shape ? shapes : skins;
        // A reference, so the increment below advances the counter of the chosen list and not a
        // copy.
        int& index = shape ? shapeIndex : skinIndex;
        UISkinButton* b =
            ItemButton(*list->gameObject(), "SkinButton_" + std::to_string(s.id), index++, s.id, s.name);
        // The name has to match the child made in ItemButton.
        GameObject& icon = *b->transform()->Find("Icon")->gameObject();
        switch (s.kind) {
        case Content::SkinItem::Kind::Colour:
            UIBuild::MakeImage(icon, "Swatch", "ui_circle", {0.0f, 0.0f}, {86.0f, 86.0f}, s.col);
            break;
        // Shape tiles share one fixed blue and ignore the entry's own colour; the title tells them
        // apart.
        case Content::SkinItem::Kind::Shape: FigureIcon(icon, Content::Rgb(64, 156, 255)); break;
        case Content::SkinItem::Kind::Special:
            FigureIcon(icon, s.col);
            UIBuild::MakeImage(icon, "Star", "ui_star", {30.0f, 45.0f}, {36.0f, 36.0f}, kGold);
            break;
        }
        list->m_buttons.emplace_back(b);
    }
}

void FillDances(UISkinButtonList* dances) {
    int index = 0;
    for (const Content::DanceItem& d : Content::DanceCatalogue()) {
        UISkinButton* b = ItemButton(*dances->gameObject(), "DanceSkinButton_" + std::to_string(d.id),
                                     index++, d.id, d.name);
        // Dances carry their price on the button; the skin and shape tiles are given none here.
        b->m_price = d.price;
        GameObject& icon = *b->transform()->Find("Icon")->gameObject();
        UIBuild::MakeImage(icon, "Note", "ui_star", {0.0f, 0.0f}, {80.0f, 80.0f}, kGold);
        dances->m_buttons.emplace_back(b);
    }
}

} // namespace

// ---------------------------------------------------------------- preview stage

UIPlayer* BuildPreviewStage(GameObject& root, const char* name, Engine::RectTransform* window,
                            const glm::vec3& where) {
    GameObject* stage = GameObject::Create(name, root.transform());
    stage->transform()->SetPosition(where);
    GameObject* camGo = GameObject::Create("PreviewCamera", stage->transform());
    // The camera stands in front of the stage at z = 7.5 and is turned by 180 degrees to look back
    // at it. Tilted down 5 degrees, its centre line drops about 0.66 over that distance and
    // crosses the runner's axis near height 1.04.
    camGo->transform()->SetLocalPosition({0.0f, 1.7f, 7.5f});
    camGo->transform()->SetLocalEulerAngles({5.0f, 180.0f, 0.0f});
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->fieldOfView = 24.0f;
    cam->nearClipPlane = 0.5f;
    // Reaches well past the runner at 7.5 units, yet far too short to take in the world when the
    // stage is placed 1000 units below it.
    cam->farClipPlane = 30.0f;
    cam->depth = 50.0f; // after the world's cameras: its window is its own
    cam->clearFlags = Engine::Camera::ClearFlags::SolidColor;
    cam->backgroundColor = kStage;
    Content::MeshPart(stage->transform(), "Pedestal", Engine::PrimitiveMesh::Cylinder,
                      Engine::MakeMaterial("PreviewPedestal", Content::Rgb(245, 245, 250)),
                      {0.0f, 0.16f, 0.0f}, {2.2f, 0.16f, 2.2f}); // the feet stand on its top
    // The camera and pedestal are siblings of the turntable, so turning it moves the models alone.
    GameObject* turntable = GameObject::Create("Turntable", stage->transform());
    GameObject* skins = GameObject::Create("Skins", turntable->transform());
    // Must come before the GetComponent below, because this call is what puts the SkinHandler on
    // the new object.
    Content::BuildSkinCatalogue(skins->transform());
    auto* player = turntable->AddComponent<UIPlayer>();
    player->m_skinHandler = skins->GetComponent<SkinHandler>();
    player->m_camera = cam;
    player->m_window = window;
    stage->SetActive(false);
    return player;
}

// ---------------------------------------------------------------- the shop

void BuildShop(GameObject& root) {
    UIShop* page = nullptr;
    {
        // Holds back the waking of the page until the block ends, so its fields are filled by
        // then. The page pointer is declared outside because the home link needs it afterwards.
        Engine::BuildScope scope;
        page = UIBuild::MakePage<UIShop>(root, "UIShop");
        GameObject& go = *page->gameObject();

        // The backdrop leaves a window over the preview; wide and tall enough for any screen.
        UIBuild::MakeImage(go, "TopBack", "ui_white", {0.0f, 1200.0f}, {4000.0f, 1000.0f}, kBack, true);
        UIBuild::MakeImage(go, "BottomBack", "ui_white", {0.0f, -880.0f}, {4000.0f, 2000.0f}, kBack, true);
        // Fills the gap between the two backdrops exactly: the top one ends at 1200 - 500 = 700
        // and the bottom one at -880 + 1000 = 120, which leaves 580 units centred on 410. Moving
        // any of the three means adjusting the others.
        GameObject* window = UIBuild::MakeRect(go, "PreviewWindow", {0.0f, 410.0f}, {1080.0f, 580.0f});

        Button* exit = PlainButton(go, "ExitButton", {-440.0f, 860.0f}, {150.0f, 110.0f});
        Image* arrow =
            UIBuild::MakeImage(*exit->gameObject(), "Arrow", "ui_arrow", {0.0f, 0.0f}, {64.0f, 64.0f});
        arrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
        Label(go, "Title", {-90.0f, 860.0f}, {380.0f, 120.0f}, "SHOP", 90.0f, kGold);
        UIDiamondText* counter = BuildCoinCounter(go, {300.0f, 860.0f});

        UISkinButtonList* skins = MakeList(go, "SkinList", UITab::Tab::Skin);
        UISkinButtonList* shapes = MakeList(go, "SkinShapeList", UITab::Tab::SkinShape);
        UISkinButtonList* dances = MakeList(go, "WinAnimList", UITab::Tab::Animation);
        FillSkins(skins, shapes);
        FillDances(dances);
        // The order differs from m_tabButtons below: entry 1 is the dances here but the bodies
        // there, so an index into one does not fit the other.
        page->m_buttonLists = {skins, dances, shapes};
        page->m_tabButtons = {
            TabButton(go, "SkinTabButton", "SKINS", -345.0f, UITab::Tab::Skin, skins),
            TabButton(go, "SkinShapeTabButton", "BODIES", 0.0f, UITab::Tab::SkinShape, shapes),
            TabButton(go, "WinAnimTabButton", "DANCES", 345.0f, UITab::Tab::Animation, dances)};

        // Under the grid: buy with the price, or the videos for coins.
        Button* buy = PlainButton(go, "BuyButton", {-230.0f, -790.0f}, {440.0f, 150.0f});
        UIBuild::GoButton(buy);
        Label(*buy->gameObject(), "BuyText", {0.0f, 30.0f}, {400.0f, 60.0f}, "BUY", 46.0f);
        page->m_priceText =
            Label(*buy->gameObject(), "PriceText", {0.0f, -28.0f}, {400.0f, 70.0f}, "", 54.0f);
        page->m_buyButtonObj = buy->gameObject();
        page->m_coinBehavior = buy->gameObject()->AddComponent<BuyButtonBehavior>();
        buy->gameObject()->SetActive(false);

        Button* small = PlainButton(go, "GetCoinsButton", {260.0f, -790.0f}, {440.0f, 150.0f});
        UIBuild::MakeImage(*small->gameObject(), "VideoIcon", "ui_arrow", {-170.0f, 0.0f}, {60.0f, 60.0f});
        page->m_smallCoinText =
            Label(*small->gameObject(), "Text", {30.0f, 0.0f}, {350.0f, 120.0f}, "", 42.0f);
        page->m_getCoinBehavior = small->gameObject()->AddComponent<BuyButtonBehavior>();

        // Spans -380 to 380 in the same row as the buy and small coin buttons, so it overlaps both
        // and starts hidden.
        Button* big = PlainButton(go, "BigGetCoinsButton", {0.0f, -790.0f}, {760.0f, 170.0f});
        UIBuild::MakeImage(*big->gameObject(), "VideoIcon", "ui_arrow", {-300.0f, 0.0f}, {80.0f, 80.0f});
        Label(*big->gameObject(), "Caption", {20.0f, 35.0f}, {560.0f, 60.0f}, "NOT ENOUGH COINS? WATCH",
              36.0f);
        page->m_bigCoinText = Label(*big->gameObject(), "Text", {20.0f, -30.0f}, {560.0f, 80.0f}, "", 60.0f);
        page->m_getCoinBigBehavior = big->gameObject()->AddComponent<BuyButtonBehavior>();
        big->gameObject()->SetActive(false);

        // The top row and the buttons under the grid keep to the screen edges.
        for (const char* top : {"ExitButton", "Title"})
            UIBuild::Pin(go.transform()->Find(top)->gameObject(), {0.5f, 1.0f});
        // Anchored to the middle of the bottom edge, so the three keep their places relative to
        // each other on a taller screen.
        for (GameObject* bottom : {buy->gameObject(), small->gameObject(), big->gameObject()})
            UIBuild::Pin(bottom, {0.5f, 0.0f});
        page->m_coinHanlder = BuildCoinFlyIn(go, counter); // last: the coins fly over the page
        // The stage goes under the root and not under the page, so hiding the page does not by
        // itself hide the stage or stop its camera.
        page->m_player =
            BuildPreviewStage(root, "ShopPreview", UIBuild::Rect(window), {0.0f, -1000.0f, 0.0f});
        // The page and the preview share one handler, so a model chosen through either is the one
        // on the stage.
        page->m_skinHandler = page->m_player->m_skinHandler;
    }
    // The home page's shop button leads here.
    for (UIHome* home : root.GetComponentsInChildren<UIHome>(true))
        home->m_shopPage = page;
}

} // namespace UIRoot
