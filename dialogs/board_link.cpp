/*
 * Passes the dialogs' board calls straight to the board, held by reference, which must outlive
 * this link.
 */
#include "dialogs/board_link.h"

#include "board/board.h"

namespace Vandelorp::DialogsScreen {

std::string BoardLink::GetBoardSize() const {
    return board.GetBoardSize();
}

int BoardLink::GetIconTypeCount() const {
    return board.GetIconTypeCount();
}

void BoardLink::OnHideDailyRewardDialog() {
    board.OnHideDailyRewardDialog();
}

}  // namespace Vandelorp::DialogsScreen
