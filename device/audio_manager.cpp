/*
 * Plays the game's sounds through three players, for effects, looping effects and music, from
 * clips kept by name. Init creates the players and requests the clips, which arrive one by one
 * through callbacks; the play methods then look them up. InitProperties applies the stored sound
 * setting and needs Init before it, or it falls back to sound on and has no players to adjust.
 */
#include "device/audio_manager.h"

#include "core/log.h"
#include "engine/asset_catalogue.h"
#include "engine/audio_backend.h"

namespace Vandelorp::Device {

using Utils::Log;

const std::vector<std::string>& AudioManager::ClipNames() {
    static const std::vector<std::string> names{
        "cheers",    "chestReward", "click",         "clockCountdown", "coin",       "earn",
        "explosion", "extraTime",   "dealBoard",     "hint",           "matchFound", "matchNotFound",
        "nope",      "shuffle",     "surpriseMusic", "uiHide",         "uiShow",     "win"};
    return names;
}

void AudioManager::Init(Engine::AudioBackend& backend, Engine::AssetCatalogue& assets, ISoundSetting& setting) {
    soundSetting = &setting;
    sfxAudioSource = backend.CreatePlayer("sfx");
    sfxLoopAudioSource = backend.CreatePlayer("sfxLoop");
    musicAudioSource = backend.CreatePlayer("music");
    sfxLoopAudioSource->SetLoop(true);
    musicAudioSource->SetLoop(true);
    for (const std::string& name : ClipNames()) {
        Engine::AudioBackend* audio = &backend;
        // The callback may come after Init has returned, so this manager and the backend must
        // outlive the loading.
        assets.LoadBytesAsync("Sounds/" + name + ".ogg", [this, audio, name](Engine::BytesAsset result) {
            if (!result.isOk) {
                Log::Warning("sound " + name + " could not be loaded: " + result.error);
                return;
            }
            std::string error;
            auto clip = audio->LoadClip(name, result.value, &error);
            if (!clip) {
                Log::Warning("sound " + name + " could not be decoded: " + error);
                return;
            }
            // The clip becomes playable from here on; until then FindClip returns null for its
            // name.
            clips[name] = std::move(clip);
        });
    }
}

void AudioManager::InitProperties() {
    isSFXOn = soundSetting ? soundSetting->IsSFXOn() : true;
    ApplyVolumes();
}

// The new state is applied to the players before it is stored, and also holds for the session when
// there is no setting to store it in.
bool AudioManager::ToggleIsSFXOn() {
    isSFXOn = !isSFXOn;
    ApplyVolumes();
    if (soundSetting) soundSetting->StoreIsSFXOn(isSFXOn);
    return isSFXOn;
}

// Sound off means volume 0, not a stop: music already playing runs on unheard and returns at half
// volume when the sound is turned on again.
void AudioManager::ApplyVolumes() {
    if (sfxAudioSource) sfxAudioSource->SetVolume(isSFXOn ? 1.0f : 0.0f);
    if (musicAudioSource) musicAudioSource->SetVolume(isSFXOn ? 0.5f : 0.0f);
}

std::shared_ptr<const Engine::AudioClip> AudioManager::FindClip(const std::string& name) {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

// Does nothing before Init or while the clip is missing, so a misspelt name is silent too.
void AudioManager::PlayOneShot(const std::string& clipName) {
    if (!sfxAudioSource) return;
    if (auto clip = FindClip(clipName)) sfxAudioSource->PlayOneShot(clip);
}

void AudioManager::PlayClockCountdown() {
    if (!sfxLoopAudioSource) return;
    // The clip is set before Play and looked up at each start, so one that loaded late is picked
    // up the next time.
    sfxLoopAudioSource->SetClip(FindClip("clockCountdown"));
    sfxLoopAudioSource->Play();
}

void AudioManager::StopClockCountdown() {
    if (!sfxLoopAudioSource) return;
    sfxLoopAudioSource->Stop();
    sfxLoopAudioSource->SetClip(nullptr);
}

void AudioManager::PlaySurpriseMusic() {
    if (!musicAudioSource) return;
    musicAudioSource->SetClip(FindClip("surpriseMusic"));
    musicAudioSource->Play();
}

void AudioManager::StopSurpriseMusic() {
    if (!musicAudioSource) return;
    musicAudioSource->Stop();
    musicAudioSource->SetClip(nullptr);
}

}  // namespace Vandelorp::Device
