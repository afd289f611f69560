// What a scene node draws through: the renderer plus the transform from the
// node's layer (world or canvas units) to screen pixels, and drawing
// primitives that take a node's world transform and local units (y up).
#pragma once

#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/renderer.h"
#include "engine/scene_node.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {

enum class LineJoin { Round, Miter };

class RenderContext {
public:
    // A still frame (a screenshot) asks nodes to draw exactly, never from
    // caches made for another scale.
    RenderContext(Renderer& renderer, const Transform2D& layerToScreen, bool isStillFrame = false);

    Renderer& GetRenderer() const { return renderer; }
    bool IsStillFrame() const { return isStillFrame; }
    const Transform2D& GetLayerToScreen() const { return layerToScreen; }
    Transform2D ToScreen(const Transform2D& world) const { return layerToScreen * world; }
    // Screen pixels per local unit along the node's vertical axis: the scale
    // text is rasterised at so it is drawn 1:1.
    float GetPixelsPerUnit(const Transform2D& world) const;

    void FillRect(const Transform2D& world, const Rect& local, Color color);
    void FillRoundedRect(const Transform2D& world, const Rect& local, float radius, Color color);
    void FillEllipse(const Transform2D& world, const Rect& local, Color color);
    // A ring inside local's bounds, thickness in local units.
    void DrawRing(const Transform2D& world, const Rect& local, float thickness, Color color);
    // A line through points (local units) of the given width; round joins
    // and caps, or mitred joins with butt ends. Overlapping pieces of a
    // translucent round-joined line blend twice where they overlap.
    void DrawPolyline(const Transform2D& world, std::span<const Vec2> points, float width, Color color, LineJoin join,
                      bool isClosed = false);

    // The sprite stretched over local (its top edge at local.y + local.h).
    void DrawSprite(const Transform2D& world, const Sprite& sprite, const Rect& local, Color tint, bool flipX = false,
                    bool flipY = false);
    // A 9-slice sprite over local: its borders (sprite pixels) drawn at
    // borderScale local units per pixel, shrunk if they do not fit.
    void DrawSlicedSprite(const Transform2D& world, const Sprite& sprite, const Rect& local, float borderScale,
                          Color tint);
    // A region of a texture over local. Without rotation it is drawn at whole
    // pixels (so adjacent pieces meet without seams), and as a plain blit
    // when the drawn size is the region's own.
    void DrawTextureRegion(const Transform2D& world, const Texture& texture, const SDL_Rect& source, const Rect& local,
                           Color tint, bool flipX = false, bool flipY = false);
    // Triangles whose positions are in local units; they are transformed to
    // screen pixels in place and drawn in one call.
    void DrawTriangles(const Transform2D& world, const Texture* texture, std::vector<SDL_Vertex>& vertices,
                       std::span<const int> indices);

    static SDL_Color ToSdlColor(Color c);

private:
    void FillPolygon(const std::vector<Vec2>& screenPoints, Color color);
    void FillEllipseGeometry(const Transform2D& screen, const Rect& local, float thickness, Color color);

    Renderer& renderer;
    Transform2D layerToScreen;
    bool isStillFrame;
    std::vector<SDL_Vertex> scratchVertices;
    std::vector<int> scratchIndices;
};

}  // namespace Vandelorp::Engine
