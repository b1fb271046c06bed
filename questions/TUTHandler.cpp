/*
 * Shows one tutorial hint at a time by playing an animator state and setting its text. The shown
 * type and the moment of showing are kept so that others can ask which hint is up and for how
 * long.
 */
#include "questions/TUTHandler.h"

#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "ui/QVText.h"
#include "ui/theLocalizer.h"

// These strings are the animator's state names, so a rename must be made in both places.
const char* TUTHandler::TypeName(Type t) {
    switch (t) {
    case Type::MOV_LEFT: return "MOV_LEFT";
    case Type::MOV_RIGHT: return "MOV_RIGHT";
    case Type::MOV_LEFT_RIGHT: return "MOV_LEFT_RIGHT";
    case Type::HOLD: return "HOLD";
    default: return "INVALID";
    }
}

void TUTHandler::ShowTUT(Type type) {
    if (!m_animator) return;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    m_animator->Play(TypeName(type), 0, 0.0f);
    if (m_tutText)
        m_tutText->SetText(type == Type::HOLD ? std::string("HOLD TO SPEED UP!")
                                              : theLocalizer::I()->GetText("MENU_SWIPE_TO_ANSWER_TEXT"));
    m_type = type;
    // Holds the clock time of showing, not a duration; GetTimeSinceShow subtracts it.
    m_timeSinceShow = Engine::Time::time();
}

void TUTHandler::HideTUT() {
    gameObject()->SetActive(false);
    m_type = Type::INVALID;
}

bool TUTHandler::IsShowing() const { return gameObject()->activeSelf(); }

float TUTHandler::GetTimeSinceShow() const { return Engine::Time::time() - m_timeSinceShow; }
