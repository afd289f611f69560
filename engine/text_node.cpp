/*
 * Draws a string as pictures of its glyphs, and works out how large that text is. Draw compares
 * the present inputs and scale with those of the last rendering and calls Rerender when they no
 * longer serve; BlockRect and PictureRect then place the kept pictures in node units. Rerender,
 * Measure and FitsBox all go through Layout, so a measured size follows the same wrapping and
 * shrinking as a drawn one. The results are kept in mutable members written from const methods,
 * without a lock. Pivot, colours and shadow are read at each draw and cause no new rendering.
 */
#include "engine/text_node.h"

#include <algorithm>
#include <cmath>

#include "engine/render_context.h"

namespace Vandelorp::Engine {

TextNode::TextNode(std::string n, std::string t) : SceneNode(std::move(n)), text(std::move(t)) {}

// The list fills Inputs by position, so its order must match the fields of that struct. A new
// setting that changes the layout or the glyph pictures has to be added to both, or Draw and
// Measure go on using stale results.
TextNode::Inputs TextNode::CurrentInputs() const {
    return {text,      font.get(), fontSize, boxSize,     isWrapping, isBestFit,   bestFitMinSize,
            direction, horizontal, vertical, lineSpacing, locale,     outlineWidth};
}

bool TextNode::Layout(float ppu, TextLayout& layout) const {
    if (!font || ppu <= 0) return false;
    TextLayoutOptions options;
    options.direction = direction;
    options.align = horizontal;
    options.lineSpacing = lineSpacing;
    options.locale = locale;
    const float boxWidth = boxSize.x * ppu, boxHeight = boxSize.y * ppu;
    // A width of 0 turns wrapping off, which is also what a box under one pixel wide gets. The
    // fraction is cut off: 2.55 units at 50 pixels per unit is 127.5, so lines wrap at 127.
    options.wrapWidth = isWrapping && boxWidth >= 1 ? static_cast<int>(boxWidth) : 0;
    const int maxSize = std::clamp(static_cast<int>(std::lround(fontSize * ppu)), 1, 1000);
    options.pixelSize = maxSize;
    if (!isBestFit || boxWidth < 1 || boxHeight < 1) return layout.Build(*font, text, options);

    const auto fits = [&](const TextLayout& l) { return Fits(l, boxWidth, boxHeight); };
    // The full size is tried first, so a text that fits costs one build, and the search below
    // needs to look only at smaller sizes.
    if (layout.Build(*font, text, options) && fits(layout)) return true;
    // The largest size that fits, by bisection between the floor and the size.
    const float floor = std::max(bestFitMinSize, fontSize * BEST_FIT_FLOOR);
    // The small subtraction absorbs float noise: a floor of 40.00001 pixels stays 40 instead of
    // rounding up to 41. Clamping to maxSize covers a minimum larger than the font size; low then
    // exceeds high, the loop is skipped and the full size is used.
    int low = std::clamp(static_cast<int>(std::ceil(floor * ppu - 1e-3f)), 1, maxSize);
    int high = maxSize - 1;
    int best = low;
    // The search relies on smaller sizes fitting whenever a larger one does. With low 40, high 49
    // and 45 the largest that fits, it tries 44 (fits), 47 (no), 45 (fits), 46 (no) and ends with
    // best 45. If nothing fits, best keeps the floor.
    while (low <= high) {
        const int mid = (low + high) / 2;
        options.pixelSize = mid;
        if (layout.Build(*font, text, options) && fits(layout)) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // The layout still holds the last size tried, which may be one that failed, so it is built
    // again at the chosen size.
    options.pixelSize = best;
    return layout.Build(*font, text, options);
}

bool TextNode::Fits(const TextLayout& layout, float boxWidth, float boxHeight) const {
    // A text fits when its lines, or at least its glyphs, are inside the box:
    // line boxes reach beyond the glyphs (side bearings, room for accents and
    // descenders the text may lack), glyphs beyond the line boxes (a letter's
    // overhang, marks stacked high).
    constexpr float SLACK = 1.0f;  // pixels: an antialiased edge
    for (const TextLayoutLine& line : layout.GetLines())
        if (std::min(line.width, line.inkRight - line.inkLeft) > boxWidth + SLACK) return false;
    if (layout.GetHeight() <= boxHeight + SLACK) return true;
    // The ink is measured downwards from the block's top, in pixels. A 36 pixel block in the
    // middle of a 30 pixel box starts at -3; ink from 5 to 31 then lies at 2 to 28 and fits.
    const float blockTop = vertical == VerticalAlign::Top      ? 0.0f
                           : vertical == VerticalAlign::Middle ? (boxHeight - layout.GetHeight()) * 0.5f
                                                               : boxHeight - layout.GetHeight();
    return blockTop + layout.GetInkTop() >= -SLACK && blockTop + layout.GetInkBottom() <= boxHeight + SLACK;
}

// A node without a box, or one whose text cannot be laid out, counts as fitting.
bool TextNode::FitsBox(float ppu) const {
    if (boxSize.x <= 0 || boxSize.y <= 0) return true;
    TextLayout layout;
    if (!Layout(ppu, layout)) return true;
    return Fits(layout, boxSize.x * ppu, boxSize.y * ppu);
}

Vec2 TextNode::Measure(float ppu) const {
    Inputs inputs = CurrentInputs();
    // One result is kept and the scale must match exactly, so measuring in turn at two scales lays
    // the text out each time.
    if (measured && measured->pixelsPerUnit == ppu && measured->inputs == inputs) return measured->size;
    TextLayout layout;
    if (!Layout(ppu, layout)) return {};
    measured = Measured{std::move(inputs), ppu, {layout.GetWidth() / ppu, layout.GetHeight() / ppu}};
    return measured->size;
}

void TextNode::Rerender(float ppu) const {
    rendered = {};
    // Inputs and scale are recorded before the layout is tried, so a failed attempt is remembered
    // too and Draw does not repeat it every frame.
    rendered.inputs = CurrentInputs();
    rendered.pixelsPerUnit = ppu;
    TextLayout layout;
    if (!Layout(ppu, layout)) return;
    // Any outline wider than zero gets at least one pixel: 0.004 units at 100 pixels per unit
    // rounds to 0 and is raised to 1.
    const int outlinePixels = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * ppu))) : 0;
    rendered.pixelSize = layout.GetOptions().pixelSize;
    rendered.blockSize = {layout.GetWidth() / ppu, layout.GetHeight() / ppu};
    if (SDL_Surface* s = layout.Render(0, outlinePixels, &rendered.fillOrigin)) rendered.fill = Texture::Adopt(s);
    if (outlinePixels > 0)
        if (SDL_Surface* s = layout.Render(outlinePixels, outlinePixels, &rendered.outlineOrigin))
            rendered.outline = Texture::Adopt(s);
}

