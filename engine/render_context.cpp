/*
 * Turns shapes, lines and sprites given in local units into pixel draws on the Renderer. A drawing
 * call combines the world transform with the layer's and then picks a path: snapped rectangles
 * when nothing is rotated, disc and ring textures for round shapes, and triangles where those
 * don't fit. The triangle builders for polygons, ellipses and lines share two scratch buffers, so
 * each must clear, fill and submit them before another starts. Local y points up while texture
 * rows run down, which is why the top edge of a rectangle is its larger y.
 */
#include "engine/render_context.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vandelorp::Engine {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The tolerance grows with the matrix, so zoom doesn't change the answer: with a = d = 100, b and
// c may reach about 0.002. Mirrored axes still count as aligned, but a quarter turn does not, as
// its scale sits in b and c.
bool IsAxisAligned(const Transform2D& m) {
    const float eps = 1e-5f * (std::fabs(m.a) + std::fabs(m.d) + std::fabs(m.b) + std::fabs(m.c));
    return std::fabs(m.b) <= eps && std::fabs(m.c) <= eps;
}

float ColumnLength(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float MaxScale(const Transform2D& m) {
    return std::max(ColumnLength(m.a, m.b), ColumnLength(m.c, m.d));
}

float Round(float v) {
    return std::round(v);
}

// The axis-aligned screen rectangle of local under m, snapped to whole pixels.
SDL_FRect SnappedScreenRect(const Transform2D& m, const Rect& local) {
    // Rounds the edges rather than the size, so rectangles that share an edge still meet without a
    // gap. For example, 10.4 to 20.6 becomes 10 to 21, 11 pixels wide. The min and max restore the
    // order when an axis is flipped.
    const Vec2 p0 = m.Apply({local.x, local.y}), p1 = m.Apply({local.x + local.w, local.y + local.h});
    const float x0 = Round(std::min(p0.x, p1.x)), x1 = Round(std::max(p0.x, p1.x));
    const float y0 = Round(std::min(p0.y, p1.y)), y1 = Round(std::max(p0.y, p1.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Vertex MakeVertex(Vec2 p, SDL_Color c, float u = 0, float v = 0) {
    return {{p.x, p.y}, c, {u, v}};
}

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 Normalized(Vec2 v) {
    const float l = v.Length();
    return l > 0 ? v / l : Vec2{0, 0};
}
Vec2 Perp(Vec2 v) {
    return {-v.y, v.x};
}

}  // namespace

RenderContext::RenderContext(Renderer& r, const Transform2D& toScreen, bool still)
    : renderer(r), layerToScreen(toScreen), isStillFrame(still) {}

SDL_Color RenderContext::ToSdlColor(Color c) {
    // Clamps first, because converting an out-of-range float to a byte is undefined. Adding 0.5
    // rounds to nearest: 0.5 gives 128.
    const auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Measures the local y axis only, so under uneven scaling this is the vertical scale.
float RenderContext::GetPixelsPerUnit(const Transform2D& world) const {
    const Transform2D m = ToScreen(world);
    return ColumnLength(m.c, m.d);
}

// Takes points already on the screen and fans triangles out from the first one, which covers the
// right area only for a convex outline. Five points give three triangles.
void RenderContext::FillPolygon(const std::vector<Vec2>& points, Color color) {
    if (points.size() < 3) return;
    const SDL_Color c = ToSdlColor(color);
    scratchVertices.clear();
    scratchIndices.clear();
    for (Vec2 p : points) scratchVertices.push_back(MakeVertex(p, c));
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        scratchIndices.insert(scratchIndices.end(), {0, i, i + 1});
    renderer.DrawGeometry(nullptr, scratchVertices.data(), static_cast<int>(scratchVertices.size()),
                          scratchIndices.data(), static_cast<int>(scratchIndices.size()));
}

void RenderContext::FillRect(const Transform2D& world, const Rect& local, Color color) {
    if (color.a <= 0 || local.w <= 0 || local.h <= 0) return;
    const Transform2D m = ToScreen(world);
    if (IsAxisAligned(m)) {
        const SDL_FRect r = SnappedScreenRect(m, local);
        // A rectangle whose opposite edges round to the same pixel draws nothing, such as one from
        // 10.1 to 10.4.
        if (r.w > 0 && r.h > 0) renderer.FillRect(r, color);
        return;
    }
    FillPolygon({m.Apply({local.x, local.y}), m.Apply({local.x + local.w, local.y}),
                 m.Apply({local.x + local.w, local.y + local.h}), m.Apply({local.x, local.y + local.h})},
                color);
}

// Has three ways to draw: whole-pixel rectangles and disc quadrants when unrotated, the same
// pieces through the general calls when rotated, and a polygon when there is no disc texture. The
// polygon also serves a rotated rectangle whose radius is below one pixel.
void RenderContext::FillRoundedRect(const Transform2D& world, const Rect& local, float radius, Color color) {
    if (color.a <= 0 || local.w <= 0 || local.h <= 0) return;
    // At most half the shorter side, so opposite corners never overlap.
    const float r = std::clamp(radius, 0.0f, std::min(local.w, local.h) * 0.5f);
    const Transform2D m = ToScreen(world);
    if (IsAxisAligned(m)) {
        const SDL_FRect s = SnappedScreenRect(m, local);
        const int w = static_cast<int>(s.w), h = static_cast<int>(s.h);
        // Limited again in pixels, since snapping may have shrunk the rectangle: a height of 9
        // allows a radius of at most 4.
        const int R = std::min({static_cast<int>(Round(r * MaxScale(m))), w / 2, h / 2});
        if (R < 1) {
            if (w > 0 && h > 0) renderer.FillRect(s, color);
            return;
        }
        if (auto disc = renderer.GetShapeTextures().Get(R)) {
            const float fr = static_cast<float>(R);
            // Corners are blits of the disc's quadrants; the rest two rectangles.
            renderer.FillRect({s.x + fr, s.y, s.w - 2 * fr, s.h}, color);
            // The middle column spans the full height, and the side strips fill only what lies
            // between the corners. No pieces overlap, so a translucent colour is not blended
            // twice.
            if (h > 2 * R) {
                renderer.FillRect({s.x, s.y + fr, fr, s.h - 2 * fr}, color);
                renderer.FillRect({s.x + s.w - fr, s.y + fr, fr, s.h - 2 * fr}, color);
            }
            renderer.DrawTexture(*disc, {0, 0, R, R}, {s.x, s.y, fr, fr}, 0, SDL_FLIP_NONE, color);
            renderer.DrawTexture(*disc, {R, 0, R, R}, {s.x + s.w - fr, s.y, fr, fr}, 0, SDL_FLIP_NONE, color);
            renderer.DrawTexture(*disc, {0, R, R, R}, {s.x, s.y + s.h - fr, fr, fr}, 0, SDL_FLIP_NONE, color);
            renderer.DrawTexture(*disc, {R, R, R, R}, {s.x + s.w - fr, s.y + s.h - fr, fr, fr}, 0, SDL_FLIP_NONE,
                                 color);
            return;
        }
    } else if (r > 0) {
        const int R = static_cast<int>(Round(r * MaxScale(m)));
        if (R >= 1) {
            if (auto disc = renderer.GetShapeTextures().Get(R)) {
                FillRect(world, {local.x + r, local.y, local.w - 2 * r, local.h}, color);
                FillRect(world, {local.x, local.y + r, r, local.h - 2 * r}, color);
                FillRect(world, {local.x + local.w - r, local.y + r, r, local.h - 2 * r}, color);
                // The disc's upper quadrants go to the larger y, because local y is up.
                const float top = local.y + local.h - r, right = local.x + local.w - r;
                DrawTextureRegion(world, *disc, {0, 0, R, R}, {local.x, top, r, r}, color);
                DrawTextureRegion(world, *disc, {R, 0, R, R}, {right, top, r, r}, color);
                DrawTextureRegion(world, *disc, {0, R, R, R}, {local.x, local.y, r, r}, color);
                DrawTextureRegion(world, *disc, {R, R, R, R}, {right, local.y, r, r}, color);
                return;
            }
        }
    }
    // Very large radii: the outline as one convex polygon.
    const float pixels = r * MaxScale(m);
    // About one step per four pixels of radius: 100 pixels give 25 steps per corner.
    const int steps = std::clamp(static_cast<int>(pixels / 4), 2, 32);
    std::vector<Vec2> points;
    const Vec2 centres[4] = {{local.x + local.w - r, local.y + local.h - r},
                             {local.x + r, local.y + local.h - r},
                             {local.x + r, local.y + r},
                             {local.x + local.w - r, local.y + r}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            // The centres run counter-clockwise from the upper right, matching the quarter turn
            // each corner covers. Corner 1 halfway along gives 1.5 quarter turns, or 135 degrees.
            // With a radius of 0 all points of a corner coincide and a plain rectangle remains.
            const float angle = (corner + static_cast<float>(i) / steps) * PI * 0.5f;
            points.push_back(m.Apply(centres[corner] + Vec2{std::cos(angle) * r, std::sin(angle) * r}));
        }
    FillPolygon(points, color);
}

// Stands in for the disc and ring textures when none is available. A thickness of 0 or less means
// a filled ellipse, otherwise it is the ring's width in local units.
void RenderContext::FillEllipseGeometry(const Transform2D& m, const Rect& local, float thickness, Color color) {
    const float pixels = std::max(local.w, local.h) * 0.5f * MaxScale(m);
    // Roughly one segment per two pixels of the larger radius: 100 pixels give 50, with at least
    // 16 for small shapes.
    const int segments = std::clamp(static_cast<int>(pixels / 2), 16, 128);
    const Vec2 centre{local.x + local.w * 0.5f, local.y + local.h * 0.5f};
    const float rx = local.w * 0.5f, ry = local.h * 0.5f;
    const SDL_Color c = ToSdlColor(color);
    scratchVertices.clear();
    scratchIndices.clear();
    if (thickness <= 0) {
        scratchVertices.push_back(MakeVertex(m.Apply(centre), c));
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * PI * i / segments;
            scratchVertices.push_back(MakeVertex(m.Apply(centre + Vec2{std::cos(a) * rx, std::sin(a) * ry}), c));
            // Vertex 0 is the centre, so the rim starts at 1. The modulo joins the last segment
            // back to the first rim point.
            scratchIndices.insert(scratchIndices.end(), {0, 1 + i, 1 + (i + 1) % segments});
        }
    } else {
        // A ring thicker than the radius closes up at the centre instead of turning inside out.
        const float irx = std::max(0.0f, rx - thickness), iry = std::max(0.0f, ry - thickness);
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * PI * i / segments;
            const Vec2 dir{std::cos(a), std::sin(a)};
            scratchVertices.push_back(MakeVertex(m.Apply(centre + Vec2{dir.x * rx, dir.y * ry}), c));
            scratchVertices.push_back(MakeVertex(m.Apply(centre + Vec2{dir.x * irx, dir.y * iry}), c));
            // Outer points have even indices and inner ones odd. Each segment joins its pair to
            // the next pair with two triangles.
            const int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * ((i + 1) % segments), i1 = o1 + 1;
            scratchIndices.insert(scratchIndices.end(), {o0, i0, o1, o1, i0, i1});
        }
    }
    renderer.DrawGeometry(nullptr, scratchVertices.data(), static_cast<int>(scratchVertices.size()),
                          scratchIndices.data(), static_cast<int>(scratchIndices.size()));
}

void RenderContext::FillEllipse(const Transform2D& world, const Rect& local, Color color) {
    if (color.a <= 0 || local.w <= 0 || local.h <= 0) return;
    const Transform2D m = ToScreen(world);
    const float w = local.w * ColumnLength(m.a, m.b), h = local.h * ColumnLength(m.c, m.d);
    // The disc is sized for the longer axis and squeezed along the other: an ellipse of 40 by 20
    // pixels uses a disc of radius 20. Below half a pixel of radius nothing is drawn.
    const int R = static_cast<int>(Round(std::max(w, h) * 0.5f));
    if (R < 1) return;
    if (auto disc = renderer.GetShapeTextures().Get(R)) {
        DrawTextureRegion(world, *disc, {0, 0, 2 * R, 2 * R}, local, color);
        return;
    }
    FillEllipseGeometry(m, local, 0, color);
}

void RenderContext::DrawRing(const Transform2D& world, const Rect& local, float thickness, Color color) {
    if (color.a <= 0 || local.w <= 0 || local.h <= 0 || thickness <= 0) return;
    const Transform2D m = ToScreen(world);
    const float w = local.w * ColumnLength(m.a, m.b), h = local.h * ColumnLength(m.c, m.d);
    const int R = static_cast<int>(Round(std::max(w, h) * 0.5f));
    // At least one pixel, so a thin ring stays visible when zoomed out.
    const int T = std::max(1, static_cast<int>(Round(thickness * MaxScale(m))));
    if (R < 1) return;
    if (auto ring = renderer.GetShapeTextures().Get(R, T)) {
        DrawTextureRegion(world, *ring, {0, 0, 2 * R, 2 * R}, local, color);
        return;
    }
    FillEllipseGeometry(m, local, thickness, color);
}

// Works in screen space, so joins are shaped in pixels. The width is scaled by the square root of
// the transform's area factor, the geometric mean of the two scales when the axes are
// perpendicular: scales of 4 and 9 widen the line by 6.
void RenderContext::DrawPolyline(const Transform2D& world, std::span<const Vec2> localPoints, float width, Color color,
                                 LineJoin join, bool isClosed) {
    if (localPoints.size() < 2 || width <= 0 || color.a <= 0) return;
    const Transform2D m = ToScreen(world);
    std::vector<Vec2> p;
    p.reserve(localPoints.size());
    for (Vec2 q : localPoints) {
        const Vec2 s = m.Apply(q);
        // Drops points that almost coincide with the one before, since a segment of no length has
        // no direction to offset from.
        if (p.empty() || (s - p.back()).Length() > 0.01f) p.push_back(s);
    }
    // A closed path may repeat its first point at the end. The copy is removed, because the modulo
    // below already joins the last point to the first.
    if (isClosed && p.size() > 2 && (p.front() - p.back()).Length() <= 0.01f) p.pop_back();
    if (p.size() < 2) return;
    // At least a pixel wide, so a thin line never vanishes.
    const float hw = std::max(0.5f, width * std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * 0.5f);
    const SDL_Color c = ToSdlColor(color);
    const int n = static_cast<int>(p.size());
    const int segments = isClosed ? n : n - 1;
    scratchVertices.clear();
    scratchIndices.clear();
    const auto direction = [&](int i) { return Normalized(p[(i + 1) % n] - p[i]); };

    // Mitred lines share one pair of vertices per point, at 2i and 2i + 1, so neighbouring
    // segments meet along a common edge. An open line's end points have just one normal and are
    // cut off square.
    if (join == LineJoin::Miter) {
        for (int i = 0; i < n; ++i) {
            const bool hasIn = isClosed || i > 0, hasOut = isClosed || i < n - 1;
            const Vec2 nIn = hasIn ? Perp(direction((i - 1 + n) % n)) : Vec2{};
            const Vec2 nOut = hasOut ? Perp(direction(i)) : Vec2{};
            Vec2 offset;
            if (hasIn && hasOut) {
                // The sum of the two normals points along the corner's bisector. Dividing by its
                // dot product with one normal keeps the edges at half width: at a right angle the
                // dot is 0.707, so the offset is 1.414 half widths.
                Vec2 miter = nIn + nOut;
                if (miter.Length() < 1e-4f) miter = nIn;  // the line turns back on itself
                miter = Normalized(miter);
                // Sharp corners are clipped at four half widths.
                offset = miter * (hw / std::max(Dot(miter, nIn), 0.25f));
            } else {
                offset = (hasIn ? nIn : nOut) * hw;
            }
            scratchVertices.push_back(MakeVertex(p[i] + offset, c));
            scratchVertices.push_back(MakeVertex(p[i] - offset, c));
        }
        for (int i = 0; i < segments; ++i) {
            const int a = 2 * i, b = 2 * ((i + 1) % n);
            scratchIndices.insert(scratchIndices.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
    } else {
        // Any other join gets a separate quad per segment, with vertices of its own, and a disc
        // over each point.
        for (int i = 0; i < segments; ++i) {
            const Vec2 a = p[i], b = p[(i + 1) % n];
            const Vec2 off = Perp(Normalized(b - a)) * hw;
            const int base = static_cast<int>(scratchVertices.size());
            for (Vec2 q : {a + off, a - off, b + off, b - off}) scratchVertices.push_back(MakeVertex(q, c));
            scratchIndices.insert(scratchIndices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        }
        const int steps = std::clamp(static_cast<int>(hw * 2), 8, 48);
        // The discs fill the wedge left open on the outside of each bend and also give an open
        // line round ends.
        for (int i = 0; i < n; ++i) {
            const int centre = static_cast<int>(scratchVertices.size());
            scratchVertices.push_back(MakeVertex(p[i], c));
            for (int k = 0; k < steps; ++k) {
                const float angle = 2 * PI * k / steps;
                scratchVertices.push_back(MakeVertex(p[i] + Vec2{std::cos(angle) * hw, std::sin(angle) * hw}, c));
                scratchIndices.insert(scratchIndices.end(), {centre, centre + 1 + k, centre + 1 + (k + 1) % steps});
            }
        }
    }
    renderer.DrawGeometry(nullptr, scratchVertices.data(), static_cast<int>(scratchVertices.size()),
                          scratchIndices.data(), static_cast<int>(scratchIndices.size()));
}

void RenderContext::DrawSprite(const Transform2D& world, const Sprite& sprite, const Rect& local, Color tint,
                               bool flipX, bool flipY) {
    if (!sprite.IsValid()) return;
    DrawTextureRegion(world, *sprite.GetTexture(), sprite.GetRegion(), local, tint, flipX, flipY);
}

// Cuts the sprite into nine pieces along its borders: corners keep their scaled size, edges
// stretch one way and the middle both ways.
void RenderContext::DrawSlicedSprite(const Transform2D& world, const Sprite& sprite, const Rect& local,
                                     float borderScale, Color tint) {
    if (!sprite.IsValid() || local.w <= 0 || local.h <= 0) return;
    const SDL_Rect& reg = sprite.GetRegion();
    SpriteBorder b = sprite.GetBorder();
    // Left and top are served first and the opposite border gets what remains, so no source strip
    // has a negative size.
    b.left = std::clamp(b.left, 0, reg.w);
    b.right = std::clamp(b.right, 0, reg.w - b.left);
    b.top = std::clamp(b.top, 0, reg.h);
    b.bottom = std::clamp(b.bottom, 0, reg.h - b.top);
    float L = b.left * borderScale, R = b.right * borderScale, T = b.top * borderScale, B = b.bottom * borderScale;
    // When the borders don't fit, both shrink by the same factor: 3 and 1 in a width of 2 become
    // 1.5 and 0.5. Each direction is handled by itself.
    if (L + R > local.w) {
        const float k = local.w / (L + R);
        L *= k, R *= k;
    }
    if (T + B > local.h) {
        const float k = local.h / (T + B);
        T *= k, B *= k;
    }
    const int sx[4] = {reg.x, reg.x + b.left, reg.x + reg.w - b.right, reg.x + reg.w};
    const int sy[4] = {reg.y, reg.y + b.top, reg.y + reg.h - b.bottom, reg.y + reg.h};  // top to bottom
    const float lx[4] = {local.x, local.x + L, local.x + local.w - R, local.x + local.w};
    const float ly[4] = {local.y + local.h, local.y + local.h - T, local.y + B, local.y};  // top to bottom, y up
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            // ly falls as the row number rises, so the lower edge of a piece is the next entry.
            const Rect dst{lx[col], ly[row + 1], lx[col + 1] - lx[col], ly[row] - ly[row + 1]};
            // Borders of zero, or a middle squeezed to nothing, leave pieces with no area.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            DrawTextureRegion(world, *sprite.GetTexture(), src, dst, tint);
        }
}

// Places a texture region under any affine transform. Flips are made by choosing other corners as
// the picture's origin, so they and mirroring in the transform end up in the same two edge
// vectors, u along the top and v down the left side.
void RenderContext::DrawTextureRegion(const Transform2D& world, const Texture& texture, const SDL_Rect& source,
                                      const Rect& local, Color tint, bool flipX, bool flipY) {
    if (tint.a <= 0 || source.w <= 0 || source.h <= 0 || local.w == 0 || local.h == 0) return;
    const Transform2D m = ToScreen(world);
    const float x0 = local.x, x1 = local.x + local.w, y0 = local.y, y1 = local.y + local.h;
    // Screen positions of the picture's top-left, top-right and bottom-left
    // corners (local y is up, so the top is y1).
    const Vec2 origin = m.Apply({flipX ? x1 : x0, flipY ? y0 : y1});
    const Vec2 u = m.Apply({flipX ? x0 : x1, flipY ? y0 : y1}) - origin;
    const Vec2 v = m.Apply({flipX ? x1 : x0, flipY ? y1 : y0}) - origin;
    const float w = u.Length(), h = v.Length();
    if (w < 1e-3f || h < 1e-3f) return;

    // Tests for a right angle relative to the edge lengths: the cosine may be at most 0.001,
    // whatever the size.
    if (std::fabs(Dot(u, v)) <= 1e-3f * w * h) {
        // A rotated, scaled or mirrored rectangle: SDL's copy with angle and flip.
        const bool isMirrored = u.x * v.y - u.y * v.x < 0;
        int flip = isMirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        const Vec2 axis = isMirrored ? u * -1.0f : u;
        double angle = std::atan2(axis.y, axis.x) * 180.0 / std::numbers::pi;
        if (std::fabs(angle) < 0.01) {
            angle = 0;
        } else if (std::fabs(std::fabs(angle) - 180.0) < 0.01) {
            angle = 0;
            // A half turn equals flipping both ways, so it can use the unrotated path too. An
            // upside-down picture arrives as a horizontal flip at 180 degrees, and the XOR leaves
            // just the vertical flip.
            flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
        }
        const Vec2 centre = origin + (u + v) * 0.5f;
        SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        if (angle == 0) {
            // Close to its natural size, the picture is drawn at exactly that size on whole
            // pixels, so each texel covers one pixel. Otherwise the edges are rounded, as in
            // SnappedScreenRect. Rotated pictures are not snapped.
            if (std::fabs(w - source.w) < 0.5f && std::fabs(h - source.h) < 0.5f) {
                dst = {Round(centre.x - source.w * 0.5f), Round(centre.y - source.h * 0.5f),
                       static_cast<float>(source.w), static_cast<float>(source.h)};
            } else {
                const float left = Round(dst.x), top = Round(dst.y);
                dst = {left, top, Round(dst.x + dst.w) - left, Round(dst.y + dst.h) - top};
                if (dst.w <= 0 || dst.h <= 0) return;
            }
        }
        renderer.DrawTexture(texture, source, dst, angle, static_cast<SDL_RendererFlip>(flip), tint);
        return;
    }

    // Skewed (rotated child of a non-uniformly scaled parent): two triangles.
    const float tw = static_cast<float>(texture.GetWidth()), th = static_cast<float>(texture.GetHeight());
    const float u0 = source.x / tw, u1 = (source.x + source.w) / tw, v0 = source.y / th,
                v1 = (source.y + source.h) / th;
    const SDL_Color c = ToSdlColor(tint);
    // An affine transform keeps opposite sides parallel, so the fourth corner is origin + u + v.
    const SDL_Vertex vertices[4] = {MakeVertex(origin, c, u0, v0), MakeVertex(origin + u, c, u1, v0),
                                    MakeVertex(origin + v, c, u0, v1), MakeVertex(origin + u + v, c, u1, v1)};
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    renderer.DrawGeometry(&texture, vertices, 4, indices, 6);
}

// Moves the caller's vertices to the screen in place. They must be rebuilt before another call, or
// they would be transformed twice. Texture coordinates and colours are left as they are.
void RenderContext::DrawTriangles(const Transform2D& world, const Texture* texture, std::vector<SDL_Vertex>& vertices,
                                  std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    const Transform2D m = ToScreen(world);
    for (SDL_Vertex& vx : vertices) {
        const Vec2 s = m.Apply({vx.position.x, vx.position.y});
        vx.position = {s.x, s.y};
    }
    renderer.DrawGeometry(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()));
}

}  // namespace Vandelorp::Engine
