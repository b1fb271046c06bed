// Stored record values through decryption: as given (mostly bad Base64), and Base64 of
// the input (so that the cipher and padding checks see arbitrary blocks).
#include "platform/runtime/Debug.h"
#include "platform/storage/Crypto.h"
#include "progress/LineLinksData.h"
#include "progress/QVSaver.h"
#include "progress/SaveData.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetSink([](Engine::LogType, std::string_view) {}); // warnings and errors too
    return 0;
}

namespace {
void Decrypt(std::string_view stored) {
    std::string plain;
    if (!QVSaver::TryDecrypt(stored, QVSaver::DEFAULT_PASSWORD, plain)) {
        if (!plain.empty()) __builtin_trap(); // a failure never hands out text
        return;
    }
    if (auto data = SaveData::FromJson(plain)) {
        if (!SaveData::FromJson(data->ToJson())) __builtin_trap();
    }
    if (auto links = LineLinksData::FromJson(plain)) {
        if (!LineLinksData::FromJson(links->ToJson())) __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Decrypt(std::string_view(reinterpret_cast<const char*>(data), size));
    Decrypt(Engine::Crypto::Base64Encode(std::span(data, size)));
    return 0;
}
