// The picture behind the board, tinted dark for the plain wallpaper 0 in
// dark mode and light in every other case.
#pragma once

#include "engine/sprite_node.h"

namespace Vandelorp::GameScreen {

class Wallpaper : public Engine::SpriteNode {
public:
    static constexpr const char* NODE_NAME = "Wallpaper";

    Wallpaper();
    void SetSprite(const Engine::Sprite& sprite, int wallpaperIndex, bool isDarkMode);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
};

}  // namespace Vandelorp::GameScreen
