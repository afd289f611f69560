/*
 * Checks sound playback through one interface on three back ends: a recorder, the SDL mixer on the
 * dummy driver, and the mixer with no device. The parameterised tests hold the rules they share: a
 * player has one clip that can be played, looped and stopped, and one-shots that do not count as
 * that clip. The tests after them cover what is particular to one back end: the recorder's event
 * list, the mixer's channels, and silent play without a device. Sounds are generated in memory, so
 * no sound files are needed.
 */
#include "engine/audio_player.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/mixer_audio_backend.h"
#include "engine/silent_audio_recorder.h"

using namespace Vandelorp::Engine;

namespace {

// A mono 16-bit WAV file of a quiet tone.
std::vector<std::uint8_t> MakeWav(float seconds, int rate = 22050) {
    // 0.2 seconds at 22050 gives 4410 samples, and so a file of 44 + 8820 = 8864 bytes.
    const auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    std::vector<std::uint8_t> out;
    out.reserve(44 + std::size_t{samples} * 2);  // also keeps GCC 12 from a false overflow warning at -O2
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Copies exactly four characters, so the tag "fmt " needs its trailing space.
    const auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    text("RIFF");
    // The size of what follows this field: 4 for "WAVE", 8 + 16 for the format chunk, 8 for the
    // data chunk's header, then the samples.
    put32(36 + samples * 2);
    text("WAVE");
    text("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two bytes per sample, so 22050 gives 44100. The next two
    // fields are bytes per sample frame and bits per sample.
    put32(static_cast<std::uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    text("data");
    put32(samples * 2);
    // Each value passes through a signed 16-bit integer first, because converting a negative
    // floating-point number straight to an unsigned type is undefined.
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.1))));
    return out;
}

// A mixer back end made with the given SDL audio driver.
std::unique_ptr<MixerAudioBackend> MakeMixer(const char* driver) {
    const char* old = SDL_getenv("SDL_AUDIODRIVER");
    // Copied before the variable is changed, since the pointer from SDL_getenv may not stay valid
    // after that.
    const std::string saved = old ? old : "";
    SDL_setenv("SDL_AUDIODRIVER", driver, 1);
    // The driver has to be in the environment while the constructor runs; afterwards the old state
    // is put back, so later tests are not affected.
    auto backend = std::make_unique<MixerAudioBackend>();
    if (old) {
        SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        // A variable that was not set before is removed, not left behind as an empty one.
        unsetenv("SDL_AUDIODRIVER");
    }
    return backend;
}
// The dummy driver: a real device that consumes sound in real time and that nobody hears.
std::unique_ptr<MixerAudioBackend> MakeDummyMixer() {
    return MakeMixer("dummy");
}
// No driver can start: the back end must play silently.
std::unique_ptr<MixerAudioBackend> MakeMixerWithoutDevice() {
    return MakeMixer("no-such-driver");
}

struct BackendCase {
    const char* name;
    std::function<std::unique_ptr<AudioBackend>()> make;
};

