// A text label: UTF-8 text in a font face at a size in node units, laid out
// in a box (alignment, word wrap, shrink to fit), optional outline and
// shadow. The glyphs are rendered at the pixel size they are drawn at and
// kept until the text, font, size or layout changes; colour changes are free.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/font_face.h"
#include "engine/scene_node.h"
#include "engine/text_layout.h"
#include "engine/texture.h"

namespace Vandelorp::Engine {

class TextNode : public SceneNode {
public:
    explicit TextNode(std::string name = "", std::string text = "");

    void SetText(std::string utf8) { text = std::move(utf8); }
    const std::string& GetText() const { return text; }
    void SetFont(std::shared_ptr<FontFace> face) { font = std::move(face); }
    const std::shared_ptr<FontFace>& GetFont() const { return font; }
    // The em size in node units (world units in the world, canvas units on the canvas).
    void SetFontSize(float size) { fontSize = size; }
    float GetFontSize() const { return fontSize; }

    // The text's box in node units, placed by the pivot (0..1 from its
    // lower-left corner; centre by default). A zero box places the text at
    // the pivot point by its alignment and never wraps or shrinks.
    void SetBoxSize(Vec2 size) { boxSize = size; }
    Vec2 GetBoxSize() const { return boxSize; }
    void SetPivot(Vec2 p) { pivot = p; }
    Vec2 GetPivot() const { return pivot; }
    void SetAlignment(HorizontalAlign h, VerticalAlign v) { horizontal = h, vertical = v; }
    HorizontalAlign GetHorizontalAlign() const { return horizontal; }
    VerticalAlign GetVerticalAlign() const { return vertical; }
    // Wraps lines at the box width.
    void SetWrapping(bool isOn) { isWrapping = isOn; }
    bool IsWrapping() const { return isWrapping; }
    // A text that does not fit its box at its font size is drawn at the
    // largest size that fits, but never below minSize nor below
    // BEST_FIT_FLOOR of the font size (a text that still does not fit there is
    // drawn at that floor, past its box: it needs a shorter text, not smaller
    // letters). A text fits when its lines are inside the box, or at least
    // its glyphs are where the alignment places them (a single line of
    // capitals or digits needs less than its line box); one that fits is
    // drawn at its font size.
    static constexpr float BEST_FIT_FLOOR = 0.8f;
    void SetBestFit(bool isOn, float minSize = 0) { isBestFit = isOn, bestFitMinSize = minSize; }
    // Whether the text fits its box at pixelsPerUnit with the best fit applied.
    bool FitsBox(float pixelsPerUnit) const;
    void SetDirection(TextDirection d) { direction = d; }
    void SetLineSpacing(float spacing) { lineSpacing = spacing; }
    // ICU locale id for line breaking (see TextLayoutOptions::locale).
    void SetLocale(std::string id) { locale = std::move(id); }
    // An outline of width node units round the glyphs; width 0 removes it.
    void SetOutline(float width, Color color) { outlineWidth = width, outlineColor = color; }
    // A copy of the glyphs offset by offset node units under the text; a
    // transparent colour removes it.
    void SetShadow(Vec2 offset, Color color) { shadowOffset = offset, shadowColor = color; }

    // Lays the text out as it would be drawn at pixelsPerUnit and returns the
    // size of its block in node units (the best-fit size applied).
    Vec2 Measure(float pixelsPerUnit) const;
    // The font's pixel size and the block's size (node units) of the last drawing.
    int GetRenderedPixelSize() const { return rendered.pixelSize; }
    float GetRenderedPixelsPerUnit() const { return rendered.pixelsPerUnit; }
    // The font size (node units) of the last drawing: the font size, or less where the best fit shrank it.
    float GetRenderedFontSize() const {
        return rendered.pixelsPerUnit > 0 ? rendered.pixelSize / rendered.pixelsPerUnit : 0;
    }
    Vec2 GetRenderedSize() const { return rendered.blockSize; }
    // The text laid out as the last drawing laid it out (lines, runs and the
    // face each run is drawn in); false before the first drawing or without a font.
    bool LayOutAsDrawn(TextLayout& layout) const { return Layout(rendered.pixelsPerUnit, layout); }

    void Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const override;
    bool HitTestLocal(Vec2 localPoint) const override;

private:
    struct Inputs {
        std::string text;
        const FontFace* face = nullptr;
        float fontSize = 0;
        Vec2 boxSize{};
        bool isWrapping = false;
        bool isBestFit = false;
        float bestFitMinSize = 0;
        TextDirection direction = TextDirection::Auto;
        HorizontalAlign horizontal = HorizontalAlign::Center;
        VerticalAlign vertical = VerticalAlign::Middle;
        float lineSpacing = 1;
        std::string locale;
        float outlineWidth = 0;
        bool operator==(const Inputs&) const = default;
    };
    struct Rendered {
        Inputs inputs;
        float pixelsPerUnit = 0;
        int pixelSize = 0;
        Vec2 blockSize{};  // node units
        std::shared_ptr<Texture> fill;
        std::shared_ptr<Texture> outline;
        SDL_Point fillOrigin{}, outlineOrigin{};  // the block's top-left in each picture (pixels)
    };

    // The last Measure: a label measured again unchanged (a count badge
    // set to the same word) is not laid out again.
    struct Measured {
        Inputs inputs;
        float pixelsPerUnit = 0;
        Vec2 size{};
    };

    Inputs CurrentInputs() const;
    // Lays the text out at pixelsPerUnit, applying the best fit; false if there is no font.
    bool Layout(float pixelsPerUnit, TextLayout& layout) const;
    // Whether a layout fits a box of those pixels (see SetBestFit).
    bool Fits(const TextLayout& layout, float boxWidth, float boxHeight) const;
    void Rerender(float pixelsPerUnit) const;
    Rect BlockRect(Vec2 blockSize) const;
    // Where a picture rendered with its block's top-left at origin is drawn.
    Rect PictureRect(const Rect& block, const Texture& picture, SDL_Point origin) const;

    mutable std::optional<Measured> measured;
    std::string text;
    std::shared_ptr<FontFace> font;
    float fontSize = 1;
    Vec2 boxSize{};
    Vec2 pivot{0.5f, 0.5f};
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool isWrapping = false;
    bool isBestFit = false;
    float bestFitMinSize = 0;
    TextDirection direction = TextDirection::Auto;
    float lineSpacing = 1;
    std::string locale;
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    Vec2 shadowOffset{};
    Color shadowColor{0, 0, 0, 0};

    mutable Rendered rendered;
    mutable float lastPixelsPerUnit = 0;
};

}  // namespace Vandelorp::Engine
