// The star bar in the header: the level number, a bar that fills as the
// stars of each match land, a glow when it is full, and up to two reward
// markers (hint, shuffle) at fixed fractions of the bar. The surprise and
// tutorial rooms use their own instances of it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "board/board_collaborators.h"
#include "core/constants.h"
#include "engine/scene_node.h"
#include "engine/sprite.h"

namespace Vandelorp::Engine {
class FontFace;
class ShapeNode;
class SpriteNode;
class TextNode;
class TweenManager;
}  // namespace Vandelorp::Engine
namespace Vandelorp::Data {
class DataManager;
}
namespace Vandelorp::CloudServices {
class CloudServicesManager;
}

namespace Vandelorp::GameScreen {

class Dash;
class ProgIndicatorReward;
struct GameScreenArt;

// A marker as the level win dialog receives it: reward type and fraction 0..1.
using ProgRewardProp = std::array<float, 2>;

class ProgIndicator : public Engine::SceneNode, public Board::IBoardProgIndicator {
public:
    using ProgIndicatorType = Utils::Constants::ProgIndicatorType;

    static constexpr const char* NODE_NAME = "ProgIndicator";
    // The bar's length in the indicator's units: a marker for fraction p sits at 4 p.
    static constexpr float BAR_LENGTH = 4.0f;
    static constexpr Engine::Color GAME_MARKER_COLOR = Engine::Color::FromBytes(126, 202, 255);
    static constexpr float CLAIM_STEP_DELAY = 0.1f;

    explicit ProgIndicator(Engine::TweenManager& tweens);

    void Init(ProgIndicatorType type, const GameScreenArt& art);
    void SetFont(std::shared_ptr<Engine::FontFace> font);
    void Clear();
    void StartLevel(int levelNum, int maxStarCount);
    void StartTutorial();
    // A marker of reward type (1 hint, 2 shuffle) at rawPerc percent of the bar.
    void AddReward(int rewardType, float rawPerc);
    // IBoardProgIndicator
    void IncrementStarCount() override;
    Engine::Vec2 GetStarPos() const override;
    std::vector<ProgRewardProp> GetRawRewardsPropList() const;
    // Grants every marker the fill has reached at once (rooms): each flies to
    // its dash button 0.1 s after the previous and the count updates when it
    // lands; then the player data is saved. Returns when the last flight ends
    // (0 when nothing was claimed).
    float ClaimRewards(Engine::Vec2 shuffleButtonPos, Engine::Vec2 hintButtonPos, Data::DataManager& dataManager,
                       CloudServices::CloudServicesManager& cloudServicesManager, Dash& dash);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }

    ProgIndicatorType GetType() const { return type; }
    int GetLevelNum() const { return levelNum; }
    int GetStarCount() const { return starCount; }
    int GetMaxStarCount() const { return maxStarCount; }
    float GetStarPerc() const { return starPerc; }
    const std::vector<ProgIndicatorReward*>& GetRewardList() const { return rewardList; }
    Engine::SceneNode& GetBar();
    Engine::SceneNode& GetGlow();
    Engine::TextNode& GetLevelNumText() { return *levelNumText; }

private:
    void SetFill(float fill);

    Engine::TweenManager& tweens;
    const GameScreenArt* art = nullptr;
    Engine::SceneNode* rewards;
    Engine::ShapeNode* track;
    Engine::ShapeNode* bar;
    Engine::ShapeNode* barShine;
    Engine::SpriteNode* star;
    Engine::TextNode* levelNumText;
    Engine::SpriteNode* glow;
    int levelNum = 0;
    int starCount = 0;
    int maxStarCount = 0;
    float starPerc = 0;
    std::vector<ProgIndicatorReward*> rewardList;
    ProgIndicatorType type = ProgIndicatorType::GAME;
};

}  // namespace Vandelorp::GameScreen
