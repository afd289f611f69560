// Facts about the platform the game runs on: where its data and assets live,
// the platform's name and the display's pixel density.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Vandelorp::Engine {

// The places the assets folder may be, in the order they are tried.
struct AssetsRootCandidates {
    std::string explicitPath;             // e.g. from the command line
    std::string environmentPath;          // VANDELORP_ASSETS_DIR
    std::filesystem::path executableDir;  // tried as <dir>/../assets, <dir>/assets, <dir>/../share/vandelorp/assets
    std::filesystem::path sourceTreeAssetsDir;  // the source tree's assets, in developer builds
};

class PlatformInfo {
public:
    static constexpr const char* ORG_NAME = "Vandelorp";
    static constexpr const char* APP_NAME = "vandelorp";
    static constexpr const char* ASSETS_DIR_VARIABLE = "VANDELORP_ASSETS_DIR";
    // Used when the display cannot say (SDL_GetDisplayDPI fails under Xvfb and the dummy driver).
    static constexpr float DEFAULT_DPI = 96.0f;

    // The user's data folder for the game (created if missing), from
    // SDL_GetPrefPath; empty, with the reason in error, when there is none.
    static std::filesystem::path GetDefaultDataDir(std::string* error = nullptr);

    // The assets folder: an explicit path when given, else VANDELORP_ASSETS_DIR
    // when set (either one must then be a folder: a wrong setting is reported,
    // not replaced by a guess), else the first folder of <exe dir>/../assets,
    // <exe dir>/assets and the source tree's assets. Empty, with the reason in
    // error, when none is found.
    static std::filesystem::path FindAssetsRoot(const std::string& explicitPath = "", std::string* error = nullptr);
    static std::filesystem::path FindAssetsRoot(const AssetsRootCandidates& candidates, std::string* error = nullptr);
    // The candidates of this process (environment, executable's folder, build's source tree).
    static AssetsRootCandidates GetAssetsRootCandidates(const std::string& explicitPath);

    // "Linux", "Windows", "Mac OS X", "Android", "iOS", ...
    static std::string GetPlatformName();

    // The display's diagonal pixel density, when the display reports a plausible one.
    static std::optional<float> QueryDisplayDpi(int displayIndex = 0);
    static float GetDisplayDpi(int displayIndex = 0, float fallback = DEFAULT_DPI);
};

}  // namespace Vandelorp::Engine
