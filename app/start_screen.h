// The first screen: the game's title over a small board of real tiles that
// can be played (tap two equal tiles that a path of at most three segments
// joins). It stands until the full level cycle takes over.
#pragma once

#include "board/board_tile.h"
#include "board/tile_map.h"
#include "core/random_source.h"
#include "engine/math.h"
#include "engine/sprite.h"

#include <memory>
#include <optional>
#include <vector>

namespace Vandelorp::Engine {
class Engine;
class FontFace;
class SceneNode;
class ShapeNode;
class TextNode;
}  // namespace Vandelorp::Engine

namespace Vandelorp::Device {
class AudioManager;
class VibrationManager;
}  // namespace Vandelorp::Device

namespace Vandelorp::App {

class StartScreen {
public:
    static constexpr int DEMO_COLS = 4;
    static constexpr int DEMO_ROWS = 4;
    static constexpr const char* TILE_NAME_PREFIX = "DemoTile";

    void Init(Engine::Engine& engine, Device::AudioManager& audio, Device::VibrationManager& vibration,
              std::shared_ptr<Engine::FontFace> titleFont, std::shared_ptr<Engine::FontFace> textFont);
    // Deals a new demo board.
    void Deal();
    // The frame's touches: a finger down and up on the same tile taps it.
    void HandleTouches();

    // Taps a tile of the map (row, column in map coordinates).
    void OnTileClicked(int row, int col);

    const Board::TileMap& GetTileMap() const { return tileMap; }
    int GetMatchCount() const { return matchCount; }
    int GetRemainingTiles() const;
    // The node drawn for the tile at (row, col), or null.
    Engine::SceneNode* GetTileNode(int row, int col) const;

private:
    struct TileView {
        Engine::SceneNode* root = nullptr;
        Engine::ShapeNode* frame = nullptr;
    };
    void LoadIcons();
    void BuildViews();
    void SetSelected(int row, int col, bool isSelected);
    std::optional<std::pair<int, int>> ParseTileName(const std::string& name) const;

    Engine::Engine* engine = nullptr;
    Device::AudioManager* audio = nullptr;
    Device::VibrationManager* vibration = nullptr;
    std::shared_ptr<Engine::FontFace> titleFont;
    std::shared_ptr<Engine::FontFace> textFont;
    Engine::SceneNode* root = nullptr;
    Engine::SceneNode* boardNode = nullptr;
    Engine::TextNode* statusText = nullptr;
    std::vector<Engine::Sprite> icons;
    Board::TileMap tileMap;
    std::vector<std::vector<TileView>> views;
    std::optional<std::pair<int, int>> selected;
    std::optional<std::pair<int, int>> pressed;  // tile under the finger that went down
    int matchCount = 0;
};

}  // namespace Vandelorp::App
