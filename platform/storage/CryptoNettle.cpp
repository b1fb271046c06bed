/*
 * Implements the Crypto functions on nettle and the system's random source. The functions share no
 * state: each call sets up its own context and returns a new buffer, except RandomBytes, which
 * fills the caller's. Input that cannot be decoded gives nullopt, so callers must tell that apart
 * from an empty result, which is valid.
 */
#include "platform/storage/Crypto.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/pbkdf2.h>

#include <sys/random.h>

#include <algorithm>
#include <cerrno>

namespace Engine {

Crypto::Bytes Crypto::DesCbcEncrypt(const DesKey& key, const DesBlock& iv, std::span<const uint8_t> plain) {
    // A full last block still gets padding, so the end can always be found: 5 bytes get three
    // bytes of 3, and 8 bytes get eight bytes of 8, making 16.
    const std::size_t pad = kDesBlockSize - plain.size() % kDesBlockSize;
    Bytes data(plain.begin(), plain.end());
    data.insert(data.end(), pad, static_cast<uint8_t>(pad));
    des_ctx ctx;
    des_set_key(&ctx, key.data()); // weak keys still encrypt; the format has no say in the key
    // nettle overwrites the vector it is given with the last cipher block, so it works on a copy
    // and the caller's iv stays as it was.
    DesBlock chain = iv;
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), kDesBlockSize, chain.data(),
                data.size(), data.data(), data.data());
    return data;
}

std::optional<Crypto::Bytes> Crypto::DesCbcDecrypt(const DesKey& key, const DesBlock& iv,
                                                   std::span<const uint8_t> cipher) {
    // nettle needs whole blocks, and the refusal of empty input is what lets data.back() be read
    // below.
    if (cipher.empty() || cipher.size() % kDesBlockSize != 0) return std::nullopt;
    Bytes data(cipher.size());
    des_ctx ctx;
    des_set_key(&ctx, key.data());
    DesBlock chain = iv;
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), kDesBlockSize, chain.data(),
                cipher.size(), data.data(), cipher.data());
    // The last byte tells the padding length, and that many bytes must all hold it: 16 bytes
    // ending in 3, 3, 3 give 13 bytes of text. The range check keeps the loop inside the last
    // block.
    const uint8_t pad = data.back();
    if (pad == 0 || pad > kDesBlockSize) return std::nullopt;
    for (std::size_t i = data.size() - pad; i < data.size(); ++i)
        if (data[i] != pad) return std::nullopt;
    data.resize(data.size() - pad);
    return data;
}

Crypto::Bytes Crypto::Pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                     unsigned iterations, std::size_t length) {
    Bytes out(length);
    // nettle asserts that iterations is above zero, so such calls return first, with `length` zero
    // bytes and no key derived.
    if (length == 0 || iterations == 0) return out;
    pbkdf2_hmac_sha1(password.size(), password.data(), iterations, salt.size(), salt.data(), length,
                     out.data());
    return out;
}

std::string Crypto::Base64Encode(std::span<const uint8_t> data) {
    // The length includes the padding but no terminator: 5 bytes give 8 characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(out.data(), data.size(), data.data());
    return out;
}

namespace {
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // "=" lands here too, which is how Base64Decode refuses padding in the middle of the text.
    return -1;
}
} // namespace

std::optional<Crypto::Bytes> Crypto::Base64Decode(std::string_view text) {
    // nettle's decoder skips whitespace and accepts loose input, so the text is
    // checked here first and only canonical Base64 reaches it.
    if (text.size() % 4 != 0) return std::nullopt;
    // At most two "=" are counted, so a third is treated as a digit and refused. Empty text passes
    // and decodes to no bytes.
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    const std::size_t digits = text.size() - padding;
    for (std::size_t i = 0; i < digits; ++i)
        if (Base64Value(text[i]) < 0) return std::nullopt;
    if (padding > 0) {
        // The last digit before the padding may not carry bits that no byte uses.
        const int last = Base64Value(text[digits - 1]);
        // "TQ==" is accepted because Q is 16 and its low four bits are zero; "TR==" is refused
        // because R is 17.
        if ((padding == 1 && (last & 0x03)) || (padding == 2 && (last & 0x0f))) return std::nullopt;
    }
    Bytes out(BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t written = out.size();
    if (!base64_decode_update(&ctx, &written, out.data(), text.size(), text.data()) ||
        !base64_decode_final(&ctx))
        return std::nullopt;
    // The buffer was sized as if there were no padding, so it is cut to the bytes really decoded:
    // "TQ==" reserves 3 and keeps 1.
    out.resize(written);
    return out;
}

bool Crypto::RandomBytes(std::span<uint8_t> out) {
#ifdef __EMSCRIPTEN__
    // The browser's crypto.getRandomValues, at most 256 bytes a call.
    for (std::size_t done = 0; done < out.size(); done += 256)
        if (getentropy(out.data() + done, std::min<std::size_t>(256, out.size() - done)) != 0) return false;
    return true;
#else
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from what is done. After false, `out` may be partly filled.
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
#endif
}

} // namespace Engine
