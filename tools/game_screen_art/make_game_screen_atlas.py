#!/usr/bin/env python3
"""Builds the game screen's artwork atlas assets/GameScreen/game-screen.png/.json.

Run with Debian's Python (python3-pil) after `npm ci` in tools/assets (the
Twemoji pictures); the output is deterministic.

Sprites (pixels):
  dash-pause, dash-customize, dash-chest, dash-shuffle, dash-hint
                       the five buttons under the board, icon and face in one
                       picture (192)
  dash-key-vacant, dash-key-occupied
                       a key slot of the chest button (64)
  count-badge          the disc behind a shuffle or hint count (80)
  timer-clock          the clock of the time indicator (112)
  reward-hint, reward-shuffle
                       the progress bar's reward markers, white for tinting (72)
  bar-glow             the glow round a full progress bar (384 x 96)
  tooltip-tail         the pointer under a tip bubble (64 x 40, white, tinted)
  cheer-1 .. cheer-6   the pictures of praise after a long connection (224)
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "assets"))
import common  # noqa: E402
import make_tiles  # noqa: E402

OUT_DIR = os.path.join(common.ASSETS_DIR, "GameScreen")
emoji = make_tiles.emoji
svg = make_tiles.svg


def render(body, defs="", width=192, height=None):
    return common.rasterise_svg_text(svg(width, height or width, body, defs), width, height or width)


def button_face(top, bottom, rim, uid):
    """A rounded square with a soft top light, a darker lip and a drop shadow (192 px)."""
    defs = (f'<linearGradient id="f{uid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    body = (f'<rect x="14" y="22" width="164" height="160" rx="40" fill="#000000" opacity="0.22"/>'
            f'<rect x="12" y="14" width="168" height="162" rx="40" fill="{rim}"/>'
            f'<rect x="12" y="8" width="168" height="158" rx="40" fill="url(#f{uid})"/>'
            f'<rect x="26" y="16" width="140" height="52" rx="26" fill="#ffffff" opacity="0.22"/>')
    return defs, body


PAUSE_ICON = ('<g fill="#ffffff" stroke="#1d3b66" stroke-width="5" stroke-opacity="0.25">'
              '<rect x="62" y="48" width="24" height="88" rx="9"/><rect x="106" y="48" width="24" height="88" rx="9"/></g>')


def shuffle_icon(edge="#7a3b00"):
    """Two crossing arrows, white with a dark edge."""
    def arrow(d):
        return (f'<path d="{d}" fill="none" stroke="{edge}" stroke-opacity="0.3" stroke-width="24" '
                f'stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="15" stroke-linecap="round" '
                f'stroke-linejoin="round"/>')
    paths = ["M44 64 L70 64 C98 64 98 122 126 122 L146 122",
             "M44 122 L70 122 C98 122 98 64 126 64 L146 64",
             "M134 48 L152 64 L134 80", "M134 106 L152 122 L134 138"]
    return "".join(arrow(d) for d in paths)


def dash_buttons():
    sprites = []
    faces = {
        "pause": ("#8fb8f0", "#4f7fc8", "#33579a"),
        "customize": ("#d6a2ff", "#9b59e0", "#6f37aa"),
        "chest": ("#7fe6d6", "#1fa390", "#137565"),
        "shuffle": ("#ffcf6b", "#f59a16", "#c06f00"),
        "hint": ("#a8e46b", "#5fb42c", "#3e8219"),
    }
    icons = {
        "pause": PAUSE_ICON,
        "customize": emoji("1f3a8", 96, 88, 104),
        # The chest figure of the chest tiles, a little larger, lid closed.
        "chest": '<g transform="translate(96 98) scale(1.25) translate(-64 -68)">'
                 + make_tiles.CHEST_SVG.replace("{lid_dy}", "0") + "</g>",
        "shuffle": shuffle_icon(),
        "hint": emoji("1f50d", 96, 88, 100),
    }
    for i, name in enumerate(["pause", "customize", "chest", "shuffle", "hint"]):
        defs, body = button_face(*faces[name], uid=i)
        sprites.append((f"dash-{name}", render(body + icons[name], defs)))
    return sprites


def key_slots():
    vacant = ('<circle cx="32" cy="33" r="27" fill="#0b4d44" opacity="0.55"/>'
              '<circle cx="32" cy="32" r="26" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.85"/>'
              + emoji("1f511", 32, 32, 34, rotate=-20, opacity=0.35))
    occupied = ('<circle cx="32" cy="34" r="28" fill="#000000" opacity="0.25"/>'
                '<circle cx="32" cy="32" r="28" fill="#a46be8" stroke="#ffffff" stroke-width="4"/>'
                + emoji("1f511", 32, 32, 40, rotate=-20))
    return [("dash-key-vacant", render(vacant, width=64)), ("dash-key-occupied", render(occupied, width=64))]


def badges_and_markers():
    sprites = []
    badge = ('<circle cx="40" cy="42" r="36" fill="#000000" opacity="0.25"/>'
             '<circle cx="40" cy="40" r="36" fill="#e8374a" stroke="#ffffff" stroke-width="6"/>')
    sprites.append(("count-badge", render(badge, width=80)))
    clock = ('<circle cx="56" cy="60" r="50" fill="#000000" opacity="0.18"/>'
             + emoji("23f1", 56, 56, 100))
    sprites.append(("timer-clock", render(clock, width=112)))
    # The reward markers are white so the bar can tint them (light blue on the
    # game's bar, black on the rooms' bars).
    magnifier = ('<g fill="none" stroke-linecap="round">'
                 '<circle cx="31" cy="31" r="17" stroke="#000000" stroke-opacity="0.35" stroke-width="13"/>'
                 '<path d="M44 44 L60 60" stroke="#000000" stroke-opacity="0.35" stroke-width="17"/>'
                 '<circle cx="31" cy="31" r="17" stroke="#ffffff" stroke-width="8"/>'
                 '<path d="M44 44 L60 60" stroke="#ffffff" stroke-width="12"/></g>')
    sprites.append(("reward-hint", render(magnifier, width=72)))
    arrows = f'<g transform="translate(36 36) scale(0.36) translate(-96 -93)">{shuffle_icon("#000000")}</g>'
    sprites.append(("reward-shuffle", render(arrows, width=72)))
    glow_defs = ('<filter id="g" x="-20%" y="-60%" width="140%" height="220%"><feGaussianBlur stdDeviation="10"/>'
                 '</filter>')
    glow = '<rect x="24" y="24" width="336" height="48" rx="24" fill="#ffffff" filter="url(#g)"/>'
    sprites.append(("bar-glow", render(glow, glow_defs, width=384, height=96)))
    tail = '<path d="M2 0 L62 0 L32 38 Z" fill="#ffffff"/>'
    sprites.append(("tooltip-tail", render(tail, width=64, height=40)))
    return sprites


def cheers():
    sprites = []
    codes = ["1f44f", "1f389", "1f929", "1f4af", "1f31f", "1f525"]
    for i, code in enumerate(codes, start=1):
        rays = "".join(
            f'<path transform="translate(112 112) rotate({a})" d="M-9 -70 L0 -108 L9 -70 Z" fill="#ffe066" '
            f'opacity="0.9"/>' for a in range(0, 360, 30))
        halo = '<circle cx="112" cy="112" r="76" fill="#fff6c2" opacity="0.85"/>'
        body = rays + halo + emoji(code, 112, 112, 128)
        sprites.append((f"cheer-{i}", render(body, width=224)))
    return sprites


def main():
    sprites = dash_buttons() + key_slots() + badges_and_markers() + cheers()
    atlas, frames = common.pack_atlas(sprites, columns=6)
    common.save_png(atlas, os.path.join(OUT_DIR, "game-screen.png"))
    common.save_json(frames, os.path.join(OUT_DIR, "game-screen.json"))


if __name__ == "__main__":
    main()
