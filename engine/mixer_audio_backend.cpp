// The audio back end that sounds clips on the audio device through SDL_mixer.
#include "engine/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace Vandelorp::Engine {

namespace {
constexpr int ONE_SHOT_TAG = 1;
constexpr int POOL_CHANNELS = MixerAudioBackend::ONE_SHOT_CHANNELS;

// Scales a volume in [0, 1] to SDL_mixer's integer range, rounding to the nearest step: 0.5 gives
// 64 of 128.
int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}
}  // namespace

// Channels [0, ONE_SHOT_CHANNELS) are the shared one-shot pool; every player
// gets one channel after them, so adding players never moves the pool.
struct MixerAudioBackend::Device {
    bool isOpen = false;
    // Kept apart from isOpen because the subsystem can be up while the device failed to open, and
    // the destructor has to undo just the steps that succeeded.
    bool isSubsystemUp = false;
    // Counts the player channels ever created and never shrinks; released ones wait in
    // freePlayerChannels for the next player.
    int playerChannelCount = 0;
    std::vector<int> freePlayerChannels;
    // Indexed by pool channel: the player that last started a one-shot there. The pointer is only
    // compared, never followed, and it stays after the sound has ended until the channel is reused
    // or halted.
    std::vector<const void*> oneShotOwners = std::vector<const void*>(ONE_SHOT_CHANNELS, nullptr);

    Device() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No audio (%s): playing silently", SDL_GetError());
            return;
        }
        isSubsystemUp = true;
        // Missing Ogg support is only logged, since the device can still open and play WAV clips.
        if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Ogg sounds unavailable: %s", Mix_GetError());
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 1024) != 0) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Audio device could not be opened (%s): playing silently",
                        Mix_GetError());
            return;
        }
        isOpen = true;
        // The channels must exist before they can be grouped, and the group is what lets the pool
        // be searched without touching the players' channels.
        Mix_AllocateChannels(ONE_SHOT_CHANNELS);
        Mix_GroupChannels(0, ONE_SHOT_CHANNELS - 1, ONE_SHOT_TAG);
    }

    // Undoes the constructor in reverse order. Clips and players share ownership of the device, so
    // this runs only once the back end and the last of them are gone.
    ~Device() {
        if (isOpen) {
            Mix_HaltChannel(-1);
            Mix_CloseAudio();
        }
        if (isSubsystemUp) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    int AcquirePlayerChannel() {
        if (!isOpen) return -1;
        if (!freePlayerChannels.empty()) {
            const int channel = freePlayerChannels.back();
            freePlayerChannels.pop_back();
            return channel;
        }
        // The first player gets channel 16 and the total grows to 17, the second gets 17 and the
        // total grows to 18. Growing the total leaves the sounds already playing alone.
        const int channel = ONE_SHOT_CHANNELS + playerChannelCount++;
        Mix_AllocateChannels(ONE_SHOT_CHANNELS + playerChannelCount);
        return channel;
    }

    void ReleasePlayerChannel(int channel) {
        if (channel < 0) return;
        // Halted before it goes back on the list, so that the next player to take the channel does
        // not inherit a running sound.
        Mix_HaltChannel(channel);
        freePlayerChannels.push_back(channel);
    }

    // A free channel of the pool, or the one whose one-shot started longest ago.
    int AcquireOneShotChannel(const void* owner) {
        int channel = Mix_GroupAvailable(ONE_SHOT_TAG);
        if (channel < 0) channel = Mix_GroupOldest(ONE_SHOT_TAG);
        // A sound can end on the audio thread between the two calls above, leaving no oldest one
        // to find; channel 0 then serves, and the index below stays in range.
        if (channel < 0 || channel >= ONE_SHOT_CHANNELS) channel = 0;
        // Overwriting the owner also cuts off the player whose one-shot gave way: its later volume
        // changes and stops no longer reach this channel.
        oneShotOwners[channel] = owner;
        return channel;
    }
};

