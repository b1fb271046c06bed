#pragma once
// The finishers list on the win page: one row per place, filled in as runners cross the
// line. A row shows the place, the runner's name and flag; the player's row has its own frame
// colour, and the rows of runners that did not qualify are struck through.
#include "platform/runtime/Behaviour.h"

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine
class CharacterEntity;
class LevelEntity;
class QVText;

class UIRankNode : public Engine::Behaviour {
public:
    // The strike-through waits a moment, then grows across the row at 2 widths a second.
    static constexpr float LOSE_LINE_DELAY = 0.65f;
    static constexpr float LOSE_LINE_SPEED = 2.0f;

    Engine::Ref<Engine::Image> m_frameImage;
    Engine::Ref<QVText> m_rankText;
    Engine::Ref<QVText> m_nameText;
    Engine::Ref<Engine::Image> m_flagIcon;
    Engine::Ref<Engine::Transform> m_loseLine;

    // Shows the row for the runner at `rank` (from 0).
    void SetUp(const CharacterEntity& runner, int rank, const glm::vec4& frameColor);
    // A runner that qualified keeps a clean row; one that did not gets struck through.
    void SetResult(bool isWin);
    bool IsShown() const;

private:
    Engine::Routine StrikeThrough();
};

class UIRankList : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<UIRankNode>> m_rankUIs;
    glm::vec4 m_meColor{0.3f, 0.85f, 0.4f, 1.0f};
    // The race whose finishers are listed; the race controller's level when left empty.
    Engine::Ref<LevelEntity> m_level;

    void OnEnable() override;
    void Update() override;
};
