// Drawing cost of a level frame with SDL's software renderer at 1080 x 1920
// (the headless and screenshot path): a 14 x 8 board of 96 px tiles drawn
// from pre-sized pictures (plain blits) versus scaled ones, a full frame
// with wallpaper, dash shapes and labels, and the scene work alone on the
// null renderer. A 60 fps frame has 16.7 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/null_renderer.h"
#include "engine/scene.h"
#include "engine/sdl_renderer.h"
#include "engine/shape_node.h"
#include "engine/sprite_node.h"
#include "engine/text_node.h"

using namespace Vandelorp::Engine;

namespace {

// Measures how long a scene takes to draw and to answer a hit test. Each benchmark builds a Board
// fixture, adds the decor or changes tile flags where its case needs them, and then repeats one
// operation. The software cases share DrawSoftware, which makes the target surface and the
// renderer; the null renderer case draws the same level frame without them, so the two can be
// compared. Set-up stays outside the state loops, since Google Benchmark times only those.
constexpr int COLUMNS = 14, ROWS = 8;
constexpr int TILE_PIXELS = 96;
constexpr float PIXELS_PER_UNIT = 80;  // world units at 1920 px high

// Hands the filled surface to Texture::Adopt instead of freeing it here. At size 96 integer
// division gives an icon square of 57 px that starts at 19.
std::shared_ptr<Texture> TilePicture(int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFF0E6D0);
    SDL_Rect icon{size / 5, size / 5, size * 3 / 5, size * 3 / 5};
    SDL_FillRect(s, &icon, 0xFFD04030);
    SDL_Rect corner{0, 0, 3, 3};
    SDL_FillRect(s, &corner, 0x00000000);  // some transparency, as tiles have round corners
    return Texture::Adopt(s);
}

struct Board {
    Scene scene;
    explicit Board(int pictureSize) {
        scene.GetCamera().SetWindowSize(1080, 1920);
        const Sprite tile(TilePicture(pictureSize));
        auto* board = scene.GetWorldRoot().CreateChild<SceneNode>("Board");
        // The float divisor keeps this from being an integer division: 96 / 80 gives 1.2 units, so
        // the 8 rows span 8 x 96 = 768 px of the 1080 px width.
        const float pitch = TILE_PIXELS / PIXELS_PER_UNIT;
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLUMNS; ++c) {
                auto* node = board->CreateChild<SpriteNode>("BoardTile", tile);
                node->SetSize({pitch, pitch});
                // Rotated a quarter: 8 columns of 14 fit the portrait screen.
                node->SetLocalPosition(Vec2{(r - (ROWS - 1) / 2.0f) * pitch, (c - (COLUMNS - 1) / 2.0f) * pitch});
            }
    }
};

void DrawSoftware(benchmark::State& state, Scene& scene) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    auto renderer = SdlRenderer::CreateForSurface(target);
    for (auto _ : state) {
        scene.Draw(*renderer);
        renderer->Present();
    }
    // A rate counter is divided by the elapsed time, so this reports frames drawn per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["blits"] = renderer->GetStats().unscaledTextureDraws / static_cast<double>(state.iterations());
    // The renderer draws into target, so it has to go before the surface is freed.
    renderer.reset();
    SDL_FreeSurface(target);
}

void BM_SoftwareBoardPreSized(benchmark::State& state) {
    Board board(TILE_PIXELS);
    DrawSoftware(state, board.scene);
}
BENCHMARK(BM_SoftwareBoardPreSized)->Unit(benchmark::kMillisecond);

void BM_SoftwareBoardScaled(benchmark::State& state) {
    Board board(128);  // drawn at 96 px: every tile a scaled blit
    DrawSoftware(state, board.scene);
}
BENCHMARK(BM_SoftwareBoardScaled)->Unit(benchmark::kMillisecond);

void BM_SoftwareBoardBakedToDrawnSize(benchmark::State& state) {
    Board board(128);
    // The downcast holds because Board puts only SpriteNode children under this node.
    for (const auto& tile : board.scene.GetWorldRoot().FindByName("Board")->GetChildren())
        static_cast<SpriteNode*>(tile.get())->SetBakeToDrawnSize(true);
    DrawSoftware(state, board.scene);
}
BENCHMARK(BM_SoftwareBoardBakedToDrawnSize)->Unit(benchmark::kMillisecond);

// Wallpaper, board, a dash of rounded buttons with labels, a progress bar.
void AddFrameDecor(Scene& scene) {
    auto* wallpaper = scene.GetWorldRoot().CreateChild<SpriteNode>("Wallpaper", Sprite(TilePicture(1080)));
    // 13.5 units x 80 px = 1080 px, the size of the picture made above, so the wallpaper is drawn
    // unscaled.
    wallpaper->SetSize({13.5f, 13.5f});
    wallpaper->SetLocalPosition(Vec3{0, 0, 5});
    const std::string font = std::string(VANDELORP_SOURCE_DIR) + "/assets/Fonts/NotoSans-Bold.ttf";
    // Without the font file the labels are given a null face.
    auto face = std::filesystem::exists(font) ? FontFace::LoadFile(font) : nullptr;
    for (int i = 0; i < 4; ++i) {
        auto* button =
            scene.GetCanvasRoot().CreateChild<ShapeNode>("DashButton", ShapeKind::RoundedRectangle, Vec2{220, 140});
        button->SetCornerRadius(40);
        // The centres fall at -390, -130, 130 and 390: buttons 220 wide with gaps of 40, symmetric
        // about the middle.
        button->SetLocalPosition(Vec2{-390.0f + 260 * i, -850});
        button->SetColor(Color::FromBytes(80, 160, 40));
        auto* label = button->CreateChild<TextNode>("Count", std::to_string(i * 3));
        label->SetFont(face);
        label->SetFontSize(64);
    }
    auto* bar = scene.GetCanvasRoot().CreateChild<ShapeNode>("Bar", ShapeKind::RoundedRectangle, Vec2{804, 40});
    bar->SetCornerRadius(20);
    bar->SetLocalPosition(Vec2{0, 800});
}

void BM_SoftwareLevelFrame(benchmark::State& state) {
    Board board(TILE_PIXELS);
    AddFrameDecor(board.scene);
    DrawSoftware(state, board.scene);
}
BENCHMARK(BM_SoftwareLevelFrame)->Unit(benchmark::kMillisecond);

void BM_NullRendererLevelFrame(benchmark::State& state) {
    Board board(TILE_PIXELS);
    AddFrameDecor(board.scene);
    NullRenderer renderer(1080, 1920);
    for (auto _ : state) {
        board.scene.Draw(renderer);
        benchmark::DoNotOptimize(renderer.GetStats().textureDraws);
    }
}
BENCHMARK(BM_NullRendererLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_HitTestBoard(benchmark::State& state) {
    Board board(TILE_PIXELS);
    for (const auto& tile : board.scene.GetWorldRoot().FindByName("Board")->GetChildren()) tile->SetHittable(true);
    int hits = 0;
    // The point is the window's centre, shifted in y by 0 to 6 px with the running hit count, so
    // successive calls do not all ask for the same spot.
    for (auto _ : state) hits += board.scene.HitTest({540, 960 + static_cast<float>(hits % 7)}) != nullptr;
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_HitTestBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
