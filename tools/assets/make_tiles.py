#!/usr/bin/env python3
"""Builds the board artwork atlas assets/Tiles/tiles.png/.json.

Sprites (all sizes in pixels; the tile square is 128 x 128):
  tile-face                 the icon tile's square
  tile-selected             selection frame behind the square (white, tinted by the game)
  tile-hint                 soft glow behind the square for hints and tutorial steps (white, tinted)
  tile-special-outline      ring round a special tile for hint and selection (white, tinted)
  tile-key-0..7, tile-chest-0..7, tile-clock-0..7, tile-bomb-0..7, tile-lightning-0..7
                            animated special tiles (loops, 12 frames per second)
  tile-fire, tile-ice, tile-surprise
                            still special tiles
  star                      the flying star and the progress bar's star
  fx-explosion-0..9, fx-fire-0..9, fx-lightning-0..7
                            one-shot effects (20 frames per second)
  hand                      the tutorial's pointing hand
"""

import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import tile_art  # noqa: E402

OUT_DIR = os.path.join(common.ASSETS_DIR, "Tiles")
ANIM_FRAMES = 8
FX_FRAMES = 10


def twemoji_inner(code):
    """The drawing inside a Twemoji SVG (its 36 x 36 view box)."""
    with open(os.path.join(common.TWEMOJI_DIR, code + ".svg"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S)
    return m.group(1)


def emoji(code, cx, cy, size, rotate=0.0, scale_y=1.0, opacity=1.0):
    """A Twemoji picture of `size` px centred at (cx, cy), rotated about its centre."""
    s = size / 36.0
    return (f'<g opacity="{opacity:.3f}" transform="translate({cx:.2f} {cy:.2f}) rotate({rotate:.2f}) '
            f'scale({s:.4f} {s * scale_y:.4f}) translate(-18 -18)">{twemoji_inner(code)}</g>')


def svg(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"><defs>{defs}</defs>{body}</svg>')


def badge(inner_color, outer_color, rim_color):
    """The round coloured disc a special tile sits on, so specials never look like icon tiles."""
    defs = (f'<radialGradient id="disc" cx="0.45" cy="0.38" r="0.7">'
            f'<stop offset="0" stop-color="{inner_color}"/><stop offset="1" stop-color="{outer_color}"/>'
            f'</radialGradient>')
    body = (f'<circle cx="64" cy="67" r="58" fill="#000000" opacity="0.18"/>'
            f'<circle cx="64" cy="64" r="58" fill="url(#disc)" stroke="{rim_color}" stroke-width="5"/>'
            f'<ellipse cx="52" cy="34" rx="30" ry="13" fill="#ffffff" opacity="0.28"/>')
    return defs, body


def render(body, defs="", size=128, height=None):
    return common.rasterise_svg_text(svg(size, height or size, body, defs), size, height or size)


def phase(k, frames=ANIM_FRAMES):
    return 2 * math.pi * k / frames


CHEST_SVG = """
<g transform="translate(64 68)">
 <rect x="-38" y="-6" width="76" height="40" rx="6" fill="#a0522d" stroke="#5b2c12" stroke-width="4"/>
 <rect x="-38" y="4" width="76" height="6" fill="#7a3d1c"/>
 <rect x="-30" y="-6" width="8" height="40" fill="#f4c430" stroke="#b8860b" stroke-width="2"/>
 <rect x="22" y="-6" width="8" height="40" fill="#f4c430" stroke="#b8860b" stroke-width="2"/>
 <g transform="translate(0 {lid_dy}) ">
  <path d="M-40 -6 L-40 -20 Q0 -46 40 -20 L40 -6 Z" fill="#b5652f" stroke="#5b2c12" stroke-width="4" stroke-linejoin="round"/>
  <path d="M-30 -6 L-30 -27 Q-26 -30 -22 -32 L-22 -6 Z" fill="#f4c430"/>
  <path d="M22 -6 L22 -32 Q26 -30 30 -27 L30 -6 Z" fill="#f4c430"/>
 </g>
 <rect x="-9" y="-12" width="18" height="20" rx="4" fill="#ffd84d" stroke="#b8860b" stroke-width="3"/>
 <circle cx="0" cy="-4" r="3" fill="#5b2c12"/>
</g>"""


def sparkle(cx, cy, r, opacity):
    return (f'<path transform="translate({cx} {cy})" opacity="{opacity:.3f}" fill="#fffbe0" '
            f'd="M0 {-r} L{r * 0.25} {-r * 0.25} L{r} 0 L{r * 0.25} {r * 0.25} L0 {r} '
            f'L{-r * 0.25} {r * 0.25} L{-r} 0 L{-r * 0.25} {-r * 0.25} Z"/>')


def special_tiles():
    sprites = []
    # Key: swings gently with a glint.
    defs, disc = badge("#c58cff", "#7a3fc9", "#ffffff")
    for k in range(ANIM_FRAMES):
        a = math.sin(phase(k))
        body = disc + emoji("1f511", 64, 64, 78, rotate=12 * a) + sparkle(92, 36, 10, max(0.0, a))
        sprites.append((f"tile-key-{k}", render(body, defs)))
    # Chest: the lid lifts a little and light escapes.
    defs, disc = badge("#6fe3d2", "#17917f", "#ffffff")
    for k in range(ANIM_FRAMES):
        lift = max(0.0, math.sin(phase(k)))
        glow = f'<ellipse cx="64" cy="60" rx="{30 + 8 * lift:.1f}" ry="6" fill="#fff6a8" opacity="{0.9 * lift:.2f}"/>'
        body = disc + glow + CHEST_SVG.replace("{lid_dy}", f"{-7 * lift:.2f}") + sparkle(96, 38, 9, lift)
        sprites.append((f"tile-chest-{k}", render(body, defs)))
    # Clock: rings with a quick shake.
    defs, disc = badge("#b4ef8f", "#3c9a1f", "#ffffff")
    for k in range(ANIM_FRAMES):
        shake = 9 * math.sin(phase(k) * 2) if k < ANIM_FRAMES // 2 else 0.0
        body = disc + emoji("23f0", 64, 66, 76, rotate=shake)
        sprites.append((f"tile-clock-{k}", render(body, defs)))
    # Bomb: the fuse sparks and the bomb throbs.
    defs, disc = badge("#ff9a8a", "#d63a2a", "#ffffff")
    for k in range(ANIM_FRAMES):
        p = 0.5 + 0.5 * math.sin(phase(k))
        spark = (sparkle(92, 30, 8 + 8 * p, 1.0) +
                 f'<circle cx="92" cy="30" r="{5 + 4 * p:.1f}" fill="#ffd23f" opacity="0.9"/>')
        body = disc + emoji("1f4a3", 62, 68, 72 + 5 * p) + spark
        sprites.append((f"tile-bomb-{k}", render(body, defs)))
    # Lightning: the bolt flashes.
    defs, disc = badge("#6f7fe8", "#1f2a8a", "#ffffff")
    for k in range(ANIM_FRAMES):
        p = 0.5 + 0.5 * math.cos(phase(k))
        halo = f'<circle cx="64" cy="64" r="{30 + 10 * p:.1f}" fill="#ffffff" opacity="{0.45 * p:.2f}"/>'
        body = disc + halo + emoji("26a1", 64, 64, 74 + 6 * p)
        sprites.append((f"tile-lightning-{k}", render(body, defs)))
    # Stills.
    defs, disc = badge("#6b6b80", "#23232d", "#ffffff")
    sprites.append(("tile-fire", render(disc + emoji("1f525", 64, 62, 80), defs)))
    defs, disc = badge("#7fd6ff", "#1565c0", "#ffffff")
    sprites.append(("tile-ice", render(disc + emoji("1f9ca", 64, 64, 78), defs)))
    defs, disc = badge("#ff9fe0", "#c0249b", "#ffffff")
    question = ('<circle cx="88" cy="36" r="20" fill="#ffffff" stroke="#c0249b" stroke-width="3"/>'
                + emoji("2753", 88, 36, 30))
    sprites.append(("tile-surprise", render(disc + emoji("1f381", 60, 70, 70) + question, defs)))
    return sprites


def frames_and_glows():
    sprites = [("tile-face", tile_art.tile_face(128))]
    # Selection frame: a filled rounded square 12 px wider than the tile on each side.
    frame = '<rect x="2" y="2" width="148" height="148" rx="28" fill="#ffffff"/>'
    sprites.append(("tile-selected", render(frame, size=152)))
    glow_defs = '<filter id="b" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="8"/></filter>'
    glow = '<rect x="22" y="22" width="132" height="132" rx="30" fill="#ffffff" filter="url(#b)"/>'
    sprites.append(("tile-hint", render(glow, glow_defs, size=176)))
    ring = '<circle cx="76" cy="76" r="68" fill="none" stroke="#ffffff" stroke-width="9"/>'
    sprites.append(("tile-special-outline", render(ring, size=152)))
    star_defs = ('<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff3a0"/>'
                 '<stop offset="1" stop-color="#ffb300"/></linearGradient>')
    pts = []
    for i in range(10):
        r = 44 if i % 2 == 0 else 19
        a = -math.pi / 2 + i * math.pi / 5
        pts.append(f"{48 + r * math.cos(a):.2f},{50 + r * math.sin(a):.2f}")
    star = (f'<polygon points="{" ".join(pts)}" fill="url(#g)" stroke="#e08a00" stroke-width="4" '
            f'stroke-linejoin="round"/><ellipse cx="40" cy="36" rx="8" ry="5" fill="#ffffff" opacity="0.7"/>')
    sprites.append(("star", render(star, star_defs, size=96)))
    sprites.append(("hand", render(emoji("1f446", 48, 48, 92), size=96)))
    return sprites


def effects():
    sprites = []
    for k in range(FX_FRAMES):
        t = k / (FX_FRAMES - 1)
        ring = (f'<circle cx="96" cy="96" r="{20 + 70 * t:.1f}" fill="none" stroke="#ffdd66" '
                f'stroke-width="{14 * (1 - t) + 1:.1f}" opacity="{1 - t:.2f}"/>')
        bits = "".join(
            f'<circle cx="{96 + (24 + 64 * t) * math.cos(i * math.pi / 4 + 0.3):.1f}" '
            f'cy="{96 + (24 + 64 * t) * math.sin(i * math.pi / 4 + 0.3):.1f}" r="{6 * (1 - t) + 1:.1f}" '
            f'fill="#ff7a1a" opacity="{1 - t:.2f}"/>' for i in range(8))
        boom = emoji("1f4a5", 96, 96, 60 + 90 * math.sin(min(1.0, t * 1.6) * math.pi / 2),
                     opacity=1.0 if t < 0.6 else max(0.0, (1 - t) / 0.4))
        sprites.append((f"fx-explosion-{k}", render(ring + bits + boom, size=192)))
    for k in range(FX_FRAMES):
        t = k / (FX_FRAMES - 1)
        flick = 1.0 + 0.12 * math.sin(k * 2.3)
        size = 64 + 44 * math.sin(min(1.0, t * 2.0) * math.pi / 2)
        opacity = 1.0 if t < 0.7 else max(0.0, (1 - t) / 0.3)
        body = emoji("1f525", 64, 64, size, scale_y=flick, opacity=opacity)
        sprites.append((f"fx-fire-{k}", render(body, size=128)))
    for k in range(8):
        t = k / 7
        x = [96, 70, 110, 80, 118, 90]
        y = [0, 90, 150, 230, 300, 384]
        pts = " ".join(f"{x[i] + (8 if (i + k) % 2 else -8)},{y[i]}" for i in range(len(x)))
        opacity = 1.0 if k % 2 == 0 else 0.65
        opacity *= 1 - 0.8 * t
        body = (f'<polyline points="{pts}" fill="none" stroke="#fff7b0" stroke-width="26" stroke-linejoin="round" '
                f'opacity="{0.5 * opacity:.2f}"/>'
                f'<polyline points="{pts}" fill="none" stroke="#ffe14d" stroke-width="12" stroke-linejoin="round" '
                f'opacity="{opacity:.2f}"/>'
                f'<polyline points="{pts}" fill="none" stroke="#ffffff" stroke-width="4" stroke-linejoin="round" '
                f'opacity="{opacity:.2f}"/>')
        sprites.append((f"fx-lightning-{k}", render(body, size=192, height=384)))
    return sprites


def main():
    sprites = frames_and_glows() + special_tiles()
    atlas, frames = common.pack_atlas(sprites, columns=8)
    common.save_png(atlas, os.path.join(OUT_DIR, "tiles.png"))
    common.save_json(frames, os.path.join(OUT_DIR, "tiles.json"))
    fx_atlas, fx_frames = common.pack_atlas(effects(), columns=10)
    common.save_png(fx_atlas, os.path.join(OUT_DIR, "effects.png"))
    common.save_json(fx_frames, os.path.join(OUT_DIR, "effects.json"))


if __name__ == "__main__":
    main()
