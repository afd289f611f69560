// Reads the app links the game is opened with: the part of a link that is left
// once the app-link prefix is removed names what the link asks for.
#pragma once

#include <string>
#include <string_view>

namespace Vandelorp::CloudServices {

class AppLink {
public:
    // What the free-shuffle link leaves once its prefix is removed.
    static constexpr std::string_view FREE_SHUFFLE = "freeshuffle";

    // `link` with every occurrence of `prefix` removed, in one left-to-right
    // pass; an empty prefix removes nothing.
    static std::string WithoutPrefix(std::string_view link, std::string_view prefix);
    // True only for the free-shuffle link: nothing but "freeshuffle" may be left.
    static bool IsFreeShuffle(std::string_view link, std::string_view prefix);
};

}  // namespace Vandelorp::CloudServices
