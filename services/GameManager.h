#pragma once
// The game's one manager: holds the resources (skins, countries, reward lists) and makes
// sure the player owns and wears something from the first start on.
#include "qv/QVGameManager.h"

class ResourcesManager;

class GameManager : public QV::QVGameManager {
public:
    static inline Engine::Ref<GameManager> I;
    Engine::Ref<ResourcesManager> m_rsManager;

    void Awake() override;
    void OnDestroy() override;
};
