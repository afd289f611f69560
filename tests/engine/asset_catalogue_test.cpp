/*
 * Checks how assets are loaded in the background and handed back on the frame thread. The suite
 * writes one temporary folder of good and damaged files, and the tests only read from it, each
 * through a catalogue of its own. A load is asked for with a callback, worked on by a worker, and
 * delivered by Poll in the order asked; WaitForLoads waits for the work but delivers nothing, so
 * tests call it and then Poll. The rest covers cancelling, refused paths, loads asked for inside a
 * callback, and destruction with loads outstanding.
 */
#include "engine/asset_catalogue.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/temp_dir.h"

using namespace Vandelorp::Engine;
namespace fs = std::filesystem;

namespace {

// The folder is static and shared by the tests of the suite. A test that changed a file in it
// would affect those that run later.
class AssetCatalogueTest : public testing::Test {
protected:
    // Runs once before the first test of the suite; the damaged pictures are made from the good
    // one, so that one has to be saved first.
    static void SetUpTestSuite() {
        root = Vandelorp::Testing::FreshTempDir("vandelorp_assets_", false);
        fs::create_directories(root / "LevelsConfig");
        fs::create_directories(root / "IconSetAtlases");
        fs::create_directories(root / "Wallpapers");
        // The first three bytes are a UTF-8 byte order mark, which the text load is expected to
        // drop.
        Write("LevelsConfig/first-levels.json", "\xEF\xBB\xBF[{\"gridSize\":\"4,5\"}]");
        // The length 12 is given because the content holds NUL bytes; without it the string would
        // end after "RIFF".
        Write("Wallpapers/12.bytes", std::string("RIFF\0\0\0\0WEBP", 12));
        // A correct eight-byte PNG signature followed by text instead of chunks, so a check of the
        // signature alone would take it for a picture.
        Write("IconSetAtlases/broken.png", "\x89PNG\r\n\x1A\nnot really");
        // A PNG header that claims 100000 x 100000 pixels.
        Write("IconSetAtlases/huge.png",
              std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\x01\x86\xA0\0\x01\x86\xA0\x08\x06\0\0\0", 29));
        // Each file holds its own number, so the text delivered tells which file was read.
        for (int i = 0; i < 50; ++i) Write("LevelsConfig/n" + std::to_string(i) + ".txt", std::to_string(i));
        // 3 x 2 pixels: red, green, blue / white, black, half-transparent grey.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        // Values are alpha, red, green, blue from the high byte down; the last pixel has 128 in
        // all four.
        const Uint32 pixels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0x80808080};
        // Copied row by row because a surface's rows may be padded: pitch can be more than the 12
        // bytes that three pixels take.
        for (int y = 0; y < 2; ++y)
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels + y * 3, 3 * sizeof(Uint32));
        ASSERT_EQ(IMG_SavePNG(s, (root / "IconSetAtlases/iconset-3.png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        // The same picture cut short, and with its pixel data damaged.
        std::ifstream in(root / "IconSetAtlases/iconset-3.png", std::ios::binary);
        // The extra parentheses around the first argument keep this from being read as a function
        // declaration.
        const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t idat = png.find("IDAT");
        ASSERT_NE(idat, std::string::npos);
        // idat is where the chunk's type name starts. Keeping 8 bytes from there leaves the name
        // and four bytes of its data, and the file then ends in the middle of the chunk.
        Write("IconSetAtlases/truncated.png", png.substr(0, idat + 8));
        std::string damaged = png;
        // Inverts the first six bytes after the type name. The chunk's length and name stay right,
        // so the damage only shows when the data itself is checked or unpacked.
        for (std::size_t i = idat + 4; i < idat + 10; ++i) damaged[i] = static_cast<char>(~damaged[i]);
        Write("IconSetAtlases/corrupt.png", damaged);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }
    // Binary mode keeps the bytes as given. The stream is a temporary, so the file is closed
    // before Write returns and can be read back at once. The folder must already exist.
    static void Write(const std::string& path, const std::string& content) {
        std::ofstream(root / path, std::ios::binary) << content;
    }
    static inline fs::path root;
};

}  // namespace

TEST_F(AssetCatalogueTest, LoadsCompleteOnlyInPollOnTheFrameThread) {
    AssetCatalogue catalogue(root);
    int calls = 0;
    std::thread::id callbackThread;
    TextAsset text;
    catalogue.LoadTextAsync("LevelsConfig/first-levels.json", [&](TextAsset result) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        text = std::move(result);
    });
    EXPECT_FALSE(catalogue.IsIdle());
    catalogue.WaitForLoads();
    EXPECT_EQ(calls, 0);  // finished on a worker, not delivered yet
    // A load that has finished but is not delivered still counts as pending.
    EXPECT_EQ(catalogue.GetPendingCount(), 1u);
    catalogue.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(text.isOk) << text.error;
    EXPECT_EQ(text.value, "[{\"gridSize\":\"4,5\"}]");  // the byte order mark is dropped
    EXPECT_EQ(text.path, "LevelsConfig/first-levels.json");
    EXPECT_TRUE(catalogue.IsIdle());
    // A second Poll must not deliver the same result again.
    catalogue.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(AssetCatalogueTest, BytesAndPicturesArriveIntact) {
    AssetCatalogue catalogue(root);
    BytesAsset bytes;
    ImageAsset image;
    catalogue.LoadBytesAsync("Wallpapers/12.bytes", [&](BytesAsset r) { bytes = std::move(r); });
    catalogue.LoadImageAsync("IconSetAtlases/iconset-3.png", [&](ImageAsset r) { image = std::move(r); });
    catalogue.WaitForLoads();
    catalogue.Poll();
    ASSERT_TRUE(bytes.isOk) << bytes.error;
    EXPECT_EQ(bytes.value, (std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}));
    ASSERT_TRUE(image.isOk) << image.error;
    SDL_Surface* s = image.value.get();
    // RGBA32 means red, green, blue, alpha in memory order on any machine, which is what lets
    // pixel read the four bytes by index.
    ASSERT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    ASSERT_EQ(s->w, 3);
    ASSERT_EQ(s->h, 2);
    const auto pixel = [&](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(2, 0), (std::vector<int>{0, 0, 255, 255}));
    // Colour is not multiplied by alpha: that would have turned 128 into about 64.
    EXPECT_EQ(pixel(2, 1), (std::vector<int>{128, 128, 128, 128}));
    // The synchronous loads give the same.
    EXPECT_EQ(catalogue.LoadBytes("Wallpapers/12.bytes").value, bytes.value);
    EXPECT_EQ(catalogue.LoadImage("IconSetAtlases/iconset-3.png").value->w, 3);
}

TEST_F(AssetCatalogueTest, FailuresAndUnsafePathsAreReportedNotThrown) {
    struct Case {
        std::string path;
        std::string expectedError;
    };
    // Each case gives a path and a piece of the expected message. The path with a NUL is built
    // with its length, 30 + 1 + 4 = 35; without it the string would end at the NUL and name a file
    // that exists.
    const std::vector<Case> cases = {
        {"LevelsConfig/missing.json", "not found"},
        {"LevelsConfig", "not a file"},
        {"IconSetAtlases/broken.png", "not a readable picture"},
        {"IconSetAtlases/corrupt.png", "not a readable picture"},
        {"IconSetAtlases/truncated.png", "truncated"},
        {"Wallpapers/12.bytes", "not a readable picture"},
        {"IconSetAtlases/huge.png", "too large"},
        {"/etc/passwd", "absolute"},
        {"../vandelorp_outside.txt", "\"..\""},
        {"LevelsConfig/../../x", "\"..\""},
        {"LevelsConfig/..", "\"..\""},
        {"LevelsConfig\\first-levels.json", "backslash"},
        {std::string("LevelsConfig/first-levels.json\0.png", 35), "NUL"},
        {"", "empty"},
    };
    AssetCatalogue catalogue(root);
    std::vector<ImageAsset> results;
    for (const Case& c : cases)
        catalogue.LoadImageAsync(c.path, [&](ImageAsset r) { results.push_back(std::move(r)); });
    catalogue.WaitForLoads();
    catalogue.Poll();
    // Results are matched to cases by index below, which needs one result per case and delivery in
    // the order asked.
    ASSERT_EQ(results.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(results[i].isOk) << cases[i].path;
        EXPECT_EQ(results[i].value, nullptr);
        EXPECT_NE(results[i].error.find(cases[i].expectedError), std::string::npos)
            << cases[i].path << ": " << results[i].error;
        const TextAsset sync = catalogue.LoadText(cases[i].path);
        // A text load does not decode pictures, so the messages are compared only where the
        // failure is not about the picture's content.
        if (results[i].error.find("not a readable picture") == std::string::npos) {
            EXPECT_EQ(sync.error, results[i].error) << cases[i].path;
        }
    }
    // Ordinary names with dots are fine.
    EXPECT_EQ(AssetCatalogue::CheckAssetPath("Wallpapers/exclusive-ad-3.bytes"), "");
    // Only a whole path part of ".." is refused; "..b" and "c..d" merely contain two dots.
    EXPECT_EQ(AssetCatalogue::CheckAssetPath("a/..b/c..d/.x"), "");
}

TEST_F(AssetCatalogueTest, CancelledLoadsNeverCallBack) {
    AssetCatalogue catalogue(root);
    int calls = 0;
    auto first = catalogue.LoadTextAsync("LevelsConfig/n1.txt", [&](TextAsset) { ++calls; });
    auto second = catalogue.LoadTextAsync("LevelsConfig/n2.txt", [&](TextAsset) { ++calls; });
    // A callback may cancel a load that has finished but is not delivered yet.
    AssetCatalogue::Handle third;
    // The returned handle is dropped, which does not cancel the load. third is still empty here
    // and is filled on the next line; the callback sees the filled one because it captures by
    // reference and runs only in Poll.
    catalogue.LoadTextAsync("LevelsConfig/n0.txt", [&](TextAsset) { third.Cancel(); });
    third = catalogue.LoadTextAsync("LevelsConfig/n3.txt", [&](TextAsset) { ++calls; });
    EXPECT_TRUE(first.IsPending());
    first.Cancel();  // before or while it runs
    EXPECT_FALSE(first.IsPending());
    catalogue.WaitForLoads();
    second.Cancel();  // after it finished
    // The two left are n0 and n3; the cancelled ones no longer count.
    EXPECT_EQ(catalogue.GetPendingCount(), 2u);
    // n0 was asked for before n3, so its callback runs first and cancels n3 before its turn.
    catalogue.Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(catalogue.IsIdle());
    AssetCatalogue::Handle().Cancel();  // an empty handle is harmless
}

TEST_F(AssetCatalogueTest, ManyParallelLoadsAreDeliveredInTheOrderAsked) {
    AssetCatalogue catalogue(root, 4);
    std::vector<std::string> delivered;
    std::vector<std::string> expected;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 50; ++i) {
            const std::string path = "LevelsConfig/n" + std::to_string(i) + ".txt";
            expected.push_back(std::to_string(i));
            // On failure the message is stored in place of the text, so a mismatch below shows the
            // reason.
            catalogue.LoadTextAsync(path, [&](TextAsset r) { delivered.push_back(r.isOk ? r.value : r.error); });
        }
        // Interleave a failure and a picture: they keep their place too.
        expected.push_back("fail");
        catalogue.LoadBytesAsync("Wallpapers/none.bytes",
                                 [&](BytesAsset r) { delivered.push_back(r.isOk ? "?" : "fail"); });
        expected.push_back("image");
        catalogue.LoadImageAsync("IconSetAtlases/iconset-3.png",
                                 [&](ImageAsset r) { delivered.push_back(r.isOk ? "image" : r.error); });
    }
    // Poll as a frame loop would until everything is in.
    for (int frame = 0; !catalogue.IsIdle() && frame < 100000; ++frame) {
        catalogue.Poll();
        std::this_thread::yield();
    }
    // One comparison covers order, count and content of the 4 * 52 = 208 loads.
    EXPECT_EQ(delivered, expected);
}

