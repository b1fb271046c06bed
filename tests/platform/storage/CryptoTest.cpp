// Known answers and failure cases of the cipher, key derivation and Base64.
#include "platform/storage/Crypto.h"

#include <gtest/gtest.h>

#include <string>

using Engine::Crypto;

namespace {
std::string Hex(std::span<const uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Reads two digits at a time, so "0c60" gives the bytes 0x0c and 0x60. An odd last digit is left
// out, and std::stoi throws on a pair that does not start as a hex number.
Crypto::Bytes FromHex(std::string_view hex) {
    Crypto::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// The text must hold at most N bytes, that is 2 * N digits, because the copy does not check the
// size of the array. A shorter text leaves the rest zero.
template <std::size_t N> std::array<uint8_t, N> Array(std::string_view hex) {
    std::array<uint8_t, N> out{};
    const auto bytes = FromHex(hex);
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}
} // namespace

TEST(Crypto, Pbkdf2KnownAnswers) {
    // RFC 6070 vectors, then the save format's own: password "brindlehoop", IV 00..07 as salt, 5 rounds.
    EXPECT_EQ(Hex(Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("password"), Crypto::AsBytes("salt"), 1, 20)),
              "0c60c80f961f0e71f3a9b524af6012062fe037a6");
    EXPECT_EQ(Hex(Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("password"), Crypto::AsBytes("salt"), 4096, 20)),
              "4b007901b765489abead49d926f721d065a429c1");
    const auto salt = FromHex("0001020304050607");
    // SHA-1 yields 20 bytes a block, so asking for 8 checks that the result is cut to length,
    // while the calls above take one whole block.
    EXPECT_EQ(Hex(Crypto::Pbkdf2HmacSha1(Crypto::AsBytes("brindlehoop"), salt, 5, 8)), "fd8d16fb3af89fc8");
}

TEST(Crypto, DesCbcKnownAnswerAndPadding) {
    // The classic DES example block, as the first CBC block under a zero IV.
    const auto key = Array<8>("133457799bbcdff1");
    const Crypto::DesBlock zero{};
    const auto plain = FromHex("0123456789abcdef");
    const auto cipher = Crypto::DesCbcEncrypt(key, zero, plain);
    ASSERT_EQ(cipher.size(), 16u); // a whole block of padding follows
    EXPECT_EQ(Hex(std::span(cipher).first(8)), "85e813540f0ab405");

    const auto iv = Array<8>("0001020304050607");
    // Lengths 0 to 17 cover empty text, part blocks, the exact multiples 8 and 16, and one byte
    // past each.
    for (std::size_t n = 0; n <= 17; ++n) {
        SCOPED_TRACE(n);
        Crypto::Bytes text(n);
        for (std::size_t i = 0; i < n; ++i)
            text[i] = static_cast<uint8_t>('a' + i);
        const auto c = Crypto::DesCbcEncrypt(key, iv, text);
        // Padding always adds 1 to 8 bytes: 7 bytes of text become 8, 8 become 16 and 17 become
        // 24.
        EXPECT_EQ(c.size(), 8 * (n / 8 + 1));
        const auto back = Crypto::DesCbcDecrypt(key, iv, c);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, text);
    }
}

