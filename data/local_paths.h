// Where the player's files live under the data directory: DATA_DIR/sdata holds
// state.json and boardsizes.json. Computed once from the directory the app gives.
#pragma once

#include <string>

namespace Vandelorp::Data {

struct LocalPaths {
    std::string saveDir;         // LOCAL_DIR_PATH_SAVE
    std::string stateFile;       // LOCAL_FILE_PATH_STATE
    std::string boardSizesFile;  // LOCAL_FILE_PATH_BOARD_SIZES

    static LocalPaths FromDataDir(const std::string& dataDir);
};

}  // namespace Vandelorp::Data
