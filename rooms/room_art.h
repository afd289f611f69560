// The pictures of the bonus rooms, read once from the rooms' atlas
// (assets/Rooms/rooms.png and .json, made by tools/assets/make_room_art.py).
#pragma once

#include <array>
#include <string>

#include "engine/sprite.h"

namespace Vandelorp::Engine {
class AssetCatalogue;
}

namespace Vandelorp::GameScreen {

struct RoomArt {
    static constexpr const char* ATLAS = "Rooms/rooms";
    static constexpr int TUTORIAL_ICON_COUNT = 8;
    static constexpr int LESSON_COUNT = 6;

    Engine::Sprite chestRoomBackground;
    Engine::Sprite freeGiftRoomBackground;
    Engine::Sprite surpriseRoomBackground;
    Engine::Sprite titleRibbon;
    Engine::Sprite chestClosed;
    Engine::Sprite chestOpened;
    Engine::Sprite key;
    Engine::Sprite rewardHint;
    Engine::Sprite rewardShuffle;
    Engine::Sprite rewardWallpaper;
    Engine::Sprite rewardNone;
    Engine::Sprite sunray;
    Engine::Sprite checkMark;
    Engine::Sprite redCross;
    Engine::Sprite hand;
    // Icon k of the tutorial board is tutorialIcons[k - 1].
    std::array<Engine::Sprite, TUTORIAL_ICON_COUNT> tutorialIcons;
    // Lesson n of the step indicator is lessonIcons[n - 1].
    std::array<Engine::Sprite, LESSON_COUNT> lessonIcons;

    // Reads the atlas. False, with the reason, when it is missing, malformed
    // or lacks a sprite; the sprites found are filled in either way.
    static bool Load(const Engine::AssetCatalogue& catalogue, RoomArt& art, std::string& error);
};

}  // namespace Vandelorp::GameScreen
