#include "game_screen/cheers.h"

#include "content/cloud_services_manager.h"
#include "core/constants.h"
#include "core/random_source.h"
#include "device/audio_manager.h"
#include "engine/engine.h"
#include "game_screen/cheer.h"
#include "game_screen/game_screen_manager.h"

namespace Vandelorp::GameScreen {

using Utils::Constants;

Cheers::Cheers() : SceneNode(NODE_NAME) {}

void Cheers::Init(GameScreenManager& owner, Utils::RandomSource& rng) {
    gameScreenManager = &owner;
    random = &rng;
}

void Cheers::OnConnectionFound(int length) {
    if (!gameScreenManager) return;
    CloudServices::CloudServicesManager& cloud = gameScreenManager->GetCloudServicesManager();
    if (length < cloud.RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_CHEERS_LENGTH)) return;
    if (random->Percent() > cloud.RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_CHEERS_CHANCE)) return;
    const auto& pictures = gameScreenManager->GetArt().cheers;
    if (pictures.empty()) return;
    const int pick = random->Range(0, static_cast<int>(pictures.size()));
    auto* cheer = CreateChild<Cheer>(pictures[static_cast<std::size_t>(pick)]);
    cheer->Play(gameScreenManager->GetEngine().GetTweens());
    if (Device::AudioManager* audio = gameScreenManager->GetAudioManager()) audio->PlayCheers();
}

int Cheers::GetCheerCount() const {
    int count = 0;
    for (const auto& child : GetChildren()) count += !child->IsDestroyed();
    return count;
}

}  // namespace Vandelorp::GameScreen
