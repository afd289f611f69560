// Renders a scene with SDL's software renderer into a picture of a given
// size and writes it as PNG: how a screen is looked at without a display.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/scene.h"

namespace Vandelorp::Engine {

class Screenshot {
public:
    // A width x height RGB888 (opaque) picture of the scene (the scene's camera
    // refitted to that size, its safe-area insets scaled with it and its
    // layout area kept; what follows the view was fitted to the live window,
    // so a picture of the window's own shape shows the scene as players see
    // it); the caller frees it. Null, with the reason in error, on failure.
    static SDL_Surface* Render(const Scene& scene, int width, int height, std::string* error = nullptr);
    // Renders and writes a PNG file; false, with the reason in error, on failure.
    static bool Save(const Scene& scene, int width, int height, const std::string& path, std::string* error = nullptr);
};

}  // namespace Vandelorp::Engine
