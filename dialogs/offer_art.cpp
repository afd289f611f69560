#include "dialogs/offer_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/log.h"
#include "engine/render_context.h"
#include "engine/sdl_renderer.h"
#include "engine/surface_scaler.h"
#include "engine/texture.h"

namespace Vandelorp::DialogsScreen {

using namespace Engine;

namespace {

// Pictures are drawn in units of a 100 x 100 square, y up; the icon set at
// this many times its final size, then shrunk with area averaging (smooth
// edges).
constexpr int SUPERSAMPLE = 3;
constexpr float UNITS = 100.0f;
constexpr int SUNRAY_COUNT = 18;
constexpr Color OUTLINE = Color::FromBytes(48, 56, 92);

SDL_Vertex Vertex(Vec2 p, Color c) {
    return {{p.x, p.y}, RenderContext::ToSdlColor(c), {0, 0}};
}

Vec2 Polar(Vec2 centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// The sunburst: SUNRAY_COUNT wedges of half the angle between their starts,
// from the centre (alpha 0.9) fading to nothing at the rim, over a glow of
// six nested discs; white, in a 100-unit square. Each pixel takes the
// shapes' alpha at its centre times the fraction of it they cover (the
// distance to a straight or round edge, in pixels, plus a half), blended as
// the renderer blends them, so the edges are as smooth as a supersampled
// drawing's with no canvas larger than the picture.
constexpr float SUNRAY_CENTRE_ALPHA = 0.9f;
constexpr int SUNRAY_GLOW_DISCS = 6;

float Coverage(float inwardPixels) {
    return std::clamp(inwardPixels + 0.5f, 0.0f, 1.0f);
}

void Tile(RenderContext& c, Vec2 centre, float size, float angleDegrees, Color face,
          const std::function<void(Vec2, float)>& glyph) {
    // A rounded tile: the outline, a darker base and the face, turned by angle.
    const float a = static_cast<float>(angleDegrees * std::numbers::pi / 180);
    const Transform2D turn{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), centre.x, centre.y};
    const float h = size / 2;
    c.FillRoundedRect(turn, {-h - 3, -h - 5, size + 6, size + 8}, 11, OUTLINE);
    c.FillRoundedRect(turn, {-h, -h - 2, size, size + 2}, 8, Color::FromBytes(214, 222, 238));
    c.FillRoundedRect(turn, {-h, -h + 3, size, size - 3}, 8, face);
    glyph(turn.Apply({0, 1.5f}), a);
}

void DrawIconSet(RenderContext& c) {
    const auto heart = [&c](Vec2 p, float) {
        c.FillEllipse({}, {p.x - 11, p.y - 3, 12, 12}, Color::FromBytes(240, 84, 96));
        c.FillEllipse({}, {p.x - 1, p.y - 3, 12, 12}, Color::FromBytes(240, 84, 96));
        std::vector<SDL_Vertex> v{Vertex({p.x - 10.4f, p.y + 0.5f}, Color::FromBytes(240, 84, 96)),
                                  Vertex({p.x + 10.4f, p.y + 0.5f}, Color::FromBytes(240, 84, 96)),
                                  Vertex({p.x, p.y - 12}, Color::FromBytes(240, 84, 96))};
        const int idx[] = {0, 1, 2};
        c.DrawTriangles({}, nullptr, v, idx);
    };
    const auto star = [&c](Vec2 p, float) {
        std::vector<SDL_Vertex> v{Vertex(p, Color::FromBytes(255, 196, 46))};
        std::vector<int> idx;
        for (int i = 0; i < 10; ++i) {
            const float r = i % 2 == 0 ? 13.0f : 5.6f;
            v.push_back(Vertex(Polar(p, r, static_cast<float>(std::numbers::pi / 2 + i * std::numbers::pi / 5)),
                               Color::FromBytes(255, 196, 46)));
        }
        for (int i = 0; i < 10; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % 10});
        c.DrawTriangles({}, nullptr, v, idx);
    };
    const auto leaf = [&c](Vec2 p, float) {
        c.FillEllipse({}, {p.x - 8, p.y - 11, 16, 22}, Color::FromBytes(84, 186, 96));
        c.DrawPolyline({}, std::vector<Vec2>{{p.x, p.y - 12}, {p.x, p.y + 9}}, 2.2f, Color::FromBytes(46, 130, 70),
                       LineJoin::Round);
    };
    Tile(c, {30, 58}, 36, 14, Color::White(), heart);
    Tile(c, {70, 58}, 36, -14, Color::White(), leaf);
    Tile(c, {50, 36}, 40, 0, Color::White(), star);
}

SDL_Surface* PaintSupersampled(int pixels, const std::function<void(RenderContext&)>& paint) {
    const int size = pixels * SUPERSAMPLE;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
        Utils::Log::Warning(std::string("offer art: cannot make a picture: ") + SDL_GetError());
        return nullptr;
    }
    {
        std::string error;
        auto renderer = SdlRenderer::CreateForSurface(canvas, &error);
        if (!renderer) {
            Utils::Log::Warning("offer art: " + error);
            SDL_FreeSurface(canvas);
            return nullptr;
        }
        renderer->Clear(Color{1, 1, 1, 0});
        const float scale = static_cast<float>(size) / UNITS;
        RenderContext context(*renderer, Transform2D{scale, 0, 0, -scale, 0, static_cast<float>(size)}, true);
        paint(context);
        renderer->Present();
    }
    SDL_Surface* small = SurfaceScaler::Scale(canvas, {0, 0, size, size}, pixels, pixels);
    SDL_FreeSurface(canvas);
    if (!small) Utils::Log::Warning(std::string("offer art: cannot shrink a picture: ") + SDL_GetError());
    return small;
}

