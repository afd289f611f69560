// The audio back end the game plays through: loads clips and makes players.
// MixerAudioBackend sounds them on the device; SilentAudioRecorder records them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio_clip.h"
#include "engine/audio_player.h"

namespace Vandelorp::Engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Makes a clip from a sound file's bytes (WAV or OGG, as read from the
    // asset catalogue). On failure returns null and, when error is given,
    // says why there; never throws.
    virtual std::shared_ptr<const AudioClip> LoadClip(const std::string& name, std::span<const std::uint8_t> bytes,
                                                      std::string* error = nullptr) = 0;
    // A new player (no clip, volume 1, not looping). Players and clips may
    // outlive the back end; the device closes when the last of them is gone.
    virtual std::unique_ptr<AudioPlayer> CreatePlayer(const std::string& name) = 0;
    // Whether sound reaches a device (false for the recorder, or when no device could be opened).
    virtual bool IsAudible() const = 0;

protected:
    // The sound file kinds the game ships: RIFF/WAVE and Ogg.
    static bool IsKnownSoundFile(std::span<const std::uint8_t> bytes);
};

}  // namespace Vandelorp::Engine
