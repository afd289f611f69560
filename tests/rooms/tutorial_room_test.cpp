// The tutorial room: the 20-step script with its hand, highlights, red lines
// and lessons, the failing steps 10 and 13, free play after step 19, skip
// refused while stars fly, and the first completion's record.
#include "rooms/tutorial_room.h"

#include <fstream>

#include "board/board_line.h"
#include "board/board_tile_view.h"
#include "content/cloud_services_manager.h"
#include "dialogs/dialog_button.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"
#include "room_fixture.h"
#include "rooms/tutorial_room_board.h"
#include "rooms/tutorial_step_indicator.h"
#include "services/attribution_events.h"
#include "services/social_events.h"

namespace Vandelorp::Testing {
namespace {

using Board::BoardTileView;
using GameScreen::TutorialRoom;
using GameScreen::TutorialRoomBoard;

// Plays the tutorial's fixed board by its script and checks, step by step, the target tile, hand,
// highlights, red lines and lesson marks. Show runs step 0; after that a tap on the target, a
// finished check or a timed wait leads to the next step. PlayUntilStep brings a test to a given
// point, and the tests go on from there. GetCurrentStepNum gives the step that runs next, so it
// reads 12 once step 11 has run. Positions are row first, then column, with the tiles on 1 to 4
// inside an empty border.
class TutorialRoomTest : public RoomFixture {
protected:
    void SetUp() override {
        // The base goes first: Build needs its screenRoot, context and host.
        RoomFixture::SetUp();
        Build();
    }

    void Build() {
        bar.Attach(*screenRoot);
        timeCopy = screenRoot->CreateChild<Engine::SceneNode>("TimeCopy");
        // A text other than the 1:30 expected later, so the layout test can tell that the room
        // wrote it.
        timeCopy->CreateChild<Engine::TextNode>(TutorialRoom::TIME_TEXT, "0:42");
        parts.roomProgIndicator = &bar;
        parts.timeIndicator = timeCopy;
        room = screenRoot->CreateChild<TutorialRoom>();
        ASSERT_TRUE(room->Init(context, parts, GetEngine().GetCamera().GetHalfWidth() * 2));
        // The game screen leaves the room only when it is not busy.
        host.onHideTutorialRoom = [this] {
            // The host counts the request even when the room is busy and stays, which the skip
            // test relies on.
            if (!room->CheckIfBusy()) room->Hide();
        };
    }

    TutorialRoomBoard& Board() { return room->GetRoomBoard(); }
    // Looked up anew on each call, because Hide empties the tile map and Show deals it again.
    // SurpriseRoomBoard's GetTile takes the column first, this one the row.
    BoardTileView* Tile(int row, int col) { return Board().GetTileTransform(row, col); }
    // Compares views, so two nulls would match too; it tells something only for a tile that still
    // has its view.
    bool IsTarget(int row, int col) { return room->GetTargetTileTransform() == Tile(row, col); }

