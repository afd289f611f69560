/*
 * Ties a texture to a pixel region that never reaches outside it, and makes resized copies whose
 * borders match. A missing texture or an empty region leaves the sprite invalid.
 */
#include "engine/sprite.h"

#include <cmath>

namespace Vandelorp::Engine {

Sprite::Sprite(std::shared_ptr<Texture> t, std::string n) : texture(std::move(t)), name(std::move(n)) {
    if (texture) region = {0, 0, texture->GetWidth(), texture->GetHeight()};
}

Sprite::Sprite(std::shared_ptr<Texture> t, SDL_Rect r, std::string n) : texture(std::move(t)), name(std::move(n)) {
    if (!texture) return;
    SDL_Rect bounds{0, 0, texture->GetWidth(), texture->GetHeight()};
    // On a 100 x 50 texture, a region 20 wide starting at x 90 is cut to 10 wide; one with no
    // overlap becomes empty.
    if (!SDL_IntersectRect(&r, &bounds, &region)) region = {0, 0, 0, 0};
}

Sprite Sprite::LoadFile(const std::string& path, std::string* error) {
    auto t = Texture::LoadFile(path, error);
    return t ? Sprite(std::move(t), path) : Sprite();
}

Sprite Sprite::PreSized(int width, int height) const {
    if (!IsValid() || width <= 0 || height <= 0) return {};
    if (width == region.w && height == region.h) return *this;
    auto copy = texture->GetScaledCopy(region, width, height);
    if (!copy) return {};
    Sprite result(std::move(copy), name);
    // IsValid above ensures the region is not zero here. Halving the width turns a left border of
    // 15 into 7.5, rounded to 8.
    const float sx = static_cast<float>(width) / region.w, sy = static_cast<float>(height) / region.h;
    result.border = {static_cast<int>(std::lround(border.left * sx)), static_cast<int>(std::lround(border.top * sy)),
                     static_cast<int>(std::lround(border.right * sx)),
                     static_cast<int>(std::lround(border.bottom * sy))};
    return result;
}

}  // namespace Vandelorp::Engine
