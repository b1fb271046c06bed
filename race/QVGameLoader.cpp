#include "race/QVGameLoader.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/FindObjects.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "progress/QVMusicSave.h"
#include "progress/UserData.h"
#include "ui/UIHandler.h"
#include "ui/theLocalizer.h"

namespace QV {

void QVGameLoader::Awake() {
    UserData::Init();
    Engine::Application::SetTargetFrameRate(60);
    i = this;
    QVMusicSave::Init();
    theLocalizer::Initialize();
    // The analytics, social, cross-promotion, sharing and ad services start here once they exist.
    if (!Engine::FindObjectOfType<UIHandler>(true) && UITemplate) {
        Engine::GameObject* ui = Engine::Instantiate(UITemplate);
        if (ui) Engine::Object::DontDestroyOnLoad(ui);
    }
}

void QVGameLoader::OnDestroy() {
    if (i.Get() == this) i = nullptr;
}

std::string QVGameLoader::GameIcon() { return i ? i->m_gameIcon : std::string(); }

} // namespace QV
