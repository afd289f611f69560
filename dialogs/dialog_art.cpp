/*
 * Paints the dialogs' icons from simple shapes and gathers them, with the atlas star, into a
 * DialogArt. Load mostly sets up on-demand textures that carry a painting function, so the work is
 * done when a picture is first needed. Paint then draws one icon on an enlarged canvas, shrinks it
 * and hands the surface to its caller. The painters of the single icons know only the 100-unit
 * square; in them later shapes cover earlier ones, so the order of their calls matters.
 */
#include "dialogs/dialog_art.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "core/log.h"
#include "dialogs/atlas_reader.h"
#include "engine/asset_catalogue.h"
#include "engine/render_context.h"
#include "engine/sdl_renderer.h"
#include "engine/surface_scaler.h"
#include "engine/texture.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;

namespace {

// Icons are drawn in units of a 100 x 100 square, y up, at this many times
// their final size, then shrunk with area averaging.
constexpr int SUPERSAMPLE = 3;
constexpr float UNITS = 100.0f;

// Also the clear colour of the outlined icons, so a change here carries over to their soft edges.
constexpr Color OUTLINE = Color::FromBytes(48, 56, 92);
constexpr Color WHITE = Color::White();

// Fills a closed outline with triangles from centre, so each edge of the ring must be in plain
// view from there. A star's outline is concave but still meets this from its middle.
void FillFan(RenderContext& context, Vec2 centre, const std::vector<Vec2>& ring, Color color) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const SDL_Color c = RenderContext::ToSdlColor(color);
    vertices.push_back({{centre.x, centre.y}, c, {0, 0}});
    for (Vec2 p : ring) vertices.push_back({{p.x, p.y}, c, {0, 0}});
    const int n = static_cast<int>(ring.size());
    for (int i = 0; i < n; ++i) {
        indices.push_back(0);
        indices.push_back(1 + i);
        // The modulo closes the ring: with 10 points the last triangle joins vertices 0, 10 and 1.
        indices.push_back(1 + (i + 1) % n);
    }
    context.DrawTriangles({}, nullptr, vertices, indices);
}

void FillTriangle(RenderContext& context, Vec2 a, Vec2 b, Vec2 c, Color color) {
    std::vector<SDL_Vertex> vertices;
    const SDL_Color col = RenderContext::ToSdlColor(color);
    for (Vec2 p : {a, b, c}) vertices.push_back({{p.x, p.y}, col, {0, 0}});
    const int indices[] = {0, 1, 2};
    context.DrawTriangles({}, nullptr, vertices, indices);
}

void Disc(RenderContext& context, Vec2 centre, float radius, Color color) {
    context.FillEllipse({}, {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, color);
}

void Line(RenderContext& context, std::vector<Vec2> points, float width, Color color) {
    context.DrawPolyline({}, points, width, color, LineJoin::Round);
}

// Starts at the top (90 degrees) and steps by 36, with even points on the outer radius and odd
// ones on the inner, which gives five tips.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(std::numbers::pi / 2 + i * std::numbers::pi / 5);
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return points;
}

void PaintHint(RenderContext& c) {
    // A magnifying glass (the game calls a hint a search).
    Line(c, {{58, 42}, {85, 15}}, 24, OUTLINE);
    // Same handle, thinner: 24 against 13 leaves a dark rim of 5.5 units along each side.
    Line(c, {{60, 40}, {84, 16}}, 13, Color::FromBytes(226, 142, 62));
    // The lens comes after the handle and hides its upper end. Radii 34, 29 and 21 leave a dark
    // rim of 5 units and a yellow ring of 8 around the glass.
    Disc(c, {40, 60}, 34, OUTLINE);
    Disc(c, {40, 60}, 29, Color::FromBytes(255, 196, 58));
    Disc(c, {40, 60}, 21, Color::FromBytes(178, 230, 255));
    c.FillEllipse({}, {26, 62, 14, 11}, Color{1, 1, 1, 0.85f});
}

void PaintShuffle(RenderContext& c) {
    // Two arrows crossing: the tiles change places.
    const auto arrow = [&c](std::vector<Vec2> path, float tipY, Color color) {
        // Shaft and head are both outlined before either is coloured; otherwise the head's dark
        // triangle would cover the end of the coloured shaft.
        Line(c, path, 22, OUTLINE);
        FillTriangle(c, {74, tipY + 19}, {74, tipY - 19}, {99, tipY}, OUTLINE);
        Line(c, path, 11, color);
        FillTriangle(c, {78.5f, tipY + 11.5f}, {78.5f, tipY - 11.5f}, {92, tipY}, color);
    };
    arrow({{9, 72}, {32, 72}, {60, 30}, {80, 30}}, 30, Color::FromBytes(255, 164, 48));
    // Drawn second, so this arrow, dark rim included, passes over the first where they cross.
    arrow({{9, 30}, {32, 30}, {60, 72}, {80, 72}}, 72, Color::FromBytes(74, 178, 255));
}

