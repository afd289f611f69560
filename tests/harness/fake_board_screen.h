// The tooltips and the cheers as the board and the rooms see them, for the
// tests of every folder.
#pragma once

#include <functional>
#include <vector>

#include "board/board_collaborators.h"
#include "core/constants.h"

namespace Vandelorp::Testing {

// Records the tooltips asked for; a tooltip counts as showing from then on
// until the test says otherwise.
class FakeTooltips : public Board::IBoardTooltips {
public:
    void Show(Utils::Constants::TooltipType type) override {
        shown.push_back(type);
        isShowing = true;
        if (type == Utils::Constants::TooltipType::CUSTOMIZE) isShownCustomizeTooltip = true;
        if (onShow) onShow(type);
    }
    bool IsShowing() const override { return isShowing; }
    bool IsShownCustomizeTooltip() const override { return isShownCustomizeTooltip; }

    std::vector<Utils::Constants::TooltipType> shown;
    bool isShowing = false;
    bool isShownCustomizeTooltip = false;
    // Called after each Show (e.g. to count the tip in the player data).
    std::function<void(Utils::Constants::TooltipType)> onShow;
};

// Records the path length of every connection.
class FakeCheers : public Board::IBoardCheers {
public:
    void OnConnectionFound(int length) override { lengths.push_back(length); }
    std::vector<int> lengths;
};

}  // namespace Vandelorp::Testing
