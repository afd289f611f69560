// The audio back end that sounds clips on the audio device through SDL_mixer.
#pragma once

#include <memory>
#include <string>

#include "engine/audio_backend.h"

namespace Vandelorp::Engine {

// Opens the audio device when made (one per process: SDL_mixer's channels are
// global). Each player has a channel of its own for its clip (looping with
// SDL_mixer's loops = -1); one-shots take a free channel of a shared pool, the
// oldest one-shot giving way when all are busy. When no device can be opened
// it logs why and plays silently: clips still load, players keep their state
// as on a device and IsAudible() is false.
class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int ONE_SHOT_CHANNELS = 16;

    MixerAudioBackend();
    ~MixerAudioBackend() override;

    std::shared_ptr<const AudioClip> LoadClip(const std::string& name, std::span<const std::uint8_t> bytes,
                                              std::string* error = nullptr) override;
    std::unique_ptr<AudioPlayer> CreatePlayer(const std::string& name) override;
    bool IsAudible() const override;

    struct Device;  // the open device and its channels, shared with clips and players

private:
    std::shared_ptr<Device> device;
};

}  // namespace Vandelorp::Engine
