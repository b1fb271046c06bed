#include "racers/NameLabel.h"

#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"

void NameLabel::SetText(const std::string& text) {
    m_text = text;
    if (m_label) m_label->SetText(text);
}

void NameLabel::LateUpdate() {
    // Which way the name faces shows only in a drawn frame.
    if (const Engine::Runtime* rt = Engine::Runtime::Current(); !rt || !rt->drawsFrames()) return;
    const Engine::Camera* cam = Engine::Camera::main();
    if (!cam || !m_label) return;
    if (Engine::Transform* canvas = m_label->transform()->parent())
        canvas->SetRotation(cam->transform()->rotation());
}
