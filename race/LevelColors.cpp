/*
 * Writes fog, ambient light and camera colour from component fields. The static colours carry a
 * level's choice into FogSettings: Awake takes the fog colour and Start the camera colour.
 */
#include "race/LevelColors.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

using Engine::RenderSettings;

void LevelAmbientColor::Apply() const {
    RenderSettings::ambientLight = m_ambientColor;
    RenderSettings::reflectionIntensity = m_intensity;
    RenderSettings::fog = true;
    RenderSettings::fogMode = Engine::FogMode::Linear;
    RenderSettings::fogStartDistance = m_fogNear;
    RenderSettings::fogEndDistance = m_fogFar + _fogFar;
    RenderSettings::fogColor = m_fogCol;
}

void FogSettings::Awake() {
    // Black means that nothing was handed over, so a black fog cannot be passed this way.
    if (!FogColor::IsBlack(_overrideCol)) {
        m_fogCol = _overrideCol;
        // Reset after use, so a later FogSettings does not pick up the same colour.
        _overrideCol = {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

void FogSettings::Start() {
    if (FogColor::IsBlack(_cameraCol)) return;
    if (Engine::Camera* cam = Engine::Camera::main()) cam->backgroundColor = _cameraCol;
}

void FogSettings::Update() {
    RenderSettings::fog = true;
    RenderSettings::fogMode = Engine::FogMode::Linear;
    RenderSettings::fogStartDistance = m_near;
    RenderSettings::fogEndDistance = m_far;
    RenderSettings::fogColor = m_fogCol;
}

void FogSettings::OnDestroy() {
    _overrideCol = {0.0f, 0.0f, 0.0f, 1.0f};
    _cameraCol = {0.0f, 0.0f, 0.0f, 1.0f};
}
