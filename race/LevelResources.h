#pragma once
// The pieces a level loader builds tracks from: background segments, gate templates and
// colour schemes.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Template.h"
#include "race/LevelColors.h"

#include <vector>

class LevelResources : public Engine::Behaviour {
public:
    Engine::Template m_firstBGSegment; // optional first background piece
    std::vector<Engine::Template> m_bgSegments;
    std::vector<Engine::Template> m_questionGates; // the first is the tutorial gate
    std::vector<FogColor> m_colors;

    const Engine::Template* GetBG(int index) const;
    const Engine::Template* GetRandomQuesGate(bool isTUT) const;
    const Engine::Template* GetRandomBG() const;
    const FogColor* GetRandomColor() const;

private:
    static int Draw(size_t count);
};
