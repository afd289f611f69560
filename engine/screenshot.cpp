#include "engine/screenshot.h"

#include "engine/sdl_renderer.h"

#include <SDL_image.h>

namespace Vandelorp::Engine {

SDL_Surface* Screenshot::Render(const Scene& scene, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error) *error = "screenshot size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable";
        return nullptr;
    }
    // No alpha channel: SDL's software blits onto XRGB are the fast ones.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        if (error) *error = std::string("cannot make the screenshot picture: ") + SDL_GetError();
        return nullptr;
    }
    {
        auto renderer = SdlRenderer::CreateForSurface(surface, error);
        if (!renderer) {
            SDL_FreeSurface(surface);
            return nullptr;
        }
        const Camera& live = scene.GetCamera();
        Camera view(width, height);
        const float sx = static_cast<float>(width) / live.GetWindowWidth();
        const float sy = static_cast<float>(height) / live.GetWindowHeight();
        const SafeAreaInsets in = live.GetSafeAreaInsets();
        view.SetSafeAreaInsets({in.left * sx, in.top * sy, in.right * sx, in.bottom * sy});
        // The screens were laid out in the live camera's layout area.
        view.SetLayoutHalfHeight(live.GetLayoutHalfHeight());
        scene.Draw(*renderer, view, true);
        renderer->Present();
    }
    return surface;
}

bool Screenshot::Save(const Scene& scene, int width, int height, const std::string& path, std::string* error) {
    SDL_Surface* surface = Render(scene, width, height, error);
    if (!surface) return false;
    const bool isSaved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!isSaved && error) *error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return isSaved;
}

}  // namespace Vandelorp::Engine
