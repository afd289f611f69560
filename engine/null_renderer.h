// A renderer that draws nothing: for tests and benchmarks that need the
// scene's work but no pixels. It counts what it was asked to draw.
#pragma once

#include "engine/renderer.h"

namespace Vandelorp::Engine {

class NullRenderer : public Renderer {
public:
    NullRenderer(int outputWidth = 540, int outputHeight = 960) : width(outputWidth), height(outputHeight) {}

    int GetOutputWidth() const override { return width; }
    int GetOutputHeight() const override { return height; }
    void Clear(Color) override {}
    void SetClipRect(const SDL_Rect*) override {}
    void FillRect(const SDL_FRect& rect, Color color) override;
    void DrawTexture(const Texture& texture, const SDL_Rect& source, const SDL_FRect& destination, double angleDegrees,
                     SDL_RendererFlip flip, Color tint) override;
    void DrawGeometry(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    void Present() override {}

private:
    int width, height;
};

}  // namespace Vandelorp::Engine
