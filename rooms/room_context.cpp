/*
 * Forwards the rooms' requests to the managers the context points at. Check is meant to come
 * first: Vibrate, Text and Font use their pointers without a test, while the ad and cloud pointers
 * are optional and tested on each call.
 */
#include "rooms/room_context.h"

#include "content/assets_manager.h"
#include "device/vibration_manager.h"
#include "dialogs/dialogs_collaborators.h"
#include "engine/text_node.h"

namespace Vandelorp::GameScreen {

using Utils::Constants;

bool RoomContext::Check(std::string& error) const {
    std::string missing;
    const auto need = [&missing](const void* p, const char* name) {
        // The comma goes in once a name is already listed, so a context without the engine and
        // audio gives "a room needs the engine, audio".
        if (!p) missing += (missing.empty() ? "" : ", ") + std::string(name);
    };
    need(engine, "the engine");
    need(dataManager, "the player data");
    need(assetsManager, "the assets");
    need(host, "the game screen");
    need(art, "the room pictures");
    need(boardArt, "the board pictures");
    need(audioManager, "audio");
    need(vibrationManager, "vibration");
    if (missing.empty()) return true;
    error = "a room needs " + missing;
    return false;
}

// Without an ads manager the answer is false, so callers need no null test of their own.
bool RoomContext::IsRewardedAdReady() const {
    return adsManager && adsManager->CheckIfRewardedAdReady();
}

bool RoomContext::IsShowingRewardedAd() const {
    return adsManager && adsManager->IsShowingRewardedAd();
}

void RoomContext::Vibrate() const {
    vibrationManager->Vibrate();
}

void RoomContext::SaveCloudDataAsync() const {
    if (cloudSave) cloudSave->SaveCloudDataAsync();
}

std::string RoomContext::Text(const std::string& key) const {
    return assetsManager->GetLanguageString(key);
}

std::shared_ptr<Engine::FontFace> RoomContext::Font(Constants::FontType type, bool isUseUniFont) const {
    // The Unicode face wins: type is ignored when isUseUniFont is set.
    return assetsManager->GetFontAsset(isUseUniFont ? Constants::FontType::ARIAL_UNICODE : type);
}

void RoomContext::SetText(Engine::TextNode& text, const std::string& key, Constants::FontType type,
                          bool isUseUniFont) const {
    text.SetText(Text(key));
    text.SetFont(Font(type, isUseUniFont));
}

bool RoomContext::IsRightToLeft() const {
    // Falls back to left to right without assets, so this can be asked before Check has passed.
    return assetsManager && assetsManager->GetIsCurrentLanguageRightToLeft();
}

}  // namespace Vandelorp::GameScreen
