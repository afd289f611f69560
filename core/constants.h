// Fixed values and small enumerations shared across the whole game.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/language_table.h"

namespace Vandelorp::Utils {

struct Color32 {
    std::uint8_t r, g, b, a;
    constexpr bool operator==(const Color32&) const = default;
};

struct Constants {
    // Tile type codes: 0 empty, 1..N icons of the current set, negative specials.
    static constexpr int TILE_TYPE_EMPTY = 0;
    static constexpr int TILE_TYPE_KEY = -1;
    static constexpr int TILE_TYPE_CHEST = -2;
    static constexpr int TILE_TYPE_CLOCK = -3;
    static constexpr int TILE_TYPE_BOMB = -4;
    static constexpr int TILE_TYPE_LIGHTNING = -5;
    static constexpr int TILE_TYPE_SURPRISE = -6;
    static constexpr int TILE_TYPE_FIRE = -7;
    static constexpr int TILE_TYPE_ICE = -8;

    // Tile geometry in board units; the cell pitch is TILE_SIZE + TILE_GAP.
    static constexpr float TILE_SIZE = 2.5f;
    static constexpr float TILE_HALF_SIZE = 1.25f;
    static constexpr float TILE_GAP = 0.26f;
    static constexpr float TILE_PITCH = TILE_SIZE + TILE_GAP;
    static constexpr float TILE_MOVE_DURATION = 0.2f;

    // The special tiles' levels, frequencies, art and effects: core/special_tiles.h.
    static constexpr int KEY_COUNT_MAX = 3;
    // The highest level number the game plays (levels are 1 to this).
    static constexpr int LEVEL_NUM_MAX = 10'000'000;

    // Progress reward types (first number of a level's reward entry).
    static constexpr int PROG_REWARD_TYPE_HINT = 1;
    static constexpr int PROG_REWARD_TYPE_SHUFFLE = 2;

    // Animation group ids.
    static constexpr int TWEEN_ID_BOARD_GENERIC = 1;
    static constexpr int TWEEN_ID_BOARD_STAR = 2;
    static constexpr int TWEEN_ID_BOARD_KEY = 3;
    static constexpr int TWEEN_ID_LEVEL_WIN_DIALOG_GENERIC = 4;
    static constexpr int TWEEN_ID_BOARD_TILE_TUTSTEP = 5;
    static constexpr int TWEEN_ID_TUTORIAL_HAND = 6;

    // Colours.
    static constexpr Color32 TILE_SELECTED_COLOR_DARK{0, 0, 0, 255};
    static constexpr Color32 TILE_SELECTED_COLOR_LIGHT{250, 187, 53, 255};
    static constexpr Color32 WALLPAPER_COLOR_DARK{4, 22, 34, 255};
    static constexpr Color32 WALLPAPER_COLOR_LIGHT{219, 231, 240, 255};
    static constexpr Color32 EXIT_BUTTON_COLOR_GREY{194, 194, 194, 255};

