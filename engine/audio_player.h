// An audio source of the game: one clip that plays (optionally looping) and
// one-shot effects that may overlap, all at the player's volume.
#pragma once

#include <memory>
#include <string>

#include "engine/audio_clip.h"

namespace Vandelorp::Engine {

// Back ends derive from it and make the sound; the player keeps the state, so
// every back end follows the same rules. Frame thread only.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::string& GetName() const { return name; }

    // Sets the clip that Play sounds; a different clip stops the one playing.
    // Null clears it.
    void SetClip(std::shared_ptr<const AudioClip> newClip);
    const std::shared_ptr<const AudioClip>& GetClip() const { return clip; }
    // Clamped to [0, 1]; applies at once to everything this player sounds,
    // one-shots included (turning the sound off silences them immediately).
    void SetVolume(float newVolume);
    float GetVolume() const { return volume; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { isLoop = loop; }
    bool IsLoop() const { return isLoop; }

    // Plays the clip from its start (restarting it if it plays); nothing without a clip.
    void Play();
    // Stops the clip and every one-shot of this player.
    void Stop();
    // The clip started by Play still sounds (one-shots are not counted). A
    // back end that makes no sound has no notion of a clip's length: there a
    // played clip counts as playing until it is stopped or replaced.
    bool IsPlaying() const { return isStarted && IsSounding(); }
    // Plays a clip once at the player's volume, over whatever already plays.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot);

protected:
    explicit AudioPlayer(std::string playerName) : name(std::move(playerName)) {}

    virtual void StartClip(const AudioClip& clipToPlay, bool loop, float atVolume) = 0;
    // Stops the clip of Play; with includeOneShots also this player's one-shots.
    virtual void StopSounds(const AudioClip* stoppedClip, bool includeOneShots) = 0;
    virtual void ApplyVolume(float newVolume) = 0;
    virtual void StartOneShot(const AudioClip& oneShot, float atVolume) = 0;
    virtual bool IsSounding() const = 0;

private:
    std::string name;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool isLoop = false;
    bool isStarted = false;
};

}  // namespace Vandelorp::Engine
