// The one check of the values of the player's record, wherever the record
// comes from: the state file, its backup, the earlier edition's preferences or
// a cloud copy. Every value has its range; a value outside it is put right
// where the repair is plain and costs the player nothing they had, and
// otherwise the record is damaged:
//   - level, hints, shuffles and wallpaper progress are the player's progress:
//     a level outside 1..10,000,000, a count above COUNT_MAX or a negative
//     wallpaper progress is damage (no clamp can tell what the player had; the
//     backup can). Negative hints or shuffles read as none; wallpaper progress
//     above the last wallpaper reads as all of them.
//   - keys, shown-offer and tip counters, sessions and the exclusive-ad picture
//     are clamped into their ranges.
//   - a show level that is not a level is drawn again later (-1, "not drawn").
//   - a time stamp before the game's first release reads as "never" (0), one
//     more than a day past now as now (the clock was set back).
//   - a wallpaper without a picture becomes wallpaper 0; entries of the
//     "new wallpaper" list without a picture, or repeated, are dropped.
//   - a language the game does not have becomes English; an unknown sign-in
//     provider signs the player out (their cloud copy stays where it is).
// A value of the wrong JSON type, or a key the record has always had that is
// missing, is damage too: the state file's reader (LocalData::FromJsonText)
// decides that before the values come here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/constants.h"
#include "data/local_data.h"

namespace Vandelorp::Data {

class RecordCheck {
public:
    enum class Verdict { CLEAN, REPAIRED, DAMAGED };
    struct Report {
        Verdict verdict = Verdict::CLEAN;
        // One line per value put right, and why the record is damaged.
        std::vector<std::string> notes;

        void Repair(std::string note);
        void Damage(std::string note);
        bool IsDamaged() const { return verdict == Verdict::DAMAGED; }
    };

    static constexpr std::int32_t LEVEL_INDEX_MAX = Utils::Constants::LEVEL_NUM_MAX - 1;
    // The most hints, shuffles or times anything was counted that a record may
    // hold: far beyond play, and far enough below the 32-bit end that no sum of
    // a few counts can pass it.
    static constexpr std::int32_t COUNT_MAX = 1'000'000'000;
    // No save of the game, of either edition, is older: 1 January 2014, UTC.
    static constexpr std::int64_t FIRST_RELEASE_TIME = 1'388'534'400;
    // How far past the device's clock a time stamp may lie (another device's
    // clock, a time zone set wrong).
    static constexpr std::int64_t FUTURE_SLACK_SECONDS = 24 * 60 * 60;
    static constexpr std::int32_t SHOW_LEVEL_NONE = -1;

    // Checks every value of `record` (time stamps against `now`), puts right
    // what it can in place and says what it did. A damaged record is left
    // half checked: it must not be used.
    static Report CheckValues(LocalData& record, std::int64_t now);

    // The ranges, shared with the cloud copy's reader.
    static constexpr bool IsLevelIndex(std::int64_t value) { return value >= 0 && value <= LEVEL_INDEX_MAX; }
    static constexpr bool IsCount(std::int64_t value) { return value >= 0 && value <= COUNT_MAX; }
    // A moment the game can have saved at: from the first release to a day past now.
    static bool IsTimeStamp(std::int64_t value, std::int64_t now);
    static std::int64_t LatestTimeStamp(std::int64_t now);
};

}  // namespace Vandelorp::Data
