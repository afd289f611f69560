// An audio back end that makes no sound and records every play, stop and
// volume change, so tests and the headless game can read the sounds played.
#include "engine/silent_audio_recorder.h"

namespace Vandelorp::Engine {

namespace {

class RecordedClip : public AudioClip {
public:
    // Keeps only the name, which is how the recorded events identify a clip.
    explicit RecordedClip(std::string name) : AudioClip(std::move(name)) {}
};

// Turns each playback hook into one event on a list shared by all players of the recorder, so
// events of different players stay in the order they happened.
class RecordingPlayer : public AudioPlayer {
public:
    RecordingPlayer(std::string name, std::shared_ptr<std::vector<SoundEvent>> sink)
        : AudioPlayer(std::move(name)), events(std::move(sink)) {}

protected:
    void StartClip(const AudioClip& clip, bool loop, float atVolume) override {
        Record(SoundEventKind::Play, clip.GetName(), atVolume, loop);
    }
    // Without a clip the event gets an empty clip name; the volume is the player's current one.
    void StopSounds(const AudioClip* stoppedClip, bool) override {
        Record(SoundEventKind::Stop, stoppedClip ? stoppedClip->GetName() : "", GetVolume(), IsLoop());
    }
    void ApplyVolume(float newVolume) override {
        Record(SoundEventKind::Volume, GetClip() ? GetClip()->GetName() : "", newVolume, IsLoop());
    }
    // One-shots are recorded as not looping, whatever the player's own loop setting.
    void StartOneShot(const AudioClip& oneShot, float atVolume) override {
        Record(SoundEventKind::PlayOneShot, oneShot.GetName(), atVolume, false);
    }
    // No clip length is tracked here, so a started clip is not seen to end by itself.
    bool IsSounding() const override { return true; }

private:
    void Record(SoundEventKind kind, const std::string& clip, float volume, bool loop) {
        events->push_back({kind, GetName(), clip, volume, loop});
    }

    // Shared ownership keeps the list valid for a player that outlives its recorder.
    std::shared_ptr<std::vector<SoundEvent>> events;
};

}  // namespace

SilentAudioRecorder::SilentAudioRecorder() : events(std::make_shared<std::vector<SoundEvent>>()) {}

std::shared_ptr<const AudioClip> SilentAudioRecorder::LoadClip(const std::string& name,
                                                               std::span<const std::uint8_t> bytes,
                                                               std::string* error) {
    // The bytes are only checked, not kept. The error text is written on failure only.
    if (!IsKnownSoundFile(bytes)) {
        if (error) *error = "Sound \"" + name + "\" is not a WAV or OGG file";
        return nullptr;
    }
    return std::make_shared<RecordedClip>(name);
}

std::unique_ptr<AudioPlayer> SilentAudioRecorder::CreatePlayer(const std::string& name) {
    return std::make_unique<RecordingPlayer>(name, events);
}

std::vector<std::string> SilentAudioRecorder::GetPlayedClips(const std::string& player, bool isAudibleOnly) const {
    std::vector<std::string> played;
    for (const SoundEvent& e : *events) {
        if (e.kind != SoundEventKind::Play && e.kind != SoundEventKind::PlayOneShot) continue;
        // An empty player name matches every player.
        if (!player.empty() && e.player != player) continue;
        // Judges the volume at the moment of play: a clip started at 0 and turned up later is left
        // out.
        if (isAudibleOnly && e.volume <= 0) continue;
        played.push_back(e.clip);
    }
    return played;
}

}  // namespace Vandelorp::Engine
