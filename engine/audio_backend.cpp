// The audio back end the game plays through: loads clips and makes players.
#include "engine/audio_backend.h"

#include <cstring>

namespace Vandelorp::Engine {

bool AudioBackend::IsKnownSoundFile(std::span<const std::uint8_t> bytes) {
    const auto startsWith = [&](std::size_t at, const char* magic) {
        const std::size_t n = std::strlen(magic);
        return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
    };
    return (startsWith(0, "RIFF") && startsWith(8, "WAVE")) || startsWith(0, "OggS");
}

}  // namespace Vandelorp::Engine
