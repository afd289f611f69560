// A node of the scene tree: a name, a parent and children, a local transform,
// activity/visibility and a colour. Sprites, texts, polylines, widgets and
// particle emitters derive from it and add what they draw.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace Vandelorp::Engine {

class RenderContext;

// A 2D affine transform: world = [a c; b d] * local + (tx, ty).
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Transform2D operator*(const Transform2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Transform2D Inverse() const;
};

class SceneNode {
public:
    explicit SceneNode(std::string name = "");
    virtual ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // How many nodes exist right now, in a tree or held elsewhere (long-play
    // checks watch it stay flat).
    static std::int64_t GetLiveCount();

    const std::string& GetName() const { return name; }
    void SetName(std::string n) { name = std::move(n); }

    // Hierarchy. A node owns its children. Never remove or reparent while
    // iterating children: use Destroy(), which takes effect at the end of the frame.
    SceneNode* GetParent() const { return parent; }
    SceneNode* AddChild(std::unique_ptr<SceneNode> child);
    template <class T, class... Args>
    T* CreateChild(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = child.get();
        AddChild(std::move(child));
        return raw;
    }
    // Moves this node under newParent, keeping its local transform.
    void SetParent(SceneNode* newParent);
    std::unique_ptr<SceneNode> DetachChild(SceneNode* child);
    const std::vector<std::unique_ptr<SceneNode>>& GetChildren() const { return children; }
    // First descendant (depth first, this node included) with that name, or null.
    SceneNode* FindByName(const std::string& n);
    // Marks this node for removal at the end of the frame (see RemoveDestroyed).
    void Destroy();
    bool IsDestroyed() const { return isDestroyed; }
    // Removes every destroyed descendant; called once per frame by the engine.
    // Only the branches that hold a destroyed node are walked: the scene keeps
    // thousands of nodes (hidden dialogs and rooms), and a walk of all of them
    // every frame was most of a quiet frame's update. A removed node marked
    // freed later goes to freedLater (when given) instead of being deleted.
    void RemoveDestroyed(std::vector<std::unique_ptr<SceneNode>>* freedLater = nullptr);
    // Whether this node, once destroyed and removed, may be deleted a few
    // frames later (see Scene::EndFrame): for nodes made by the hundred at
    // once, with nothing to do on deletion but free memory (a board's
    // tiles). Its lifetime lasts until it is deleted: what still animates it
    // then (a tile's hint pulse) moves a node nobody sees.
    void SetFreedLater(bool isLater) { isFreedLater = isLater; }

    // Local transform. Rotation is in degrees, counter-clockwise. z orders
    // siblings for drawing: a smaller z is nearer the viewer, drawn later and
    // hit first; equal z keeps the order of the children list.
    Vec3 GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) { localPosition = p; }
    void SetLocalPosition(Vec2 p) { localPosition = {p.x, p.y, localPosition.z}; }
    Vec2 GetLocalScale() const { return localScale; }
    void SetLocalScale(Vec2 s) { localScale = s; }
    void SetLocalScale(float s) { localScale = {s, s}; }
    float GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees) { localRotation = degrees; }

    Transform2D GetLocalTransform() const;
    Transform2D GetWorldTransform() const;  // up to the root of its tree
    Vec2 GetWorldPosition() const;
    void SetWorldPosition(Vec2 p);
    Vec2 GetWorldScale() const;

    // Activity: an inactive node and its subtree are neither drawn nor hit.
    // Visibility only hides the node itself (its children still draw).
    bool IsActive() const { return isActive; }
    void SetActive(bool active) { isActive = active; }
    bool IsActiveInHierarchy() const;
    bool IsVisible() const { return isVisible; }
    void SetVisible(bool visible) { isVisible = visible; }

    // Colour tint; alpha is the colour's a. The drawn alpha multiplies down the tree.
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    float GetWorldAlpha() const;

    // Drawing and hit testing, overridden by the node kinds. Draw is called with
    // the node's world transform; HitTestLocal receives a point in local units.
    virtual void Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const;
    virtual bool HitTestLocal(Vec2 localPoint) const;
    // Whether this node takes part in hit tests at all (buttons, tiles, ...).
    bool IsHittable() const { return isHittable; }
    void SetHittable(bool hittable) { isHittable = hittable; }
    // A touch area in local units that replaces the node's drawn rectangle
    // for hit tests (a larger target for a small icon, or an area for a node
    // that draws nothing).
    void SetHitArea(Rect localArea) { hitArea = localArea; }
    void ClearHitArea() { hitArea.reset(); }
    const std::optional<Rect>& GetHitArea() const { return hitArea; }
    // The hit area if one is set, else HitTestLocal.
    bool ContainsLocalPoint(Vec2 localPoint) const {
        return hitArea ? hitArea->Contains(localPoint) : HitTestLocal(localPoint);
    }

    // Called once per frame for every node of an active subtree, parents
    // before children (particle emitters advance here). Does nothing by default.
    virtual void Update(float deltaSeconds);

    // Expires when the node is destroyed (deleted): tweens, routines and
    // callbacks that act on a node hold this to know it is gone.
    std::weak_ptr<void> GetLifetime() const { return lifetime; }

    // Children in draw order (farthest first); a copy, safe to iterate.
    std::vector<SceneNode*> ChildrenInDrawOrder() const;

private:
    // Flags this node and its parents as holding a destroyed node.
    void MarkDestroyedBelow();

    std::string name;
    SceneNode* parent = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children;
    Vec3 localPosition{};
    Vec2 localScale{1, 1};
    float localRotation = 0;
    Color color{};
    bool isActive = true;
    bool isVisible = true;
    bool isDestroyed = false;
    // A destroyed node is somewhere below this one (set up the whole chain of
    // parents by Destroy and AddChild, cleared by RemoveDestroyed).
    bool hasDestroyedBelow = false;
    bool isFreedLater = false;
    bool isHittable = false;
    std::optional<Rect> hitArea;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Vandelorp::Engine
