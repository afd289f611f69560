// Opens a named screen or dialog as the game itself would, once the game
// screen is up (--show NAME), so that any of them can be rendered with
// --screenshot: the pause and level-jump dialogs, the win dialog after level
// 1 won with both rewards, the continue and lose dialogs after a time-out,
// the two tips, the bonus rooms (chest, free gift, surprise, tutorial) and
// the surprise unlock and daily reward dialogs. Later screens register their
// own names.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::DialogsScreen {
class DialogsScreenManager;
}

namespace Vandelorp::GameScreen {
class GameScreenManager;
}

namespace Vandelorp::DevTools {

class ScreenShowcase {
public:
    // Seconds after the game screen started before the named screen opens:
    // the board has been dealt by then.
    static constexpr double OPEN_DELAY_SECONDS = 1.0;

    void Init(GameScreen::GameScreenManager& gameScreenManager,
              DialogsScreen::DialogsScreenManager& dialogsScreenManager, Data::DataManager& dataManager);
    void Register(const std::string& name, std::function<void()> open);
    bool IsKnown(const std::string& name) const { return openers.count(name) > 0; }
    std::vector<std::string> GetNames() const;
    // Opens it; false when the name is unknown.
    bool Open(const std::string& name);

private:
    void RestartOnLevel(int levelNum);
    void RunOutOfTime();

    GameScreen::GameScreenManager* gameScreenManager = nullptr;
    DialogsScreen::DialogsScreenManager* dialogsScreenManager = nullptr;
    Data::DataManager* dataManager = nullptr;
    std::map<std::string, std::function<void()>> openers;
};

}  // namespace Vandelorp::DevTools
