// Scene drawing order and hit testing through the camera.
#include "engine/scene.h"

#include <gtest/gtest.h>

#include "engine/button_node.h"
#include "engine/null_renderer.h"
#include "engine/shape_node.h"
#include "engine/view_fit.h"

namespace Vandelorp::Engine {
namespace {

// Records the order nodes draw in and the alpha they draw with.
struct DrawLog {
    std::vector<std::pair<std::string, float>> entries;
};

class LoggingNode : public SceneNode {
public:
    LoggingNode(std::string name, DrawLog& log) : SceneNode(std::move(name)), log(log) {}
    void Draw(RenderContext&, const Transform2D&, float worldAlpha) const override {
        log.entries.emplace_back(GetName(), worldAlpha);
    }

private:
    DrawLog& log;
};

TEST(SceneDrawTest, TreeOrderDepthVisibilityActivityAndAlpha) {
    Scene scene;
    DrawLog log;
    auto* a = scene.GetWorldRoot().CreateChild<LoggingNode>("A", log);
    a->SetAlpha(0.5f);
    auto* far = a->CreateChild<LoggingNode>("A.far", log);
    auto* near = a->CreateChild<LoggingNode>("A.near", log);
    near->SetLocalPosition(Vec3{0, 0, -1});  // smaller z is nearer: drawn after its sibling
    far->SetLocalPosition(Vec3{0, 0, 2});
    near->SetAlpha(0.5f);
    auto* hidden = scene.GetWorldRoot().CreateChild<LoggingNode>("Hidden", log);
    hidden->SetVisible(false);
    hidden->CreateChild<LoggingNode>("Hidden.child", log);
    auto* off = scene.GetWorldRoot().CreateChild<LoggingNode>("Off", log);
    off->SetActive(false);
    off->CreateChild<LoggingNode>("Off.child", log);
    auto* faded = scene.GetWorldRoot().CreateChild<LoggingNode>("Faded", log);
    faded->SetAlpha(0);
    faded->CreateChild<LoggingNode>("Faded.child", log);
    scene.GetCanvasRoot().CreateChild<LoggingNode>("UI", log);

    NullRenderer renderer;
    scene.Draw(renderer);
    const std::vector<std::pair<std::string, float>> expected = {
        {"A", 0.5f}, {"A.far", 0.5f}, {"A.near", 0.25f}, {"Hidden.child", 1.0f}, {"UI", 1.0f}};
    EXPECT_EQ(log.entries, expected);
}

// A world of overlapping hittable squares, tapped through the camera.
class SceneHitTest : public ::testing::Test {
protected:
    ShapeNode* AddSquare(SceneNode& parent, const std::string& name, Vec2 at, float z, float size = 2) {
        auto* node = parent.CreateChild<ShapeNode>(name, ShapeKind::Rectangle, Vec2{size, size});
        node->SetLocalPosition(Vec3{at.x, at.y, z});
        node->SetHittable(true);
        return node;
    }
    std::string NameAt(Vec2 world) const {
        const SceneNode* hit = scene.HitTest(scene.GetCamera().WorldToScreen(world));
        return hit ? hit->GetName() : "none";
    }

