#pragma once
// What an animator plays: layers of named states, each a clip with a length in seconds and
// a loop flag. Made in code, or from data (JSON):
//
//   {"layers": [{"name": "Base Layer", "default": "IDLE",
//                "states": [{"name": "IDLE", "length": 1.2, "loop": true},
//                           {"name": "CRASH", "length": 0.9, "loop": false, "speed": 1.5,
//                            "motion": "fall"}]}]}
//
// Controllers are shared read-only by every animator that uses them.
#include "platform/anim/Pose.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AnimatorState {
    std::string name;
    int nameHash = 0;     // of the name alone
    int fullPathHash = 0; // of "<layer>.<name>"
    float length = 1.0f;  // seconds at speed 1
    bool loop = true;
    float speed = 1.0f; // the state's own multiplier
    PoseMotion motion = PoseMotion::Auto;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    const std::vector<AnimatorLayer>& layers() const { return m_layers; }

    // Returns the new layer's index.
    int AddLayer(std::string name, float weight = 1.0f);
    // Logs and adds nothing for a bad layer, a duplicate name or a length that is not a
    // positive finite number. The first state of a layer is its default.
    bool AddState(int layer, std::string name, float length, bool loop, float speed = 1.0f,
                  PoseMotion motion = PoseMotion::Auto);
    bool SetDefaultState(int layer, std::string_view name);

    // Index of a state in a layer by name or hash; -1 when absent.
    int FindState(int layer, std::string_view name) const;
    int FindState(int layer, int nameHash) const;

    // Null (and a logged reason) when the text is not a usable controller.
    static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string name = {});
    // A JSON file under the data root, e.g. "Anim/Runner.json".
    static std::shared_ptr<AnimatorController> Load(std::string_view resourcePath);

    // The engine's name hash (FNV-1a), stable on every platform.
    static int StringToHash(std::string_view text);

private:
    std::string m_name;
    std::vector<AnimatorLayer> m_layers;
};

} // namespace Engine