TEST_F(AssetCatalogueTest, LoadsAskedForInACallbackWaitForTheNextPoll) {
    AssetCatalogue catalogue(root);
    std::vector<std::string> order;
    catalogue.LoadTextAsync("LevelsConfig/n1.txt", [&](TextAsset r) {
        order.push_back(r.value);
        // Asked for while Poll is delivering. It has to wait for the next Poll however fast it
        // finishes, so one Poll cannot go on for ever through chained loads.
        catalogue.LoadTextAsync("LevelsConfig/n2.txt", [&](TextAsset r2) { order.push_back(r2.value); });
    });
    catalogue.WaitForLoads();
    catalogue.Poll();
    EXPECT_EQ(order, std::vector<std::string>{"1"});
    catalogue.WaitForLoads();
    catalogue.Poll();
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2"}));
}

TEST_F(AssetCatalogueTest, ShutdownWithLoadsPendingJoinsCleanly) {
    bool isCalled = false;
    {
        // The inner scope destroys the catalogue with its loads undelivered, since Poll was never
        // called. isCalled lives outside it, so a callback made during destruction would still be
        // caught.
        AssetCatalogue catalogue(root);
        for (int i = 0; i < 200; ++i)
            catalogue.LoadImageAsync("IconSetAtlases/iconset-3.png", [&](ImageAsset) { isCalled = true; });
    }
    EXPECT_FALSE(isCalled);
}
