/*
 * Decides after each connection whether to show praise, and if so creates a Cheer child, plays it
 * and starts the applause. Before Init it does nothing.
 */
#include "game_screen/cheers.h"

#include "content/cloud_services_manager.h"
#include "core/constants.h"
#include "core/random_source.h"
#include "device/audio_manager.h"
#include "engine/tween_manager.h"
#include "game_screen/cheer.h"
#include "game_screen/game_screen_art.h"

namespace Vandelorp::GameScreen {

using Utils::Constants;

Cheers::Cheers() : SceneNode(NODE_NAME) {}

void Cheers::Init(const Collaborators& collaborators) {
    deps.emplace(collaborators);
}

void Cheers::OnConnectionFound(int length) {
    if (!deps) return;
    CloudServices::CloudServicesManager& cloud = deps->cloudServicesManager;
    // Tested before the draw, so a short connection uses up no random number.
    if (length < cloud.RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_CHEERS_LENGTH)) return;
    // With a chance of 30, a draw of 30 still cheers and 31 does not.
    if (deps->random.Percent() > cloud.RemoteConfigGetLongValue(Constants::REMOTE_CONFIG_KEY_CHEERS_CHANCE)) return;
    const auto& pictures = deps->art.cheers;
    if (pictures.empty()) return;
    const int pick = deps->random.Range(0, static_cast<int>(pictures.size()));
    auto* cheer = CreateChild<Cheer>(pictures[static_cast<std::size_t>(pick)]);
    cheer->Play(deps->tweens);
    deps->audioManager.PlayCheers();
}

int Cheers::GetCheerCount() const {
    int count = 0;
    // A destroyed cheer may still be among the children.
    for (const auto& child : GetChildren()) count += !child->IsDestroyed();
    return count;
}

}  // namespace Vandelorp::GameScreen
