/*
 * Plays the states of an AnimatorController, with one LayerState per controller layer holding the
 * current state and, during a fade, the next one. Play switches at once, while the CrossFade calls
 * go through StartFade and let both states run until AdvanceFrame makes the next one current.
 * Times are kept in clip lengths rather than seconds, so 1.0 is the end of the first pass.
 * AnimationSystem drives AdvanceFrame while the animator is enabled, and pose() turns the stored
 * times into a pose on request.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

#include <algorithm>
#include <cmath>

// Sections: set-up | playing | reading | updating

namespace Engine {

// Accepts the short name or "layer.name". For "Base Layer.RUN" the length must be 10 + 1 + 3 = 14
// before the parts are compared. An info without a state matches nothing.
bool AnimatorStateInfo::IsName(std::string_view n) const {
    if (name.empty()) return false;
    if (n == name) return true;
    return n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
           n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name;
}

// ---------------------------------------------------------------- set-up

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

uint64_t Animator::Now() { return Time::frameCount(); }

std::string Animator::Owner() const { return gameObject() ? gameObject()->name() : std::string("?"); }

// Rebuilds the layers from scratch, so running states, fades and weights set at run time are lost.
// m_layers must match the controller's layers one to one, as both are read with the same index.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    m_layers.clear();
    if (!m_controller) return;
    for (const AnimatorLayer& l : m_controller->layers()) {
        LayerState ls;
        ls.weight = l.weight;
        if (!l.states.empty()) ls.current = {l.defaultState, 0.0, Now()};
        m_layers.push_back(ls);
    }
}

void Animator::SetSpeed(float speed) {
    // A NaN or infinite speed would spread into the state times and stay there. Negative speeds
    // are accepted and run the states backwards.
    if (!std::isfinite(speed)) {
        Debug::LogWarning("Animator.speed of '" + Owner() + "' must be finite; ignored");
        return;
    }
    m_speed = speed;
}

int Animator::GetLayerIndex(std::string_view name) const {
    if (!m_controller) return -1;
    const auto& layers = m_controller->layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return m_controller->layers()[static_cast<size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return m_layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount() || !std::isfinite(weight)) {
        Debug::LogWarning("Animator.SetLayerWeight: bad layer or weight on '" + Owner() + "'");
        return;
    }
    m_layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

bool Animator::HasState(int layer, std::string_view name) const {
    if (!m_controller) return false;
    return m_controller->FindState(layer, name) >= 0 ||
           m_controller->FindState(layer, AnimatorController::StringToHash(name)) >= 0;
}

bool Animator::HasState(int layer, int stateHash) const {
    return m_controller && m_controller->FindState(layer, stateHash) >= 0;
}

// ---------------------------------------------------------------- playing

bool Animator::Resolve(std::string_view name, int hash, int& layer, int& state, const char* caller) const {
    const std::string what = name.empty() ? "hash " + std::to_string(hash) : "'" + std::string(name) + "'";
    if (!m_controller) {
        Debug::LogWarning(std::string("Animator.") + caller + ": '" + Owner() +
                          "' has no controller to play " + what);
        return false;
    }
    if (layer < -1 || layer >= layerCount()) {
        Debug::LogWarning(std::string("Animator.") + caller + ": '" + Owner() + "' has no layer " +
                          std::to_string(layer));
        return false;
    }
    // "Base Layer.RUN" names its layer.
    std::string_view shortName = name;
    // The part before the last dot counts as a layer only if such a layer exists; otherwise the
    // whole text is looked up as a state name.
    int pathLayer = -1;
    if (const auto dot = name.rfind('.'); !name.empty() && dot != std::string_view::npos) {
        pathLayer = GetLayerIndex(name.substr(0, dot));
        if (pathLayer >= 0) shortName = name.substr(dot + 1);
    }
    // Layer -1 searches from layer 0 up and takes the first match. The caller's layer is
    // overwritten with the one found, and after a failure both outputs are as they were.
    const int first = layer >= 0 ? layer : 0;
    const int last = layer >= 0 ? layer : layerCount() - 1;
    for (int l = first; l <= last; ++l) {
        // A layer named in the path must agree with the layer asked for, or nothing is found.
        if (pathLayer >= 0 && l != pathLayer) continue;
        const int found =
            name.empty() ? m_controller->FindState(l, hash) : m_controller->FindState(l, shortName);
        if (found >= 0) {
            layer = l;
            state = found;
            return true;
        }
    }
    Debug::LogWarning(std::string("Animator.") + caller + ": no state " + what +
                      (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()) + " of '" +
                      Owner() + "'");
    return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int index = -1;
    if (state.empty() || !Resolve(state, 0, layer, index, "Play")) {
        if (state.empty()) Debug::LogWarning("Animator.Play: empty state name on '" + Owner() + "'");
        return;
    }
    LayerState& ls = m_layers[static_cast<size_t>(layer)];
    // Without a given time, asking again for the state already playing changes nothing, so callers
    // may repeat the call each frame. During a fade the same call drops the fade and starts the
    // state from 0. An explicit time sets the clock even on the same state.
    if (std::isnan(normalizedTime) || normalizedTime == kNoTime) {
        if (!ls.fading && ls.current.state == index) return; // already playing: keeps its time
        normalizedTime = 0.0f;
    }
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    ls.fading = false;
    ls.next = {};
    ls.current = {index, static_cast<double>(normalizedTime), Now()};
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int index = -1;
    if (!Resolve({}, stateHash, layer, index, "Play")) return;
    // The layer is resolved by now, so the call by name searches that layer only.
    Play(m_controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(index)].name, layer,
         normalizedTime);
}

// Real seconds for one pass at the state's own speed: a 2 s clip at speed -0.5 takes 4 s. Speed 0
// falls back to the plain length to avoid dividing by zero.
double Animator::ClipSeconds(const AnimatorState& s) const {
    return s.speed != 0.0f ? s.length / std::fabs(s.speed) : s.length;
}

void Animator::StartFade(int layer, int state, double durationSeconds, double startTime) {
    LayerState& ls = m_layers[static_cast<size_t>(layer)];
    // Repeating a fade doesn't restart it, even with another duration. A fade to a different state
    // replaces the next state and starts the fade clock again, with the current state still as its
    // source.
    if (ls.fading && ls.next.state == state) return; // already on its way there
    ls.fading = true;
    ls.next = {state, startTime, Now()};
    ls.fadeElapsed = 0.0;
    ls.fadeDuration = std::isfinite(durationSeconds) ? std::max(0.0, durationSeconds) : 0.0;
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    int index = -1;
    if (!Resolve(state, 0, layer, index, "CrossFade")) return;
    const LayerState& ls = m_layers[static_cast<size_t>(layer)];
    const AnimatorState* from = StateOf(layer, ls.current);
    // The duration is a fraction of the current state's pass: 0.25 of a 2 s pass fades for 0.5 s.
    // With no current state there is nothing to fade from, so it is 0.
    const double duration = from && std::isfinite(normalizedTransitionDuration)
                                ? normalizedTransitionDuration * ClipSeconds(*from)
                                : 0.0;
    StartFade(layer, index, duration, std::isfinite(normalizedTimeOffset) ? normalizedTimeOffset : 0.0);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float transitionSeconds, int layer,
                                    float fixedTimeOffset) {
    int index = -1;
    if (!Resolve(state, 0, layer, index, "CrossFadeInFixedTime")) return;
    const AnimatorState& to =
        m_controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(index)];
    // Seconds become a fraction of the target's pass: 0.5 s into a 2 s pass is 0.25.
    const double offset = std::isfinite(fixedTimeOffset) ? fixedTimeOffset / ClipSeconds(to) : 0.0;
    StartFade(layer, index, std::isfinite(transitionSeconds) ? transitionSeconds : 0.0, offset);
}

// ---------------------------------------------------------------- reading

const AnimatorState* Animator::StateOf(int layer, const Playing& p) const {
    if (!m_controller || p.state < 0) return nullptr;
    return &m_controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateOf(layer, p);
    if (!s) return info;
    info.name = s->name;
    info.layerName = m_controller->layers()[static_cast<size_t>(layer)].name;
    info.shortNameHash = s->nameHash;
    info.fullPathHash = s->fullPathHash;
    info.normalizedTime = static_cast<float>(p.time);
    // The length reported already includes the state's speed, so it must not be divided by the
    // speed again.
    info.length = static_cast<float>(ClipSeconds(*s));
    info.speed = s->speed;
    info.loop = s->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Debug::LogWarning("Animator.GetCurrentAnimatorStateInfo: '" + Owner() + "' has no layer " +
                          std::to_string(layer));
        return {};
    }
    return Info(layer, m_layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // Outside a fade, or for a bad layer, the result is an empty info without a warning.
    if (!IsInTransition(layer)) return {};
    return Info(layer, m_layers[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && m_layers[static_cast<size_t>(layer)].fading;
}

// Uses layer 0 alone. During a fade it blends the current and next poses by the share of the fade
// that has passed.
Pose Animator::pose() const {
    if (layerCount() == 0) return {};
    const LayerState& ls = m_layers.front();
    auto evaluate = [this](const Playing& p) {
        const AnimatorState* s = StateOf(0, p);
        if (!s) return Pose{};
        // Looping keeps the fraction, so 2.25 gives 0.25 and, running backwards, -0.25 gives 0.75.
        // A state that doesn't loop holds its first or last pose outside 0 to 1.
        const double phase = s->loop ? p.time - std::floor(p.time) : std::clamp(p.time, 0.0, 1.0);
        return EvaluatePose(s->motion, static_cast<float>(phase));
    };
    const Pose current = evaluate(ls.current);
    if (!ls.fading) return current;
    // A fade of zero length shows the next state even before AdvanceFrame has completed it.
    const double t = ls.fadeDuration > 0.0 ? ls.fadeElapsed / ls.fadeDuration : 1.0;
    return BlendPose(current, evaluate(ls.next), static_cast<float>(t));
}

// ---------------------------------------------------------------- updating

void Animator::Advance(float dt) { AdvanceFrame(dt, kNoFrame); }

void Animator::AdvanceFrame(float dt, uint64_t frame) {
    if (!m_controller || !std::isfinite(dt)) return;
    const double scaled = static_cast<double>(dt) * m_speed;
    for (size_t l = 0; l < m_layers.size(); ++l) {
        LayerState& ls = m_layers[l];
        const int layer = static_cast<int>(l);
        // A state started this frame begins counting with the next one: the clock had
        // already moved on when it was asked for.
        auto advance = [&](Playing& p) {
            const AnimatorState* s = StateOf(layer, p);
            if (!s || p.startFrame == frame) return false;
            // Adds the share of the clip covered: 0.1 s at state speed 2 on a 4 s clip adds 0.05.
            // The sum isn't wrapped, so loops keep counting past 1.
            p.time += scaled * s->speed / s->length;
            return true;
        };
        advance(ls.current);
        if (!ls.fading) continue;
        // The fade clock waits along with a next state started this frame. It follows the
        // animator's speed but not the state's, and takes the absolute value so that a fade also
        // finishes when playing backwards.
        if (advance(ls.next)) ls.fadeElapsed += std::fabs(scaled);
        // Checked even when the next state didn't advance, so a zero-length fade ends on this
        // call.
        if (ls.fadeElapsed >= ls.fadeDuration) {
            // Copies the next state with its time, so it plays on without a jump.
            ls.current = ls.next;
            ls.next = {};
            ls.fading = false;
        }
    }
}

void Animator::OnEnable() {
    if (AnimationSystem* s = AnimationSystem::Get()) s->Register(this);
}

void Animator::OnDisable() {
    // Find rather than Get: disabling during shutdown must not add a system or log an error.
    if (AnimationSystem* s = AnimationSystem::Find()) s->Unregister(this);
}

} // namespace Engine