    void Click(int row, int col) {
        BoardTileView* tile = Tile(row, col);
        ASSERT_NE(tile, nullptr);
        Tap(*room, *tile);
    }
    // Taps a tile whatever lies on it (the script must ignore the tap).
    void ClickDirectly(int row, int col) { room->OnTileClicked(Tile(row, col)); }
    void WaitForChecks() {
        // Returns at once when no check is running, as after a failed pair, whose check ends
        // inside the click.
        ASSERT_TRUE(scenario->RunUntil([&] { return !Board().IsCheckingSelectedTiles(); }, 2));
    }
    // Joins a marked pair: its target first, then the second tile.
    void Join(int rowA, int colA, int rowB, int colB) {
        // The target is checked before each tap, since the first tap must itself move the script
        // on to the second tile.
        ASSERT_TRUE(IsTarget(rowA, colA)) << "step " << room->GetCurrentStepNum();
        Click(rowA, colA);
        ASSERT_TRUE(IsTarget(rowB, colB)) << "step " << room->GetCurrentStepNum();
        Click(rowB, colB);
        WaitForChecks();
    }
    // Shows the room and plays the script up to (not including) step `step`.
    void PlayUntilStep(int step) {
        room->Show();
        // Step 0 waits two seconds; the extra 0.05 s makes sure that step 1 has run.
        scenario->Advance(2.05);
        const struct {
            int rowA, colA, rowB, colB;
            int before;
        } pairs[] = {{2, 2, 3, 2, 3}, {2, 3, 3, 1, 5}, {1, 2, 2, 1, 7}, {1, 4, 3, 4, 9}};
        for (const auto& p : pairs) {
            // The last number of a pair is the step its join leads to: joining (2,2) and (3,2)
            // starts step 3, so a smaller step returns before it.
            if (step < p.before) return;
            Join(p.rowA, p.colA, p.rowB, p.colB);
        }
        // Steps 9 and 10 both stop here, with (1,1) marked and not yet tapped.
        if (step < 11) return;
        Click(1, 1);
        Click(4, 4);  // fails: step 11 at once
        // Steps 11 and 12 both stop here, while the first red line shows; a caller that wants the
        // next pair has to wait it out.
        if (step < 13) return;
        // A red line holds the script for three seconds, and taps are ignored until then.
        scenario->Advance(3.05);
        Click(1, 3);
        Click(4, 3);  // fails: step 14 at once
        if (step < 15) return;
        scenario->Advance(3.05);
        // Takes away (3,3), the last tile between (1,3) and (4,3); (2,3) went with the second
        // pair.
        Join(2, 4, 3, 3);
        if (step < 19) return;
        Join(1, 3, 4, 3);
    }

    FakeRoomProgIndicator bar;
    Engine::SceneNode* timeCopy = nullptr;
    TutorialRoom::Parts parts;
    TutorialRoom* room = nullptr;
};

TEST_F(TutorialRoomTest, ShowingLaysTheFixedBoardAndTheHeaderCopyOut) {
    room->Show();
    EXPECT_TRUE(bar.isTutorial);
    EXPECT_EQ(dynamic_cast<Engine::TextNode*>(timeCopy->FindByName(TutorialRoom::TIME_TEXT))->GetText(), "1:30");
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 6; ++col) {
            const bool isInside = row >= 1 && row <= 4 && col >= 1 && col <= 4;
            // TILE_CODES covers only the inner 4 by 4 tiles and counts from 0, so tile (1,1) reads
            // [0][0]. The border has type 0, which is empty.
            const int expected = isInside ? TutorialRoomBoard::TILE_CODES[row - 1][col - 1] : 0;
            EXPECT_EQ(Tile(row, col)->GetType(), expected) << row << "," << col;
        }
    }
    EXPECT_FLOAT_EQ(Board().GetTileMap()[1][1]->GetXOffset(), 8.15f);
    // Step 0: nothing to touch for two seconds, then the first pair.
    EXPECT_EQ(room->GetTargetTileTransform(), nullptr);
    EXPECT_FALSE(room->GetHand().IsActive());
    // Even the tile that step 1 is about to mark is ignored before its step.
    ClickDirectly(2, 2);
    EXPECT_EQ(Board().GetSelectedTilesListCount(), 0);
    scenario->Advance(2.05);
    EXPECT_TRUE(IsTarget(2, 2));
    EXPECT_TRUE(Tile(2, 2)->IsTutStep());
    // Both tiles of the pair are highlighted from the start, though only the first is the target.
    EXPECT_TRUE(Tile(3, 2)->IsTutStep());
    EXPECT_NEAR(Tile(1, 1)->GetIconLayer().GetAlpha(), BoardTileView::TRANSLUCENT_ALPHA, 1e-4);
    EXPECT_FLOAT_EQ(room->GetStepIndicator().GetIcon(1).GetAlpha(), 1.0f);
    EXPECT_TRUE(room->GetHand().IsActive());
    const Engine::Vec2 hand = room->GetHand().GetWorldPosition();
    const Engine::Vec2 tile = Tile(2, 2)->GetWorldPosition();
    EXPECT_NEAR(hand.x - tile.x, 1.1f, 1e-3);
    EXPECT_NEAR(hand.y - tile.y, -1.1f, 1e-3);
}

