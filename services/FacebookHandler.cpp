/*
 * Keeps one component that starts the social SDK and reports activation, either at once when the
 * SDK is already up or from its start callback. Level events go straight to the SDK and are
 * dropped while it is not ready.
 */
#include "services/FacebookHandler.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/SocialSdk.h"

void FacebookHandler::Init() {
    if (FacebookHandler* fb = I.Get()) {
        fb->InitFB();
        return;
    }
    Engine::GameObject* go = Engine::GameObject::Create("FacebookHandler");
    if (!go) return;
    go->AddComponent<FacebookHandler>(); // its creation step starts the SDK
}

void FacebookHandler::Awake() {
    I = this;
    Engine::Object::DontDestroyOnLoad(gameObject());
    InitFB();
}

void FacebookHandler::OnDestroy() {
    // Cleared only by the current holder, so a second instance going away does not unset the
    // first's successor.
    if (I.Get() == this) I = nullptr;
}

void FacebookHandler::InitFB() {
    if (m_isInitialing || m_isInitialized) return;
    if (!Engine::SocialSdk::IsInitialized()) {
        // Set before the start call, so that repeated calls do not start the SDK twice and the
        // callback can clear it. After a failure both flags are false and a later Init tries
        // again.
        m_isInitialing = true;
        Engine::Ref<FacebookHandler> self(this);
        Engine::SocialSdk::Init([self] {
            if (FacebookHandler* fb = self.Get()) fb->InitCallback();
        });
        return;
    }
    Engine::SocialSdk::ActivateApp();
    m_isInitialized = true;
}

void FacebookHandler::InitCallback() {
    m_isInitialing = false;
    if (Engine::SocialSdk::IsInitialized()) {
        Engine::SocialSdk::ActivateApp();
        m_isInitialized = true;
    } else {
        Engine::Debug::Log("Failed to Initialize the Facebook SDK");
    }
}

void FacebookHandler::LogLevelEvent(const std::string& id, bool finished) {
    if (!Engine::SocialSdk::IsInitialized()) return;
    Engine::SocialSdk::LogAppEvent("fb_mobile_level_achieved", 0.0f,
                                   {{"fb_level", id}, {"fb_success", finished ? "1" : "0"}});
}
