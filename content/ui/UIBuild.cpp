/*
 * Turns a parent, a name and a few numbers into UI objects with their components attached, and
 * hands back the new object or its main component. The larger builders stack on the smaller ones:
 * a button is an image plus a stretched label, and an image is a rect plus a sprite. GoButton and
 * QuietButton restyle a finished button, and Pin re-anchors an object already placed. No state is
 * kept between calls.
 */
#include "content/ui/UIBuild.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "qv/RadiusRaycaster.h"
#include "qv/RadiusTouchUI.h"
#include "ui/QVText.h"

using namespace Engine;

namespace UIBuild {

// Null both for a null object and for one whose transform is not a RectTransform, so callers need
// a single check.
RectTransform* Rect(GameObject* go) { return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr; }

RectTransform* Pin(GameObject* go, glm::vec2 anchor) {
    RectTransform* rt = Rect(go);
    if (!rt) return rt;
    // From the anchors' reference point to the new one, on the reference layout.
    const glm::vec2 shift = (anchor - 0.5f * (rt->anchorMin() + rt->anchorMax())) * kReferenceSize;
    // Needs the old anchors, so it is worked out before SetAnchors replaces them. From centre
    // anchors to {0.5, 1} the shift is {0, 960}: y = 860 becomes -100, which is 100 below the top
    // edge.
    const glm::vec2 pos = rt->anchoredPosition() - shift;
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    return rt;
}

GameObject* MakeRect(GameObject& parent, std::string name, glm::vec2 pos, glm::vec2 size) {
    GameObject* go = GameObject::Create(std::move(name), parent.transform());
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

GameObject* MakeStretched(GameObject& parent, std::string name) {
    GameObject* go = GameObject::Create(std::move(name), parent.transform());
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

GameObject* MakePageShell(GameObject& root, std::string name) {
    GameObject* go = GameObject::Create(std::move(name), root.transform());
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    go->AddComponent<CanvasScaler>();
    go->AddComponent<CanvasGroup>();
    go->AddComponent<RadiusRaycaster>();
    return go;
}

Image* MakeDarkPanel(GameObject& page, float alpha) {
    GameObject* go = MakeStretched(page, "DarkPanel");
    Image* img = go->AddComponent<Image>();
    img->sprite = Sprite("ui_white");
    img->color = glm::vec4(0.0f, 0.0f, 0.0f, alpha);
    img->raycastTarget = true;
    return img;
}

Image* MakeImage(GameObject& parent, std::string name, std::string sprite, glm::vec2 pos, glm::vec2 size,
                 glm::vec4 color, bool raycastTarget) {
    GameObject* go = MakeRect(parent, std::move(name), pos, size);
    Image* img = go->AddComponent<Image>();
    img->sprite = Sprite(std::move(sprite));
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

// The label takes its size from its parent, so text of a given size needs a MakeRect box around
// it. The QVText comes from a separate LabelWrapper call.
RichText* MakeLabel(GameObject& parent, std::string name, std::string text, float fontSize, glm::vec4 color) {
    GameObject* go = MakeStretched(parent, std::move(name));
    RichText* label = go->AddComponent<RichText>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// Adds a new component on each call, so wrap a label once and keep the result.
QVText* LabelWrapper(RichText* label) {
    if (!label) return nullptr;
    QVText* w = label->gameObject()->AddComponent<QVText>();
    w->m_tmpText = label;
    return w;
}

Button* MakeButton(GameObject& parent, std::string name, std::string label, glm::vec2 pos, glm::vec2 size,
                   std::string sprite) {
    // The image is the raycast target and the label is not, so a press on the words still lands on
    // the button's own object.
    Image* img = MakeImage(parent, std::move(name), std::move(sprite), pos, size, glm::vec4(1.0f), true);
    GameObject* go = img->gameObject();
    go->AddComponent<RadiusTouchUI>();
    Button* b = go->AddComponent<Button>();
    b->targetGraphic = img;
    MakeLabel(*go, "Text", std::move(label), 56.0f, glm::vec4(1.0f));
    return b;
}

Button* GoButton(Button* b) {
    if (Image* img = b ? b->GetComponent<Image>() : nullptr)
        img->color = glm::vec4(0.25f, 0.78f, 0.35f, 1.0f);
    return b;
}

// Only the image's colour goes clear; its raycast flag stays set and its rect keeps its size.
Button* QuietButton(Button* b, float fontSize) {
    if (!b) return b;
    if (Image* img = b->GetComponent<Image>()) img->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    if (RichText* label = b->GetComponentInChildren<RichText>(true)) label->SetFontSize(fontSize);
    return b;
}

} // namespace UIBuild
