// The board's sounds: the game's AudioManager behind the board's interface.
#pragma once

#include "board/board_collaborators.h"

namespace Vandelorp::Device {
// Declared only, since a reference needs no full type here; the .cpp includes the real header to
// make the calls.
class AudioManager;
}  // namespace Vandelorp::Device

namespace Vandelorp::GameScreen {

class BoardAudioLink : public Board::IBoardAudio {
public:
    explicit BoardAudioLink(Device::AudioManager& audio) : audio(audio) {}

    void PlayClick() override;
    void PlayCoin() override;
    void PlayDealBoard() override;
    void PlayEarn() override;
    void PlayExplosion() override;
    void PlayExtraTime() override;
    void PlayHint() override;
    void PlayMatchFound() override;
    void PlayMatchNotFound() override;
    void PlayShuffle() override;

private:
    // Not owned: the manager must outlive this link, which uses it on each call.
    Device::AudioManager& audio;
};

}  // namespace Vandelorp::GameScreen
