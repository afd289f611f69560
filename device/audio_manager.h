// The game's sounds: one-shot effects, the looping clock countdown and the
// surprise-room music, with the player's sound setting.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_player.h"

namespace Vandelorp::Engine {
class AudioBackend;
class AssetCatalogue;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Device {

// Where the player's sound setting is kept: read when the game screen first
// opens, stored (and saved) at each toggle.
class ISoundSetting {
public:
    virtual ~ISoundSetting() = default;
    virtual bool IsSFXOn() const = 0;
    virtual void StoreIsSFXOn(bool isOn) = 0;
};

class AudioManager {
public:
    // Every clip of the game, loaded from "Sounds/<name>.ogg".
    static const std::vector<std::string>& ClipNames();

    // Creates the three players (the two loop players loop from here on) and
    // starts loading the clips. A clip that fails to load is logged and stays
    // silent; the game goes on.
    void Init(Engine::AudioBackend& backend, Engine::AssetCatalogue& assets, ISoundSetting& soundSetting);
    // When the game screen first opens: the volumes follow the stored sound setting.
    void InitProperties();
    // The side menu's sound entry: flips, stores and saves the setting; returns it.
    bool ToggleIsSFXOn();

    void PlayCheers() { PlayOneShot("cheers"); }
    void PlayChestReward() { PlayOneShot("chestReward"); }
    void PlayClick() { PlayOneShot("click"); }
    void PlayCoin() { PlayOneShot("coin"); }
    void PlayDealBoard() { PlayOneShot("dealBoard"); }
    void PlayEarn() { PlayOneShot("earn"); }
    void PlayExplosion() { PlayOneShot("explosion"); }
    void PlayExtraTime() { PlayOneShot("extraTime"); }
    void PlayHint() { PlayOneShot("hint"); }
    void PlayMatchFound() { PlayOneShot("matchFound"); }
    void PlayMatchNotFound() { PlayOneShot("matchNotFound"); }
    void PlayNope() { PlayOneShot("nope"); }
    void PlayShuffle() { PlayOneShot("shuffle"); }
    void PlayUIHide() { PlayOneShot("uiHide"); }
    void PlayUIShow() { PlayOneShot("uiShow"); }
    void PlayWin() { PlayOneShot("win"); }
    // The countdown tick plays on the loop player, whose volume never changes:
    // it is heard even with the sound off.
    void PlayClockCountdown();
    void StopClockCountdown();
    void PlaySurpriseMusic();
    void StopSurpriseMusic();

    bool isSFXOn = true;

    Engine::AudioPlayer* GetSfxAudioSource() { return sfxAudioSource.get(); }
    Engine::AudioPlayer* GetSfxLoopAudioSource() { return sfxLoopAudioSource.get(); }
    Engine::AudioPlayer* GetMusicAudioSource() { return musicAudioSource.get(); }
    bool IsClipLoaded(const std::string& name) const { return clips.count(name) > 0; }

private:
    void PlayOneShot(const std::string& clipName);
    void ApplyVolumes();
    std::shared_ptr<const Engine::AudioClip> FindClip(const std::string& name);

    ISoundSetting* soundSetting = nullptr;
    std::unique_ptr<Engine::AudioPlayer> sfxAudioSource;
    std::unique_ptr<Engine::AudioPlayer> sfxLoopAudioSource;
    std::unique_ptr<Engine::AudioPlayer> musicAudioSource;
    std::map<std::string, std::shared_ptr<const Engine::AudioClip>> clips;
};

}  // namespace Vandelorp::Device
