/*
 * Pins the results of the static Helper functions for numbers, text, hashing, URL escaping, time
 * and platform names, mostly as input and expected output side by side. The project's own Sha256
 * is compared with Helper::SHA256Hash, so the two must stay in step. The time test replaces a
 * source that Helper keeps between calls and has to put it back.
 */
#include "core/helper.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/sha256.h"

using Vandelorp::Utils::Helper;
using Vandelorp::Utils::Sha256;

TEST(HelperTest, ClampInt) {
    struct Case {
        int val, min, max, expected;
    };
    // Covers a value above, below and on the upper bound, and a range of one value, where min and
    // max are both 0.
    for (const Case& c : {Case{5, 1, 3, 3}, Case{-2, 0, 10, 0}, Case{7, 0, 10, 7}, Case{0, 0, 0, 0}})
        EXPECT_EQ(Helper::ClampInt(c.val, c.min, c.max), c.expected)
            << c.val << " in [" << c.min << "," << c.max << "]";
}

TEST(HelperTest, ParseIntAndClampParsesAndClamps) {
    EXPECT_EQ(Helper::ParseIntAndClamp("42", 0, 100), 42);
    EXPECT_EQ(Helper::ParseIntAndClamp("-7", 0, 100), 0);
    EXPECT_EQ(Helper::ParseIntAndClamp("  250 ", 0, 100), 100);
    EXPECT_EQ(Helper::ParseIntAndClamp("+3", 0, 100), 3);
    EXPECT_EQ(Helper::ParseIntAndClamp("99999999999", 0, 65), 65);  // beyond 32 bits still clamps
}

TEST(HelperTest, ParseIntAndClampRejectsNonIntegers) {
    for (const char* bad : {"", "abc", "12a", "1.5", "--1", " "})
        EXPECT_THROW(Helper::ParseIntAndClamp(bad, 0, 10), std::invalid_argument) << '"' << bad << '"';
    // These 24 digits do not fit 64 bits, so the call throws; 99999999999 above does fit and is
    // clamped to 65 instead.
    EXPECT_THROW(Helper::ParseIntAndClamp("123456789012345678901234", 0, 10), std::out_of_range);
}

TEST(HelperTest, ReplaceFirst) {
    EXPECT_EQ(Helper::ReplaceFirst("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(Helper::ReplaceFirst("abc", "-", "+"), "abc");
    EXPECT_EQ(Helper::ReplaceFirst("Level {0} of {0}", "{0}", "12"), "Level 12 of {0}");
    // An empty search text leaves the input as it is, although a plain string search would find it
    // at position 0.
    EXPECT_EQ(Helper::ReplaceFirst("abc", "", "+"), "abc");
}

TEST(HelperTest, SHA256HashIsLowercaseHexOfUtf8Bytes) {
    EXPECT_EQ(Helper::SHA256Hash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Helper::SHA256Hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Helper::SHA256Hash("ü").size(), 64u);
}

// The web edition hashes with its own SHA-256: it must agree with libcrypto
// on every length, above all around the 56- and 64-byte block edges.
TEST(HelperTest, OwnSha256AgreesWithLibcrypto) {
    for (std::size_t length : {0u, 1u, 3u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u, 1000u}) {
        std::string text;
        // For length 3 the offsets are 3, 10 and 17, which gives "dkr". Longer texts run past 'z'
        // and wrap beyond 127, so bytes with the high bit set are hashed too.
        for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + (i * 7 + length) % 251));
        std::string hex;
        for (std::uint8_t byte : Sha256::Digest(text)) {
            static constexpr char kHex[] = "0123456789abcdef";
            // Digest gives raw bytes while SHA256Hash gives text, so each byte becomes two digits,
            // high half first: 0xBA turns into "ba".
            hex.push_back(kHex[byte >> 4]);
            hex.push_back(kHex[byte & 0x0F]);
        }
        EXPECT_EQ(hex, Helper::SHA256Hash(text)) << length << " bytes";
    }
}

TEST(HelperTest, EscapeURLUsesPercent20ForSpaces) {
    EXPECT_EQ(Helper::EscapeURL("a b"), "a%20b");
    EXPECT_EQ(Helper::EscapeURL("x+y&z=1"), "x%2By%26z%3D1");
    EXPECT_EQ(Helper::EscapeURL("mail@host.com"), "mail%40host.com");
    EXPECT_EQ(Helper::EscapeURL("é"), "%C3%A9");
    EXPECT_EQ(Helper::EscapeURL("safe-_.~AZaz09"), "safe-_.~AZaz09");
}

TEST(HelperTest, UnixTimeComesFromTheInstalledSource) {
    Helper::SetUnixTimeSource([] { return std::int64_t{1700000000}; });
    EXPECT_EQ(Helper::GetUnixTimeSeconds(), 1700000000);
    // Passing nullptr brings the real clock back. Without it the fixed time would stay in force
    // for later tests in the same process.
    Helper::SetUnixTimeSource(nullptr);
    EXPECT_GT(Helper::GetUnixTimeSeconds(), 1700000000);
}

TEST(HelperTest, PlatformAndStoreNamesAreEmptyOnTheDesktop) {
    EXPECT_EQ(Helper::GetPlatformName(), "");
    EXPECT_EQ(Helper::GetStoreName(), "");
}
