#pragma once
// Start markers of a level and the templates its computer runners are made from.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Template.h"

#include <vector>

class LevelEntity;
class OppPlayer;
class PosMarker;

class LevelOppPosMarkers : public Engine::Behaviour {
public:
    // A template and whether at most one runner per race may come from it.
    struct OppTemplate {
        Engine::Template tmpl;
        bool useOnce = false;
    };

    Engine::Ref<PosMarker> m_playerPosMarker;
    std::vector<Engine::Ref<PosMarker>> m_markers;
    std::vector<OppTemplate> m_oppPrefabs;
    std::vector<OppTemplate> m_oppSPrefabs; // used first on level 1
    Engine::Ref<Engine::Transform> m_centerMarker;

    void Awake() override;
    std::vector<OppPlayer*> CreateOpps(int count, LevelEntity* levelEntity);
};
