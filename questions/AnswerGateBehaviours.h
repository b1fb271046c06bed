#pragma once
// The five looks of an answer gate: brick wall, breaking wall, plain wall, fly trap, wall trap.
#include "questions/AnswerGateBehaviour.h"

namespace Engine {
class Animator;
class GameObject;
class Transform;
} // namespace Engine
class CombineEffect;

// An intact wall that swaps for loose bricks (which fall apart) the first time it is passed.
class BrickWallBehaviour : public AnswerGateBehaviour {
public:
    Engine::Ref<Engine::GameObject> m_fakeWall;
    Engine::Ref<Engine::GameObject> m_wallHolder;

    void SetUp(bool isCorrect) override;
    void StartBehaviour(bool isCorrect) override;
    void HideLook() override;
};

// Vanishes like the base and plays its breaking effect at every pass.
class BrokenWallBehaviour : public AnswerGateBehaviour {
public:
    Engine::Ref<CombineEffect> m_brokenEffect;
    void StartBehaviour(bool isCorrect) override;
};

// Stays visible whatever happens.
class BrokenHideBehaviour : public AnswerGateBehaviour {
public:
    void StartBehaviour(bool) override {}
};

// A floating trap that bobs and snaps at every crash.
class FlyTrapBehaviour : public AnswerGateBehaviour {
public:
    Engine::Ref<Engine::Animator> m_trapAnimator;
    Engine::Ref<Engine::Transform> m_holder;
    float m_offset = -1.0f;

    void StartBehaviour(bool isCorrect) override;
    void Update() override;
};

// A trap in the wall: fires once, or at every crash with m_isRepeat.
class WallTrapBehaviour : public AnswerGateBehaviour {
public:
    Engine::Ref<CombineEffect> m_effect;
    Engine::Ref<Engine::Animator> m_trapAnimator;
    bool m_isRepeat = false;

    void StartBehaviour(bool isCorrect) override;
};
