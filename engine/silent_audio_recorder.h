// An audio back end that makes no sound and records every play, stop and
// volume change, so tests and the headless game can read the sounds played.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio_backend.h"

namespace Vandelorp::Engine {

enum class SoundEventKind { Play, PlayOneShot, Stop, Volume };

struct SoundEvent {
    SoundEventKind kind = SoundEventKind::Play;
    std::string player;
    std::string clip;  // empty for a stop or volume change of a player without a clip
    float volume = 0;  // the player's volume when it happened
    bool isLoop = false;
    bool operator==(const SoundEvent&) const = default;
};

class SilentAudioRecorder : public AudioBackend {
public:
    SilentAudioRecorder();

    // Accepts WAV and OGG files (checked by their headers), so a broken sound
    // asset fails here as it would on a device.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& name, std::span<const std::uint8_t> bytes,
                                              std::string* error = nullptr) override;
    std::unique_ptr<AudioPlayer> CreatePlayer(const std::string& name) override;
    bool IsAudible() const override { return false; }

    // Everything recorded, oldest first.
    const std::vector<SoundEvent>& GetEvents() const { return *events; }
    void ClearEvents() { events->clear(); }
    // The clips that were played (Play and PlayOneShot), in order; with a
    // player name only that player's, with isAudibleOnly only those played at
    // a volume above zero.
    std::vector<std::string> GetPlayedClips(const std::string& player = "", bool isAudibleOnly = false) const;

private:
    std::shared_ptr<std::vector<SoundEvent>> events;
};

}  // namespace Vandelorp::Engine
