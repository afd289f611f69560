// Facts about the platform the game runs on: where its data and assets live,
// the platform's name and the display's pixel density.
#include "engine/platform_info.h"

#include <SDL.h>

#include <cmath>
#include <system_error>
#include <vector>

namespace Vandelorp::Engine {

namespace {
// The error_code overload makes a failed lookup count as "not a folder" instead of throwing.
bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}
}  // namespace

std::filesystem::path PlatformInfo::GetDefaultDataDir(std::string* error) {
    char* prefPath = SDL_GetPrefPath(ORG_NAME, APP_NAME);
    if (prefPath == nullptr) {
        if (error) *error = std::string("No user data folder: ") + SDL_GetError();
        return {};
    }
    std::filesystem::path path(prefPath);
    // The path has its own copy of the text by now, so SDL's buffer can go.
    SDL_free(prefPath);
    return path;
}

// Only gathers the candidates and checks none of them. A source that gives nothing leaves its
// field empty, which FindAssetsRoot takes as "not given".
AssetsRootCandidates PlatformInfo::GetAssetsRootCandidates(const std::string& explicitPath) {
    AssetsRootCandidates candidates;
    candidates.explicitPath = explicitPath;
    if (const char* env = SDL_getenv(ASSETS_DIR_VARIABLE)) candidates.environmentPath = env;
    if (char* base = SDL_GetBasePath()) {
        candidates.executableDir = base;
        SDL_free(base);
    }
#ifdef VANDELORP_ASSETS_SOURCE_DIR
    candidates.sourceTreeAssetsDir = VANDELORP_ASSETS_SOURCE_DIR;
#endif
    return candidates;
}

std::filesystem::path PlatformInfo::FindAssetsRoot(const std::string& explicitPath, std::string* error) {
    return FindAssetsRoot(GetAssetsRootCandidates(explicitPath), error);
}

// An explicit path or the environment variable settles the search either way: if its folder is
// missing, the later places are not tried. Only when both are empty are the remaining places
// checked in turn.
std::filesystem::path PlatformInfo::FindAssetsRoot(const AssetsRootCandidates& candidates, std::string* error) {
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::filesystem::path();
    };
    if (!candidates.explicitPath.empty()) {
        if (IsFolder(candidates.explicitPath)) return candidates.explicitPath;
        return fail("Assets folder \"" + candidates.explicitPath + "\" does not exist");
    }
    if (!candidates.environmentPath.empty()) {
        if (IsFolder(candidates.environmentPath)) return candidates.environmentPath;
        return fail(std::string("Assets folder \"") + candidates.environmentPath + "\" (" + ASSETS_DIR_VARIABLE +
                    ") does not exist");
    }
    std::vector<std::filesystem::path> tried;
    if (!candidates.executableDir.empty()) {
        // The ".." is folded as text, without looking at the disk: /opt/game/bin/ becomes
        // /opt/game/assets. This keeps the returned path and the error message short.
        tried.push_back((candidates.executableDir / ".." / "assets").lexically_normal());
        tried.push_back((candidates.executableDir / "assets").lexically_normal());
        // Where `cmake --install` puts them: <prefix>/bin/vandelorp, <prefix>/share/vandelorp/assets.
        tried.push_back((candidates.executableDir / ".." / "share" / "vandelorp" / "assets").lexically_normal());
    }
    if (!candidates.sourceTreeAssetsDir.empty()) tried.push_back(candidates.sourceTreeAssetsDir);
    // Collects the places that failed, so the message can name each one. It stays empty when there
    // was nothing to try.
    std::string list;
    for (const auto& path : tried) {
        if (IsFolder(path)) return path;
        list += (list.empty() ? "" : ", ") + path.string();
    }
    return fail("No assets folder found (set " + std::string(ASSETS_DIR_VARIABLE) +
                "; tried: " + (list.empty() ? "nothing" : list) + ")");
}

std::string PlatformInfo::GetPlatformName() {
    return SDL_GetPlatform();
}

// Both a failed SDL call, signalled by a nonzero result, and an implausible density come back as
// nullopt. Readings of exactly 20 and 2000 are still accepted.
std::optional<float> PlatformInfo::QueryDisplayDpi(int displayIndex) {
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(displayIndex, &diagonal, &horizontal, &vertical) != 0) return std::nullopt;
    // Some drivers answer with zero or nonsense instead of failing.
    if (!std::isfinite(diagonal) || diagonal < 20.0f || diagonal > 2000.0f) return std::nullopt;
    return diagonal;
}

// The fallback is returned as given, without the plausibility check.
float PlatformInfo::GetDisplayDpi(int displayIndex, float fallback) {
    return QueryDisplayDpi(displayIndex).value_or(fallback);
}

}  // namespace Vandelorp::Engine
