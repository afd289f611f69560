// An audio source of the game: one clip that plays (optionally looping) and
// one-shot effects that may overlap, all at the player's volume.
#include "engine/audio_player.h"

#include <algorithm>
#include <cmath>

namespace Vandelorp::Engine {

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> newClip) {
    if (newClip == clip) return;
    if (isStarted) {
        StopSounds(clip.get(), false);
        isStarted = false;
    }
    clip = std::move(newClip);
}

void AudioPlayer::SetVolume(float newVolume) {
    volume = std::isfinite(newVolume) ? std::clamp(newVolume, 0.0f, 1.0f) : 0.0f;
    ApplyVolume(volume);
}

void AudioPlayer::Play() {
    if (!clip) return;
    StartClip(*clip, isLoop, volume);
    isStarted = true;
}

void AudioPlayer::Stop() {
    StopSounds(clip.get(), true);
    isStarted = false;
}

void AudioPlayer::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot) {
    if (oneShot) StartOneShot(*oneShot, volume);
}

}  // namespace Vandelorp::Engine