Sprite OnDemand(int pixels, SDL_Surface* (*paint)(int), const char* name) {
    std::shared_ptr<Texture> texture = Texture::OnDemand(
        pixels, pixels, [pixels, paint] { return paint(pixels); }, name, true);
    return texture ? Sprite(texture) : Sprite{};
}

}  // namespace

SDL_Surface* OfferArt::PaintSunray(int pixels) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, pixels, pixels, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!picture) {
        Utils::Log::Warning(std::string("offer art: cannot make a picture: ") + SDL_GetError());
        return nullptr;
    }
    constexpr float PI = std::numbers::pi_v<float>;
    const float step = 2 * PI / SUNRAY_COUNT;
    const float wedge = step / 2;
    const float rim = UNITS / 2;
    // The wedge's far edge is the chord between its rim corners; its alpha
    // falls linearly from the centre to that chord.
    const float chord = rim * std::cos(wedge / 2);
    struct Edge {
        float cosine, sine;
    };
    // Per wedge: its start side, its end side and its middle.
    std::vector<Edge> starts, ends, middles;
    for (int i = 0; i <= SUNRAY_COUNT; ++i) {
        const float a0 = static_cast<float>(i % SUNRAY_COUNT) * step;
        starts.push_back({std::cos(a0), std::sin(a0)});
        ends.push_back({std::cos(a0 + wedge), std::sin(a0 + wedge)});
        middles.push_back({std::cos(a0 + wedge / 2), std::sin(a0 + wedge / 2)});
    }
    const float pixelsPerUnit = static_cast<float>(pixels) / UNITS;
    const float unitsPerPixel = UNITS / static_cast<float>(pixels);
    // Beyond this radius no glow disc reaches a pixel.
    const float glowReach = 30.0f + unitsPerPixel;
    const auto rowPixels = [picture](int row) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + row * picture->pitch);
    };
    // Half a turn takes every wedge onto another (their count is even) and
    // every pixel's centre onto another's: the lower half of the picture is
    // the upper half turned round.
    for (int row = 0; row < (pixels + 1) / 2; ++row) {
        Uint32* out = rowPixels(row);
        Uint32* turned = rowPixels(pixels - 1 - row);
        // Units relative to the centre, y up.
        const float y = rim - (static_cast<float>(row) + 0.5f) * unitsPerPixel;
        for (int column = 0; column < pixels; ++column) {
            const float x = (static_cast<float>(column) + 0.5f) * unitsPerPixel - rim;
            const float r = std::sqrt(x * x + y * y);
            float alpha = 0;
            if (r < rim) {
                if (r < glowReach) {
                    for (int disc = 0; disc < SUNRAY_GLOW_DISCS; ++disc) {
                        const float radius = 30.0f - static_cast<float>(disc) * 4.5f;
                        const float a =
                            (0.08f + static_cast<float>(disc) * 0.02f) * Coverage((radius - r) * pixelsPerUnit);
                        alpha = a + alpha * (1 - a);
                    }
                }
                // The wedge the pixel's angle falls in, or the gap after it,
                // and the next one, whose start side may cross the pixel.
                float angle = std::atan2(y, x);
                if (angle < 0) angle += 2 * PI;
                const int first = std::min(static_cast<int>(angle / step), SUNRAY_COUNT - 1);
                for (int i = first; i <= first + 1; ++i) {
                    const Edge& s = starts[i];
                    const Edge& e = ends[i];
                    const Edge& m = middles[i];
                    const float fromStart = (s.cosine * y - s.sine * x) * pixelsPerUnit;
                    const float toEnd = (e.sine * x - e.cosine * y) * pixelsPerUnit;
                    const float along = x * m.cosine + y * m.sine;
                    const float shade = SUNRAY_CENTRE_ALPHA * std::max(0.0f, 1 - along / chord);
                    const float a = shade * std::min(Coverage(fromStart), Coverage(toEnd));
                    alpha = a + alpha * (1 - a);
                }
            }
            const auto byte = static_cast<Uint32>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
            out[column] = (byte << 24) | 0xFFFFFFu;
            turned[pixels - 1 - column] = out[column];
        }
    }
    return picture;
}

SDL_Surface* OfferArt::PaintIconSet(int pixels) {
    return PaintSupersampled(pixels, DrawIconSet);
}

void OfferArt::PaintAll() const {
    for (const Sprite* picture : {&sunray, &iconSet})
        if (picture->IsValid()) picture->GetTexture()->GetSurface();
}

OfferArt OfferArt::Make() {
    OfferArt art;
    art.sunray = OnDemand(SUNRAY_PIXELS, &OfferArt::PaintSunray, "offer art: sunburst");
    art.iconSet = OnDemand(ICON_SET_PIXELS, &OfferArt::PaintIconSet, "offer art: icon set");
    return art;
}

}  // namespace Vandelorp::DialogsScreen
