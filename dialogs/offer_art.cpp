#include "dialogs/offer_art.h"

#include "core/log.h"
#include "engine/render_context.h"
#include "engine/sdl_renderer.h"
#include "engine/surface_scaler.h"
#include "engine/texture.h"
#include "engine/worker_threads.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace Vandelorp::DialogsScreen {

using namespace Engine;

namespace {

// Pictures are drawn in units of a 100 x 100 square, y up, at this many
// times their final size, then shrunk with area averaging (smooth edges).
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

void PaintSunray(RenderContext& c) {
    // Wedges whose colour fades from the centre out: a soft burst that can
    // turn behind a prize without showing its edge.
    const Vec2 centre{50, 50};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const float step = static_cast<float>(2 * std::numbers::pi / SUNRAY_COUNT);
    for (int i = 0; i < SUNRAY_COUNT; ++i) {
        const float a0 = i * step, a1 = a0 + step * 0.5f;
        const int base = static_cast<int>(vertices.size());
        vertices.push_back(Vertex(centre, Color{1, 1, 1, 0.9f}));
        vertices.push_back(Vertex(Polar(centre, 50, a0), Color{1, 1, 1, 0}));
        vertices.push_back(Vertex(Polar(centre, 50, a1), Color{1, 1, 1, 0}));
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    // A glow in the middle, made of rings of fading fans.
    for (int ring = 0; ring < 6; ++ring) {
        const float r = 30.0f - ring * 4.5f;
        c.FillEllipse({}, {centre.x - r, centre.y - r, 2 * r, 2 * r}, Color{1, 1, 1, 0.08f + ring * 0.02f});
    }
    c.DrawTriangles({}, nullptr, vertices, indices);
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

void PaintIconSet(RenderContext& c) {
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

Sprite PaintPicture(int pixels, const std::function<void(RenderContext&)>& paint) {
    const int size = pixels * SUPERSAMPLE;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
        Utils::Log::Warning(std::string("offer art: cannot make a picture: ") + SDL_GetError());
        return {};
    }
    {
        std::string error;
        auto renderer = SdlRenderer::CreateForSurface(canvas, &error);
        if (!renderer) {
            Utils::Log::Warning("offer art: " + error);
            SDL_FreeSurface(canvas);
            return {};
        }
        renderer->Clear(Color{1, 1, 1, 0});
        const float scale = static_cast<float>(size) / UNITS;
        RenderContext context(*renderer, Transform2D{scale, 0, 0, -scale, 0, static_cast<float>(size)}, true);
        paint(context);
        renderer->Present();
    }
    SDL_Surface* small = SurfaceScaler::Scale(canvas, {0, 0, size, size}, pixels, pixels);
    SDL_FreeSurface(canvas);
    if (!small) {
        Utils::Log::Warning(std::string("offer art: cannot shrink a picture: ") + SDL_GetError());
        return {};
    }
    std::shared_ptr<Texture> texture = Texture::Adopt(small);
    return texture ? Sprite(texture) : Sprite{};
}

}  // namespace

OfferArt OfferArt::Paint() {
    OfferArt art;
    art.sunray = PaintPicture(SUNRAY_PIXELS, PaintSunray);
    art.iconSet = PaintPicture(ICON_SET_PIXELS, PaintIconSet);
    return art;
}

std::future<OfferArt> OfferArt::PaintInBackground() {
    // Without threads the pictures are painted when they are first asked for.
    if constexpr (!Vandelorp::Engine::ARE_WORKER_THREADS_AVAILABLE)
        return std::async(std::launch::deferred, [] { return Paint(); });
    auto sunray = std::async(std::launch::async, [] { return PaintPicture(SUNRAY_PIXELS, PaintSunray); });
    auto iconSet = std::async(std::launch::async, [] { return PaintPicture(ICON_SET_PIXELS, PaintIconSet); });
    return std::async(std::launch::deferred, [sunray = std::move(sunray), iconSet = std::move(iconSet)]() mutable {
        OfferArt art;
        art.sunray = sunray.get();
        art.iconSet = iconSet.get();
        return art;
    });
}

}  // namespace Vandelorp::DialogsScreen
