// A picture to draw: a region of a texture (a whole picture or one cell of an
// atlas), with optional 9-slice borders for panels that stretch.
#pragma once

#include <memory>
#include <string>

#include "engine/texture.h"

namespace Vandelorp::Engine {

// Borders of a 9-slice sprite, in the sprite's pixels: the corners keep their
// size, the edges stretch along one axis, the centre along both.
struct SpriteBorder {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
public:
    Sprite() = default;
    // The whole texture.
    explicit Sprite(std::shared_ptr<Texture> texture, std::string name = "");
    // A region of it in pixels (clipped to the texture).
    Sprite(std::shared_ptr<Texture> texture, SDL_Rect region, std::string name = "");
    // Convenience for tools and tests: a sprite over a whole picture file.
    static Sprite LoadFile(const std::string& path, std::string* error = nullptr);

    bool IsValid() const { return texture != nullptr && region.w > 0 && region.h > 0; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    const SDL_Rect& GetRegion() const { return region; }
    int GetWidth() const { return region.w; }
    int GetHeight() const { return region.h; }
    const std::string& GetName() const { return name; }
    void SetName(std::string n) { name = std::move(n); }

    const SpriteBorder& GetBorder() const { return border; }
    void SetBorder(SpriteBorder b) { border = b; }

    // This sprite resampled once to width x height pixels (cached on the
    // texture), for pictures drawn many times at one size: an unscaled blit
    // is several times cheaper than a scaled one on the software renderer.
    // Borders scale with it. An invalid sprite if the size is not positive.
    Sprite PreSized(int width, int height) const;

    bool operator==(const Sprite& o) const {
        return texture == o.texture && region.x == o.region.x && region.y == o.region.y && region.w == o.region.w &&
               region.h == o.region.h && border == o.border;
    }

private:
    std::shared_ptr<Texture> texture;
    SDL_Rect region{0, 0, 0, 0};
    SpriteBorder border{};
    std::string name;
};

}  // namespace Vandelorp::Engine
