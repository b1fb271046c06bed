#include "racers/NameLabel.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The enabled names of the current runtime; a name leaves on disable.
Engine::RuntimeLocal<std::vector<NameLabel*>> g_labels;
// The frame whose names were laid out last.
Engine::RuntimeLocal<uint64_t> g_arrangedFrame{~uint64_t(0)};

constexpr float kPlatePadding = 18.0f; // canvas units either side of the name
constexpr float kEaseRate = 14.0f;     // per second

struct Box {
    glm::vec2 min, max;
    bool Overlaps(const Box& o) const {
        // A pixel of slack, so names that just touch do not push each other about.
        return min.x < o.max.x - 1.0f && o.min.x < max.x - 1.0f && min.y < o.max.y - 1.0f &&
               o.min.y < max.y - 1.0f;
    }
};
} // namespace

void NameLabel::SetText(const std::string& text) {
    m_text = text;
    if (m_label) m_label->SetText(text);
    FitPlate();
}

void NameLabel::FitPlate() {
    Engine::Image* plate = m_plate.Get();
    if (!plate || !m_label) return;
    auto* rt = dynamic_cast<Engine::RectTransform*>(plate->transform());
    if (!rt) return;
    plate->gameObject()->SetActive(!m_text.empty());
    const float w = m_label->preferredWidth() + 2.0f * kPlatePadding;
    const float h = m_label->fontSize() * 1.3f;
    rt->SetSizeDelta({w, h});
}

void NameLabel::OnEnable() {
    std::vector<NameLabel*>& all = g_labels;
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    m_placed = false;
}

void NameLabel::OnDisable() { std::erase(g_labels.get(), this); }

void NameLabel::LateUpdate() {
    // Where the names go shows only in a drawn frame.
    if (!Engine::Runtime::FrameIsDrawn()) return;
    const Engine::Camera* cam = Engine::Camera::main();
    if (!cam || !m_label) return;
    const uint64_t frame = Engine::Time::frameCount();
    if (g_arrangedFrame == frame) return;
    g_arrangedFrame = frame;
    ArrangeAll(*cam, Engine::Time::unscaledDeltaTime());
}

void NameLabel::ArrangeAll(const Engine::Camera& cam, float dt) {
    const Engine::Transform* ct = cam.transform();
    const glm::vec3 right = ct->right(), up = ct->up();
    const glm::vec2 screen(static_cast<float>(cam.pixelWidth()), static_cast<float>(cam.pixelHeight()));

    struct Item {
        NameLabel* name;
        Engine::Transform* canvas;
        glm::vec3 anchor; // the bar's place in the world
        glm::vec2 at;     // its place on the screen
        float depth;      // from the camera
        float pxPerUnit;  // screen pixels per world unit at that depth
        glm::vec2 size;   // the name's size on the screen
    };
    std::vector<Item> items;
    for (NameLabel* n : g_labels.get()) {
        Engine::TextBase* label = n->m_label.Get();
        Engine::Transform* canvas = label ? label->transform()->parent() : nullptr;
        if (!canvas || !label->isActiveAndEnabled()) continue;
        canvas->SetRotation(ct->rotation()); // the name always faces the camera
        if (n->m_textAlpha < 0.0f) n->m_textAlpha = label->color.w;
        if (Engine::Image* plate = n->m_plate.Get(); plate && n->m_plateAlpha < 0.0f)
            n->m_plateAlpha = plate->color.w;
        Item it{n, canvas, n->transform()->position(), {}, 0.0f, 0.0f, {}};
        const glm::vec3 p = cam.WorldToScreenPoint(it.anchor);
        const glm::vec3 q = cam.WorldToScreenPoint(it.anchor + up);
        it.depth = p.z;
        it.at = glm::vec2(p);
        it.pxPerUnit = glm::length(glm::vec2(q) - glm::vec2(p));
        if (it.depth <= 0.0f || it.pxPerUnit <= 0.0f || n->m_text.empty()) {
            n->m_placed = false;
            continue;
        }
        const glm::vec3 scale = canvas->lossyScale();
        const float plate = n->m_plate ? 2.0f * kPlatePadding : 0.0f;
        it.size = glm::vec2((label->preferredWidth() + plate) * std::fabs(scale.x),
                            label->fontSize() * 1.3f * std::fabs(scale.y)) *
                  it.pxPerUnit;
        items.push_back(it);
    }
    // The player's name first, then nearest first: a nearer name is bigger and in front.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.name->m_isPlayer != b.name->m_isPlayer) return a.name->m_isPlayer;
        return a.depth < b.depth;
    });

    const float ease = dt > 0.0f ? 1.0f - std::exp(-kEaseRate * dt) : 1.0f;
    std::vector<Box> placed;
    for (const Item& it : items) {
        NameLabel* n = it.name;
        const glm::vec2 half = 0.5f * it.size;
        // A runner out of the view takes its name with it, rather than leave it at the edge.
        const bool inView = it.at.x >= 0.0f && it.at.x <= screen.x;
        // Inside the screen's edges: sideways, and down from the top.
        glm::vec2 centre = it.at;
        const float lo = kEdgeMargin + half.x, hi = screen.x - kEdgeMargin - half.x;
        centre.x = lo <= hi ? std::clamp(centre.x, lo, hi) : 0.5f * screen.x;
        centre.y = std::min(centre.y, screen.y - kEdgeMargin - half.y);
        Box box{centre - half, centre + half};
        bool free = inView;
        for (int step = 0; inView && step <= kStackSteps; ++step) {
            const glm::vec2 lift(0.0f, static_cast<float>(step) * it.size.y * 1.05f);
            const Box tried{box.min + lift, box.max + lift};
            free =
                std::none_of(placed.begin(), placed.end(), [&](const Box& o) { return o.Overlaps(tried); });
            if (free || n->m_isPlayer) {
                box = tried;
                break;
            }
        }
        // With no free step the name stays on its runner, faded, and takes no room.
        if (free || n->m_isPlayer) placed.push_back(box);
        const float fade = !inView ? 0.0f : free || n->m_isPlayer ? 1.0f : kFadedAlpha;
        const glm::vec2 target = (0.5f * (box.min + box.max) - it.at) / it.pxPerUnit;
        if (!n->m_placed) {
            n->m_offset = target;
            n->m_fade = fade;
            n->m_placed = true;
        } else {
            n->m_offset += (target - n->m_offset) * ease;
            n->m_fade += (fade - n->m_fade) * ease;
        }
        n->m_screenMin = box.min;
        n->m_screenMax = box.max;
        it.canvas->SetPosition(it.anchor + right * n->m_offset.x + up * n->m_offset.y);
        n->m_label->color.w = n->m_textAlpha * n->m_fade;
        if (Engine::Image* plate = n->m_plate.Get()) plate->color.w = n->m_plateAlpha * n->m_fade;
    }
}
