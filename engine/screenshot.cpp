#include "engine/screenshot.h"

#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/file_access.h"
#include "engine/sdl_renderer.h"

namespace Vandelorp::Engine {

SDL_Surface* Screenshot::Render(const Scene& scene, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error)
            *error = "screenshot size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable";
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

namespace {

// An SDL stream that writes into a growing byte buffer, so the PNG is made
// whole in memory before any of it goes to the file.
struct MemorySink {
    std::string bytes;
    std::size_t position = 0;
};

Sint64 SDLCALL SinkSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<MemorySink*>(rw->hidden.unknown.data1)->bytes.size());
}

Sint64 SDLCALL SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* sink = static_cast<MemorySink*>(rw->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink->position)
                                                : static_cast<Sint64>(sink->bytes.size());
    if (base + offset < 0) return -1;
    sink->position = static_cast<std::size_t>(base + offset);
    return base + offset;
}

std::size_t SDLCALL SinkRead(SDL_RWops*, void*, std::size_t, std::size_t) {
    return 0;
}

std::size_t SDLCALL SinkWrite(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    auto* sink = static_cast<MemorySink*>(rw->hidden.unknown.data1);
    const std::size_t n = size * count;
    if (sink->position + n > sink->bytes.size()) sink->bytes.resize(sink->position + n);
    std::memcpy(sink->bytes.data() + sink->position, data, n);
    sink->position += n;
    return count;
}

int SDLCALL SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool Screenshot::Save(const Scene& scene, int width, int height, const std::string& path, std::string* error) {
    SDL_Surface* surface = Render(scene, width, height, error);
    if (!surface) return false;
    MemorySink sink;
    SDL_RWops* rw = SDL_AllocRW();
    bool isEncoded = rw != nullptr;
    if (rw) {
        rw->size = SinkSize;
        rw->seek = SinkSeek;
        rw->read = SinkRead;
        rw->write = SinkWrite;
        rw->close = SinkClose;
        rw->hidden.unknown.data1 = &sink;
        isEncoded = IMG_SavePNG_RW(surface, rw, 1) == 0 && !sink.bytes.empty();
    }
    SDL_FreeSurface(surface);
    if (!isEncoded) {
        if (error) *error = std::string("cannot encode the screenshot: ") + IMG_GetError();
        return false;
    }
    // Every write and the close are checked: a full disk is a failure, and no
    // empty or partial picture is left behind.
    std::string why;
    if (!WriteFileInPlace(path, sink.bytes, why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

}  // namespace Vandelorp::Engine