TEST_F(TutorialRoomTest, OnlyTheTargetTileCanBeTouchedDuringTheScript) {
    room->Show();
    scenario->Advance(2.05);
    ClickDirectly(3, 2);  // the pair's second tile before its first
    ClickDirectly(4, 1);
    EXPECT_EQ(Board().GetSelectedTilesListCount(), 0);
    // Steps 0 and 1 have run, and the ignored taps moved nothing.
    EXPECT_EQ(room->GetCurrentStepNum(), 2);
    // The first tile advances the script to the second one.
    Click(2, 2);
    EXPECT_EQ(Board().GetSelectedTilesListCount(), 1);
    EXPECT_TRUE(IsTarget(3, 2));
    // The second starts the check inside the click: the hand hides at once.
    Click(3, 2);
    EXPECT_EQ(Board().GetSelectedTilesListCount(), 2);
    EXPECT_TRUE(Board().IsCheckingSelectedTiles());
    EXPECT_FALSE(room->GetHand().IsActive());
    WaitForChecks();
    // A joined tile may have lost its view or just be empty; either way it is gone.
    EXPECT_TRUE(Tile(2, 2) == nullptr || Board().GetTileMap()[2][2]->IsEmpty());
    EXPECT_TRUE(IsTarget(2, 3));
    // Lesson one is learnt.
    EXPECT_TRUE(room->GetStepIndicator().GetMark(1).IsActive());
    EXPECT_FLOAT_EQ(room->GetStepIndicator().GetIcon(2).GetAlpha(), 1.0f);
}

TEST_F(TutorialRoomTest, TheFirstFourPairsJoinWithOneThreeTwoAndThreeSegments) {
    room->Show();
    scenario->Advance(2.05);
    const struct {
        int rowA, colA, rowB, colB;
        // Points of the line, one more than its segments: 2, 4, 3 and 4 points are one, three, two
        // and three segments.
        int corners;
    } pairs[] = {{2, 2, 3, 2, 2}, {2, 3, 3, 1, 4}, {1, 2, 2, 1, 3}, {1, 4, 3, 4, 4}};
    for (const auto& p : pairs) {
        ASSERT_TRUE(IsTarget(p.rowA, p.colA));
        Click(p.rowA, p.colA);
        Click(p.rowB, p.colB);
        // The line is up only for a moment during the check, so it is read before WaitForChecks.
        ASSERT_TRUE(scenario->RunUntil([&] { return Board().GetLine().GetPositionCount() > 0; }, 1));
        // For (1,4) and (3,4), the tile on (2,4) blocks the straight way, so the line goes out
        // through the border: (1,4), (1,5), (3,5), (3,4).
        EXPECT_EQ(Board().GetLine().GetPositionCount(), p.corners) << "pair at " << p.rowA << "," << p.colA;
        WaitForChecks();
    }
    EXPECT_TRUE(IsTarget(1, 1));
    for (int lesson = 1; lesson <= 4; ++lesson) EXPECT_TRUE(room->GetStepIndicator().GetMark(lesson).IsActive());
}

TEST_F(TutorialRoomTest, StepTenFailsThenTheFirstRedLineAndThreeSecondsLaterTheCodeSixPair) {
    PlayUntilStep(9);
    ASSERT_TRUE(IsTarget(1, 1));
    Click(1, 1);
    // Drops the clips played so far, so that the sound found below comes from the failing tap.
    NewClips();
    Click(4, 4);
    // The check failed inside the click: nothing selected, no highlight, a shake.
    EXPECT_EQ(Board().GetSelectedTilesListCount(), 0);
    EXPECT_FALSE(Tile(1, 1)->IsTutStep());
    EXPECT_FALSE(Tile(4, 4)->IsTutStep());
    // A failed pair stays on the board; these two tiles are joined at the very end, in free play.
    EXPECT_FALSE(Board().GetTileMap()[1][1]->IsEmpty());
    const std::vector<std::string> clips = NewClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "matchNotFound"), clips.end());
    EXPECT_EQ(room->GetCurrentStepNum(), 12);  // step 11 ran
    EXPECT_TRUE(Board().IsRedLineVisible(1));
    EXPECT_TRUE(room->GetStepIndicator().GetMark(5).IsActive());
    EXPECT_EQ(room->GetTargetTileTransform(), nullptr);
    EXPECT_FALSE(room->GetHand().IsActive());
    ClickDirectly(1, 3);  // nothing to touch while the red line shows
    EXPECT_EQ(Board().GetSelectedTilesListCount(), 0);

    // 2.9 s is still inside the three-second wait and 3.1 s is past it, so the two checks enclose
    // the change.
    scenario->Advance(2.9);
    EXPECT_EQ(room->GetCurrentStepNum(), 12);
    scenario->Advance(0.2);
    EXPECT_TRUE(IsTarget(1, 3));
    EXPECT_TRUE(Tile(1, 3)->IsTutStep());
    EXPECT_TRUE(Tile(4, 3)->IsTutStep());
    EXPECT_FALSE(Board().IsRedLineVisible(1));
    EXPECT_FLOAT_EQ(room->GetStepIndicator().GetIcon(6).GetAlpha(), 1.0f);
}

