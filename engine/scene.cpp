/*
 * Runs a frame over two node trees, the world and the canvas. Drawing and hit testing go down a
 * tree by recursion and hand each child its parent's world transform, so no node has to climb back
 * to its root. Hit testing takes the draw order backwards, so the first hit is the one nearest the
 * viewer. EndFrame belongs after these walks, since it takes destroyed nodes out of the trees.
 */
#include "engine/scene.h"

#include <algorithm>
#include <cmath>

#include "engine/render_context.h"

namespace Vandelorp::Engine {

namespace {

void UpdateTree(SceneNode& node, float dt) {
    if (!node.IsActive() || node.IsDestroyed()) return;
    node.Update(dt);
    // A copy: an update may add children (they start next frame).
    for (SceneNode* child : node.ChildrenInDrawOrder()) UpdateTree(*child, dt);
}

void DrawTree(RenderContext& context, const SceneNode& node, const Transform2D& parentWorld, float parentAlpha) {
    if (!node.IsActive()) return;
    const float alpha = parentAlpha * node.GetAlpha();
    if (alpha <= 0) return;
    const Transform2D world = parentWorld * node.GetLocalTransform();
    if (node.IsVisible()) node.Draw(context, world, alpha);
    for (const SceneNode* child : node.ChildrenInDrawOrder()) DrawTree(context, *child, world, alpha);
}

// Reverse draw order: children (nearest first) before the node itself.
bool Collect(const SceneNode& node, const Transform2D& parentWorld, Vec2 point, std::vector<SceneNode*>& hits,
             bool isFirstOnly) {
    if (!node.IsActive() || node.IsDestroyed()) return false;
    const Transform2D world = parentWorld * node.GetLocalTransform();
    const std::vector<SceneNode*> children = node.ChildrenInDrawOrder();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Collect(**it, world, point, hits, isFirstOnly) && isFirstOnly) return true;
    // Tested after the children, because a hidden or unhittable node can still hold nodes that can
    // be hit.
    if (!node.IsHittable() || !node.IsVisible()) return false;
    // A node scaled to nothing (e.g. at the start of a pop-in) covers no area.
    if (std::fabs(world.a * world.d - world.b * world.c) < 1e-12f) return false;
    // Inverse gives all zeros for a flattened transform, which would put every point at local (0,
    // 0), perhaps inside the node; the determinant check above rules that out.
    if (!node.ContainsLocalPoint(world.Inverse().Apply(point))) return false;
    hits.push_back(const_cast<SceneNode*>(&node));
    return true;
}

}  // namespace

Scene::Scene() : worldRoot(std::make_unique<SceneNode>("World")), canvasRoot(std::make_unique<SceneNode>("Canvas")) {}

// An empty fit is ignored, since calling it would throw. A fit registered from inside a refit runs
// here at once and again when Update's loop reaches it.
void Scene::FitToView(const SceneNode& owner, std::function<void(const Camera&)> fit) {
    if (!fit) return;
    fit(camera);
    viewFits.push_back({owner.GetLifetime(), std::move(fit)});
}

void Scene::Update(float dt) {
    if (camera.GetViewRevision() != fittedViewRevision) {
        // Noted before the fits run, so a view change made during them brings another refit at the
        // next Update.
        fittedViewRevision = camera.GetViewRevision();
        std::erase_if(viewFits, [](const ViewFitter& f) { return f.lifetime.expired(); });
        // By index: a fit may ask for another one.
        for (std::size_t i = 0; i < viewFits.size(); ++i)
            if (!viewFits[i].lifetime.expired()) {
                // Called through a copy: a nested FitToView may grow viewFits and move the stored
                // function while it runs.
                auto fit = viewFits[i].fit;
                fit(camera);
            }
    }
    UpdateTree(*worldRoot, dt);
    UpdateTree(*canvasRoot, dt);
}

void Scene::Draw(Renderer& renderer, const Camera& view, bool isStillFrame) const {
    renderer.Clear(backgroundColor);
    RenderContext worldContext(renderer, view.GetWorldToScreen(), isStillFrame);
    DrawTree(worldContext, *worldRoot, {}, 1.0f);
    RenderContext canvasContext(renderer, view.GetCanvasToScreen(), isStillFrame);
    DrawTree(canvasContext, *canvasRoot, {}, 1.0f);
}

bool Scene::CollectHits(Vec2 screenPoint, std::vector<SceneNode*>& hits, bool isFirstOnly) const {
    const Vec2 canvasPoint = camera.ScreenToCanvas(screenPoint);
    if (Collect(*canvasRoot, {}, canvasPoint, hits, isFirstOnly) && isFirstOnly) return true;
    const Vec2 worldPoint = camera.ScreenToWorld(screenPoint);
    return Collect(*worldRoot, {}, worldPoint, hits, isFirstOnly) && isFirstOnly;
}

SceneNode* Scene::HitTest(Vec2 screenPoint) const {
    std::vector<SceneNode*> hits;
    CollectHits(screenPoint, hits, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<SceneNode*> Scene::HitTestAll(Vec2 screenPoint) const {
    std::vector<SceneNode*> hits;
    CollectHits(screenPoint, hits, false);
    return hits;
}

// With 40 nodes waiting and none added, three calls delete 16, 16 and 8, and the third empties the
// list.
void Scene::EndFrame() {
    // Those removed in earlier frames first: this frame's wait for the next.
    const std::size_t end = std::min(freedLater.size(), freedLaterDone + FREED_LATER_PER_FRAME);
    for (; freedLaterDone < end; ++freedLaterDone) freedLater[freedLaterDone].reset();
    if (freedLaterDone == freedLater.size()) {
        freedLater.clear();
        freedLaterDone = 0;
    }
    worldRoot->RemoveDestroyed(&freedLater);
    canvasRoot->RemoveDestroyed(&freedLater);
}

}  // namespace Vandelorp::Engine
