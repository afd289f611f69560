// What a player would tap next in a bonus room, the daily reward dialog or
// the surprise unlock dialog: the autoplay bot asks this once the room or
// dialog is up and taps the answer through the real touch path. Every answer
// leads the room to its end: the chest room's keys and videos are all used,
// the free gift is opened, the surprise board and the tutorial are played
// through (never skipped), the daily reward is taken (doubled when a video
// is ready) and the surprise is unlocked when a video is ready.
#pragma once

#include "core/random_source.h"

namespace Vandelorp::Engine {
class ButtonNode;
class SceneNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::DialogsScreen {
class DailyRewardDialog;
class SurpriseUnlockDialog;
}  // namespace Vandelorp::DialogsScreen

namespace Vandelorp::GameScreen {
class ChestRoom;
class FreeGiftRoom;
class SurpriseRoom;
class TutorialRoom;
}  // namespace Vandelorp::GameScreen

namespace Vandelorp::DevTools {

class RoomsAutoplay {
public:
    // Null: nothing to tap now (a video or an animation is on; ask again later).
    // A closed chest while keys are left; the watch-video button while the
    // offer stands and a video is ready, else no thanks; continue at the end.
    static Engine::SceneNode* NextChestRoomTap(const GameScreen::ChestRoom& room, bool isVideoReady,
                                               Utils::RandomSource& rng);
    // The open button, then continue once the gift is out.
    static Engine::SceneNode* NextFreeGiftRoomTap(const GameScreen::FreeGiftRoom& room);
    // A tile of a joinable pair (the second one once the first is selected).
    // isShuffleNeeded: no pair is joinable and the board is quiet; the bot
    // then presses the dash's shuffle button (the room shuffles for free
    // itself when the game allows it).
    struct SurpriseMove {
        Engine::SceneNode* tile = nullptr;
        bool isShuffleNeeded = false;
    };
    static SurpriseMove NextSurpriseRoomMove(const GameScreen::SurpriseRoom& room);
    // The target tile during the script; after it, a tile of a joinable pair.
    static Engine::SceneNode* NextTutorialRoomTap(const GameScreen::TutorialRoom& room);
    // A gift, then the doubling video when one is ready, else exit.
    static Engine::ButtonNode* NextDailyRewardTap(const DialogsScreen::DailyRewardDialog& dialog, bool isVideoReady,
                                                  Utils::RandomSource& rng);
    // The watch-video button when a video is ready, else lose rewards.
    static Engine::ButtonNode* NextSurpriseUnlockTap(const DialogsScreen::SurpriseUnlockDialog& dialog,
                                                     bool isVideoReady);
};

}  // namespace Vandelorp::DevTools
