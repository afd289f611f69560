/*
 * Fills a RoomArt from one atlas. The atlas is read into a map of sprites by name, each field then
 * takes its picture from that map, and the names not found decide the result at the end.
 */
#include "rooms/room_art.h"

#include <map>

#include "dialogs/atlas_reader.h"

namespace Vandelorp::GameScreen {

using DialogsScreen::AtlasReader;
using Engine::Sprite;

bool RoomArt::Load(const Engine::AssetCatalogue& catalogue, RoomArt& art, std::string& error) {
    std::map<std::string, Sprite> sprites;
    // When the atlas cannot be read, art stays untouched and the reader has the error string to
    // fill.
    if (!AtlasReader::Read(catalogue, ATLAS, sprites, error)) return false;
    std::string missing;
    const auto get = [&](const std::string& name) { return AtlasReader::Take(sprites, name, missing); };
    art.chestRoomBackground = get("bg-chest");
    art.freeGiftRoomBackground = get("bg-freegift");
    art.surpriseRoomBackground = get("bg-surprise");
    art.titleRibbon = get("title-ribbon");
    art.chestClosed = get("chest-closed");
    art.chestOpened = get("chest-open");
    art.key = get("room-key");
    art.rewardHint = get("reward-hint");
    art.rewardShuffle = get("reward-shuffle");
    art.rewardWallpaper = get("reward-wallpaper");
    art.rewardNone = get("reward-none");
    art.sunray = get("sunray");
    art.checkMark = get("check-mark");
    art.redCross = get("red-cross");
    art.hand = get("hand");
    // Sprite names count from 1 and the array from 0: i = 0 takes tut-icon-1 and i = 7 takes
    // tut-icon-8.
    for (int i = 0; i < TUTORIAL_ICON_COUNT; ++i)
        art.tutorialIcons[static_cast<std::size_t>(i)] = get("tut-icon-" + std::to_string(i + 1));
    for (int i = 0; i < LESSON_COUNT; ++i)
        art.lessonIcons[static_cast<std::size_t>(i)] = get("lesson-" + std::to_string(i + 1));
    // Tested once after all pictures were asked for, so a single absent sprite does not keep the
    // others from being filled in.
    if (!missing.empty()) {
        error = std::string(ATLAS) + ".json lacks " + missing;
        return false;
    }
    return true;
}

}  // namespace Vandelorp::GameScreen
