// The player record as the board reads and changes it: DataManager behind
// the board's IBoardData.
#pragma once

#include "board/board_collaborators.h"

namespace Vandelorp::Data {
class DataManager;
}

namespace Vandelorp::GameScreen {

class BoardDataAdapter : public Board::IBoardData {
public:
    explicit BoardDataAdapter(Data::DataManager& dataManager) : dataManager(dataManager) {}

    int GetSpecialTileShowLevel(int tileType) const override;
    void IncrementSpecialTileShowLevel(int tileType) override;
    void ResetSpecialTileShowLevel(int tileType) override;
    int GetKeyCount() const override;
    bool SaveLocalData() override;
    bool CheckIfCanShowDailyReward() const override;
    bool CheckIfCanShowOutOfMovesTip() const override;
    bool CheckIfCanShowCustomizeTip() const override;
    int GetWallpaperIndex() const override;

private:
    Data::DataManager& dataManager;
};

}  // namespace Vandelorp::GameScreen
