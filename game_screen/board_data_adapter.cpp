/*
 * Passes the board's reads and changes of the player record on to the DataManager it was built
 * with, keeping no copy, so each read asks the manager anew.
 */
#include "game_screen/board_data_adapter.h"

#include "data/data_manager.h"

namespace Vandelorp::GameScreen {

int BoardDataAdapter::GetSpecialTileShowLevel(int tileType) const {
    return dataManager.GetSpecialTileShowLevel(tileType);
}
// Does not call SaveLocalData here; writing the change out is a separate request of the caller.
void BoardDataAdapter::IncrementSpecialTileShowLevel(int tileType) {
    dataManager.IncrementSpecialTileShowLevel(tileType);
}
void BoardDataAdapter::ResetSpecialTileShowLevel(int tileType) {
    dataManager.ResetSpecialTileShowLevel(tileType);
}
int BoardDataAdapter::GetKeyCount() const {
    return dataManager.GetKeyCount();
}
// The manager's result goes back unchanged, so the caller can notice a failure.
bool BoardDataAdapter::SaveLocalData() {
    return dataManager.SaveLocalData();
}
bool BoardDataAdapter::CheckIfCanShowDailyReward() const {
    return dataManager.CheckIfCanShowDailyReward();
}
bool BoardDataAdapter::CheckIfCanShowOutOfMovesTip() const {
    return dataManager.CheckIfCanShowOutOfMovesTip();
}
bool BoardDataAdapter::CheckIfCanShowCustomizeTip() const {
    return dataManager.CheckIfCanShowCustomizeTip();
}
int BoardDataAdapter::GetWallpaperIndex() const {
    return dataManager.GetWallpaperIndex();
}

}  // namespace Vandelorp::GameScreen
