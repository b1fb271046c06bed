#pragma once
// The trophy room in the race scene, where the camera rests behind the home page. It shows
// the trophies won so far, the next one as a silhouette, and unveils a trophy earned since
// the room was last shown: the camera turns to it and zooms in, the trophy pops up with an
// effect, and the home page opens after it. Otherwise the player may drag to look along
// the shelves, within a few tens of degrees.
//
// Sections: LibraryTouchControl | LibraryRoomHandler
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/RuntimeLocal.h"
#include "progress/UITournamentProgressNew.h"

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

class CameraFollow;
class CombineEffect;
class TrophyEntity;

// ---- LibraryTouchControl ----

// The room's drag: the pointer's movement over the last frame while a press that did not
// start on the UI lasts.
class LibraryTouchControl {
public:
    static constexpr float PRESSED_TIMER = 0.5f;
    static constexpr float PRESSED_DELTA = 1.0f;
    static inline float zDis = 10.0f;

    int m_touch = -1;
    float m_touchTime = -1.0f;
    bool m_touched = false;
    glm::vec3 m_touchStartPos{0.0f};
    glm::vec3 m_touchCurrPos{0.0f};

    void OnUpdate();
    // The last frame's movement over the screen width (x by 8.5, y by 10.5); zero when idle.
    glm::vec3 GetDir() const;
    // Seconds since the press began; 1000000 before any press.
    float GetTimeSinceTouch() const;
    bool IsTouched() const { return m_touched; }
    void ResetMe();
};

// ---- LibraryRoomHandler ----

class LibraryRoomHandler : public Engine::Behaviour {
public:
    static constexpr float kTurnSpeed = -160.0f; // degrees of yaw per unit of drag and second
    static constexpr float kUnveilFOVOffset = -15.0f;
    static constexpr float kHomeDelay = 1.5f;

    Engine::Ref<Engine::Transform> m_camMarker;
    Engine::Ref<Engine::GameObject> m_homePlayer;
    glm::vec3 m_orgRot{0.0f}; // the marker's starting local rotation (Euler degrees)
    LibraryTouchControl m_control;
    float m_maxDeltaAngle = 35.0f;
    std::vector<Engine::Ref<TrophyEntity>> m_trophies;
    Engine::Ref<TrophyEntity> m_currTrophy;
    float m_timer = 0.0f;
    Engine::Ref<CombineEffect> m_newTrophyUnlockedEffect;
    TrophyData m_nextTrophy;
    // The race camera; the race controller's when the scene leaves it unset.
    Engine::Ref<CameraFollow> m_cameraFollow;

    // What the room shows as won, kept for the whole game (a new game starts without it).
    static inline Engine::RuntimeLocal<std::optional<TrophyData>> _currTrophy;

    void Awake() override;
    void Start() override;
    void Update() override;

    // A trophy earned since the room last showed one is waiting to be unveiled; the race
    // controller opens the home page itself only when there is none.
    bool HaveNewTrophyUnlocked();
    // The race starts: the room goes.
    void SetOut();
    // Shows every model as won, locked or the current grade.
    void UpdateTrophy();
    // The current level's trophy, when it is not the one on show, as a silhouette.
    TrophyEntity* CheckBlack();
    TrophyEntity* GetTrophy(Trophy trophy) const;
    // The trophy the room shows as won, read once per game.
    static TrophyData GetCurrTrophy();
    // The room has handed over to the home page after an unveiling.
    bool IsHomeOpened() const { return m_homeOpened; }

private:
    static TrophyData WonTrophy();
    CameraFollow* Camera() const;
    // Turns the marker to face `target`, keeping its starting pitch and roll.
    void TurnMarkerTo(const Engine::Transform* target);
    void Unveil(TrophyEntity* model);
    void Drag();
    void GoToHome();
    Engine::Routine GoToHomeRoutine();
    void OpenHome();
    bool m_nextKnown = false;
    bool m_homeOpened = false;
};
