#pragma once
// The localiser: loads the menu texts ("Text/Eng/Menu", one tag line per key) once and
// answers look-ups; a key it does not know answers "". It lives on its own object that
// survives scene loads.
#include "platform/runtime/Behaviour.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QVLocalizerText;

struct LocalizerTemp {
    std::string m_tag;
    std::string m_text;
};

class theLocalizer : public Engine::Behaviour {
public:
    static constexpr const char* MENU_TEXT_FILE = "Text/Eng/Menu";

    std::map<std::string, std::string, std::less<>> m_dTags;
    std::unordered_map<std::string, std::string> m_hTags;
    std::vector<LocalizerTemp> m_tempList;
    static inline bool m_bUseDictionary = true;

    static bool UseDictionary() { return m_bUseDictionary; }
    static void SetUseDictionary(bool b) { m_bUseDictionary = b; }

    // Makes the localiser when there is none ("theLocalizer" object); answers it.
    static theLocalizer* Initialize();
    // The localiser, made on first use.
    static theLocalizer* I();

    const std::string& GetText(std::string_view sTag) const;
    // Reads a tag text of key lines; with flag the pairs go to m_tempList instead.
    bool Add(std::string_view sFileName, bool flag);
    void AddText(const std::string& sTag, std::string sText);
    void Register(QVLocalizerText* localizerText);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<theLocalizer> s_instance;
};