TEST_F(TutorialRoomTest, StepThirteenFailsThenTheSecondRedLineThenTheFreeingPairAndTheStraightLine) {
    PlayUntilStep(12);
    // PlayUntilStep(12) stopped under the first red line; this waits until (1,3) is marked.
    scenario->Advance(3.05);
    Click(1, 3);
    Click(4, 3);  // blocked by the 7 between them
    // The failed check ran step 14 at once, inside the click.
    EXPECT_EQ(room->GetCurrentStepNum(), 15);
    EXPECT_TRUE(Board().IsRedLineVisible(2));
    EXPECT_TRUE(room->GetStepIndicator().GetMark(6).IsActive());
    scenario->Advance(3.05);
    EXPECT_TRUE(IsTarget(2, 4));
    EXPECT_FALSE(Board().IsRedLineVisible(2));
    EXPECT_TRUE(room->GetStepIndicator().GetMark(6).IsActive());
    Join(2, 4, 3, 3);
    // The code-6 pair is marked again and now joins with one vertical segment.
    ASSERT_TRUE(IsTarget(1, 3));
    Click(1, 3);
    Click(4, 3);
    ASSERT_TRUE(scenario->RunUntil([&] { return Board().GetLine().GetPositionCount() > 0; }, 1));
    // With (2,3) and (3,3) gone, column 3 is open between the two tiles, so two points are enough.
    EXPECT_EQ(Board().GetLine().GetPositionCount(), 2);
    WaitForChecks();
    // The steps run from 0 to 19, so 20 means that none is left.
    EXPECT_EQ(room->GetCurrentStepNum(), 20);
    EXPECT_TRUE(room->IsAllStepsDone());
}

TEST_F(TutorialRoomTest, AfterStepNineteenTheRestIsFreeAndClearingItEndsTheTutorial) {
    PlayUntilStep(19);
    ASSERT_TRUE(room->IsAllStepsDone());
    EXPECT_TRUE(room->GetSkipButton().IsActive());
    EXPECT_FALSE(room->GetHand().IsActive());
    // The tile was translucent while the script marked others; now it can be tapped and is opaque
    // again.
    EXPECT_FLOAT_EQ(Tile(4, 1)->GetIconLayer().GetAlpha(), 1.0f);
    // Any tile now: the code-8 pair, then the code-5 pair.
    Click(4, 2);
    Click(4, 1);
    WaitForChecks();
    // The pair that failed in step 10. Six scripted pairs and the one just joined leave 16 - 14 =
    // 2 tiles, so nothing blocks it now.
    Click(4, 4);
    Click(1, 1);
    WaitForChecks();
    EXPECT_EQ(host.Count("HideTutorialRoom"), 0) << "the last stars are still flying";
    ASSERT_TRUE(scenario->RunUntil([&] { return host.Count("HideTutorialRoom") == 1; }, 5));
    EXPECT_FALSE(room->IsShown());
    // Leaving sets the script back to its start, as the next visit needs.
    EXPECT_EQ(room->GetCurrentStepNum(), 0);
}