void PaintWallpaper(RenderContext& c) {
    c.FillRoundedRect({}, {5, 13, 90, 74}, 13, OUTLINE);
    // Inset by 6 units on each side, which leaves the dark frame visible.
    c.FillRoundedRect({}, {11, 19, 78, 62}, 8, Color::FromBytes(128, 206, 255));
    Disc(c, {69, 63}, 9, Color::FromBytes(255, 216, 72));
    FillTriangle(c, {15, 21}, {40, 58}, {64, 21}, Color::FromBytes(86, 188, 98));
    // The nearer hill overlaps the right slope of the first. Both stand at y = 21, just inside the
    // picture's lower edge at 19.
    FillTriangle(c, {44, 21}, {66, 47}, {85, 21}, Color::FromBytes(52, 150, 82));
}

void PaintVideo(RenderContext& c) {
    c.FillRoundedRect({}, {6, 20, 88, 60}, 15, WHITE);
    FillTriangle(c, {40, 35}, {40, 65}, {66, 50}, Color::FromBytes(104, 168, 24));
}

void PaintClock(RenderContext& c) {
    c.FillRoundedRect({}, {41, 84, 18, 12}, 4, OUTLINE);
    // The case reaches up to y = 91 and so covers the foot of the knob, which spans 84 to 96.
    Disc(c, {50, 46}, 45, OUTLINE);
    Disc(c, {50, 46}, 40, Color::FromBytes(240, 96, 96));
    Disc(c, {50, 46}, 31, WHITE);
    for (int i = 0; i < 12; ++i) {
        const float angle = static_cast<float>(i * std::numbers::pi / 6);
        // Each third mark, at the quarters, is 5 units long (22 to 27); the others are 2 units
        // long (25 to 27) and thinner.
        const float inner = i % 3 == 0 ? 22.0f : 25.0f;
        Line(c,
             {{50 + inner * std::cos(angle), 46 + inner * std::sin(angle)},
              {50 + 27 * std::cos(angle), 46 + 27 * std::sin(angle)}},
             i % 3 == 0 ? 4.5f : 2.5f, OUTLINE);
    }
    Line(c, {{50, 46}, {50, 68}}, 6, OUTLINE);
    // The shorter hand points about 30 degrees below the horizontal, so the clock reads four
    // o'clock.
    Line(c, {{50, 46}, {64, 38}}, 6, OUTLINE);
    Disc(c, {50, 46}, 5, Color::FromBytes(240, 96, 96));
}

void PaintClose(RenderContext& c) {
    Line(c, {{25, 25}, {75, 75}}, 17, WHITE);
    Line(c, {{25, 75}, {75, 25}}, 17, WHITE);
}

void PaintPause(RenderContext& c) {
    c.FillRoundedRect({}, {24, 16, 19, 68}, 8, WHITE);
    c.FillRoundedRect({}, {57, 16, 19, 68}, 8, WHITE);
}

void PaintStar(RenderContext& c) {
    // The same star twice about one centre: the smaller coloured copy leaves the larger dark one
    // showing as a rim.
    FillFan(c, {50, 48}, StarPoints({50, 48}, 50, 23), OUTLINE);
    FillFan(c, {50, 48}, StarPoints({50, 48}, 41, 19), Color::FromBytes(255, 200, 48));
}

// The colour the picture is cleared to (fully transparent): the edges of the
// shapes blend towards it, so it is the colour of the outermost shapes.
Color ClearColor(DialogIcon icon) {
    switch (icon) {
        case DialogIcon::VIDEO:
        case DialogIcon::CLOSE:
        case DialogIcon::PAUSE:
            // These icons have white outer shapes; clearing to the dark outline colour would give
            // them a grey fringe once shrunk.
            return {1, 1, 1, 0};
        default:
            return {OUTLINE.r, OUTLINE.g, OUTLINE.b, 0};
    }
}

// Returns an invalid sprite, after a logged warning, when the atlas cannot be read or lacks the
// name; Load tests for that and paints a star instead.
Sprite LoadAtlasSprite(const AssetCatalogue& catalogue, const std::string& name) {
    // The board reads the same atlas: the two share its picture, decoded
    // once when first drawn.
    std::map<std::string, Sprite> sprites;
    std::string error;
    if (!AtlasReader::Read(catalogue, DialogArt::TILE_ATLAS, sprites, error)) {
        Utils::Log::Warning("dialog art: the tile atlas cannot be read: " + error);
        return {};
    }
    std::string missing;
    Sprite sprite = AtlasReader::Take(sprites, name, missing);
    if (!sprite.IsValid()) Utils::Log::Warning("dialog art: the tile atlas has no sprite " + name);
    return sprite;
}

