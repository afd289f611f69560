// The game screen's own touch handling: a click needs down and up on the same
// element, each finger is matched to its own element, more than two fingers
// freeze input, and any touch hides a tip.
#include "game_screen_fixture.h"

namespace Vandelorp::GameScreen::Testing {

using DashButtonType = Constants::DashButtonType;

// Touches are injected at the screen positions of tiles and buttons, and the tests then read what
// the screen made of them: the tile or button scale as press feedback, the board's selection, and
// the list of tracked touches. A down enlarges the element and an up on the same element clicks
// it, so most tests pair Down with Up by finger id. The tiles come from a matching pair, which
// lets a test select both.
class TouchInputTest : public GameScreenFixture {
protected:
    // Two distinct tiles of the board.
    std::pair<Board::BoardTile*, Board::BoardTile*> TwoTiles() {
        auto pair = Board::BoardHelper::FindRandomPairTiles(GetBoard().GetTileMap());
        return {pair->first, pair->second};
    }
    // Press feedback is read from the view's own scale: 1 at rest, PRESSED_SCALE while a finger
    // holds the tile.
    float ScaleOf(const Board::BoardTile& tile) { return Board::Board::GetView(&tile)->GetLocalScale().x; }
};

TEST_F(TouchInputTest, DownAndUpOnTheSameTileSelectsIt) {
    auto [a, b] = TwoTiles();
    Down(0, ScreenOf(ViewOf(*a)));
    EXPECT_FLOAT_EQ(ScaleOf(*a), Board::BoardTileView::PRESSED_SCALE) << "press feedback while held";
    // The down alone must not select; the click is completed by the up.
    EXPECT_TRUE(GetBoard().GetSelectedTiles().empty());
    Up(0, ScreenOf(ViewOf(*a)));
    EXPECT_FLOAT_EQ(ScaleOf(*a), 1.0f);
    ASSERT_EQ(GetBoard().GetSelectedTiles().size(), 1u);
    EXPECT_EQ(GetBoard().GetSelectedTiles()[0], a);
    EXPECT_TRUE(gsm.GetTouchDataList().empty());
}

TEST_F(TouchInputTest, SlidingOffOrLiftingOnAnotherTileSelectsNothing) {
    auto [a, b] = TwoTiles();
    Down(0, ScreenOf(ViewOf(*a)));
    Up(0, {2, 2});  // lifted in the corner
    EXPECT_FLOAT_EQ(ScaleOf(*a), 1.0f) << "the press feedback is released";
    EXPECT_TRUE(GetBoard().GetSelectedTiles().empty());
    Down(0, ScreenOf(ViewOf(*a)));
    Up(0, ScreenOf(ViewOf(*b)));
    EXPECT_TRUE(GetBoard().GetSelectedTiles().empty()) << "down on A, up on B";
    EXPECT_FLOAT_EQ(ScaleOf(*a), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(*b), 1.0f);
}

TEST_F(TouchInputTest, TwoFingersEachReleaseTheirOwnElement) {
    auto [a, b] = TwoTiles();
    Down(1, ScreenOf(ViewOf(*a)));
    Down(2, ScreenOf(ViewOf(*b)));
    EXPECT_EQ(gsm.GetTouchDataList().size(), 2u);
    // The finger that came down last is lifted first, so a match by order of arrival instead of by
    // finger id would release A here.
    Up(2, ScreenOf(ViewOf(*b)));
    ASSERT_EQ(GetBoard().GetSelectedTiles().size(), 1u);
    EXPECT_EQ(GetBoard().GetSelectedTiles()[0], b);
    EXPECT_FLOAT_EQ(ScaleOf(*a), Board::BoardTileView::PRESSED_SCALE) << "finger 1 still holds A";
    Up(1, ScreenOf(ViewOf(*a)));
    EXPECT_EQ(GetBoard().GetSelectedTiles().size(), 2u) << "A joins the selection: the pair is checked";
}

TEST_F(TouchInputTest, AThirdFingerFreezesInputWhileThreeAreDown) {
    auto [a, b] = TwoTiles();
    // Two fingers rest in the corner, away from the tile, so that the third is the one that could
    // select something.
    Down(1, {5, 5});
    Down(2, {6, 6});
    Down(3, ScreenOf(ViewOf(*a)));
    EXPECT_TRUE(gsm.GetTouchDataList().empty()) << "a frame with three fingers is ignored";
    // This up leaves two fingers down, but the down on A fell in an ignored frame, so there is no
    // press for it to complete.
    Up(3, ScreenOf(ViewOf(*a)));
    EXPECT_TRUE(GetBoard().GetSelectedTiles().empty());
    // Back to two fingers: input is served again.
    Up(2, {6, 6});
    Up(1, {5, 5});
    Tap(ViewOf(*b));
    EXPECT_EQ(GetBoard().GetSelectedTiles().size(), 1u);
}

TEST_F(TouchInputTest, CancelledFingerClicksNothing) {
    auto [a, b] = TwoTiles();
    Down(0, ScreenOf(ViewOf(*a)));
    // The cancelled finger is still over A, so the phase alone tells this from a click.
    engine.GetInput().InjectTouch(0, Engine::TouchPhase::Canceled, ScreenOf(ViewOf(*a)));
    Frames(3);
    EXPECT_TRUE(gsm.GetTouchDataList().empty());
    EXPECT_TRUE(GetBoard().GetSelectedTiles().empty());
    EXPECT_FLOAT_EQ(ScaleOf(*a), 1.0f) << "the lost finger leaves no tile enlarged";
}

TEST_F(TouchInputTest, DashButtonPressFeedbackAndClick) {
    DashButton& hint = Button(DashButtonType::HINT);
    // Read before the press, because a click on the button spends one hint.
    const int hints = data.GetHintCount();
    Down(0, ScreenOf(hint));
    EXPECT_FLOAT_EQ(hint.GetLocalScale().x, DashButton::PRESSED_SCALE);
    Up(0, ScreenOf(hint));
    EXPECT_FLOAT_EQ(hint.GetLocalScale().x, 1.0f);
    EXPECT_EQ(data.GetHintCount(), hints - 1);
    EXPECT_EQ(GetBoard().GetHintTiles().size(), 2u);
}

TEST_F(TouchInputTest, AnyTouchHidesTheTip) {
    gsm.GetTooltips().Show(Constants::TooltipType::OUT_OF_MOVES);
    EXPECT_TRUE(gsm.GetTooltips().IsShowing());
    // The tip has to go on the down already, without waiting for the up.
    Down(0, {3, 3});  // on nothing
    EXPECT_FALSE(gsm.GetTooltips().IsShowing());
    Up(0, {3, 3});
}

TEST_F(TouchInputTest, NoTouchesAreReadWhileADialogIsUp) {
    auto [a, b] = TwoTiles();
    dialogs.Open("Paused");
    Tap(ViewOf(*a));
    EXPECT_TRUE(GetBoard().GetSelectedTiles().empty());
    // The tap is not even tracked, so no half-finished press is left for when the dialog closes.
    EXPECT_TRUE(gsm.GetTouchDataList().empty());
}

}  // namespace Vandelorp::GameScreen::Testing
