#pragma once
// The cipher, key derivation and encodings the saved records need. The desktop build
// implements this header with nettle and the OS random source; another platform
// links its own implementation of the same functions.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Crypto {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr std::size_t kDesBlockSize = 8;
    using DesKey = std::array<uint8_t, 8>;
    using DesBlock = std::array<uint8_t, kDesBlockSize>;

    // DES in CBC mode with PKCS #7 padding (1 to 8 bytes, always present).
    static Bytes DesCbcEncrypt(const DesKey& key, const DesBlock& iv, std::span<const uint8_t> plain);
    // nullopt when the length is not a positive multiple of 8 or the padding is wrong.
    static std::optional<Bytes> DesCbcDecrypt(const DesKey& key, const DesBlock& iv,
                                              std::span<const uint8_t> cipher);

    // PBKDF2 (RFC 2898) with HMAC-SHA1.
    static Bytes Pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                unsigned iterations, std::size_t length);

    // Standard alphabet, '=' padding, no line breaks.
    static std::string Base64Encode(std::span<const uint8_t> data);
    // Strict: nullopt for any character outside the alphabet, a bad length or padding,
    // whitespace, or stray bits in the last character.
    static std::optional<Bytes> Base64Decode(std::string_view text);

    // Fills `out` from the OS; false when the OS random source failed.
    static bool RandomBytes(std::span<uint8_t> out);

    static std::span<const uint8_t> AsBytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
};

} // namespace Engine
