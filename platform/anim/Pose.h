#pragma once
// The procedural pose the renderer shows for a state: limb swings in degrees (positive
// swings forward, 180 is straight up for arms), the body's lean forward in degrees and its
// lift in units. Only enough to read what a runner is doing at a glance.
#include <string_view>

namespace Engine {

enum class PoseMotion {
    Auto, // chosen from the state's name
    Still,
    Breathe,
    Cycle, // running, walking
    Swim,  // lying forward, arms turning over in a crawl, legs fluttering
    Fly,   // stretched out forward, arms ahead, legs trailing
    Jump,
    Slide,
    Fall,
    Dance,
    Slump,
    RaiseLeft,
    RaiseRight,
    Throw,
};

struct Pose {
    float leftArm = 0.0f, rightArm = 0.0f;
    float leftLeg = 0.0f, rightLeg = 0.0f;
    float lean = 0.0f;
    float lift = 0.0f;
};

// `phase` runs 0..1 through the clip.
Pose EvaluatePose(PoseMotion motion, float phase);
Pose BlendPose(const Pose& a, const Pose& b, float t);
// Common words in a state name ("RUN_2" cycles, "CRASH" falls, "ANSWER_LEFT" raises the left
// arm); Still when none fits.
PoseMotion MotionFromName(std::string_view stateName);
// Data spelling ("cycle", "raise_left", ...); false when unknown.
bool ParseMotion(std::string_view text, PoseMotion& out);

} // namespace Engine
