/*
 * Checks a record field by field, correcting it in place and collecting the verdict and notes in a
 * Report. CheckValues lends that Report to a Checker, whose methods each apply one policy: damage,
 * clamp, redraw or reset. The progress values come first because only they can damage the record;
 * if one does, the check stops there. What follows can only repair, so a record that gets past
 * that point ends as CLEAN or REPAIRED.
 */
#include "data/record_check.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace Vandelorp::Data {

using Utils::Constants;

void RecordCheck::Report::Repair(std::string note) {
    // Only CLEAN is raised here, so a repair noted after damage cannot lower the verdict from
    // DAMAGED.
    if (verdict == Verdict::CLEAN) verdict = Verdict::REPAIRED;
    notes.push_back(std::move(note));
}

void RecordCheck::Report::Damage(std::string note) {
    verdict = Verdict::DAMAGED;
    notes.push_back(std::move(note));
}

std::int64_t RecordCheck::LatestTimeStamp(std::int64_t now) {
    // A device clock set before the first release would leave no moment at all.
    return std::max(now, FIRST_RELEASE_TIME) + FUTURE_SLACK_SECONDS;
}

// Both ends count as valid. With now at 1,700,000,000 the last accepted stamp is 1,700,086,400.
bool RecordCheck::IsTimeStamp(std::int64_t value, std::int64_t now) {
    return value >= FIRST_RELEASE_TIME && value <= LatestTimeStamp(now);
}

namespace {

std::string Describe(std::string_view name, std::int64_t value, std::string_view what) {
    return std::string(name) + " " + std::to_string(value) + " " + std::string(what);
}

class Checker {
public:
    // Holds a reference to the caller's report, so the report must outlive the checker; the one
    // `now` serves every time stamp of the record.
    Checker(RecordCheck::Report& report, std::int64_t now) : report(report), now(now) {}

    // Outside [min, max]: the record is damaged.
    template <class T>
    void Within(std::string_view name, T value, std::int64_t min, std::int64_t max) {
        if (value < min || value > max) report.Damage(Describe(name, value, "is out of range"));
    }

    // Outside [min, max]: clamped into it.
    template <class T>
    void Clamp(std::string_view name, T& value, std::int64_t min, std::int64_t max) {
        if (value >= min && value <= max) return;
        // The bounds are 64-bit and are cast to the field's type, so a caller must pass limits
        // that fit the field.
        const T fixed = static_cast<T>(value < min ? min : max);
        report.Repair(Describe(name, value, "is out of range; now " + std::to_string(fixed)));
        value = fixed;
    }

    // Hints or shuffles: none below 0, damage above the bound.
    void Stock(std::string_view name, std::int32_t& value) {
        // Tested before the clamp, which would otherwise turn a count that is too high into a
        // repair: 1,000,000,001 is damage, while -5 becomes 0.
        if (value > RecordCheck::COUNT_MAX) return report.Damage(Describe(name, value, "is out of range"));
        Clamp(name, value, 0, RecordCheck::COUNT_MAX);
    }

    // -1 (not drawn) or a level number; anything else is drawn again.
    void ShowLevel(std::string_view name, std::int32_t& value) {
        // Show levels are level numbers counted from 1, so LEVEL_NUM_MAX itself is allowed,
        // whereas levelIndex counts from 0 and ends one lower. A 0 here is therefore no level and
        // becomes -1.
        if (value == RecordCheck::SHOW_LEVEL_NONE || (value >= 1 && value <= Constants::LEVEL_NUM_MAX)) return;
        report.Repair(Describe(name, value, "is not a level; it will be drawn again"));
        value = RecordCheck::SHOW_LEVEL_NONE;
    }

    // 0 (never) or a moment the game can have saved at.
    void Time(std::string_view name, std::int64_t& value) {
        if (value == 0 || RecordCheck::IsTimeStamp(value, now)) return;
        // Too early becomes 0, too late becomes now. With now at 1,700,000,000, a stamp of 500
        // turns into 0 and 1,700,100,000 turns into 1,700,000,000, while 1,700,050,000 is within
        // the day's slack and stays. The max keeps the result a valid stamp even when the clock
        // stands before the first release.
        const std::int64_t fixed =
            value < RecordCheck::FIRST_RELEASE_TIME ? 0 : std::max(now, RecordCheck::FIRST_RELEASE_TIME);
        report.Repair(Describe(name, value, "is not a time the game saved at; now " + std::to_string(fixed)));
        value = fixed;
    }

private:
    RecordCheck::Report& report;
    std::int64_t now;
};

// A stored text in a log line: quoted, and cut short when it is long.
std::string Quote(const std::string& text) {
    constexpr std::size_t MAX_SHOWN = 40;
    // The limit counts bytes of the text itself; the dots and quotes come on top.
    return "\"" + (text.size() > MAX_SHOWN ? text.substr(0, MAX_SHOWN) + "..." : text) + "\"";
}

bool IsKnownLanguage(std::string_view code) {
    return std::find(Constants::LANG_CODES_ARRAY.begin(), Constants::LANG_CODES_ARRAY.end(), code) !=
           Constants::LANG_CODES_ARRAY.end();
}

bool IsKnownProvider(std::string_view code) {
    // An empty code is accepted: it is how a signed-out record looks, and what the repair below
    // leaves behind.
    return code.empty() || code == Constants::AUTH_P_FACEBOOK || code == Constants::AUTH_P_GOOGLE ||
           code == Constants::AUTH_P_APPLE;
}

}  // namespace

