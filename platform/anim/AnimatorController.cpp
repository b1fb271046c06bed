/*
 * Builds the layers of states that an animator plays, call by call or from JSON text. FromJson
 * goes through the same AddLayer, AddState and SetDefaultState as code does, so both routes get
 * the same checks. Layers and states are addressed by their position in a vector, so a layer must
 * be added before its states, and a state before it can become the default. Load only fetches the
 * text and passes it to FromJson. Failures are logged and reported through the return value.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace Engine {

int AnimatorController::StringToHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would give a different hash there.
        h ^= static_cast<uint8_t>(c);
        // Unsigned arithmetic wraps at 32 bits, which the hash relies on; a signed int would
        // overflow.
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int AnimatorController::AddLayer(std::string name, float weight) {
    AnimatorLayer layer;
    layer.name = std::move(name);
    // Clamping alone would let NaN through, so a non-finite weight becomes 1; 1.5 also ends at 1
    // and -0.2 at 0.
    layer.weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 1.0f;
    m_layers.push_back(std::move(layer));
    return static_cast<int>(m_layers.size()) - 1;
}

bool AnimatorController::AddState(int layer, std::string name, float length, bool loop, float speed,
                                  PoseMotion motion) {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) {
        Debug::LogError("AnimatorController '" + m_name + "': no layer " + std::to_string(layer) +
                        " for state '" + name + "'");
        return false;
    }
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too. Speed need only be finite: zero and negative values are accepted.
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(speed)) {
        Debug::LogError("AnimatorController '" + m_name + "': state '" + name +
                        "' needs a positive length and a finite speed");
        return false;
    }
    // Names are unique within a layer only; two layers may both have a "RUN".
    if (name.empty() || FindState(layer, name) >= 0) {
        Debug::LogError("AnimatorController '" + m_name + "': state name '" + name + "' is empty or taken");
        return false;
    }
    AnimatorLayer& l = m_layers[static_cast<size_t>(layer)];
    AnimatorState s;
    // Both hashes are taken before the name is moved away below. In the layer "Base Layer", the
    // state "RUN" can be found by the hash of "RUN" or of "Base Layer.RUN".
    s.nameHash = StringToHash(name);
    s.fullPathHash = StringToHash(l.name + "." + name);
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.speed = speed;
    // Auto is settled here once, so a stored state holds a concrete motion. It reads s.name
    // because the parameter has already been moved from.
    s.motion = motion == PoseMotion::Auto ? MotionFromName(s.name) : motion;
    l.states.push_back(std::move(s));
    return true;
}

bool AnimatorController::SetDefaultState(int layer, std::string_view name) {
    // FindState also turns down a layer out of range, so an index of 0 or more proves the layer
    // valid for the access below. On failure the earlier default stays.
    const int index = FindState(layer, name);
    if (index < 0) {
        Debug::LogError("AnimatorController '" + m_name + "': no state '" + std::string(name) +
                        "' to make default");
        return false;
    }
    m_layers[static_cast<size_t>(layer)].defaultState = index;
    return true;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) return -1;
    const auto& states = m_layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Accepts the short or the full-path hash, and the first state matching either one wins.
int AnimatorController::FindState(int layer, int nameHash) const {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) return -1;
    const auto& states = m_layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash || states[i].fullPathHash == nameHash) return static_cast<int>(i);
    return -1;
}

namespace {
using Json = nlohmann::json;

// Typed reads that never throw (the web build has no exception catching): a missing key
// gives the fallback, a key of the wrong type fails.
bool ReadNumber(const Json& j, const char* key, float fallback, float& out) {
    const auto it = j.find(key);
    if (it == j.end()) {
        out = fallback;
        return true;
    }
    // Integers and fractions both pass, so 1 and 1.0 read the same; null or a quoted number fails.
    if (!it->is_number()) return false;
    out = it->get<float>();
    return true;
}
bool ReadBool(const Json& j, const char* key, bool fallback, bool& out) {
    const auto it = j.find(key);
    if (it == j.end()) {
        out = fallback;
        return true;
    }
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}
// Unlike the two readers above, a missing key fails here and leaves out untouched. Callers with an
// optional text key therefore preset the value and test for the key first.
bool ReadString(const Json& j, const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}
} // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string name) {
    // The last argument turns exceptions off; malformed text then gives a discarded value, tested
    // below.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    // Captures the name by reference, so messages logged after the name is read from the document
    // show that name.
    auto fail = [&name](const std::string& why) {
        Debug::LogError("AnimatorController '" + name + "': " + why);
        return std::shared_ptr<AnimatorController>();
    };
    if (doc.is_discarded()) return fail("not valid JSON");
    const auto layers = doc.is_object() ? doc.find("layers") : doc.end();
    if (layers == doc.end() || !layers->is_array() || layers->empty())
        return fail("needs a non-empty \"layers\" array");
    // A name given by the caller wins. The result is ignored because a nameless controller is
    // allowed.
    if (name.empty()) ReadString(doc, "name", name);
    auto controller = std::make_shared<AnimatorController>(name);
    for (const Json& jl : *layers) {
        const auto states = jl.is_object() ? jl.find("states") : jl.end();
        if (states == jl.end() || !states->is_array()) return fail("every layer needs a \"states\" array");
        // The count before adding is the index the layer will get, so an unnamed first layer is
        // "Layer 0".
        std::string layerName = "Layer " + std::to_string(controller->layers().size());
        float weight = 1.0f;
        if (jl.contains("name") && !ReadString(jl, "name", layerName))
            return fail("a layer name must be text");
        if (!ReadNumber(jl, "weight", 1.0f, weight))
            return fail("layer '" + layerName + "': weight must be a number");
        const int layer = controller->AddLayer(layerName, weight);
        for (const Json& js : *states) {
            std::string stateName, motionText = "auto";
            float length = 0.0f, speed = 1.0f;
            bool loop = true;
            PoseMotion motion = PoseMotion::Auto;
            // The order matters: the object test guards the lookups after it. Length is tested for
            // presence because ReadNumber would quietly supply 0 for a missing key, while speed,
            // loop and motion may be left out.
            if (!js.is_object() || !ReadString(js, "name", stateName) || !js.contains("length") ||
                !ReadNumber(js, "length", 0.0f, length) || !ReadNumber(js, "speed", 1.0f, speed) ||
                !ReadBool(js, "loop", true, loop) ||
                (js.contains("motion") && !ReadString(js, "motion", motionText)) ||
                !ParseMotion(motionText, motion))
                return fail("layer '" + layerName +
                            "': every state needs a name and a numeric length (and valid "
                            "loop, speed and motion when given)");
            // AddState has already logged the exact reason; this second message adds which layer
            // it was in.
            if (!controller->AddState(layer, stateName, length, loop, speed, motion))
                return fail("bad state '" + stateName + "' in layer '" + layerName + "'");
        }
        // Done after the states are added, since the default is looked up by name. Without the key
        // the index stays 0, the first state.
        if (jl.contains("default")) {
            std::string def;
            if (!ReadString(jl, "default", def) || !controller->SetDefaultState(layer, def))
                return fail("bad default state in layer '" + layerName + "'");
        }
    }
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
    const auto text = Resources::LoadBytes(resourcePath);
    if (!text) {
        Debug::LogError("AnimatorController: no file '" + std::string(resourcePath) + "'");
        return nullptr;
    }
    // The path becomes the controller's name, so with a non-empty path a "name" in the file is not
    // used.
    return FromJson(*text, std::string(resourcePath));
}

} // namespace Engine