// Returns a new surface of pixels x pixels that the caller takes over, or null with the reason in
// error, which may itself be null.
SDL_Surface* Paint(DialogIcon icon, int pixels, std::string* error) {
    const int size = pixels * SUPERSAMPLE;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
        if (error) *error = std::string("cannot make the icon picture: ") + SDL_GetError();
        return nullptr;
    }
    {
        // The renderer draws into canvas, so this block ends its life before the canvas is shrunk
        // and freed.
        auto renderer = SdlRenderer::CreateForSurface(canvas, error);
        if (!renderer) {
            SDL_FreeSurface(canvas);
            return nullptr;
        }
        renderer->Clear(ClearColor(icon));
        const float scale = static_cast<float>(size) / UNITS;
        // Maps units to canvas pixels and turns y upwards. For 160 pixels the canvas is 480 wide
        // and the scale 4.8, so the point (50, 100) lands at (240, 0), the middle of the top edge.
        RenderContext context(*renderer, Transform2D{scale, 0, 0, -scale, 0, static_cast<float>(size)}, true);
        switch (icon) {
            case DialogIcon::HINT:
                PaintHint(context);
                break;
            case DialogIcon::SHUFFLE:
                PaintShuffle(context);
                break;
            case DialogIcon::WALLPAPER:
                PaintWallpaper(context);
                break;
            case DialogIcon::VIDEO:
                PaintVideo(context);
                break;
            case DialogIcon::CLOCK:
                PaintClock(context);
                break;
            case DialogIcon::CLOSE:
                PaintClose(context);
                break;
            case DialogIcon::PAUSE:
                PaintPause(context);
                break;
            case DialogIcon::STAR:
                PaintStar(context);
                break;
        }
        // Finishes the drawing, so that the scaler below reads a complete canvas.
        renderer->Present();
    }
    SDL_Surface* small = SurfaceScaler::Scale(canvas, {0, 0, size, size}, pixels, pixels);
    SDL_FreeSurface(canvas);
    if (!small && error) *error = std::string("cannot shrink the icon picture: ") + SDL_GetError();
    return small;
}

}  // namespace

// Both steps, painting and adopting the surface as a texture, can fail; either way the result is
// an invalid sprite.
Sprite DialogArt::PaintIcon(DialogIcon icon, int pixels, std::string* error) {
    SDL_Surface* painted = Paint(icon, pixels, error);
    std::shared_ptr<Texture> texture = painted ? Texture::Adopt(painted, error) : nullptr;
    return texture ? Sprite(texture) : Sprite{};
}

// The sprite is valid before anything is painted, so IsValid says nothing about whether the
// painting will succeed.
Sprite DialogArt::PaintIconWhenDrawn(DialogIcon icon, int pixels) {
    std::shared_ptr<Texture> texture = Texture::OnDemand(
        pixels, pixels,
        [icon, pixels]() -> SDL_Surface* {
            // Runs long after the caller has returned, hence the captures by value and a logged
            // warning in place of an error result.
            std::string error;
            SDL_Surface* painted = Paint(icon, pixels, &error);
            if (!painted) Utils::Log::Warning("dialog art: " + error);
            return painted;
        },
        "dialog icon " + std::to_string(static_cast<int>(icon)), true);
    return texture ? Sprite(texture) : Sprite{};
}

void DialogArt::PaintAll() const {
    for (const Sprite* icon :
         {&bigStar, &hintIcon, &shuffleIcon, &wallpaperIcon, &videoIcon, &clockIcon, &closeIcon, &pauseIcon})
        if (icon->IsValid()) icon->GetTexture()->GetSurface();
}

DialogArt DialogArt::Load(const AssetCatalogue* catalogue) {
    DialogArt art;
    if (catalogue) art.star = LoadAtlasSprite(*catalogue, "star");
    if (!art.star.IsValid()) art.star = PaintIconWhenDrawn(DialogIcon::STAR);
    art.bigStar = PaintIconWhenDrawn(DialogIcon::STAR, 224);
    art.hintIcon = PaintIconWhenDrawn(DialogIcon::HINT);
    art.shuffleIcon = PaintIconWhenDrawn(DialogIcon::SHUFFLE);
    art.wallpaperIcon = PaintIconWhenDrawn(DialogIcon::WALLPAPER);
    art.videoIcon = PaintIconWhenDrawn(DialogIcon::VIDEO);
    art.clockIcon = PaintIconWhenDrawn(DialogIcon::CLOCK);
    art.closeIcon = PaintIconWhenDrawn(DialogIcon::CLOSE);
    art.pauseIcon = PaintIconWhenDrawn(DialogIcon::PAUSE);
    // Plain white, because a tint multiplies the colour and white takes on the tint unchanged. If
    // SDL cannot make the card, confettiPiece stays invalid and the other pictures are unaffected.
    if (SDL_Surface* piece = SDL_CreateRGBSurfaceWithFormat(0, 12, 20, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(piece, nullptr, SDL_MapRGBA(piece->format, 255, 255, 255, 255));
        if (auto texture = Texture::Adopt(piece)) art.confettiPiece = Sprite(texture);
    }
    return art;
}

}  // namespace Vandelorp::DialogsScreen
