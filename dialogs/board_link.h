// The board as the dialogs see it: the real Board behind the dialogs' small
// board interface.
#pragma once

#include "dialogs/dialogs_collaborators.h"

namespace Vandelorp::Board {
class Board;
}

namespace Vandelorp::DialogsScreen {

class BoardLink : public IDialogsBoard {
public:
    explicit BoardLink(Board::Board& board) : board(board) {}

    std::string GetBoardSize() const override;
    int GetIconTypeCount() const override;
    void OnHideDailyRewardDialog() override;

private:
    Board::Board& board;
};

}  // namespace Vandelorp::DialogsScreen
