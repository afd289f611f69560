// SHA-256 in plain C++, for the builds that have no libcrypto (the web
// edition, where a whole crypto library would cost more than the game's
// code for one hash). Desktop builds hash with libcrypto; the tests check
// both give the same digests.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Vandelorp::Utils {

class Sha256 {
public:
    static std::array<std::uint8_t, 32> Digest(std::string_view bytes);
};

}  // namespace Vandelorp::Utils
