#pragma once
// Plays a controller's states: one current state per layer, with a cross-fade to a next
// state in progress or not. Normalized time is the elapsed clip time over the clip's length
// (it keeps growing past 1, looping or not; the loop flag only shapes the pose): between
// updates it advances by the scaled frame time times `speed` times the state's own speed,
// counted from the frame a state was started. A cross-fade's target becomes the current
// state when the fade ends. Unknown state names are logged and ignored.
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Pose.h"
#include "platform/runtime/Behaviour.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AnimatorStateInfo {
    std::string name; // empty when the layer has no such state
    std::string layerName;
    int shortNameHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds at the state's own speed
    float speed = 1.0f;  // the state's own speed
    bool loop = false;

    // The short name ("RUN") or the layer path ("Base Layer.RUN").
    bool IsName(std::string_view n) const;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Every layer starts over in its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }

    float speed() const { return m_speed; }
    void SetSpeed(float speed);
    AnimatorUpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }

    int layerCount() const { return static_cast<int>(m_layers.size()); }
    int GetLayerIndex(std::string_view name) const;
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool HasState(int layer, std::string_view name) const;
    bool HasState(int layer, int stateHash) const;

    // Switches at once, cancelling a fade. Layer -1 searches every layer in order. Without a
    // time, a state already playing keeps its time and another starts at 0.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kNoTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kNoTime);
    // Fades over a fraction of the current state's length; the target starts at the offset
    // (a fraction of its own length). Fading to the playing state restarts it.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    void CrossFadeInFixedTime(std::string_view state, float transitionSeconds, int layer = -1,
                              float fixedTimeOffset = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The fade's target; empty when not fading.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // What the renderer shows: the base layer, blended across a fade.
    Pose pose() const;

    // One update of `dt` seconds (scaled by `speed`), for tools and tests; the engine calls
    // it every frame after Update.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    static constexpr uint64_t kNoFrame = ~uint64_t(0); // matches no frame: always advanced

    struct Playing {
        int state = -1;
        double time = 0.0;              // normalized
        uint64_t startFrame = kNoFrame; // not advanced in the frame it started
    };
    struct LayerState {
        Playing current, next;
        bool fading = false;
        double fadeElapsed = 0.0, fadeDuration = 0.0; // seconds of animation time
        float weight = 1.0f;
    };

    void AdvanceFrame(float dt, uint64_t frame);
    bool Resolve(std::string_view name, int hash, int& layer, int& state, const char* caller) const;
    void StartFade(int layer, int state, double durationSeconds, double startTime);
    const AnimatorState* StateOf(int layer, const Playing& p) const;
    AnimatorStateInfo Info(int layer, const Playing& p) const;
    double ClipSeconds(const AnimatorState& s) const;
    static uint64_t Now();
    bool m_registered = false;
    std::string Owner() const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<LayerState> m_layers;
    float m_speed = 1.0f;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
};

} // namespace Engine
