// What every bonus room is given by the game screen that owns it: the
// engine, the player data, assets, sounds, haptics, ads, the cloud copy, the
// game screen itself, the pictures, and the measurements of the screen it
// lays itself out by.
#pragma once

#include <memory>
#include <string>

#include "core/constants.h"
#include "engine/math.h"

namespace Vandelorp::Engine {
class Engine;
class FontFace;
class TextNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Board {
struct BoardArt;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::Content {
class AssetsManager;
}
namespace Vandelorp::Device {
class AudioManager;
class VibrationManager;
}  // namespace Vandelorp::Device
namespace Vandelorp::DialogsScreen {
class IAdsManager;
class ICloudSave;
}  // namespace Vandelorp::DialogsScreen

namespace Vandelorp::GameScreen {

class IRoomHost;
struct RoomArt;

// The game screen's measurements (world units; the rooms are placed at the
// game screen's origin, so its local positions are theirs).
struct RoomLayout {
    // The navigation header's centre line and lower edge.
    float headerCenterYPos = 0;
    float headerEndYPos = 0;
    // The main board's limits and place.
    float boardMaxWidth = 0;
    float boardMaxHeight = 0;
    Engine::Vec2 boardLocalPos{};
    // The level's time and progress indicators.
    Engine::Vec3 timeIndicatorLocalPos{};
    float timeIndicatorScale = 1;
    Engine::Vec3 progIndicatorLocalPos{};
    float progIndicatorScale = 1;
};

struct RoomContext {
    // Whether the current language is written right to left (the rooms'
    // icon-and-label buttons are mirrored then).
    bool IsRightToLeft() const;

    // Required.
    Engine::Engine* engine = nullptr;
    Data::DataManager* dataManager = nullptr;
    Content::AssetsManager* assetsManager = nullptr;
    IRoomHost* host = nullptr;
    const RoomArt* art = nullptr;
    const Board::BoardArt* boardArt = nullptr;
    Device::AudioManager* audioManager = nullptr;
    Device::VibrationManager* vibrationManager = nullptr;
    // Optional: without them the rooms never offer a video (the free gift is
    // then free) and keep no cloud copy.
    DialogsScreen::IAdsManager* adsManager = nullptr;
    DialogsScreen::ICloudSave* cloudSave = nullptr;
    RoomLayout layout;

    // The required parts are there (the missing ones named in error otherwise).
    bool Check(std::string& error) const;

    bool IsRewardedAdReady() const;
    bool IsShowingRewardedAd() const;
    void Vibrate() const;
    void SaveCloudDataAsync() const;
    // The current language's text for key.
    std::string Text(const std::string& key) const;
    // The face of that type, or the Unicode face.
    std::shared_ptr<Engine::FontFace> Font(Utils::Constants::FontType type, bool isUseUniFont) const;
    // Sets a label's text and face.
    void SetText(Engine::TextNode& text, const std::string& key, Utils::Constants::FontType type,
                 bool isUseUniFont) const;
};

}  // namespace Vandelorp::GameScreen
