// Reading a picture atlas: screens that read the same atlas share one decoded
// picture while any of them uses it.
#include "dialogs/atlas_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/asset_catalogue.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace Vandelorp::DialogsScreen {
namespace {

const std::filesystem::path ASSETS = std::filesystem::path(VANDELORP_SOURCE_DIR) / "assets";

TEST(AtlasReaderTest, ScreensReadingOneAtlasShareItsPictureWhileItIsInUse) {
    Engine::AssetCatalogue catalogue(ASSETS);
    std::map<std::string, Engine::Sprite> first, second;
    std::string error;
    ASSERT_TRUE(AtlasReader::Read(catalogue, "Rooms/rooms", first, error)) << error;
    ASSERT_TRUE(AtlasReader::Read(catalogue, "Rooms/rooms", second, error)) << error;
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, sprite] : first) {
        EXPECT_EQ(second.at(name).GetTexture(), sprite.GetTexture()) << name << ": one decoded picture";
        EXPECT_TRUE(second.at(name) == sprite) << name;
    }
    // Once nothing uses the picture, the next read decodes it afresh.
    const std::weak_ptr<Engine::Texture> picture = first.begin()->second.GetTexture();
    first.clear();
    second.clear();
    EXPECT_TRUE(picture.expired());
    std::map<std::string, Engine::Sprite> third;
    ASSERT_TRUE(AtlasReader::Read(catalogue, "Rooms/rooms", third, error)) << error;
    EXPECT_TRUE(third.begin()->second.GetTexture() != nullptr);
}

}  // namespace
}  // namespace Vandelorp::DialogsScreen
