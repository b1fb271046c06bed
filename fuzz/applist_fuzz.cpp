// The downloaded cross-promotion list: any text through the list reader. Every app it
// answers comes from an APP line of the text.
#include "platform/runtime/Debug.h"
#include "services/AppList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetSink([](Engine::LogType, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<AppURLInfo> apps = ParseAppList(text);
    size_t lines = 0;
    for (size_t at = text.find("APP"); at != std::string_view::npos; at = text.find("APP", at + 1))
        ++lines;
    if (apps.size() > lines) std::abort();
    return 0;
}
