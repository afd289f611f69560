// AssetParsers: what each content parser takes, what it refuses and why, and
// that a wallpaper picture is only decoded when it fits the pool.
#include "content/asset_parsers.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Vandelorp::Content::AssetParsers;

namespace {

// Filler for the pools. A byte that still holds this value after a decode shows that nothing was
// written there.
constexpr std::uint8_t UNTOUCHED = 0x5A;

// A lossless WebP picture of one colour (R, G, B, A), made in memory.
std::vector<std::uint8_t> EncodePicture(int width, int height, std::array<std::uint8_t, 4> rgba) {
    // Four bytes a pixel. The product is worked out in std::size_t, not int, so it matches the
    // type of the vector's size.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy(rgba.begin(), rgba.end(), pixels.begin() + i);
    std::uint8_t* out = nullptr;
    // The encoder allocates the buffer itself and returns it through out, so the bytes are copied
    // before WebPFree gives it back. Lossless coding matters because the tests compare exact pixel
    // words.
    const std::size_t size = WebPEncodeLosslessRGBA(pixels.data(), width, height, width * 4, &out);
    std::vector<std::uint8_t> bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

// The same lossless picture with another size written in its header (VP8L:
// signature byte, then 14 bits width - 1 and 14 bits height - 1, little-endian).
std::vector<std::uint8_t> WithLosslessSize(std::vector<std::uint8_t> bytes, int width, int height) {
    constexpr std::size_t HEADER = 20;  // RIFF, size, WEBP, VP8L, chunk size
    // If another chunk came first, the size bits would sit elsewhere and the patch below would
    // damage something else. The at() call throws if the encoder gave no bytes.
    EXPECT_EQ(bytes.at(HEADER), 0x2F);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[HEADER + 1 + i]) << (8 * i);
    // The mask clears the 28 size bits and keeps the top four, which hold the alpha flag and the
    // version. For 16384 x 16384 both fields become 0x3FFF and together fill 0x0FFFFFFF. A larger
    // side would spill out of its 14 bits.
    bits = (bits & ~0x0FFFFFFFu) | static_cast<std::uint32_t>(width - 1) | static_cast<std::uint32_t>(height - 1) << 14;
    for (int i = 0; i < 4; ++i) bytes[HEADER + 1 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

// A file that cannot be opened gives an empty vector, not an error, so a test that relies on the
// content has to check the size first.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Decoded {
    bool isOk = false;
    // Both start at -1, so that the 0 expected after a refusal can only have been written by the
    // parser.
    int width = -1, height = -1;
    std::string error;
};

// The pool stays with the caller, which looks at its bytes afterwards to see what the decoder
// wrote.
Decoded Decode(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& pool) {
    Decoded d;
    d.isOk = AssetParsers::DecodeWallpaperInto(bytes, pool, d.width, d.height, d.error);
    return d;
}

}  // namespace

TEST(AssetParsersTest, BoardSizeListIsTakenWholeOrRefusedWithAReason) {
    struct Case {
        const char* name;
        const char* text;
        bool isTaken;
        const char* reason;  // part of the error of a refused list
    };
    // Apart from 5 x 5, the refused pairs of whole numbers have an even product, so the odd-count
    // rule cannot be what refuses them. 15 x 4 is 60 cells and fails on its rows alone, 2 x 9 is
    // 18 and fails on its columns. 18446744073709551614 is 2^64 - 2, which would turn into -2 if
    // narrowed to a signed type.
    const std::vector<Case> cases = {
        {"playable sizes", "[[7,4],[6,5],[14,8],[1,2]]", true, ""},
        {"nothing left", "[]", true, ""},
        {"not JSON", "[[7,4],[6,", false, "parse error"},
        {"not an array", "{\"rows\":7}", false, "not a JSON array"},
        {"an odd cell count", "[[7,4],[5,5]]", false, "not playable"},
        {"too many rows", "[[15,4]]", false, "not playable"},
        {"too many columns", "[[2,9]]", false, "not playable"},
        {"no rows", "[[0,4]]", false, "not playable"},
        {"negative", "[[-8,4]]", false, "not playable"},
        {"a huge unsigned side", "[[18446744073709551614,4]]", false, "not playable"},
        {"a fraction", "[[8,4.0]]", false, "not playable"},
        {"a side as text", "[[\"8\",4]]", false, "not playable"},
        {"not a pair", "[[7,4],[8]]", false, "not playable"},
        {"three sides", "[[7,4,1]]", false, "not playable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto list = AssetParsers::ParseBoardSizes(c.text, &error);
        // This has to be an ASSERT, because the list is dereferenced below and an empty optional
        // must not be.
        ASSERT_EQ(list.has_value(), c.isTaken) << error;
        if (c.isTaken) {
            // A list that is taken comes back unchanged, with the same entries in the same order.
            EXPECT_EQ(*list, nlohmann::json::parse(c.text));
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(AssetParsersTest, LevelConfigurationIsAnArrayWhoseObjectsAreTheLevels) {
    std::string error;
    EXPECT_FALSE(AssetParsers::ParseLevelsConfig("{\"gridSize\":\"4,3\"}", &error));
    EXPECT_EQ(error, "not a JSON array");
    EXPECT_FALSE(AssetParsers::ParseLevelsConfig("[{\"gridSize\":", &error));
    // Only a part of the message is compared, since the rest depends on where the text breaks off.
    EXPECT_NE(error.find("parse error"), std::string::npos);

    // A byte-order mark, as editors save it, is read past.
    const auto levels =
        AssetParsers::ParseLevelsConfig("\xEF\xBB\xBF[{\"gridSize\":\"4,3\"}, 7, {\"gridSize\":\"4,4\"}]", &error);
    ASSERT_TRUE(levels) << error;
    // Levels count from 1, so level 1 is array element 0.
    ASSERT_NE(AssetParsers::GetLevelObj(*levels, 1), nullptr);
    EXPECT_EQ(AssetParsers::GetLevelObj(*levels, 1)->at("gridSize"), "4,3");
    // The 7 keeps its place in the numbering. If it were dropped, "4,4" would move up from level 3
    // to level 2.
    EXPECT_EQ(AssetParsers::GetLevelObj(*levels, 2), nullptr);  // not an object
    EXPECT_EQ(AssetParsers::GetLevelObj(*levels, 3)->at("gridSize"), "4,4");
    // 0 and 4 are the nearest numbers outside a list of three. The others would index far out of
    // the array if the range were not checked.
    for (int outside : {0, -1, 4, 1 << 30}) EXPECT_EQ(AssetParsers::GetLevelObj(*levels, outside), nullptr) << outside;
}

TEST(AssetParsersTest, LanguageTableIsAnObjectAndAMissingTextIsEmpty) {
    std::string error;
    EXPECT_FALSE(AssetParsers::ParseLanguageTable("[\"kOpen\", \"Open\"]", &error));
    EXPECT_EQ(error, "not a JSON object");
    EXPECT_FALSE(AssetParsers::ParseLanguageTable("{\"kOpen\": \"Op", &error));
    EXPECT_FALSE(error.empty());
    // Text that is not UTF-8 is refused rather than shown as garbage.
    EXPECT_FALSE(AssetParsers::ParseLanguageTable("{\"kOpen\": \"\xC3\x28\"}", &error));

    const auto table =
        AssetParsers::ParseLanguageTable(R"({"kOpen": "Abrir", "kSkip": 5, "kHelp": "\u00c9\ud83d\ude00"})", &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(AssetParsers::GetLanguageString(*table, "kOpen"), "Abrir");
    EXPECT_EQ(AssetParsers::GetLanguageString(*table, "kHelp"), "\xC3\x89\xF0\x9F\x98\x80");
    EXPECT_EQ(AssetParsers::GetLanguageString(*table, "kSkip"), "");  // not a text
    EXPECT_EQ(AssetParsers::GetLanguageString(*table, "kNoSuchKey"), "");
    // A null value stands for a table that was not loaded; the lookup must cope with it although
    // it is no object.
    EXPECT_EQ(AssetParsers::GetLanguageString(nlohmann::json(), "kOpen"), "");
}

TEST(AssetParsersTest, AtlasIndexRectanglesFitOnlyWhollyInsideThePicture) {
    // Far corners past the int range once added up must not wrap round into the picture.
    const std::string text = R"({"ok": {"x": 0, "y": 0, "w": 64, "h": 32},
        "edge": {"x": 63, "y": 31, "w": 1, "h": 1},
        "wide": {"x": 1, "y": 0, "w": 64, "h": 1},
        "wraps": {"x": 2147483647, "y": 2147483647, "w": 2147483647, "h": 2147483647},
        "huge": {"x": 4294967296, "y": 0, "w": 1, "h": 1},
        "negative": {"x": -1, "y": 0, "w": 2, "h": 2},
        "texts": {"x": "0", "y": "0", "w": "4", "h": "4"},
        "empty": {"x": 0, "y": 0, "w": 0, "h": 4},
        "not a frame": [0, 0, 4, 4]})";
    std::string error;
    const auto index = AssetParsers::ParseAtlasIndex(text, &error);
    ASSERT_TRUE(index) << error;
    EXPECT_FALSE(index->contains("not a frame")) << "entries that are not objects are left out";
    // FitsIn allows an edge that touches the border: "edge" ends at 63 + 1 = 64 and 31 + 1 = 32,
    // while "wide" ends at 1 + 64 = 65. For "wraps" the sum 4294967294 would be -2 in a 32-bit int
    // and look smaller than 64.
    const std::map<std::string, bool> fits = {{"ok", true},    {"edge", true},      {"wide", false},  {"wraps", false},
                                              {"huge", false}, {"negative", false}, {"texts", false}, {"empty", false}};
    // Nine entries go in and eight come out. Equal sizes also mean that no entry is left unchecked
    // by the loop.
    ASSERT_EQ(index->size(), fits.size());
    for (const auto& [name, isInside] : fits) EXPECT_EQ(index->at(name).FitsIn(64, 32), isInside) << name;
    // 4294967296 is 2^32. Cut to 32 bits it would be 0, and the frame would seem to fit at the
    // left edge.
    EXPECT_EQ(index->at("huge").x, -1) << "a number beyond the int range reads as missing";

    for (const char* bad : {"[]", "{\"a\":", "", "null"}) {
        // Cleared each time, so that the message of an earlier text cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(AssetParsers::ParseAtlasIndex(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(AssetParsersTest, AWallpaperDecodesIntoThePoolAsARGBWords) {
    std::vector<std::uint8_t> pool(64 * 1024, UNTOUCHED);
    const Decoded d = Decode(EncodePicture(5, 3, {0x10, 0x80, 0xF0, 0xC8}), pool);
    ASSERT_TRUE(d.isOk) << d.error;
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.height, 3);
    std::uint32_t first = 0;
    std::memcpy(&first, pool.data(), 4);
    // The colours are not multiplied by alpha: with alpha 0xC8, blue 0xF0 would otherwise come out
    // near 0xBC.
    EXPECT_EQ(first, 0xC81080F0u);  // A, R, G, B from the top of the word down
    std::uint32_t last = 0;
    // The last of 15 pixels starts at byte 56, so rows follow each other without padding.
    std::memcpy(&last, pool.data() + (5 * 3 - 1) * 4, 4);
    EXPECT_EQ(last, first);
    EXPECT_EQ(pool[5 * 3 * 4], UNTOUCHED);  // nothing after the picture
}

TEST(AssetParsersTest, APictureMustFitThePoolAndIsCheckedBeforeDecoding) {
    // The game's pool holds 2560 x 1600 exactly.
    std::vector<std::uint8_t> pool(AssetParsers::WALLPAPER_POOL_SIZE, UNTOUCHED);
    // 2560 x 1600 x 4 is 16384000 bytes. A picture that fills the pool to the last byte is still
    // taken.
    Decoded d = Decode(EncodePicture(2560, 1600, {1, 2, 3, 255}), pool);
    ASSERT_TRUE(d.isOk) << d.error;
    EXPECT_EQ(d.width, 2560);
    EXPECT_EQ(d.height, 1600);
    std::uint32_t last = 0;
    std::memcpy(&last, pool.data() + pool.size() - 4, 4);
    EXPECT_EQ(last, 0xFF010203u);  // the last pixel fills the pool's last four bytes

    struct Case {
        const char* name;
        int width, height;
        std::size_t poolSize;
    };
    // The size is read from the header alone: past it these pictures hold the
    // pixels of a 1 x 1 one, so only a check made before decoding refuses
    // them as too large rather than as damaged.
    const std::vector<Case> cases = {
        {"one column too wide", 2561, 1600, AssetParsers::WALLPAPER_POOL_SIZE},
        {"one row too tall", 2560, 1601, AssetParsers::WALLPAPER_POOL_SIZE},
        {"the largest WebP picture", 16384, 16384, AssetParsers::WALLPAPER_POOL_SIZE},
        {"a pool one byte short", 20, 10, 20 * 10 * 4 - 1},
        {"no pool", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first three cases need more than the full pool: 2561 x 1600 is 6400 bytes over. The
        // fourth needs 800 bytes and gets 799.
        std::vector<std::uint8_t> small(c.poolSize, UNTOUCHED);
        // Assigning a new Decoded puts the -1 marks back, so the sizes of the picture decoded
        // above cannot leak into this check.
        d = Decode(WithLosslessSize(EncodePicture(1, 1, {9, 9, 9, 9}), c.width, c.height), small);
        EXPECT_FALSE(d.isOk);
        EXPECT_NE(d.error.find("does not fit"), std::string::npos) << d.error;
        EXPECT_EQ(d.width, 0);
        EXPECT_EQ(d.height, 0);
        // A refusal leaves the pool as it was, so a picture decoded there earlier would survive.
        EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](std::uint8_t b) { return b == UNTOUCHED; }));
    }
}

TEST(AssetParsersTest, BytesThatAreNoStillWebPPictureAreRefused) {
    const fs::path seeds = fs::path(VANDELORP_SOURCE_DIR) / "fuzz" / "corpus" / "fuzz_wallpaper_webp";
    std::vector<std::uint8_t> lossy = ReadBytes(seeds / "lossy_16x24.webp");
    // Stops here if the seed was not read. Half of an empty file would be refused for another
    // reason than the one expected.
    ASSERT_GT(lossy.size(), 40u);
    // The RIFF, WEBP and VP8 tags stand at their proper offsets 0, 8 and 12, so a check of the
    // tags alone would take this text for a picture.
    const std::string text = "RIFF....WEBPVP8 not really a picture";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"text", std::vector<std::uint8_t>(text.begin(), text.end()), "not a WebP picture"},
        {"nothing", {}, "not a WebP picture"},
        {"a PNG", ReadBytes(fs::path(VANDELORP_SOURCE_DIR) / "assets" / "IconSetAtlases" / "iconset-1.png"),
         "not a WebP picture"},
        {"a picture cut short", std::vector<std::uint8_t>(lossy.begin(), lossy.begin() + lossy.size() / 2),
         "cannot be decoded"},
        {"an animation", ReadBytes(seeds / "animated_16x24.webp"), "animated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> pool(64 * 1024);
        const Decoded d = Decode(c.bytes, pool);
        EXPECT_FALSE(d.isOk);
        // The reason tells the cases apart: the cut picture still passes as WebP and fails only
        // when its pixels are read.
        EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
        EXPECT_EQ(d.width, 0);
        EXPECT_EQ(d.height, 0);
    }
    std::vector<std::uint8_t> pool(64 * 1024);
    // The same bytes decode when complete, so the refusal above comes from the cut.
    EXPECT_TRUE(Decode(lossy, pool).isOk);  // the whole file is fine
}