TEST_F(TutorialRoomTest, SkipIsRefusedWhileStarsFlyAndLeavesOnceTheyLanded) {
    PlayUntilStep(19);
    Click(4, 1);
    Click(4, 2);
    WaitForChecks();
    // The check is over but its stars still fly, so the room stays busy longer than
    // IsCheckingSelectedTiles tells.
    ASSERT_TRUE(room->CheckIfBusy());
    Tap(*room, room->GetSkipButton());
    // The tap does reach the host; it is the host's callback that keeps the room.
    EXPECT_EQ(host.Count("HideTutorialRoom"), 1);
    EXPECT_TRUE(room->IsShown());
    ASSERT_TRUE(scenario->RunUntil([&] { return !room->CheckIfBusy(); }, 5));
    Tap(*room, room->GetSkipButton());
    EXPECT_FALSE(room->IsShown());
}

TEST_F(TutorialRoomTest, LeavingMidScriptResetsTheRoomAndTheNextVisitStartsAgain) {
    PlayUntilStep(11);
    room->Hide();
    EXPECT_FALSE(room->IsShown());
    EXPECT_TRUE(Board().GetTileMap().empty());
    room->Show();
    // Show has already run step 0.
    EXPECT_EQ(room->GetCurrentStepNum(), 1);
    EXPECT_FALSE(Board().IsRedLineVisible(1));
    for (int lesson = 1; lesson <= 6; ++lesson) EXPECT_FALSE(room->GetStepIndicator().GetMark(lesson).IsActive());
    // This tile was joined away before the room was left, so its code proves a new deal.
    EXPECT_EQ(Tile(2, 2)->GetType(), 1);
    scenario->Advance(2.05);
    EXPECT_TRUE(IsTarget(2, 2));
}

// Records what the attribution and social services are sent.
class RecordingEvents : public Attribution::IAttributionEvents, public SocialSdk::ISocialEvents {
public:
    void TrackEvent(Utils::Constants::AttributionEvent event, const nlohmann::ordered_json&) override {
        attribution.push_back(event);
    }
    // Required by the interface; ad revenue plays no part in the test.
    void TrackAdRevenue(const Ads::AdInfo&) override {}
    // Stores a string of its own, as the view may not outlive the call.
    void LogEvent(std::string_view name, const nlohmann::ordered_json&) override { social.emplace_back(name); }
    std::vector<Utils::Constants::AttributionEvent> attribution;
    std::vector<std::string> social;
};

TEST_F(TutorialRoomTest, TheFirstCompletionIsRecordedOnceAndSaved) {
    ASSERT_FALSE(GetData().GetIsTutorialDone());
    RecordingEvents events;
    CloudServices::CloudServicesManager& cloud = Parts().GetCloudServicesManager();
    EXPECT_TRUE(TutorialRoom::RecordFirstCompletion(GetData(), cloud, &events, &events));
    // The second call must send nothing either: the lists below hold one entry each after both
    // calls.
    EXPECT_FALSE(TutorialRoom::RecordFirstCompletion(GetData(), cloud, &events, &events));
    EXPECT_TRUE(GetData().GetIsTutorialDone());
    EXPECT_EQ(events.attribution,
              std::vector<Utils::Constants::AttributionEvent>{Utils::Constants::ATTRIBUTION_EVENT_TUTORIAL_COMPLETED});
    EXPECT_EQ(events.social, std::vector<std::string>{"Tutorial Completed"});
    int puzzleZero = 0;
    std::ifstream log(std::filesystem::path(Parts().GetDataDir()) / "events.jsonl");
    for (std::string line; std::getline(log, line);) {
        // With exceptions off, a line that is not valid JSON gives a discarded value, which
        // is_object() then leaves out.
        const auto e = nlohmann::json::parse(line, nullptr, false);
        // The parameters are compared as a whole, so an event with another number or an extra
        // field does not count.
        if (e.is_object() && e.value("name", "") == "puzzle_complete" &&
            e.value("params", nlohmann::json::object()) == nlohmann::json{{"puzzle_number", 0}})
            ++puzzleZero;
    }
    EXPECT_EQ(puzzleZero, 1);
    GetData().FlushSaves();  // the save is written by the background writer
    // A second manager on the same directory sees only what reached the disk, not what the first
    // one holds in memory.
    Data::DataManager reread;
    Data::DataManager::Dependencies deps;
    deps.dataDir = Parts().GetDataDir();
    reread.Init(deps);
    reread.InitLocalAndCloudDataAsync();
    EXPECT_TRUE(reread.GetIsTutorialDone());
}

}  // namespace
}  // namespace Vandelorp::Testing
