/*
 * Turns a record's text into one Base64 string and back, using DES-CBC under a key derived from
 * the password. Encrypt draws a random IV and hands it to EncryptWithIV, which stores it in front
 * of the ciphertext; TryDecrypt cuts it off again and derives the same key from it. The password
 * is one process-wide setting, so text written under one password can be read back only while that
 * password is in use.
 */
#include "progress/QVSaver.h"

#include <stdexcept>

using Engine::Crypto;

namespace {
// The static is built on the first call, so the setting is ready even for a caller that runs
// during static initialisation.
std::string& PasswordSetting() {
    static std::string password = QVSaver::DEFAULT_PASSWORD;
    return password;
}

Crypto::DesKey DeriveKey(std::string_view password, std::span<const uint8_t> salt) {
    const Crypto::Bytes bytes =
        Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(password), salt, QVSaver::Iterations, 8);
    Crypto::DesKey key{};
    // The copy is bounded by the derived bytes, not by the key, so the length asked of PBKDF2 must
    // not exceed the key's.
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}
} // namespace

void QVSaver::SetPassword(std::string_view password) {
    if (password.empty()) {
        Engine::Debug::LogWarning("QVSaver: an empty save password was refused");
        return;
    }
    PasswordSetting() = std::string(password);
}

const std::string& QVSaver::Password() { return PasswordSetting(); }

std::string QVSaver::EncryptWithIV(std::string_view plainText, std::string_view password,
                                   const Crypto::DesBlock& iv) {
    // Only a view with no data pointer is refused; an empty text such as "" is encrypted like any
    // other.
    if (plainText.data() == nullptr) throw std::invalid_argument("PlainText NULL");
    if (password.empty()) throw std::invalid_argument("password NULL");
    const Crypto::Bytes cipher =
        Crypto::DesCbcEncrypt(DeriveKey(password, iv), iv, Crypto::AsBytes(plainText));
    // The IV is stored in front because decryption needs it twice, as the salt of the key and as
    // the first CBC block. A 5-byte text pads to 8, so 16 bytes are stored.
    Crypto::Bytes stored(iv.begin(), iv.end());
    stored.insert(stored.end(), cipher.begin(), cipher.end());
    return Crypto::Base64Encode(stored);
}

std::string QVSaver::Encrypt(std::string_view plainText, std::string_view password) {
    // Tested here as well as in EncryptWithIV, so that a bad argument throws before random bytes
    // are drawn.
    if (plainText.data() == nullptr) throw std::invalid_argument("PlainText NULL");
    if (password.empty()) throw std::invalid_argument("password NULL");
    Crypto::DesBlock iv{};
    if (!Crypto::RandomBytes(iv)) {
        // A fixed IV would weaken every save; better to store nothing this time.
        Engine::Debug::LogError("QVSaver: the system gave no random bytes; the record was not saved");
        return {};
    }
    return EncryptWithIV(plainText, password, iv);
}

bool QVSaver::TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) {
    plainText.clear();
    if (cipherText.empty() || password.empty()) return false;
    const auto bytes = Crypto::Base64Decode(cipherText);
    if (!bytes) {
        Engine::Debug::LogError("QVSaver: a stored record is not valid Base64");
        return false;
    }
    // The least is the IV plus one cipher block, since padding gives even an empty text a full
    // block: 15 bytes are refused, 16 go on.
    if (bytes->size() < 2 * Crypto::kDesBlockSize) {
        Engine::Debug::LogError("QVSaver: a stored record is too short");
        return false;
    }
    Crypto::DesBlock iv{};
    std::copy_n(bytes->begin(), iv.size(), iv.begin());
    const auto plain =
        Crypto::DesCbcDecrypt(DeriveKey(password, iv), iv, std::span(*bytes).subspan(Crypto::kDesBlockSize));
    if (!plain) {
        Engine::Debug::LogError(
            "QVSaver: a stored record could not be decrypted (damaged, or another password)");
        return false;
    }
    plainText.assign(plain->begin(), plain->end());
    return true;
}
