/*
 * Brings the services up in one pass when the loading scene wakes and publishes the loader through
 * i, which GameIcon reads. The analytics flag is static, so it outlives any single loader.
 */
#include "race/QVGameLoader.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/FindObjects.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/services/Analytics.h"
#include "progress/QVMusicSave.h"
#include "progress/UserData.h"
#include "services/FacebookHandler.h"
#include "services/QVAdsHandler.h"
#include "services/QVCrossPromotionHandler.h"
#include "services/QVNativeShare.h"
#include "services/QVRemoteCfgs.h"
#include "ui/UIHandler.h"
#include "ui/theLocalizer.h"

namespace QV {

void QVGameLoader::Awake() {
    UserData::Init();
    Engine::Application::SetTargetFrameRate(60);
    i = this;
    QVMusicSave::Init();
    theLocalizer::Initialize();
    FacebookHandler::Init();
    // A second loader in the same process skips the analytics start but still refreshes the
    // configs below.
    if (!GA_hasInitializeBeenCalled) {
        Engine::GameAnalytics::Initialize();
        GA_hasInitializeBeenCalled = true;
        QVGARemoteCfgs::Init();
    }
    QVGARemoteCfgs::UpdateConfigs();
    QVCrossPromotionHandler::Initialize();
    QVNativeShare::Initialize();
    theLocalizer::Initialize(); // a second call does nothing
    QVAdsHandler::Initialize();
    // A root kept from an earlier load is found here, so coming back to this scene does not stack
    // a second one.
    if (!Engine::FindObjectOfType<UIHandler>(true) && UITemplate) {
        Engine::GameObject* ui = Engine::Instantiate(UITemplate);
        if (ui) Engine::Object::DontDestroyOnLoad(ui);
    }
}

void QVGameLoader::Start() { QVAdsHandler::Initialize(); }

void QVGameLoader::OnDestroy() {
    // A loader that a newer one has replaced must not clear the newer one's reference.
    if (i.Get() == this) i = nullptr;
}

std::string QVGameLoader::GameIcon() { return i ? i->m_gameIcon : std::string(); }

} // namespace QV
