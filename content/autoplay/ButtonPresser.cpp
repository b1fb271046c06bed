#include "content/autoplay/ButtonPresser.h"

#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIHandler.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Autoplay {
namespace {

glm::vec2 Centre(const Engine::Button& b) {
    const auto* rt = dynamic_cast<const Engine::RectTransform*>(b.transform());
    if (!rt) return glm::vec2(-1.0f);
    const auto w = rt->GetWorldCorners();
    return glm::vec2((w[0] + w[2]) * 0.5f);
}

// Whether a tap at the button's centre would reach it first (or a child of it, its label).
bool TopmostAt(const Engine::Button& b, glm::vec2 at) {
    Engine::EventSystem* es = Engine::EventSystem::current();
    if (!es) return false;
    Engine::PointerEventData data;
    data.position = at;
    std::vector<Engine::RaycastResult> hits;
    es->RaycastAll(data, hits);
    if (hits.empty() || !hits.front().gameObject) return false;
    for (Engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t == b.transform()) return true;
    return false;
}

// Every button of the game's pages and adverts lives under the UI root; they are listed by
// name (inactive ones too, in hierarchy order), and listed again only when objects or
// components have come, gone or moved under the root (a race scene's load leaves them be).
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using ButtonsByName =
    std::unordered_map<std::string, std::vector<Engine::Ref<Engine::Button>>, NameHash, std::equal_to<>>;

const ButtonsByName& UIButtons() {
    struct Cache {
        Engine::Ref<Engine::GameObject> root;
        uint64_t version = ~0ull;
        ButtonsByName buttons;
    };
    static Engine::RuntimeLocal<Cache> cache;
    Cache& c = cache;
    Engine::GameObject* root = UIHandler::I ? UIHandler::I->gameObject() : nullptr;
    if (root != c.root.Get() || (root && c.version != root->SubtreeStructureVersion())) {
        c.root = root;
        c.version = root ? root->SubtreeStructureVersion() : 0;
        c.buttons.clear();
        if (root)
            for (Engine::Button* b : root->GetComponentsInChildren<Engine::Button>(true))
                c.buttons[b->gameObject()->name()].emplace_back(b);
    }
    return c.buttons;
}

} // namespace

Engine::Button* FindPressable(std::string_view name) {
    const ButtonsByName& all = UIButtons();
    const auto named = all.find(name);
    if (named == all.end()) return nullptr;
    for (const Engine::Ref<Engine::Button>& ref : named->second) {
        Engine::Button* b = ref.Get();
        if (!b || b->gameObject()->name() != name) continue; // renamed since it was listed
        if (!b->gameObject()->activeInHierarchy() || !b->IsInteractable()) continue;
        if (TopmostAt(*b, Centre(*b))) return b;
    }
    return nullptr;
}

bool ButtonPresser::Press(std::string_view name) {
    if (Busy()) return false;
    Engine::Button* b = FindPressable(name);
    if (!b) return false;
    const glm::vec2 at = Centre(*b);
    m_x = at.x;
    m_y = at.y;
    m_last = std::string(name);
    m_stage = 1;
    return true;
}

void ButtonPresser::Step() {
    Engine::InputSystem* in = Engine::InputSystem::Current();
    if (!in || m_stage == 0) return;
    if (m_stage == 1) {
        in->QueueMouseMove({m_x, m_y});
        in->QueueMouseButton(0, true);
        m_stage = 2;
    } else if (m_stage == 2) {
        in->QueueMouseButton(0, false);
        m_stage = 3;
    } else {
        m_stage = 0; // the release has been read: the button has acted
    }
}

} // namespace Autoplay
