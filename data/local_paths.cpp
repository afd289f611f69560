/*
 * Joins the save folder's name to the data directory and the file names to that, so both files lie
 * inside saveDir; it only builds strings and creates nothing on disk.
 */
#include "data/local_paths.h"

#include <filesystem>

#include "core/constants.h"

namespace Vandelorp::Data {

LocalPaths LocalPaths::FromDataDir(const std::string& dataDir) {
    using Utils::Constants;
    const std::filesystem::path save = std::filesystem::path(dataDir) / std::string(Constants::LOCAL_DIR_NAME_SAVE);
    LocalPaths paths;
    paths.saveDir = save.string();
    paths.stateFile = (save / std::string(Constants::LOCAL_FILE_NAME_STATE)).string();
    paths.boardSizesFile = (save / std::string(Constants::LOCAL_FILE_NAME_BOARD_SIZES)).string();
    return paths;
}

}  // namespace Vandelorp::Data
