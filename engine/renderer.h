// The drawing back end the scene draws through, in screen pixels: filled
// rectangles, textures (optionally rotated and flipped, tinted) and triangle
// geometry. SdlRenderer draws with SDL (on a window or into a surface);
// NullRenderer draws nothing and only counts.
#pragma once

#include <SDL.h>

#include "engine/math.h"
#include "engine/shape_textures.h"
#include "engine/texture.h"

namespace Vandelorp::Engine {

// What was asked of a renderer since the last ResetStats (tests, benchmarks).
struct RenderStats {
    int fills = 0;
    int textureDraws = 0;  // of which unscaledTextureDraws were blits at the picture's own size
    int unscaledTextureDraws = 0;
    int geometryDraws = 0;
    int triangles = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual int GetOutputWidth() const = 0;
    virtual int GetOutputHeight() const = 0;

    virtual void Clear(Color color) = 0;
    // Limits drawing to rect (screen pixels); null removes the limit.
    virtual void SetClipRect(const SDL_Rect* rect) = 0;
    virtual void FillRect(const SDL_FRect& rect, Color color) = 0;
    // Draws source of the texture into destination, rotated clockwise by
    // angleDegrees about destination's centre and flipped as asked, its
    // colours multiplied by tint. A destination of the source's size at
    // whole pixels with no rotation or flip is a plain blit.
    virtual void DrawTexture(const Texture& texture, const SDL_Rect& source, const SDL_FRect& destination,
                             double angleDegrees, SDL_RendererFlip flip, Color tint) = 0;
    // Triangles (three indices each); tex_coord in [0, 1] of the whole texture.
    // Without a texture the triangles are filled with the vertex colours.
    virtual void DrawGeometry(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) = 0;
    // Finishes the frame: shows it on a window, completes it in a surface.
    virtual void Present() = 0;

    const RenderStats& GetStats() const { return stats; }
    void ResetStats() { stats = {}; }
    ShapeTextures& GetShapeTextures() { return shapeTextures; }

protected:
    RenderStats stats;

private:
    ShapeTextures shapeTextures;
};

}  // namespace Vandelorp::Engine
