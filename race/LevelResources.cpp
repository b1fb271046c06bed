/*
 * Hands out pointers into the template and colour lists, picked by wrapped index or by random
 * draw, with null when the list is empty.
 */
#include "race/LevelResources.h"

#include "platform/runtime/Random.h"

int LevelResources::Draw(size_t count) {
    // An empty list gives 0, as a modulo by zero would be undefined.
    return count ? Engine::Random::Range(0, 100000000) % static_cast<int>(count) : 0;
}

const Engine::Template* LevelResources::GetBG(int index) const {
    if (m_bgSegments.empty()) return nullptr;
    const int n = static_cast<int>(m_bgSegments.size());
    // The double modulo folds negative indexes into range too: with 3 segments, -1 becomes (-1 +
    // 3) % 3 = 2.
    return &m_bgSegments[static_cast<size_t>(((index % n) + n) % n)];
}

const Engine::Template* LevelResources::GetRandomQuesGate(bool isTUT) const {
    if (m_questionGates.empty()) return nullptr;
    if (isTUT) return &m_questionGates.front();
    return &m_questionGates[static_cast<size_t>(Draw(m_questionGates.size()))];
}

const Engine::Template* LevelResources::GetRandomBG() const {
    if (m_bgSegments.empty()) return nullptr;
    return &m_bgSegments[static_cast<size_t>(Draw(m_bgSegments.size()))];
}

const FogColor* LevelResources::GetRandomColor() const {
    if (m_colors.empty()) return nullptr;
    return &m_colors[static_cast<size_t>(Draw(m_colors.size()))];
}
