// The autoplay bot: plays level attempts through the real touch path. It
// looks for a joinable pair as a player does (first among tiles close to
// each other, then, stuck, with a hint, then over the whole board), taps
// both tiles with injected touches on their screen positions, shuffles when
// nothing is joinable, and answers every dialog it meets by tapping its
// buttons (watching the video when a continue or another offer is made and
// one is ready). Leaning on hints, it asks for a hint before every match and
// plays the highlighted pair, taking the free-hint offer whenever it is out
// of hints. It plays every bonus room it is brought to (the tutorial, the
// chests, the free gift, the surprise board) and takes the daily reward.
// It reports one line per attempt and a summary at the end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "devtools/duration_histogram.h"
#include "engine/math.h"

namespace Vandelorp::Engine {
class Engine;
class SceneNode;
class ButtonNode;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Board {
class BoardTile;
}
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::DialogsScreen {
class DialogsScreenManager;
}

namespace Vandelorp::GameScreen {
class GameScreenManager;
}

namespace Vandelorp::DevTools {

// One finished level attempt, as the bot saw it.
struct AutoplayAttempt {
    int levelNum = 0;
    bool isWon = false;
    double seconds = 0;      // game seconds from the deal to the end
    double secondsLeft = 0;  // on the countdown when the attempt ended
    int matches = 0;
    int hints = 0;
    int shuffles = 0;
    int specialPairs = 0;
    int outOfMoves = 0;  // times the board ran out of joinable pairs
    int continues = 0;
};

// What the bot counted, over all attempts.
struct AutoplayStats {
    int levels = 0;  // attempts finished
    int won = 0;
    int lost = 0;
    int continues = 0;
    int videos = 0;
    int specialPairs = 0;
    // Bonus rooms and the daily reward gone through.
    int tutorials = 0;
    int chestRooms = 0;
    int freeGifts = 0;
    int surpriseRooms = 0;
    int dailyRewards = 0;
    double gameSeconds = 0;
    std::int64_t frames = 0;
    double updateP50Micros = 0;
    double updateP99Micros = 0;
};

class AutoplayBot {
public:
    static constexpr float DEFAULT_TAP_DELAY = 0.4f;
    // Tiles within this many cells of each other (rows plus columns) are
    // what a player spots without searching.
    static constexpr int NEAR_DISTANCE = 4;
    // An attempt that lasts longer than this (game seconds) means the bot
    // cannot go on: it stops and reports it.
    static constexpr double STUCK_SECONDS = 1800;
    static constexpr double MIN_ACTION_GAP = 3.0 / 60.0;
    // Leaning on hints: how often one match may ask for a hint (a bought or
    // free hint that shows no pair is not asked for over and over).
    static constexpr int MAX_HINT_ASKS_PER_MATCH = 3;
    // How long after a video closed its reward may still arrive.
    static constexpr double LATE_REWARD_SECONDS = 2.0;

    struct Options {
        int attempts = 1;
        float tapDelaySeconds = DEFAULT_TAP_DELAY;
        std::uint64_t seed = 1;
        // --autoplay-hints: a hint before every match.
        bool isLeaningOnHints = false;
        // A player's pace: given the planned wait before an action (seconds),
        // the wait actually taken. Empty: the planned wait.
        std::function<double(double)> pace;
        // Percent of pairs whose second tap lands on a wrong tile (a miss
        // the bot then lets go, as a player does).
        int missPercent = 0;
        // Told of every finished attempt.
        std::function<void(const AutoplayAttempt&)> onAttemptEnd;
    };
    struct Game {
        Engine::Engine* engine = nullptr;
        GameScreen::GameScreenManager* gameScreenManager = nullptr;
        DialogsScreen::DialogsScreenManager* dialogsScreenManager = nullptr;
        Data::DataManager* dataManager = nullptr;
        // The game screen is up and its first level started.
        std::function<bool()> isGameScreenStarted;
    };

    void Init(Options options, Game game, std::function<void(const std::string&)> output);
    // Once per frame, after the game's own update.
    void Update();