    Scene scene;  // 540 x 960 window
};

TEST_F(SceneHitTest, NearestFirstAndSkippedNodes) {
    auto* back = AddSquare(scene.GetWorldRoot(), "Back", {0, 0}, 1);
    auto* front = AddSquare(scene.GetWorldRoot(), "Front", {0.5f, 0}, 0);
    EXPECT_EQ(NameAt({0.2f, 0}), "Front");  // the smaller z is nearer
    EXPECT_EQ(NameAt({-0.8f, 0}), "Back");  // only the back square is there
    EXPECT_EQ(NameAt({5, 5}), "none");

    front->SetActive(false);
    EXPECT_EQ(NameAt({0.2f, 0}), "Back");
    front->SetActive(true);
    front->SetVisible(false);
    EXPECT_EQ(NameAt({0.2f, 0}), "Back");
    front->SetVisible(true);
    front->SetHittable(false);
    EXPECT_EQ(NameAt({0.2f, 0}), "Back");
    front->SetHittable(true);

    // Equal z: the later sibling is drawn later, so it is hit first.
    back->SetLocalPosition(Vec3{0, 0, 0});
    EXPECT_EQ(NameAt({0.2f, 0}), "Front");
    const auto all = scene.HitTestAll(scene.GetCamera().WorldToScreen({0.2f, 0}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], front);
    EXPECT_EQ(all[1], back);

    // A child is nearer than its parent; an inactive parent hides its subtree.
    auto* child = AddSquare(*back, "Back.child", {0.2f, 0}, 5, 0.5f);
    front->SetActive(false);
    EXPECT_EQ(NameAt({0.2f, 0}), "Back.child");
    back->SetActive(false);
    EXPECT_EQ(NameAt({0.2f, 0}), "none");
    back->SetActive(true);

    // Destroyed nodes are not hit, and leave the tree at the end of the frame.
    child->Destroy();
    EXPECT_EQ(NameAt({0.2f, 0}), "Back");
    scene.EndFrame();
    EXPECT_EQ(back->GetChildren().size(), 0u);
}

// Destroys another node when it is deleted (as a view that takes its
// decorations with it does).
class TakesAlong : public SceneNode {
public:
    TakesAlong(std::string name, SceneNode*& other) : SceneNode(std::move(name)), other(other) {}
    ~TakesAlong() override {
        if (other) other->Destroy();
    }

private:
    SceneNode*& other;
};

// Only the branches holding a destroyed node are swept; every destroyed node
// still leaves, however it got where it is.
TEST(SceneRemovalTest, DestroyedNodesLeaveWhereverTheyAre) {
    Scene scene;
    SceneNode& root = scene.GetCanvasRoot();
    auto* dialog = root.CreateChild<SceneNode>("Dialog");
    auto* panel = dialog->CreateChild<SceneNode>("Panel");
    auto* deep = panel->CreateChild<SceneNode>("Deep")->CreateChild<SceneNode>("Deeper");
    panel->CreateChild<SceneNode>("Kept");
    dialog->SetActive(false);  // hidden subtrees are swept too
    deep->Destroy();
    scene.EndFrame();
    EXPECT_EQ(panel->FindByName("Deeper"), nullptr);
    EXPECT_NE(panel->FindByName("Kept"), nullptr);

    // Destroyed while out of the tree, then put back; and a subtree holding
    // a destroyed node moved under another parent.
    std::unique_ptr<SceneNode> loose = panel->DetachChild(panel->FindByName("Kept"));
    auto* looseChild = loose->CreateChild<SceneNode>("LooseChild");
    looseChild->Destroy();
    scene.EndFrame();
    dialog->AddChild(std::move(loose));
    auto* moved = dialog->CreateChild<SceneNode>("Moved");
    auto* movedChild = moved->CreateChild<SceneNode>("MovedChild");
    std::unique_ptr<SceneNode> movedOut = dialog->DetachChild(moved);
    movedChild->Destroy();
    panel->AddChild(std::move(movedOut));
    scene.EndFrame();
    EXPECT_EQ(dialog->FindByName("LooseChild"), nullptr);
    EXPECT_EQ(dialog->FindByName("MovedChild"), nullptr);
    EXPECT_NE(dialog->FindByName("Moved"), nullptr);

    // A node destroyed by a removed node's destructor, in a branch the sweep
    // has already passed, leaves at the next sweep.
    SceneNode* later = nullptr;
    auto* first = root.CreateChild<SceneNode>("First");
    later = first->CreateChild<SceneNode>("Later");
    root.CreateChild<SceneNode>("Holder")->CreateChild<TakesAlong>("Second", later)->Destroy();
    scene.EndFrame();
    EXPECT_EQ(root.FindByName("Second"), nullptr);
    ASSERT_NE(root.FindByName("Later"), nullptr);
    EXPECT_TRUE(later->IsDestroyed());
    later = nullptr;
    scene.EndFrame();
    EXPECT_EQ(root.FindByName("Later"), nullptr);
    EXPECT_NE(root.FindByName("First"), nullptr);
}

// Nodes marked freed later leave the tree at the end of their frame like
// any other, and are deleted over the next frames, a few a frame.
TEST(SceneRemovalTest, NodesFreedLaterAreDeletedOverTheNextFrames) {
    Scene scene;
    auto* board = scene.GetWorldRoot().CreateChild<SceneNode>("Board");
    const std::int64_t before = SceneNode::GetLiveCount();
    const std::size_t count = Scene::FREED_LATER_PER_FRAME * 2 + 3;
    std::vector<std::weak_ptr<void>> lifetimes;
    for (std::size_t i = 0; i < count; ++i) {
        auto* tile = board->CreateChild<SceneNode>("Tile");
        tile->CreateChild<SceneNode>("Icon");
        tile->SetFreedLater(true);
        lifetimes.push_back(tile->GetLifetime());
    }
    board->CreateChild<SceneNode>("Line")->Destroy();  // not marked: deleted at once
    for (const auto& child : board->GetChildren()) child->Destroy();
    scene.EndFrame();
    EXPECT_TRUE(board->GetChildren().empty());
    EXPECT_EQ(scene.GetFreedLaterCount(), count);
    EXPECT_EQ(SceneNode::GetLiveCount(), before + static_cast<std::int64_t>(count) * 2);
    scene.EndFrame();
    EXPECT_EQ(scene.GetFreedLaterCount(), count - Scene::FREED_LATER_PER_FRAME);
    EXPECT_TRUE(lifetimes.front().expired());
    EXPECT_FALSE(lifetimes.back().expired());
    scene.EndFrame();
    scene.EndFrame();
    EXPECT_EQ(scene.GetFreedLaterCount(), 0u);
    EXPECT_EQ(SceneNode::GetLiveCount(), before);
    EXPECT_TRUE(lifetimes.back().expired());
}

TEST_F(SceneHitTest, CanvasBeforeWorldAndDisabledButtonsLetTouchesThrough) {
    AddSquare(scene.GetWorldRoot(), "Tile", {0, 0}, 0);
    auto* button = scene.GetCanvasRoot().CreateChild<ButtonNode>("OkButton");
    button->SetSize({100, 100});  // canvas units: 50 px on a 540 x 960 window = 1.25 world units
    EXPECT_EQ(NameAt({0, 0}), "OkButton");
    EXPECT_EQ(NameAt({0.9f, 0.9f}), "Tile");  // outside the button, inside the tile
    button->SetInteractable(false);
    EXPECT_EQ(NameAt({0, 0}), "Tile");
}

TEST_F(SceneHitTest, RotatedAndScaledParents) {
    auto* parent = scene.GetWorldRoot().CreateChild<SceneNode>("Board");
    parent->SetLocalPosition(Vec2{1, 1});
    parent->SetLocalRotation(90);  // counter-clockwise
    parent->SetLocalScale(2);
    auto* tile = parent->CreateChild<ShapeNode>("Tile", ShapeKind::Rectangle, Vec2{1, 0.5f});
    tile->SetLocalPosition(Vec2{1, 0});  // world (1, 3)
    tile->SetHittable(true);
    // Local x runs along world y (2 units long), local y along world -x (1 unit).
    EXPECT_EQ(NameAt({1, 3}), "Tile");
    EXPECT_EQ(NameAt({1.4f, 3.9f}), "Tile");
    EXPECT_EQ(NameAt({1.6f, 3}), "none");
    EXPECT_EQ(NameAt({1.8f, 3}), "none");  // would be inside if the rotation were ignored
    EXPECT_EQ(NameAt({1, 4.1f}), "none");

    parent->SetLocalScale(0);  // scaled to nothing: covers no area
    EXPECT_EQ(NameAt({1, 1}), "none");
}

TEST_F(SceneHitTest, HitAreaOverridesTheDrawnRectangle) {
    auto* icon = AddSquare(scene.GetWorldRoot(), "Icon", {0, 0}, 0, 0.5f);
    EXPECT_EQ(NameAt({0.6f, 0}), "none");
    icon->SetHitArea({-1, -1, 2, 2});
    EXPECT_EQ(NameAt({0.6f, 0}), "Icon");
    auto* blocker = scene.GetCanvasRoot().CreateChild<SceneNode>("Blocker");  // draws nothing
    blocker->SetHittable(true);
    EXPECT_EQ(NameAt({0, 0}), "Icon");
    blocker->SetHitArea({-540, -960, 1080, 1920});
    EXPECT_EQ(NameAt({0, 0}), "Blocker");
}

TEST(ButtonNodeTest, ClicksOnlyWhileInteractableAndActive) {
    Scene scene;
    auto* panel = scene.GetCanvasRoot().CreateChild<SceneNode>("Dialog");
    auto* button = panel->CreateChild<ButtonNode>("ResumeButton");
    int clicks = 0;
    button->SetOnClick([&] { ++clicks; });
    EXPECT_TRUE(button->Click());
    button->SetPressed(true);
    button->SetInteractable(false);
    EXPECT_FALSE(button->IsPressed());  // a disabled button is never shown pressed
    EXPECT_FALSE(button->Click());
    button->SetInteractable(true);
    panel->SetActive(false);
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 1);
}

// A backdrop kept over the whole window: fitted at once, refitted on the first
// update after the window changes shape, forgotten once it is gone; what it
// covers is hit, also beyond the 9:16 design area.
TEST(SceneViewFitTest, BackdropFollowsTheWindowUntilItIsDestroyed) {
    Scene scene;  // 540 x 960
    auto* screen = scene.GetCanvasRoot().CreateChild<SceneNode>("Screen");
    screen->SetLocalPosition(Vec2{100, -50});  // the fit works in the parent's units
    auto* backdrop = screen->CreateChild<ShapeNode>("Backdrop");
    backdrop->SetHittable(true);
    int fits = 0;
    scene.FitToView(*backdrop, [&](const Camera& view) {
        ++fits;
        ViewFit::Stretch(*backdrop, view.GetVisibleRectCanvas());
    });
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(backdrop->GetSize(), (Vec2{1080, 1920}));
    EXPECT_EQ(backdrop->GetWorldPosition(), (Vec2{0, 0}));

    scene.Update(0);
    EXPECT_EQ(fits, 1);  // nothing changed
    scene.GetCamera().SetWindowSize(1200, 1600);
    EXPECT_EQ(scene.HitTest({20, 800}), nullptr);  // not fitted before the update
    scene.Update(0);
    EXPECT_EQ(fits, 2);
    EXPECT_NEAR(backdrop->GetSize().x, 1440, 0.1f);
    EXPECT_NEAR(backdrop->GetSize().y, 1920, 0.1f);
    // The margin left of the design area (x < 150) is covered and hit.
    EXPECT_EQ(scene.HitTest({2, 2}), backdrop);
    EXPECT_EQ(scene.HitTest({1198, 1598}), backdrop);

    backdrop->Destroy();
    scene.EndFrame();
    scene.GetCamera().SetWindowSize(1080, 2400);
    scene.Update(0);
    EXPECT_EQ(fits, 2);
}

TEST(SceneUpdateTest, ActiveSubtreesAreUpdatedParentsFirst) {
    struct Counting : SceneNode {
        Counting(std::string n, std::vector<std::string>& order) : SceneNode(std::move(n)), order(order) {}
        void Update(float dt) override {
            order.push_back(GetName());
            EXPECT_FLOAT_EQ(dt, 0.25f);
        }
        std::vector<std::string>& order;
    };
    Scene scene;
    std::vector<std::string> order;
    auto* a = scene.GetWorldRoot().CreateChild<Counting>("a", order);
    a->CreateChild<Counting>("a1", order);
    scene.GetWorldRoot().CreateChild<Counting>("b", order)->SetActive(false);
    scene.GetCanvasRoot().CreateChild<Counting>("c", order);
    scene.Update(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "c"}));
}

}  // namespace
}  // namespace Vandelorp::Engine
