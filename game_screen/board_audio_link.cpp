/*
 * Hands each sound the board asks for straight to the AudioManager given at construction, keeping
 * no state and making no checks of its own, so whether and how a sound is heard is decided
 * entirely there.
 */
#include "game_screen/board_audio_link.h"

#include "device/audio_manager.h"

namespace Vandelorp::GameScreen {

void BoardAudioLink::PlayClick() {
    audio.PlayClick();
}
void BoardAudioLink::PlayCoin() {
    audio.PlayCoin();
}
void BoardAudioLink::PlayDealBoard() {
    audio.PlayDealBoard();
}
void BoardAudioLink::PlayEarn() {
    audio.PlayEarn();
}
void BoardAudioLink::PlayExplosion() {
    audio.PlayExplosion();
}
void BoardAudioLink::PlayExtraTime() {
    audio.PlayExtraTime();
}
void BoardAudioLink::PlayHint() {
    audio.PlayHint();
}
void BoardAudioLink::PlayMatchFound() {
    audio.PlayMatchFound();
}
void BoardAudioLink::PlayMatchNotFound() {
    audio.PlayMatchNotFound();
}
void BoardAudioLink::PlayShuffle() {
    audio.PlayShuffle();
}

}  // namespace Vandelorp::GameScreen