    bool IsFinished() const { return isFinished; }
    // False when the bot stopped because it could not go on.
    bool IsSucceeded() const { return isSucceeded; }
    const AutoplayStats& GetStats() const { return stats; }
    // The options may be tuned between frames (a pace or a listener set once the game runs).
    Options& GetOptions() { return options; }
    // Where the attempt lines and the summary go (empty: nowhere).
    void SetOutput(std::function<void(const std::string&)> out) { output = std::move(out); }
    std::string GetSummaryLine() const;

private:
    struct Attempt {
        int levelNum = 0;
        double startTime = 0;
        int matches = 0;
        int hints = 0;
        int shuffles = 0;
        int specialPairs = 0;
        int continues = 0;
        int outOfMovesAtStart = 0;
        bool isTimesUpShown = false;
    };

    void TrackAttempt(double now);
    void EndAttempt(bool isWon, double now);
    void Finish(bool isSucceeded);
    bool HandleAdOverlay(double now);
    bool HandleDialogs(double now);
    // The daily reward and the surprise unlock; true when one of them is up.
    bool HandleRoomDialogs(double now);
    // Plays the bonus room the game is in; false when it is in none.
    bool PlayRoom(double now);
    // The button to tap on an offer or utility dialog (or the shuffle toast):
    // its video when one is ready and would give something, else its exit.
    Engine::ButtonNode* ChooseOfferButton(Engine::SceneNode& root);
    // Leaning on hints: asks for one when no pair is highlighted; true when it did.
    bool AskForHint(double now);
    void PlayBoard(double now);
    void CheckLastMove(double now);
    std::optional<std::pair<Board::BoardTile*, Board::BoardTile*>> FindNearPair();
    bool IsTappable(const Board::BoardTile& tile) const;
    // A wrong tile near the first of a pair, for a miss (null when none).
    Board::BoardTile* FindMissTile(const Board::BoardTile& first);
    void TapTile(Board::BoardTile& tile);
    void TapWorld(Engine::Vec2 worldPoint);
    void TapCanvasNode(const Engine::SceneNode& node);
    Engine::ButtonNode* FindButton(Engine::SceneNode& root, const std::string& name) const;
    Engine::ButtonNode* FindAnyButton(Engine::SceneNode& root) const;
    // A tap takes two frames (down, then up): the next action waits at least that.
    void Wait(double now, double seconds) {
        if (options.pace) seconds = options.pace(seconds);
        nextActionTime = now + std::max(seconds, MIN_ACTION_GAP);
    }

    Options options;
    Game game;
    std::function<void(const std::string&)> output;
    Utils::RandomSource random;
    AutoplayStats stats;
    // The update time of every frame, for the percentiles (of a fixed size:
    // a run of millions of frames keeps its memory flat).
    DurationHistogram updateMicros;
    std::optional<Attempt> attempt;
    int lastWinCount = 0;
    bool isLoseShownSeen = false;
    double nextActionTime = 0;
    double dialogShownSince = -1;
    double botStartTime = -1;
    // The pair being played: the first tile was tapped, the second comes next.
    Board::BoardTile* pendingSecond = nullptr;
    // The last pair tapped, checked once the board is quiet again.
    struct Move {
        Board::BoardTile* first = nullptr;
        Board::BoardTile* second = nullptr;
        int type = 0;
    };
    // Taps reach the game two frames after they are made: checks of what a
    // tap did wait until then.
    double checkAfterTime = 0;
    std::optional<Move> lastMove;
    // A hint or shuffle tapped, and the count before it.
    std::optional<int> hintCountBefore;
    std::optional<int> shuffleCountBefore;
    bool isVideoStarted = false;
    // The free hint or shuffle offer was already asked for since the last match
    // (asked once: when it gives nothing, the bot searches on its own).
    bool isHintOfferTried = false;
    bool isShuffleOfferTried = false;
    int hintAsksThisMatch = 0;
    bool isFinished = false;
    bool isSucceeded = true;
    // The room being played (the screen state of it), to count each visit once.
    int roomState = 0;
    bool isDailyRewardSeen = false;
    // When the bot last closed a video: a reward may still come a moment
    // later, and the dialog that asked for it is left alone until then.
    double videoClosedTime = -1e9;
};

}  // namespace Vandelorp::DevTools
