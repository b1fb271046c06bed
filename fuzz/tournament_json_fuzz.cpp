// The stored opponents' list: any text either fails or reads back the same after writing.
#include "platform/runtime/Debug.h"
#include "progress/TournamentUser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetSink([](Engine::LogType, std::string_view) {}); // warnings and errors too
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto users = TournamentUser::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!users) return 0;
    const auto again = TournamentUser::FromJson(users->ToJson());
    if (!again || again->m_list != users->m_list) __builtin_trap();
    return 0;
}