    // Icon sets: 32 sets; the order in which they follow one another by level,
    // and the number of icons in each (indexed by set number - 1).
    static constexpr int ICON_SET_COUNT = 32;
    static constexpr std::array<int, ICON_SET_COUNT> ICON_SET_ORDER_ARRAY{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                                          12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                                          23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    static constexpr std::array<int, ICON_SET_COUNT> ICON_SET_SIZE_ARRAY{15, 19, 20, 19, 16, 20, 16, 16, 17, 18, 18,
                                                                         16, 19, 20, 12, 16, 13, 10, 9,  11, 18, 19,
                                                                         16, 12, 16, 12, 12, 9,  9,  20, 15, 12};

    // Wallpaper indices.
    static constexpr int WALLPAPER_BASIC_MIN_INDEX = 0;
    static constexpr int WALLPAPER_BASIC_MAX_INDEX = 65;
    static constexpr int WALLPAPER_SIGN_IN_INDEX = 66;
    static constexpr int WALLPAPER_EXCLUSIVE_AD_INDEX = 67;
    static constexpr int WALLPAPER_EXCLUSIVE_BONUS_INDEX = 68;
    static constexpr int WALLPAPER_EXTRA_MIN_INDEX = 100;
    static constexpr int WALLPAPER_EXTRA_MAX_INDEX = 109;
    // The exclusive-ad wallpaper is one of these pictures ("exclusive-ad-0" to "-6").
    static constexpr int EXCLUSIVE_AD_WALLPAPER_PICTURE_COUNT = 7;

    // Languages: parallel arrays from the language table (core/language_table.h),
    // names shown on the language screen as stored.
    static constexpr std::string_view LANG_CODE_DEFAULT = LanguageTable::DEFAULT_CODE;
    static constexpr int LANG_COUNT = LanguageTable::COUNT;
    static constexpr std::array<std::string_view, LANG_COUNT> LANG_CODES_ARRAY = LanguageTable::CODES;
    static constexpr std::array<std::string_view, LANG_COUNT> LANG_NAMES_ARRAY = LanguageTable::NAMES;
    // The language's place in LANG_CODES_ARRAY, or -1 for a code the game does not have.
    static constexpr int LanguageIndex(std::string_view code) {
        for (int k = 0; k < LANG_COUNT; ++k)
            if (LANG_CODES_ARRAY[k] == code) return k;
        return -1;
    }
    // Whether the language is written right to left (its rows and lists that
    // carry text are mirrored); false for an unknown code.
    static constexpr bool IsRightToLeftLanguage(std::string_view code) {
        const int k = LanguageIndex(code);
        return k >= 0 && LanguageTable::IS_RIGHT_TO_LEFT[k];
    }
    // Whether the language's texts are drawn in the Unicode face (true for an
    // unknown code: the rounded faces cover only their own languages).
    static constexpr bool IsUseUniFontLanguage(std::string_view code) {
        const int k = LanguageIndex(code);
        return k < 0 || LanguageTable::IS_USE_UNI_FONT[k];
    }
    // ISO 15924 script of the language's texts ("Latn" for an unknown code).
    static constexpr std::string_view LanguageScript(std::string_view code) {
        const int k = LanguageIndex(code);
        return k >= 0 ? LanguageTable::SCRIPTS[k] : std::string_view("Latn");
    }

    // Dialog and countdown animation.
    static constexpr float DIALOG_ANIM_DURATION = 0.25f;
    static constexpr float TIMES_UP_CONTINUE_COUNTDOWN_RIGHT_START_ROTATION = -180.0f;
    static constexpr float TIMES_UP_CONTINUE_COUNTDOWN_RIGHT_END_ROTATION = -360.0f;
    static constexpr float TIMES_UP_CONTINUE_COUNTDOWN_LEFT_START_ROTATION = 180.0f;
    static constexpr float TIMES_UP_CONTINUE_COUNTDOWN_LEFT_END_ROTATION = 0.0f;

    // Local save paths, computed once from the data directory (see LocalPaths).
    static constexpr std::string_view LOCAL_DIR_NAME_SAVE = "sdata";
    static constexpr std::string_view LOCAL_FILE_NAME_STATE = "state.json";
    static constexpr std::string_view LOCAL_FILE_NAME_BOARD_SIZES = "boardsizes.json";

    // Cloud-save record keys and sign-in provider codes.
    static constexpr std::string_view DB_KEY_USER_ID = "usrID";
    static constexpr std::string_view DB_KEY_APP_ID = "appID";
    static constexpr std::string_view DB_KEY_AUTH_P = "authP";
    static constexpr std::string_view DB_KEY_LEVEL_INDEX = "lvl";
    static constexpr std::string_view DB_KEY_HINT_COUNT = "hint";
    static constexpr std::string_view DB_KEY_SHUFFLE_COUNT = "shuffle";
    static constexpr std::string_view DB_KEY_BASIC_WP_UNLOCKED_INDEX = "backgrounds";
    static constexpr std::string_view DB_KEY_LAST_UPDATE_TIME = "lastUpdatedtime";
    static constexpr std::string_view DB_VALUE_APP_ID = "vandelorp";
    static constexpr std::string_view AUTH_P_FACEBOOK = "fb";
    static constexpr std::string_view AUTH_P_GOOGLE = "g";
    static constexpr std::string_view AUTH_P_APPLE = "a";

    // Rewarded-video placement names.
    static constexpr std::string_view ADS_RWD_PLACEMENT_CHANGE_ICONS = "CHANGE_ICONS";
    static constexpr std::string_view ADS_RWD_PLACEMENT_CUSTOM_MESSAGE = "CUSTOM_MESSAGE";
    static constexpr std::string_view ADS_RWD_PLACEMENT_DAILY_REWARD = "DAILY_REWARD";
    static constexpr std::string_view ADS_RWD_PLACEMENT_EXCLUSIVE_BG = "EXCLUSIVE_BG";
    static constexpr std::string_view ADS_RWD_PLACEMENT_FREE_CHEST = "FREE_CHEST";
    static constexpr std::string_view ADS_RWD_PLACEMENT_FREE_HINT = "FREE_SEARCH";
    static constexpr std::string_view ADS_RWD_PLACEMENT_FREE_SHUFFLE = "FREE_SHUFFLE";
    static constexpr std::string_view ADS_RWD_PLACEMENT_MORE_KEY = "MORE_KEY";
    static constexpr std::string_view ADS_RWD_PLACEMENT_SURPRISE_TILE = "SURPRISE_TILE";
    static constexpr std::string_view ADS_RWD_PLACEMENT_TIMES_UP = "TIMES_UP";

    // Remote-configuration keys.
    // (The special tiles' show frequencies: core/special_tiles.h.)
    static constexpr std::string_view REMOTE_CONFIG_KEY_SHOW_EXCLUSIVE_AD_DIALOG = "video_background";
    static constexpr std::string_view REMOTE_CONFIG_KEY_SHOW_HIGHLIGHTER_MESSAGE = "show_highlighter_message";
    static constexpr std::string_view REMOTE_CONFIG_KEY_MESSAGE_TEXT = "message_text";
    static constexpr std::string_view REMOTE_CONFIG_KEY_MESSAGE_REWARD = "message_reward";
    static constexpr std::string_view REMOTE_CONFIG_KEY_AUTO_NEXT = "auto_next";
    static constexpr std::string_view REMOTE_CONFIG_KEY_CHEERS_CHANCE = "cheers_chance";
    static constexpr std::string_view REMOTE_CONFIG_KEY_CHEERS_LENGTH = "cheers_length";
    static constexpr std::string_view REMOTE_CONFIG_KEY_FREE_SHUFFLE = "free_shuffle";
    static constexpr std::string_view REMOTE_CONFIG_KEY_MORE_TIME_COUNTDOWN = "more_time_countdown";
    static constexpr std::string_view REMOTE_CONFIG_KEY_REWARD_SEARCH = "search_reward";
    static constexpr std::string_view REMOTE_CONFIG_KEY_REWARD_SHUFFLE = "shuffle_reward";
    static constexpr std::string_view REMOTE_CONFIG_KEY_REWARD_SHOW_FREQ_SEARCH = "search_per_stage";
    static constexpr std::string_view REMOTE_CONFIG_KEY_REWARD_SHOW_FREQ_SHUFFLE = "shuffles_per_stage";
    static constexpr std::string_view REMOTE_CONFIG_KEY_STARS_PER_MATCH = "stars_per_match";
    static constexpr std::string_view REMOTE_CONFIG_KEY_TIME_PER_MATCH = "time_per_match";
    static constexpr std::string_view REMOTE_CONFIG_KEY_CRITICAL_UPDATE = "critical_update";

    // Attribution events. Each event's token is deployment configuration: it is
    // read from the settings key "attribution.tokens.<NAME>" (see DeploymentConfig).
    // Attribution events. Each event's token is deployment configuration, read
    // from the settings key "attribution.tokens.<name>" (the name below).
    enum AttributionEvent : std::int32_t {
        ATTRIBUTION_EVENT_10_PUZZLE_COMPLETED = 0,
        ATTRIBUTION_EVENT_20_PUZZLE_COMPLETED,
        ATTRIBUTION_EVENT_30_PUZZLE_COMPLETED,
        ATTRIBUTION_EVENT_40_PUZZLE_COMPLETED,
        ATTRIBUTION_EVENT_50_PUZZLE_COMPLETED,
        ATTRIBUTION_EVENT_10_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_20_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_30_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_40_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_50_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_75_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_100_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_250_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_1500_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_2000_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_12K_PUZZLES_COMPLETED,
        ATTRIBUTION_EVENT_100_PERCENT_COMPLETED,
        ATTRIBUTION_EVENT_10_SESSIONS_IN_7_DAYS,
        ATTRIBUTION_EVENT_20_SESSIONS_IN_7_DAYS,
        ATTRIBUTION_EVENT_FACEBOOK_LOGIN,
        ATTRIBUTION_EVENT_FIRST_PUZZLE_COMPLETED,
        ATTRIBUTION_EVENT_HINT_ATTEMPTED,
        ATTRIBUTION_EVENT_HINT_USED,
        ATTRIBUTION_EVENT_NEW_PLAYER,
        ATTRIBUTION_EVENT_PUZZLE_COMPLETED,
        ATTRIBUTION_EVENT_PUZZLE_FAILED,
        ATTRIBUTION_EVENT_RATE_THE_APP,
        ATTRIBUTION_EVENT_SHARE_CLICKED,
        ATTRIBUTION_EVENT_SHUFFLE_VIDEO,
        ATTRIBUTION_EVENT_SIGN_IN,
        ATTRIBUTION_EVENT_START_OVER_DIALOG_SHOWN,
        ATTRIBUTION_EVENT_TUTORIAL_COMPLETED,
        ATTRIBUTION_EVENT_VIDEO_AD_VIEW,
        ATTRIBUTION_EVENT_COUNT
    };
    // The event's name as reported (the constant's name less "ATTRIBUTION_EVENT_").
    static constexpr std::array<std::string_view, ATTRIBUTION_EVENT_COUNT> ATTRIBUTION_EVENT_NAMES{
        "10_PUZZLE_COMPLETED",
        "20_PUZZLE_COMPLETED",
        "30_PUZZLE_COMPLETED",
        "40_PUZZLE_COMPLETED",
        "50_PUZZLE_COMPLETED",
        "10_PUZZLES_COMPLETED",
        "20_PUZZLES_COMPLETED",
        "30_PUZZLES_COMPLETED",
        "40_PUZZLES_COMPLETED",
        "50_PUZZLES_COMPLETED",
        "75_PUZZLES_COMPLETED",
        "100_PUZZLES_COMPLETED",
        "250_PUZZLES_COMPLETED",
        "1500_PUZZLES_COMPLETED",
        "2000_PUZZLES_COMPLETED",
        "12K_PUZZLES_COMPLETED",
        "100_PERCENT_COMPLETED",
        "10_SESSIONS_IN_7_DAYS",
        "20_SESSIONS_IN_7_DAYS",
        "FACEBOOK_LOGIN",
        "FIRST_PUZZLE_COMPLETED",
        "HINT_ATTEMPTED",
        "HINT_USED",
        "NEW_PLAYER",
        "PUZZLE_COMPLETED",
        "PUZZLE_FAILED",
        "RATE_THE_APP",
        "SHARE_CLICKED",
        "SHUFFLE_VIDEO",
        "SIGN_IN",
        "START_OVER_DIALOG_SHOWN",
        "TUTORIAL_COMPLETED",
        "VIDEO_AD_VIEW"};

    // Local notification id of the daily-reward reminder.
    static constexpr int MOBILE_NOTIFICATION_ID_ANDROID_DAILY_REWARD = 100;

    enum class TermsPage : std::int32_t { TERMS_AND_CONDITIONS = 0, AD_CONSENT = 1 };
    enum class FontType : std::int32_t {
        ARIAL_UNICODE = 0,
        MUSEO_SANS_ROUNDED_300 = 1,
        MUSEO_SANS_ROUNDED_900 = 2,
        MUSEO_SANS_ROUNDED_1000 = 3,
        NOTO_SANS_BOLD = 4
    };
    enum class RewardType : std::int32_t { HINT = 0, SHUFFLE = 1, WALLPAPER = 2, NONE = 3 };
    enum class DashButtonType : std::int32_t { PAUSE = 0, CUSTOMIZE = 1, CHEST = 2, SHUFFLE = 3, HINT = 4 };
    enum class PendingBoardActions : std::int32_t {
        SHOW_CHEST_ROOM = 0,
        SHOW_FREE_GIFT_ROOM = 1,
        SHOW_SURPRISE_ROOM = 2,
        SHOW_DAILY_REWARD_DIALOG = 3
    };
    enum class ProgIndicatorType : std::int32_t { GAME = 0, SURPRISE_ROOM = 1, TUTORIAL_ROOM = 2 };
    enum class TooltipType : std::int32_t { CUSTOMIZE = 0, OUT_OF_MOVES = 1 };
    enum class SideMenuButtonType : std::int32_t {
        HELP = 3,
        MORE_APPS = 4,
        SIGN_IN = 5,
        SIGN_OUT = 6,
        SOUND = 7,
        RATE_APP = 8,
        SHARE = 9,
        LANGUAGE_SELECT = 11,
        CHANGE_WALLPAPER = 12
    };
    enum class ScreenState : std::int32_t {
        NONE = 0,
        GAME = 1,
        GAME_CHEST_ROOM = 2,
        GAME_FREE_GIFT_ROOM = 3,
        GAME_SURPRISE_ROOM = 4,
        GAME_TUTORIAL_ROOM = 5,
        LANGUAGE_SELECT = 6,
        TERMS_OR_CONSENT = 10,
        WALLPAPER_SELECT = 11
    };
    enum class CustomizeDialogOnHideAction : std::int32_t { NONE = 0, WALLPAPER_SELECT = 1, CHANGE_ICONS = 2 };
    enum class HintDialogOnHideAction : std::int32_t { SEARCH_PACK = 0, FREE_HINT = 1 };
    enum class ShuffleDialogOnHideAction : std::int32_t { REFRESH_PACK = 0, FREE_SHUFFLE = 1 };
    enum class DialogType : std::int32_t {
        CRITICAL_UPDATE = 0,
        DAILY_REWARD = 1,
        LEVEL_LOSE = 2,
        LEVEL_WIN = 3,
        PACK_EXCLUSIVE_AD = 4,
        SURPRISE_UNLOCK = 6,
        WP_UNLOCK = 7
    };
    enum class PackDialogType : std::int32_t { EXCLUSIVE_AD = 3 };
    enum class TimesUpContinueOnHideAction : std::int32_t { LEVEL_LOSE = 0, EXTEND_LEVEL = 1 };
    enum class ToastType : std::int32_t { SHUFFLE = 0 };

    // A wallpaper index the game has a picture for: the basic ones, the sign-in,
    // exclusive-ad and exclusive bonus wallpapers and the extra set.
    static constexpr bool IsWallpaperIndexWithPicture(int index) {
        return (index >= WALLPAPER_BASIC_MIN_INDEX && index <= WALLPAPER_EXCLUSIVE_BONUS_INDEX) ||
               (index >= WALLPAPER_EXTRA_MIN_INDEX && index <= WALLPAPER_EXTRA_MAX_INDEX);
    }

    // Number of icons in icon set `setNumber` (1-based); 0 outside 1..32.
    static constexpr int IconSetSize(int setNumber) {
        return setNumber >= 1 && setNumber <= ICON_SET_COUNT ? ICON_SET_SIZE_ARRAY[setNumber - 1] : 0;
    }
};

}  // namespace Vandelorp::Utils
