#pragma once
// The unqualified name of a type, taken from the compiler's function signature
// ("QVAudioManager" for QVAudioManager, "Foo" for ns::Foo).
#include <string>
#include <string_view>

namespace Engine {

template <class T> std::string TypeName() {
    std::string_view s = __PRETTY_FUNCTION__; // "... [with T = ns::Foo; ...]"
    const auto start = s.find("T = ");
    if (start == std::string_view::npos) return "Object";
    s.remove_prefix(start + 4);
    s = s.substr(0, s.find_first_of(";]"));
    if (const auto colon = s.rfind("::"); colon != std::string_view::npos) s.remove_prefix(colon + 2);
    return std::string(s);
}

} // namespace Engine
