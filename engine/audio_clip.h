// A sound loaded by an audio back end, shared by the players that sound it.
#pragma once

#include <string>

namespace Vandelorp::Engine {

class AudioClip {
public:
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The game's name of the clip ("click", "clockCountdown", ...).
    const std::string& GetName() const { return name; }

protected:
    explicit AudioClip(std::string clipName) : name(std::move(clipName)) {}

private:
    std::string name;
};

}  // namespace Vandelorp::Engine
