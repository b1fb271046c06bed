/*
 * Holds the menu texts by tag and hands them to labels. The first I() call creates the object,
 * Awake loads the file through Add and AddText, and GetText then reads the same container that
 * AddText filled.
 */
#include "ui/theLocalizer.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "qv/TagText.h"
#include "ui/QVLocalizerText.h"

namespace {
// GetText returns a reference, so a missing tag needs a string that outlives the call.
const std::string kEmpty;
}

theLocalizer* theLocalizer::Initialize() {
    if (theLocalizer* l = s_instance.Get()) return l;
    Engine::GameObject* go = Engine::GameObject::Create("theLocalizer");
    if (!go) return nullptr;
    go->AddComponent<theLocalizer>();
    // Awake sets s_instance, so the result depends on it having run during AddComponent.
    return s_instance.Get();
}

theLocalizer* theLocalizer::I() { return s_instance ? s_instance.Get() : Initialize(); }

void theLocalizer::Awake() {
    if (theLocalizer* existing = s_instance.Get(); existing && existing != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
    if (!Add(MENU_TEXT_FILE, false))
        Engine::Debug::LogWarning(std::string("theLocalizer: no texts in ") + MENU_TEXT_FILE);
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void theLocalizer::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the reference to the surviving instance.
    if (s_instance.Get() == this) s_instance = nullptr;
}

bool theLocalizer::Add(std::string_view sFileName, bool flag) {
    QV::TagFile file;
    if (file.LoadResource(sFileName) != 0) return false;
    // The text's top directory holds the key lines.
    int read = 0;
    for (const auto& line : file.m_root.m_lines) {
        std::string text;
        line->GetArgString(0, text);
        if (flag)
            m_tempList.push_back({line->m_name, std::move(text)});
        else
            AddText(line->m_name, std::move(text));
        ++read;
    }
    // A file that loads but has no lines also counts as a failure.
    return read > 0;
}

void theLocalizer::AddText(const std::string& sTag, std::string sText) {
    // Turns a typed backslash and n, two characters, into one real line break.
    for (size_t i = sText.find("\\n"); i != std::string::npos; i = sText.find("\\n", i + 1))
        sText.replace(i, 2, "\n");
    // Changing the flag after loading makes GetText search the other container, where these texts
    // are absent.
    if (m_bUseDictionary)
        m_dTags[sTag] = std::move(sText);
    else
        m_hTags[sTag] = std::move(sText);
}

const std::string& theLocalizer::GetText(std::string_view sTag) const {
    if (m_bUseDictionary) {
        auto it = m_dTags.find(sTag);
        return it != m_dTags.end() ? it->second : kEmpty;
    }
    auto it = m_hTags.find(std::string(sTag));
    return it != m_hTags.end() ? it->second : kEmpty;
}

void theLocalizer::Register(QVLocalizerText* localizerText) {
    if (localizerText) localizerText->SetLabel(GetText(localizerText->m_tag));
}