// Each TEST_P below runs once per back end, with a fresh back end and two loaded clips each time.
class AudioPlayerTest : public testing::TestWithParam<BackendCase> {
protected:
    void SetUp() override {
        backend = GetParam().make();
        std::string error;
        tick = backend->LoadClip("clockCountdown", MakeWav(0.2f), &error);
        click = backend->LoadClip("click", MakeWav(0.2f), &error);
        ASSERT_TRUE(tick && click) << error;
    }
    std::unique_ptr<AudioBackend> backend;
    std::shared_ptr<const AudioClip> tick, click;
};

}  // namespace

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    AudioBackends, AudioPlayerTest,
    testing::Values(BackendCase{"recorder", [] { return std::make_unique<SilentAudioRecorder>(); }},
                    BackendCase{"mixer", MakeDummyMixer}, BackendCase{"mixerWithoutDevice", MakeMixerWithoutDevice}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(AudioPlayerTest, LoopPlayerPlaysStopsAndClears) {
    auto loop = backend->CreatePlayer("sfxLoopAudioSource");
    // Looping keeps the 0.2 second clip from ending by itself between Play and the check on a
    // device that runs in real time.
    loop->SetLoop(true);
    loop->Play();  // no clip yet: nothing
    EXPECT_FALSE(loop->IsPlaying());
    loop->SetClip(tick);
    EXPECT_FALSE(loop->IsPlaying());
    loop->Play();
    EXPECT_TRUE(loop->IsPlaying());
    loop->Play();  // restarts
    EXPECT_TRUE(loop->IsPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
    // Stop keeps the clip, so the next Play needs no SetClip.
    EXPECT_EQ(loop->GetClip(), tick);
    loop->Play();
    loop->SetClip(nullptr);  // clearing stops it
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_EQ(loop->GetClip(), nullptr);
    loop->SetClip(tick);
    loop->Play();
    loop->SetClip(click);  // another clip stops the one playing
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_P(AudioPlayerTest, OneShotsDoNotCountAsThePlayersClip) {
    auto sfx = backend->CreatePlayer("sfxAudioSource");
    sfx->PlayOneShot(click);
    sfx->PlayOneShot(click);
    sfx->PlayOneShot(nullptr);
    EXPECT_FALSE(sfx->IsPlaying());
    EXPECT_EQ(sfx->GetClip(), nullptr);
}

TEST_P(AudioPlayerTest, VolumeIsClampedToZeroToOne) {
    auto music = backend->CreatePlayer("musicAudioSource");
    EXPECT_EQ(music->GetVolume(), 1.0f);
    // NaN is listed because it fails every ordinary comparison, so a plain clamp would let it
    // through; here it has to become 0.
    const std::vector<std::pair<float, float>> cases = {
        {0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [in, out] : cases) {
        music->SetVolume(in);
        EXPECT_EQ(music->GetVolume(), out) << in;
    }
}

TEST_P(AudioPlayerTest, BrokenSoundFilesAreRefusedWithAReason) {
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0, 0, 0}}) {
        std::string error;
        EXPECT_EQ(backend->LoadClip("nope", bytes, &error), nullptr);
        // The message has to name the clip, so a log shows which sound was refused.
        EXPECT_NE(error.find("nope"), std::string::npos) << error;
    }
    EXPECT_EQ(tick->GetName(), "clockCountdown");
}

TEST_P(AudioPlayerTest, PlayersAndClipsMayOutliveTheBackend) {
    auto loop = backend->CreatePlayer("sfxLoopAudioSource");
    loop->SetLoop(true);
    loop->SetClip(tick);
    loop->Play();
    // Destroyed while the loop is playing. The calls after it must work without the back end, and
    // the player has to report that it stopped.
    backend.reset();
    loop->SetVolume(0.3f);
    loop->PlayOneShot(click);
    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
}

TEST(AudioRecorderTest, RecordsWhatThePlayersDid) {
    SilentAudioRecorder recorder;
    EXPECT_FALSE(recorder.IsAudible());
    auto tick = recorder.LoadClip("clockCountdown", MakeWav(0.1f));
    auto click = recorder.LoadClip("click", MakeWav(0.1f));
    auto coin = recorder.LoadClip("coin", MakeWav(0.1f));
    auto sfx = recorder.CreatePlayer("sfxAudioSource");
    auto loop = recorder.CreatePlayer("sfxLoopAudioSource");
    loop->SetLoop(true);

    sfx->PlayOneShot(click);
    sfx->PlayOneShot(coin);  // overlapping one-shots are each recorded
    sfx->SetVolume(0);
    sfx->PlayOneShot(click);
    loop->SetClip(tick);
    loop->Play();
    loop->Stop();

    using K = SoundEventKind;
    // The whole list is compared, so calls that make no event count too: SetLoop and SetClip on an
    // idle player add nothing. Each event carries the volume at that moment, which is why the last
    // click has 0.
    const std::vector<SoundEvent> expected = {
        {K::PlayOneShot, "sfxAudioSource", "click", 1, false},
        {K::PlayOneShot, "sfxAudioSource", "coin", 1, false},
        {K::Volume, "sfxAudioSource", "", 0, false},
        {K::PlayOneShot, "sfxAudioSource", "click", 0, false},
        {K::Play, "sfxLoopAudioSource", "clockCountdown", 1, true},
        {K::Stop, "sfxLoopAudioSource", "clockCountdown", 1, true},
    };
    EXPECT_EQ(recorder.GetEvents(), expected);
    EXPECT_EQ(recorder.GetPlayedClips(), (std::vector<std::string>{"click", "coin", "click", "clockCountdown"}));
    // With true, the click played at volume 0 is left out; the call above includes it.
    EXPECT_EQ(recorder.GetPlayedClips("sfxAudioSource", true), (std::vector<std::string>{"click", "coin"}));

    // Replacing a playing clip is heard as a stop.
    loop->Play();
    // Cleared after Play, so the one event left must come from SetClip.
    recorder.ClearEvents();
    loop->SetClip(nullptr);
    ASSERT_EQ(recorder.GetEvents().size(), 1u);
    EXPECT_EQ(recorder.GetEvents()[0].kind, K::Stop);
    EXPECT_EQ(recorder.GetEvents()[0].clip, "clockCountdown");
}

namespace {
// Channel -1 asks SDL_mixer for the number of channels playing, whichever player started them.
int CountPlayingChannels() {
    return Mix_Playing(-1);
}
}  // namespace

TEST(AudioMixerTest, ClipsSoundOnTheDeviceAndStop) {
    auto dummy = MakeDummyMixer();
    MixerAudioBackend& mixer = *dummy;
    ASSERT_TRUE(mixer.IsAudible());
    // Three seconds is long enough for the clip to be still sounding during the checks; the short
    // one is for the wait at the end.
    auto longClip = mixer.LoadClip("cheers", MakeWav(3.0f));
    auto shortClip = mixer.LoadClip("click", MakeWav(0.01f));
    ASSERT_TRUE(longClip && shortClip);
    auto sfx = mixer.CreatePlayer("sfxAudioSource");
    auto other = mixer.CreatePlayer("musicAudioSource");

    // One-shots overlap, each on its own channel, at the player's volume.
    sfx->PlayOneShot(longClip);
    sfx->PlayOneShot(longClip);
    other->PlayOneShot(longClip);
    EXPECT_EQ(CountPlayingChannels(), 3);
    sfx->SetVolume(0.5f);
    // Mix_Volume with -1 reads a channel's volume without changing it. Half of 128 is 64, expected
    // on the two channels of sfx though they started before SetVolume; the channel of other keeps
    // its own volume.
    int halfVolume = 0;
    for (int channel = 0; channel < MixerAudioBackend::ONE_SHOT_CHANNELS; ++channel)
        if (Mix_Playing(channel) && Mix_Volume(channel, -1) == MIX_MAX_VOLUME / 2) ++halfVolume;
    EXPECT_EQ(halfVolume, 2);
    sfx->Stop();  // stops this player's one-shots only
    EXPECT_EQ(CountPlayingChannels(), 1);
    other->Stop();

    // More one-shots than channels: the oldest give way.
    for (int i = 0; i < MixerAudioBackend::ONE_SHOT_CHANNELS + 4; ++i) sfx->PlayOneShot(longClip);
    EXPECT_EQ(CountPlayingChannels(), MixerAudioBackend::ONE_SHOT_CHANNELS);
    sfx->Stop();

    // A clip that is not looped ends by itself.
    sfx->SetClip(shortClip);
    sfx->Play();
    // The dummy device plays in real time, so the 0.01 second clip needs a real wait, given up
    // after about five seconds.
    for (int waited = 0; sfx->IsPlaying() && waited < 5000; waited += 5) SDL_Delay(5);
    EXPECT_FALSE(sfx->IsPlaying());
}

TEST(AudioMixerTest, WithoutADeviceItPlaysSilently) {
    auto mixer = MakeMixerWithoutDevice();
    EXPECT_FALSE(mixer->IsAudible());
    // Loading must work without a device, so callers need no special case for it.
    auto clip = mixer->LoadClip("surpriseMusic", MakeWav(0.01f));
    ASSERT_NE(clip, nullptr);
    auto music = mixer->CreatePlayer("musicAudioSource");
    music->SetClip(clip);
    music->Play();
    EXPECT_TRUE(music->IsPlaying());  // as the recorder: no clip length without a device
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
}