TEST(Crypto, DesCbcRejectsBadLengthAndPadding) {
    const auto key = Array<8>("0f1e2d3c4b5a6978");
    const auto iv = Array<8>("a0a1a2a3a4a5a6a7");
    // A single block decrypts to exactly its plaintext, so each case picks the last bytes.
    auto oneBlock = [&](std::string_view block8) {
        // Eight bytes encrypt to two blocks, the second being pure padding. Dropping it leaves a
        // block whose own last bytes are then read as the padding.
        auto cipher = Crypto::DesCbcEncrypt(key, iv, Crypto::AsBytes(block8));
        cipher.resize(8);
        return cipher;
    };
    EXPECT_FALSE(Crypto::DesCbcDecrypt(key, iv, oneBlock("ABCDEFGH"))); // last byte far above 8
    // The length is given because a view made from the bare literal would stop at the zero byte.
    EXPECT_FALSE(Crypto::DesCbcDecrypt(key, iv, oneBlock(std::string_view("1234567\0", 8)))); // pad 0
    EXPECT_FALSE(Crypto::DesCbcDecrypt(key, iv, oneBlock("1234567\x09")));                    // pad 9
    // The last byte claims two bytes of padding, but the one before it is 1 and not 2.
    EXPECT_FALSE(Crypto::DesCbcDecrypt(key, iv, oneBlock("123457\x01\x02")));                 // uneven pad
    const auto good = Crypto::DesCbcDecrypt(key, iv, oneBlock("123456\x02\x02"));
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(std::string(good->begin(), good->end()), "123456");

    const auto full = Crypto::DesCbcEncrypt(key, iv, Crypto::AsBytes("some record text"));
    // Even empty text encrypts to one block, so empty input can never be a valid cipher text.
    EXPECT_FALSE(Crypto::DesCbcDecrypt(key, iv, {}));
    // The 16 characters encrypt to 24 bytes; 23 is not a multiple of 8.
    EXPECT_FALSE(Crypto::DesCbcDecrypt(key, iv, std::span(full).first(full.size() - 1)));
    auto wrongKey = key;
    wrongKey[0] ^= 0x10; // bit 0 of a DES key byte is parity; flip a key bit
    // Nothing but the padding gives a wrong key away, and garbled bytes form valid padding about
    // once in 256 times. The fixed key, IV and text keep the outcome the same on every run, so new
    // values here need checking.
    EXPECT_FALSE(Crypto::DesCbcDecrypt(wrongKey, iv, full));
}

TEST(Crypto, Base64StrictDecoding) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Crypto::Base64Encode(Crypto::AsBytes(plain)), encoded);
        const auto decoded = Crypto::Base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
    // 256 is 85 * 3 + 1, so this also ends in a part group padded with two equals signs.
    const Crypto::Bytes all = [] {
        Crypto::Bytes b(256);
        for (int i = 0; i < 256; ++i)
            b[i] = static_cast<uint8_t>(i);
        return b;
    }();
    EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(all)), all);
    EXPECT_NE(Crypto::Base64Encode(all).find('+'), std::string::npos);
    EXPECT_NE(Crypto::Base64Encode(all).find('/'), std::string::npos);

    using namespace std::literals;
    // The sv suffix keeps the length, so the zero bytes in one case reach the decoder. Zh== and
    // Zm9= are well formed but have nonzero spare bits: h is 33, binary 100001, and its low four
    // bits must be 0, as they are in g, 32. The others cover missing, misplaced or excess padding,
    // white space, the URL alphabet, joined texts and non-ASCII bytes.
    for (std::string_view bad :
         {"Zg="sv, "Zg"sv, "Z==="sv, "===="sv, "Zh=="sv, "Zm9="sv, "Zm 9"sv, "Zg=\n"sv, "Zm9v\n"sv, "Zm-v"sv,
          "Zm_v"sv, "=Zm9"sv, "Zg==Zg=="sv, "Zm9v===="sv, "Zm9v\0\0\0\0"sv, "\xc3\xa9Zg="sv}) {
        EXPECT_FALSE(Crypto::Base64Decode(bad).has_value()) << bad;
    }
}

TEST(Crypto, RandomBytesAreFresh) {
    std::array<uint8_t, 16> a{}, b{};
    ASSERT_TRUE(Crypto::RandomBytes(a));
    ASSERT_TRUE(Crypto::RandomBytes(b));
    // Two fresh 16-byte values match with a chance of 1 in 2^128. The check would also catch a
    // call that reports success but leaves both arrays zero.
    EXPECT_NE(a, b);
    EXPECT_TRUE(Crypto::RandomBytes(std::span<uint8_t>()));
}