namespace {

class MixerClip : public AudioClip {
public:
    MixerClip(std::string name, Mix_Chunk* decoded, std::shared_ptr<MixerAudioBackend::Device> owner)
        : AudioClip(std::move(name)), chunk(decoded), device(std::move(owner)) {}
    ~MixerClip() override {
        if (chunk) Mix_FreeChunk(chunk);  // also halts any channel still sounding it
    }
    Mix_Chunk* const chunk;  // null when no device is open

private:
    std::shared_ptr<MixerAudioBackend::Device> device;  // closed only after the last chunk is freed
};

class MixerPlayer : public AudioPlayer {
public:
    MixerPlayer(std::string name, std::shared_ptr<MixerAudioBackend::Device> owner)
        : AudioPlayer(std::move(name)), device(std::move(owner)), channel(device->AcquirePlayerChannel()) {
        // A reused channel still has the volume its previous player set, so it is put back to
        // full.
        if (channel >= 0) Mix_Volume(channel, MIX_MAX_VOLUME);
    }
    ~MixerPlayer() override {
        // Clears this player's entries in oneShotOwners as well; otherwise a new player created at
        // the same address would be taken for the owner of the old sounds.
        HaltOneShots();
        device->ReleasePlayerChannel(channel);
    }

protected:
    void StartClip(const AudioClip& clip, bool loop, float atVolume) override {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (channel < 0 || chunk == nullptr) return;
        Mix_Volume(channel, ToMixVolume(atVolume));
        // Loops is the number of repeats after the first pass, with -1 for endless. Whatever the
        // channel was playing is replaced.
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot play \"%s\": %s", clip.GetName().c_str(), Mix_GetError());
    }
    void StopSounds(const AudioClip*, bool includeOneShots) override {
        // The check matters because SDL_mixer takes channel -1 to mean every channel, which would
        // silence the other players too.
        if (channel >= 0) Mix_HaltChannel(channel);
        if (includeOneShots) HaltOneShots();
    }
    // Reaches the player's own channel and its one-shots in the pool, replacing the volume those
    // were started with.
    void ApplyVolume(float newVolume) override {
        if (!device->isOpen) return;
        const int mixVolume = ToMixVolume(newVolume);
        if (channel >= 0) Mix_Volume(channel, mixVolume);
        for (int i = 0; i < POOL_CHANNELS; ++i)
            if (device->oneShotOwners[i] == this) Mix_Volume(i, mixVolume);
    }
    void StartOneShot(const AudioClip& oneShot, float atVolume) override {
        Mix_Chunk* chunk = ChunkOf(oneShot);
        if (!device->isOpen || chunk == nullptr) return;
        const int oneShotChannel = device->AcquireOneShotChannel(this);
        // The volume is set before the sound starts, so a muted effect never blips.
        Mix_Volume(oneShotChannel, ToMixVolume(atVolume));
        if (Mix_PlayChannel(oneShotChannel, chunk, 0) < 0)
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot play \"%s\": %s", oneShot.GetName().c_str(),
                        Mix_GetError());
    }
    bool IsSounding() const override {
        // Without a device there is no clip length: a started clip counts as playing until stopped.
        if (!device->isOpen) return true;
        // Only the player's own channel is asked, so one-shots still ringing do not count.
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

private:
    // Gives null for a clip of another back end and for one loaded without a device; callers then
    // start nothing.
    static Mix_Chunk* ChunkOf(const AudioClip& clip) {
        const auto* mixerClip = dynamic_cast<const MixerClip*>(&clip);
        return mixerClip ? mixerClip->chunk : nullptr;
    }
    void HaltOneShots() {
        if (!device->isOpen) return;
        for (int i = 0; i < POOL_CHANNELS; ++i) {
            if (device->oneShotOwners[i] != this) continue;
            Mix_HaltChannel(i);
            device->oneShotOwners[i] = nullptr;
        }
    }

    // Must stay declared before channel: members are initialised in this order, and channel is
    // acquired through device.
    std::shared_ptr<MixerAudioBackend::Device> device;
    const int channel;  // -1 without a device
};

}  // namespace

MixerAudioBackend::MixerAudioBackend() : device(std::make_shared<Device>()) {}

MixerAudioBackend::~MixerAudioBackend() = default;

bool MixerAudioBackend::IsAudible() const {
    return device->isOpen;
}

std::shared_ptr<const AudioClip> MixerAudioBackend::LoadClip(const std::string& name,
                                                             std::span<const std::uint8_t> bytes, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::shared_ptr<const AudioClip> {
        if (error) *error = "Sound \"" + name + "\" cannot be loaded: " + why;
        return nullptr;
    };
    // Checked before the device, so unrecognised data is refused on a silent machine too.
    if (!IsKnownSoundFile(bytes)) return fail("not a WAV or OGG file");
    if (!device->isOpen) return std::make_shared<MixerClip>(name, nullptr, device);
    // SDL takes the size as an int, so a larger one would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return fail("file too large");
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return fail(SDL_GetError());
    // The 1 hands source over to SDL_mixer, which closes it even when loading fails.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (chunk == nullptr) return fail(Mix_GetError());
    return std::make_shared<MixerClip>(name, chunk, device);
}

std::unique_ptr<AudioPlayer> MixerAudioBackend::CreatePlayer(const std::string& name) {
    return std::make_unique<MixerPlayer>(name, device);
}

}  // namespace Vandelorp::Engine