RecordCheck::Report RecordCheck::CheckValues(LocalData& r, std::int64_t now) {
    Report report;
    Checker check(report, now);

    // The player's progress.
    check.Within("levelIndex", r.levelIndex, 0, LEVEL_INDEX_MAX);
    check.Stock("hintCount", r.hintCount);
    check.Stock("shuffleCount", r.shuffleCount);
    if (r.basicWallpaperUnlockedIndex < 0)
        check.Within("basicWallpaperUnlockedIndex", r.basicWallpaperUnlockedIndex, 0,
                     Constants::WALLPAPER_BASIC_MAX_INDEX);
    else
        check.Clamp("basicWallpaperUnlockedIndex", r.basicWallpaperUnlockedIndex, 0,
                    Constants::WALLPAPER_BASIC_MAX_INDEX);
    // All four progress values are checked before leaving, so the notes can name several causes.
    // Fields may already have been clamped by then.
    if (report.IsDamaged()) return report;

    check.ShowLevel("levelShowHint", r.levelShowHint);
    check.ShowLevel("levelShowShuffle", r.levelShowShuffle);
    check.ShowLevel("levelShowKey", r.levelShowKey);
    check.ShowLevel("levelShowChest", r.levelShowChest);
    check.ShowLevel("levelShowClock", r.levelShowClock);
    check.ShowLevel("levelShowBomb", r.levelShowBomb);
    check.ShowLevel("levelShowLightning", r.levelShowLightning);
    check.ShowLevel("levelShowSurprise", r.levelShowSurprise);
    check.ShowLevel("levelShowFire", r.levelShowFire);
    check.ShowLevel("levelShowIce", r.levelShowIce);

    check.Clamp("keyCount", r.keyCount, 0, Constants::KEY_COUNT_MAX);
    check.Clamp("freeGiftShowCount", r.freeGiftShowCount, 0, COUNT_MAX);

    if (!Constants::IsWallpaperIndexWithPicture(r.wallpaperIndex)) {
        report.Repair(Describe("wallpaperIndex", r.wallpaperIndex, "has no picture; now wallpaper 0"));
        r.wallpaperIndex = Constants::WALLPAPER_BASIC_MIN_INDEX;
    }
    // Built as a new list so that the first appearance of each index stays and the order is kept:
    // if 5 and 7 have pictures, 5, 7, 5 becomes 5, 7.
    std::vector<std::int32_t> newList;
    for (std::int32_t index : r.newWallpaperIndexList) {
        if (!Constants::IsWallpaperIndexWithPicture(index))
            report.Repair(Describe("newWallpaperIndexList entry", index, "has no picture; dropped"));
        else if (std::find(newList.begin(), newList.end(), index) != newList.end())
            report.Repair(Describe("newWallpaperIndexList entry", index, "is listed twice; dropped"));
        else
            newList.push_back(index);
    }
    r.newWallpaperIndexList = std::move(newList);
    check.Clamp("exclusiveAdTotalShowCount", r.exclusiveAdTotalShowCount, 0, COUNT_MAX);
    // An index into the pictures, hence the last valid value is one below their count.
    check.Clamp("exclusiveAdWallpaperIndex", r.exclusiveAdWallpaperIndex, 0,
                Constants::EXCLUSIVE_AD_WALLPAPER_PICTURE_COUNT - 1);

    check.Time("dailyRewardReceivedTime", r.dailyRewardReceivedTime);
    check.Clamp("customizeTipShowCount", r.customizeTipShowCount, 0, COUNT_MAX);
    check.Clamp("outOfMovesTipShowCount", r.outOfMovesTipShowCount, 0, COUNT_MAX);

    if (!IsKnownProvider(r.authP)) {
        report.Repair("authP " + Quote(r.authP) + " is no sign-in provider; signed out");
        // The user id goes together with the provider, so that no id stays behind without the
        // provider it belongs to.
        r.userID.clear();
        r.authP.clear();
    }
    if (!IsKnownLanguage(r.langCode)) {
        report.Repair("langCode " + Quote(r.langCode) + " is no language of the game; now English");
        r.langCode = std::string(Constants::LANG_CODE_DEFAULT);
    }

    check.Clamp("sessionCount", r.sessionCount, 0, COUNT_MAX);
    check.Time("firstSessionTime", r.firstSessionTime);
    check.Time("appOpenAdShownTime", r.appOpenAdShownTime);
    check.Time("installTime", r.installTime);
    check.Time("localDataLastSaveTime", r.localDataLastSaveTime);
    return report;
}

}  // namespace Vandelorp::Data
