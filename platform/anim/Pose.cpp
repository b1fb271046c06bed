/*
 * Computes a pose from a motion and a clip phase by formula, keeping no state, so equal inputs
 * give equal poses. MotionFromName or ParseMotion picks the motion, EvaluatePose shapes it and
 * BlendPose mixes two results. Repeating motions wrap by themselves as the phase passes 1, while
 * one-shot motions clamp it and hold their end.
 */
#include "platform/anim/Pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace Engine {
namespace {
constexpr float kTau = 6.28318531f;

float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

Pose EvaluatePose(PoseMotion motion, float phase) {
    // A NaN or infinite phase would spread into the angles, so it counts as the clip's start.
    const float p = std::isfinite(phase) ? phase : 0.0f;
    const float s = std::sin(kTau * p);
    Pose pose;
    switch (motion) {
    // Auto is not resolved here, as no name is at hand; it shows the neutral pose, like Still.
    case PoseMotion::Auto:
    case PoseMotion::Still: break;
    case PoseMotion::Breathe:
        pose.leftArm = pose.rightArm = 3.0f * s;
        pose.lift = 0.02f * s;
        break;
    case PoseMotion::Cycle:
        // Each arm swings against the leg on its own side. At phase 0.25 the left leg is at 35 and
        // the left arm at -30, with the right side mirrored.
        pose.leftLeg = 35.0f * s;
        pose.rightLeg = -35.0f * s;
        pose.leftArm = -30.0f * s;
        pose.rightArm = 30.0f * s;
        pose.lean = 10.0f;
        // The body is highest when the legs pass each other, at phases 0 and 0.5, and lowest at
        // full stride, so it bobs twice a clip.
        pose.lift = 0.05f * std::fabs(std::cos(kTau * p));
        break;
    case PoseMotion::Swim:
        // Each arm goes round once a clip, half a turn apart; the legs kick twice as fast.
        pose.leftArm = 360.0f * (p - std::floor(p));
        pose.rightArm = 360.0f * (p + 0.5f - std::floor(p + 0.5f));
        pose.leftLeg = 15.0f * std::sin(2.0f * kTau * p);
        pose.rightLeg = -pose.leftLeg;
        pose.lean = 70.0f;
        pose.lift = 0.03f * std::sin(2.0f * kTau * p);
        break;
    case PoseMotion::Fly:
        pose.leftArm = pose.rightArm = 165.0f + 5.0f * s;
        pose.leftLeg = -10.0f + 4.0f * s;
        pose.rightLeg = -10.0f - 4.0f * s;
        pose.lean = 60.0f;
        pose.lift = 0.08f * s;
        break;
    case PoseMotion::Jump: {
        // Half a sine wave: 0 at the start, 1 at mid-clip, 0 at the end. Without the clamp, a
        // phase past 1 would push the body below its resting height.
        const float arc = std::sin(0.5f * kTau * std::clamp(p, 0.0f, 1.0f));
        pose.leftArm = pose.rightArm = 150.0f * arc;
        pose.leftLeg = pose.rightLeg = -40.0f * arc;
        pose.lift = 0.3f * arc;
        break;
    }
    // A held pose that ignores the phase, as Slump is.
    case PoseMotion::Slide:
        pose.lean = -30.0f;
        pose.leftLeg = pose.rightLeg = 70.0f;
        pose.leftArm = pose.rightArm = -40.0f;
        pose.lift = -0.4f;
        break;
    case PoseMotion::Fall: {
        // The fall is over at half the clip and then held. At phase 0.25 it is half done, with the
        // lean at -30.
        const float down = Ease(2.0f * p);
        pose.lean = -60.0f * down;
        pose.leftArm = pose.rightArm = 90.0f * down;
        pose.leftLeg = pose.rightLeg = 20.0f * down;
        break;
    }
    case PoseMotion::Dance:
        pose.leftArm = 130.0f + 40.0f * s;
        pose.rightArm = 130.0f - 40.0f * s;
        pose.leftLeg = 15.0f * s;
        pose.rightLeg = -15.0f * s;
        // The doubled rate and the absolute value together give four bounces a clip.
        pose.lift = 0.1f * std::fabs(std::sin(2.0f * kTau * p));
        break;
    case PoseMotion::Slump:
        pose.lean = 25.0f;
        pose.leftArm = pose.rightArm = -10.0f;
        pose.lift = -0.05f;
        break;
    // The arm is fully up after a third of the clip and stays there.
    case PoseMotion::RaiseLeft: pose.leftArm = 170.0f * Ease(3.0f * p); break;
    case PoseMotion::RaiseRight: pose.rightArm = 170.0f * Ease(3.0f * p); break;
    case PoseMotion::Throw: {
        // Wind up over the head, then release forward and down.
        const float up = Ease(p / 0.35f), release = Ease((p - 0.35f) / 0.3f);
        // The wind-up ends at phase 0.35, with arms at 170 and lean at -10; the release ends at
        // 0.65, leaving arms at 50 and lean at 15.
        pose.leftArm = pose.rightArm = 170.0f * up - 120.0f * release;
        pose.lean = -10.0f * up + 25.0f * release;
        break;
    }
    }
    return pose;
}

Pose BlendPose(const Pose& a, const Pose& b, float t) {
    // A non-finite weight shows pose a unchanged; others are held to 0..1, so the blend cannot
    // overshoot either pose.
    t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    // These values fill Pose by position, so their order must follow its field order; a mix-up
    // would still compile.
    return {mix(a.leftArm, b.leftArm),   mix(a.rightArm, b.rightArm), mix(a.leftLeg, b.leftLeg),
            mix(a.rightLeg, b.rightLeg), mix(a.lean, b.lean),         mix(a.lift, b.lift)};
}

PoseMotion MotionFromName(std::string_view stateName) {
    const std::string n = Upper(stateName);
    // Matches anywhere in the name, so the order of the tests decides names with several words:
    // "RUN_LEFT" raises the left arm and "RUN_JUMP" jumps.
    auto has = [&n](const char* word) { return n.find(word) != std::string::npos; };
    // Most specific words first: "BASKETBALL_THROW" throws, "CRASH_SWIM" falls.
    if (has("THROW")) return PoseMotion::Throw;
    if (has("LEFT")) return PoseMotion::RaiseLeft;
    if (has("RIGHT")) return PoseMotion::RaiseRight;
    if (has("CRASH") || has("FALL")) return PoseMotion::Fall;
    if (has("SLIDE")) return PoseMotion::Slide;
    if (has("JUMP")) return PoseMotion::Jump;
    if (has("DANCE")) return PoseMotion::Dance;
    if (has("SAD")) return PoseMotion::Slump;
    if (has("SWIM")) return PoseMotion::Swim;
    if (has("FLY")) return PoseMotion::Fly;
    if (has("RUN") || has("WALK")) return PoseMotion::Cycle;
    if (has("IDLE")) return PoseMotion::Breathe;
    return PoseMotion::Still;
}

bool ParseMotion(std::string_view text, PoseMotion& out) {
    static constexpr struct {
        const char* name;
        PoseMotion motion;
    } kNames[] = {{"auto", PoseMotion::Auto},
                  {"still", PoseMotion::Still},
                  {"breathe", PoseMotion::Breathe},
                  {"cycle", PoseMotion::Cycle},
                  {"swim", PoseMotion::Swim},
                  {"fly", PoseMotion::Fly},
                  {"jump", PoseMotion::Jump},
                  {"slide", PoseMotion::Slide},
                  {"fall", PoseMotion::Fall},
                  {"dance", PoseMotion::Dance},
                  {"slump", PoseMotion::Slump},
                  {"raise_left", PoseMotion::RaiseLeft},
                  {"raise_right", PoseMotion::RaiseRight},
                  {"throw", PoseMotion::Throw}};
    // The match is exact and case-sensitive, so "Cycle" is unknown; out is then left as it was.
    for (const auto& n : kNames)
        if (text == n.name) {
            out = n.motion;
            return true;
        }
    return false;
}

} // namespace Engine
