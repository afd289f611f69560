/*
 * Builds a level's parameters either from its JSON entry or, when the entry has no usable grid,
 * from the board size and per-pair values passed in. The grid decides the branch: once it parses,
 * other numeric fields fall back one by one. Everything is copied into the result, so it keeps no
 * pointer into the JSON.
 */
#include "game_screen/level_params.h"

#include <charconv>
#include <string>
#include <string_view>

#include "core/constants.h"

namespace Vandelorp::GameScreen {

using Utils::Constants;

namespace {

// "a,b": two decimal integers separated by a comma.
bool ParseIntPair(const nlohmann::json* value, int& a, int& b) {
    // Succeeds only if both halves are whole integers: " 10, 5 " gives 10 and 5, while "10,5,2"
    // fails because the second half is "5,2". A failure may still have written a or b, so use them
    // only after true.
    if (!value || !value->is_string()) return false;
    const std::string_view text = value->get_ref<const std::string&>();
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    auto parse = [](std::string_view s, int& out) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        // Requiring the parse to end at the last character rejects text such as "10x".
        const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && ptr == s.data() + s.size();
    };
    return parse(text.substr(0, comma), a) && parse(text.substr(comma + 1), b);
}

const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A playable board: rows and columns within the largest board the game draws.
bool IsUsableGrid(int rows, int cols) {
    return rows >= 1 && cols >= 1 && rows <= 64 && cols <= 64;
}

}  // namespace

LevelParams LevelParams::Read(int levelNum, const nlohmann::json* level, std::array<int, 2> boardSize,
                              std::int64_t timePerMatch, std::int64_t starsPerMatch) {
    LevelParams p;
    p.levelNum = levelNum;
    p.tileMoveDirection = MoveDirectionOf(levelNum);
    int rows = 0, cols = 0;
    if (level && ParseIntPair(Member(*level, "gridSize"), rows, cols) && IsUsableGrid(rows, cols)) {
        p.isConfigured = true;
        p.rows = rows;
        p.cols = cols;
        // Integer division, so an odd cell count drops the leftover cell: 5 x 5 gives 12 pairs.
        const int pairs = rows * cols / 2;
        const nlohmann::json* total = Member(*level, "totalTime");
        const nlohmann::json* extra = Member(*level, "extraTime");
        const nlohmann::json* icons = Member(*level, "iconTypeCount");
        const nlohmann::json* stars = Member(*level, "targetStarsCount");
        // A value missing from the entry takes what an unconfigured level of that size would get.
        p.totalSeconds = total && total->is_number() ? total->get<float>() : static_cast<float>(timePerMatch * pairs);
        p.extraSeconds = extra && extra->is_number() ? extra->get<float>() : UNCONFIGURED_EXTRA_SECONDS;
        // A count written as 12.0 is not a JSON integer and takes the default, whereas the times
        // accept any number.
        p.iconTypeCount = icons && icons->is_number_integer() ? icons->get<int>() : FIXED_ICON_TYPE_COUNT;
        p.targetStarsCount =
            stars && stars->is_number_integer() ? stars->get<int>() : static_cast<int>(pairs * starsPerMatch);
        // Must follow the read above, as it overrides the entry's own count on these grids.
        if (IsFixedIconCountGrid(rows, cols)) p.iconTypeCount = FIXED_ICON_TYPE_COUNT;
        for (const char* key : {"reward1", "reward2"}) {
            int type = 0, percent = 0;
            // A missing or unreadable reward is skipped with no default, so a configured level can
            // end up without markers.
            if (ParseIntPair(Member(*level, key), type, percent)) p.rewards.push_back({type, percent});
        }
        return p;
    }
    p.rows = boardSize[0];
    p.cols = boardSize[1];
    // With a 10 x 5 board, 6 seconds and 3 stars per match, 25 pairs give 150 seconds and 75
    // stars.
    const int pairs = p.rows * p.cols / 2;
    p.totalSeconds = static_cast<float>(timePerMatch * pairs);
    p.extraSeconds = UNCONFIGURED_EXTRA_SECONDS;
    p.iconTypeCount = FIXED_ICON_TYPE_COUNT;
    p.targetStarsCount = static_cast<int>(pairs * starsPerMatch);
    p.rewards = {{Constants::PROG_REWARD_TYPE_HINT, UNCONFIGURED_HINT_PERCENT},
                 {Constants::PROG_REWARD_TYPE_SHUFFLE, UNCONFIGURED_SHUFFLE_PERCENT}};
    return p;
}

}  // namespace Vandelorp::GameScreen
