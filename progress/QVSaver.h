#pragma once
// Whole records kept as one encrypted text each in the settings store, under
// "qv_savedata" + the record's tag. The stored text is Base64 of
//   8 random IV bytes | DES-CBC (PKCS #7) of the record's JSON in UTF-8
// with the DES key = the first 8 bytes of PBKDF2-HMAC-SHA1(password, salt = IV, 5 rounds).
// Stored saves depend on every byte of this, so none of it may change.
//
// The password is a setting whose default is the one saves were always written with;
// it is never logged.
#include "platform/runtime/Debug.h"
#include "platform/storage/Crypto.h"
#include "platform/storage/PlayerPrefs.h"

#include <optional>
#include <string>
#include <string_view>

class QVSaver {
public:
    static constexpr const char* SAVE_FILE_NAME = "qv_savedata";
    static constexpr const char* DEFAULT_PASSWORD = "brindlehoop";
    static constexpr int Iterations = 5;

    // An empty password is refused (the old one stays): nothing could be stored with it.
    static void SetPassword(std::string_view password);
    static void ResetPassword() { SetPassword(DEFAULT_PASSWORD); }

    static void SetDirty(bool bB) { m_bDirty = bB; }
    static bool IsDirty() { return m_bDirty; }

    static std::string Key(std::string_view extend) {
        return std::string(SAVE_FILE_NAME) + std::string(extend);
    }

    // Records have `std::string ToJson() const` and `static std::optional<T> FromJson(std::string_view)`.
    // False when nothing was stored (no random IV could be drawn).
    template <class T> static bool Save(const T& obj, std::string_view extend) {
        const std::string text = Encrypt(obj.ToJson(), Password());
        if (text.empty()) return false;
        Engine::PlayerPrefs::SetString(Key(extend), text);
        m_bDirty = false;
        return true;
    }

    // nullopt when absent, undecryptable or not a valid record.
    template <class T> static std::optional<T> Load(std::string_view extend) {
        const std::string text = Engine::PlayerPrefs::GetString(Key(extend), "");
        if (text.empty()) {
            Engine::Debug::Log("First load game m_data!");
            return std::nullopt;
        }
        std::string json;
        if (!TryDecrypt(text, Password(), json)) return std::nullopt;
        std::optional<T> record = T::FromJson(json);
        if (!record) Engine::Debug::LogError("QVSaver: the record under " + Key(extend) + " is not readable");
        return record;
    }

    template <class T> static std::string GetStringData(const T& obj) {
        return Encrypt(obj.ToJson(), Password());
    }

    // Throws std::invalid_argument "PlainText NULL" for a missing text (a null view) and
    // "password NULL" for an empty password. Empty (and logged) when the OS gave no random IV.
    static std::string Encrypt(std::string_view plainText, std::string_view password);
    // The same with a given IV, for checking the format against known answers.
    static std::string EncryptWithIV(std::string_view plainText, std::string_view password,
                                     const Engine::Crypto::DesBlock& iv);
    // Never throws: any failure (bad Base64, length, padding, wrong password) gives "" and false.
    static bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText);
    // With the password setting.
    static bool TryDecrypt(std::string_view cipherText, std::string& plainText) {
        return TryDecrypt(cipherText, Password(), plainText);
    }

private:
    static const std::string& Password();
    static inline bool m_bDirty = true;
};
