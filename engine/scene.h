// The scene: the world tree (world units under the camera, drawn first) and
// the canvas tree (UI in canvas units, drawn on top), drawn over the whole
// window; hit tests from screen points; per-frame update and removal of
// destroyed nodes; nodes kept fitted to the window's shape.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/camera.h"
#include "engine/renderer.h"
#include "engine/scene_node.h"

namespace Vandelorp::Engine {

class RenderContext;

class Scene {
public:
    Scene();

    SceneNode& GetWorldRoot() { return *worldRoot; }
    const SceneNode& GetWorldRoot() const { return *worldRoot; }
    SceneNode& GetCanvasRoot() { return *canvasRoot; }
    const SceneNode& GetCanvasRoot() const { return *canvasRoot; }
    // The camera's window size must follow the renderer's output size; touch
    // positions given to HitTest are in the same pixels.
    Camera& GetCamera() { return camera; }
    const Camera& GetCamera() const { return camera; }

    // Fills the window before anything is drawn.
    void SetBackgroundColor(Color c) { backgroundColor = c; }

    // Keeps what depends on the window's shape fitted to it (a background
    // covering the window, a panel on its edge): fit runs now, and again at
    // the start of the first Update after the camera's view changed, for as
    // long as owner lives.
    void FitToView(const SceneNode& owner, std::function<void(const Camera&)> fit);

    // Refits what follows the view if it changed, then calls Update on every
    // node of the active subtrees, world then canvas.
    void Update(float deltaSeconds);

    // Draws both trees with the scene's camera, or another (screenshots at
    // another size). Nodes draw in tree order, parents before children,
    // siblings by z (SceneNode::ChildrenInDrawOrder); inactive subtrees and
    // subtrees whose alpha is 0 are skipped, invisible nodes skip only
    // themselves; alpha multiplies down the tree. Does not present.
    void Draw(Renderer& renderer) const { Draw(renderer, camera); }
    void Draw(Renderer& renderer, const Camera& view, bool isStillFrame = false) const;

    // The nearest node under the screen point that is hittable, visible,
    // active in the hierarchy and not destroyed: the canvas before the
    // world, in reverse draw order (children before their parent, nearer
    // siblings first). Null when nothing is hit.
    SceneNode* HitTest(Vec2 screenPoint) const;
    // Every such node under the point, nearest first (for debugging).
    std::vector<SceneNode*> HitTestAll(Vec2 screenPoint) const;

    // Nodes marked freed later are deleted this many (with their subtrees) a frame.
    static constexpr std::size_t FREED_LATER_PER_FRAME = 16;

    // The end of a frame: destroyed nodes leave both trees. Those marked
    // freed later (SceneNode::SetFreedLater) are deleted over the next
    // frames, a few a frame, so a board's hundreds of nodes going at once
    // never hold up the frame they go in.
    void EndFrame();
    // Removed nodes not yet deleted.
    std::size_t GetFreedLaterCount() const { return freedLater.size() - freedLaterDone; }

private:
    bool CollectHits(Vec2 screenPoint, std::vector<SceneNode*>& hits, bool isFirstOnly) const;

    struct ViewFitter {
        std::weak_ptr<void> lifetime;
        std::function<void(const Camera&)> fit;
    };

    std::unique_ptr<SceneNode> worldRoot;
    std::unique_ptr<SceneNode> canvasRoot;
    Camera camera;
    Color backgroundColor = Color::Black();
    std::vector<ViewFitter> viewFits;
    std::uint32_t fittedViewRevision = 0;
    // Oldest first; entries before freedLaterDone are already deleted (null).
    std::vector<std::unique_ptr<SceneNode>> freedLater;
    std::size_t freedLaterDone = 0;
};

}  // namespace Vandelorp::Engine
