/*
 * Turns the running game's state, and the engine's line breaking, into JSON text. DescribeForTest
 * writes the figures that are available at any time first, and adds the level, board and tappable
 * pair only once the game screen has started and the developer tools hold the game's parts.
 * Nothing here changes the board; the pair is searched afresh on each call.
 */
#include "web/test_state.h"

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "board/board.h"
#include "board/board_helper.h"
#include "board/board_tile_view.h"
#include "devtools/game_dev_tools.h"
#include "engine/text_breaks.h"
#include "engine/utf8.h"

namespace Vandelorp::Web {

namespace {

// A joinable pair of tiles the player could tap now (both fully dealt in).
nlohmann::json FindPair(const App::GameToolsAccess& game) {
    GameScreen::GameScreenManager& screen = game.gameScreen;
    if (!screen.IsPlayable()) return nullptr;
    const Board::Board& board = screen.GetBoard();
    const Board::TileMap& map = board.GetTileMap();
    // A tile still growing to full size, say at scale 0.5, does not count yet; 0.98 rather than 1
    // leaves room for rounding.
    const auto isShown = [](const Board::BoardTile& tile) {
        const Board::BoardTileView* view = Board::Board::GetView(&tile);
        return view && !tile.IsEmpty() && view->IsActiveInHierarchy() && view->GetLocalScale().x > 0.98f;
    };
    std::vector<const Board::BoardTile*> tiles;
    for (const auto& row : map)
        for (const auto& tile : row)
            if (isShown(*tile)) tiles.push_back(tile.get());
    Engine::Camera& camera = game.engine.GetCamera();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Starting at i + 1 tries each pair once and never a tile with itself. The cheap type
        // check comes before the path search.
        for (std::size_t k = i + 1; k < tiles.size(); ++k) {
            if (tiles[i]->GetType() != tiles[k]->GetType()) continue;
            if (!Board::BoardHelper::FindConnection(map, *tiles[i], *tiles[k])) continue;
            nlohmann::json pair = nlohmann::json::array();
            for (const Board::BoardTile* tile : {tiles[i], tiles[k]}) {
                // The view needs no null check, as isShown let only tiles with one into the list.
                const Engine::Vec2 point = camera.WorldToScreen(Board::Board::GetView(tile)->GetWorldPosition());
                pair.push_back({{"x", point.x}, {"y", point.y}});
            }
            return pair;
        }
    }
    return nullptr;
}

}  // namespace

std::string DescribeForTest(App::Game& game, const FrameTimes& frameTimes, bool isFinished) {
    nlohmann::json state;
    state["loaded"] = true;
    state["finished"] = isFinished;
    state["started"] = game.IsGameScreenStarted();
    // Counts all frames since the last reset, while the percentiles cover at most the latest 600:
    // after 1000 frames this says 1000.
    state["frames"] = frameTimes.GetCount();
    state["frameP50Ms"] = frameTimes.Percentile(0.5);
    state["frameP99Ms"] = frameTimes.Percentile(0.99);
    const Engine::Camera& camera = game.GetEngine().GetCamera();
    state["window"] = {{"width", camera.GetWindowWidth()}, {"height", camera.GetWindowHeight()}};
    // The program attaches the developer tools: the parts of the game they were handed.
    const DevTools::GameDevTools* tools = DevTools::GameDevTools::Of(game);
    const App::GameToolsAccess* parts = tools ? tools->GetGame() : nullptr;
    // Before the game screen starts, the keys below are absent rather than null, so a reader must
    // check "started" first.
    if (!game.IsGameScreenStarted() || !parts) return state.dump();
    Data::DataManager& data = parts->data;
    state["level"] = data.GetLevelNum();
    state["language"] = data.GetLangCode();
    GameScreen::GameScreenManager& screen = parts->gameScreen;
    state["playable"] = screen.IsPlayable();
    state["screenState"] = static_cast<int>(screen.GetScreenState());
    // Counts every non-empty tile, including those still being dealt in, which FindPair passes
    // over.
    int tiles = 0;
    for (const auto& row : screen.GetBoard().GetTileMap())
        for (const auto& tile : row)
            if (!tile->IsEmpty()) ++tiles;
    state["tiles"] = tiles;
    state["selected"] = screen.GetBoard().GetSelectedTiles().size();
    state["pair"] = FindPair(*parts);
    return state.dump();
}

std::string DescribeLineBreaks(const std::string& text, const std::string& locale) {
    const std::vector<bool> breaks = Engine::TextBreaks::LineBreaks(Engine::Utf8::Decode(text), locale);
    nlohmann::json at = nlohmann::json::array();
    // Skips the first and last entries: with six, k runs from 1 to 4. Writing k + 1 < size avoids
    // the unsigned wrap that size - 1 would have on an empty vector.
    for (std::size_t k = 1; k + 1 < breaks.size(); ++k)
        if (breaks[k]) at.push_back(k);
    return at.dump();
}

}  // namespace Vandelorp::Web