// Here y points up, so the box's top is box.y + box.h. With a zero box all edges meet at the pivot
// point: a centred 4 by 2 block gets x -2, top 1 and y -1.
Rect TextNode::BlockRect(Vec2 block) const {
    const Rect box{-pivot.x * boxSize.x, -pivot.y * boxSize.y, boxSize.x, boxSize.y};
    const float x = horizontal == HorizontalAlign::Left     ? box.x
                    : horizontal == HorizontalAlign::Center ? box.x + (box.w - block.x) * 0.5f
                                                            : box.x + box.w - block.x;
    const float top = vertical == VerticalAlign::Top      ? box.y + box.h
                      : vertical == VerticalAlign::Middle ? box.y + (box.h + block.y) * 0.5f
                                                          : box.y + block.y;
    return {x, top - block.y, block.x, block.y};
}

Rect TextNode::PictureRect(const Rect& block, const Texture& picture, SDL_Point origin) const {
    // This is the scale the picture was made at, not the one being drawn, so a kept picture
    // retains its size in node units and the world transform stretches it.
    const float ppu = rendered.pixelsPerUnit;
    const float w = picture.GetWidth() / ppu, h = picture.GetHeight() / ppu;
    const float left = block.x - origin.x / ppu, top = block.y + block.h + origin.y / ppu;
    return {left, top - h, w, h};
}

void TextNode::Draw(RenderContext& context, const Transform2D& world, float worldAlpha) const {
    const float ppu = context.GetPixelsPerUnit(world);
    if (ppu <= 0 || text.empty() || !font) return;
    // Re-render when the inputs change. While the drawn scale is moving (a
    // pop-in or zoom), keep the glyphs already made and stretch them, unless
    // they would be stretched beyond twice or half their size; render again
    // once the scale holds still, so text at rest is always drawn 1:1.
    const bool isSameInputs = rendered.inputs == CurrentInputs() && rendered.pixelsPerUnit > 0;
    const float ratio = isSameInputs ? ppu / rendered.pixelsPerUnit : 0;
    const bool isClose = std::fabs(ratio - 1) < 0.01f;
    // Settled means the same scale as in the previous Draw. With glyphs made at 100, a draw at 150
    // stretches them by 1.5; the next draw at 150 finds the scale at rest and renders again.
    const bool isSettled = std::fabs(ppu - lastPixelsPerUnit) < 1e-4f * ppu;
    const bool isStretchable = !context.IsStillFrame() && !isSettled && ratio >= 0.5f && ratio <= 2.0f;
    if (!isSameInputs || (!isClose && !isStretchable)) Rerender(ppu);
    // Stored only after the comparison above, which needs the previous draw's scale.
    lastPixelsPerUnit = ppu;
    if (!rendered.fill) return;

    const Rect block = BlockRect(rendered.blockSize);
    const Texture& fill = *rendered.fill;
    const Rect fillArea = PictureRect(block, fill, rendered.fillOrigin);
    const auto whole = [](const Texture& t) { return SDL_Rect{0, 0, t.GetWidth(), t.GetHeight()}; };
    const Color c = GetColor();
    if (shadowColor.a > 0 && (shadowOffset.x != 0 || shadowOffset.y != 0)) {
        // The outline picture, where there is one, gives the shadow the full breadth of the
        // outlined text. Shadow, outline and fill are drawn in that order, each over the one
        // before.
        const Texture& shadowTexture = rendered.outline ? *rendered.outline : fill;
        Rect shadowArea = rendered.outline ? PictureRect(block, shadowTexture, rendered.outlineOrigin) : fillArea;
        shadowArea.x += shadowOffset.x, shadowArea.y += shadowOffset.y;
        context.DrawTextureRegion(world, shadowTexture, whole(shadowTexture), shadowArea,
                                  {shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * worldAlpha});
    }
    if (rendered.outline)
        context.DrawTextureRegion(world, *rendered.outline, whole(*rendered.outline),
                                  PictureRect(block, *rendered.outline, rendered.outlineOrigin),
                                  {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * worldAlpha});
    context.DrawTextureRegion(world, fill, whole(fill), fillArea, {c.r, c.g, c.b, worldAlpha});
}

bool TextNode::HitTestLocal(Vec2 p) const {
    if (boxSize.x > 0 && boxSize.y > 0)
        return Rect{-pivot.x * boxSize.x, -pivot.y * boxSize.y, boxSize.x, boxSize.y}.Contains(p);
    // Without a box the last drawn block is the target, so nothing is hit until a drawing has
    // produced a fill picture.
    return rendered.fill != nullptr && BlockRect(rendered.blockSize).Contains(p);
}

}  // namespace Vandelorp::Engine
