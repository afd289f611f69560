#include "game_screen/wallpaper.h"

#include "core/constants.h"

namespace Vandelorp::GameScreen {

using Utils::Constants;

Wallpaper::Wallpaper() : SpriteNode(NODE_NAME) {
    // One picture covering the screen at a steady size: baked once at the drawn size.
    SetBakeToDrawnSize(true);
    const Utils::Color32 c = Constants::WALLPAPER_COLOR_LIGHT;
    SetColor(Engine::Color::FromBytes(c.r, c.g, c.b, c.a));
}

void Wallpaper::SetSprite(const Engine::Sprite& sprite, int wallpaperIndex, bool isDarkMode) {
    const Utils::Color32 c =
        wallpaperIndex == 0 && isDarkMode ? Constants::WALLPAPER_COLOR_DARK : Constants::WALLPAPER_COLOR_LIGHT;
    const Engine::Color tint = Engine::Color::FromBytes(c.r, c.g, c.b, c.a);
    if (GetColor() != tint) SetColor(tint);
    SpriteNode::SetSprite(sprite);
}

}  // namespace Vandelorp::GameScreen
