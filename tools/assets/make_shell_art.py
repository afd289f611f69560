#!/usr/bin/env python3
"""Builds the artwork of the app shell: the splash, the navigation header,
the side menu and the language screen (assets/UI/shell.png/.json), and the
desktop icon (assets/Icon/vandelorp.png, 256 x 256).

Sprites (pixels; drawn at 100 px per world unit on the splash, at one pixel
per canvas unit on the UI canvas):
  splash-logo               two tilted tiles of the board with icons of the first set
  gear-big, gear-small      the splash's turning gears
  btn-menu, btn-tutorial, btn-exit, btn-close
                            the header's and the side menu's round buttons
  sm-help, sm-more-apps, sm-sign-in, sm-sign-out, sm-sound-disable,
  sm-sound-enable, sm-rate-app, sm-share, sm-language, sm-wallpaper
                            the side menu's entry icons
  lang-button-default, lang-button-selected
                            the language screen's buttons (9-slice, border 48)
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from make_tiles import emoji, svg, twemoji_inner  # noqa: E402,F401
import tile_art  # noqa: E402

OUT_DIR = os.path.join(common.ASSETS_DIR, "UI")
ICON_PATH = os.path.join(common.ASSETS_DIR, "Icon", "vandelorp.png")

ACCENT = "#2f7fd1"
ACCENT_DARK = "#1d5a9c"


def render(body, width, height=None, defs=""):
    return common.rasterise_svg_text(svg(width, height or width, body, defs), width, height or width)


def gear_path(cx, cy, teeth, outer, inner, hole):
    """A gear outline: `teeth` trapezoid teeth between radii inner and outer, and a round hole."""
    pts = []
    step = 2 * math.pi / teeth
    for k in range(teeth):
        a = k * step
        for frac, r in ((0.0, inner), (0.12, outer), (0.38, outer), (0.5, inner)):
            t = a + frac * step
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    d = "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in pts) + " Z"
    # The hole, drawn the other way round so the even-odd rule cuts it out.
    d += (f" M{cx + hole:.2f} {cy:.2f} A{hole} {hole} 0 1 0 {cx - hole:.2f} {cy:.2f}"
          f" A{hole} {hole} 0 1 0 {cx + hole:.2f} {cy:.2f} Z")
    return d


def gear(size, teeth, color, rim):
    c = size / 2
    body = (f'<path d="{gear_path(c, c + 3, teeth, c - 4, c * 0.78, c * 0.3)}" fill="#000000" opacity="0.2" '
            f'fill-rule="evenodd"/>'
            f'<path d="{gear_path(c, c, teeth, c - 4, c * 0.78, c * 0.3)}" fill="{color}" stroke="{rim}" '
            f'stroke-width="4" stroke-linejoin="round" fill-rule="evenodd"/>'
            f'<circle cx="{c}" cy="{c}" r="{c * 0.5}" fill="none" stroke="{rim}" stroke-width="3" opacity="0.5"/>')
    return render(body, size)


def tile_with_icon(icon_code, size):
    """A board tile (the real tile face) with a Twemoji icon on it."""
    face = f'<g transform="scale({size / 128:.4f})">{tile_art.FACE_SVG.split(">", 1)[1].rsplit("</svg>", 1)[0]}</g>'
    return face + emoji(icon_code, size / 2, size * 0.46, size * 0.66)


def splash_logo():
    # 940 x 420 px: 9.4 x 4.2 world units, the logo's design width.
    w, h = 940, 420
    t = 300
    left = (f'<g transform="translate(250 215) rotate(-9) translate({-t / 2} {-t / 2})">'
            f'{tile_with_icon("1f352", t)}</g>')
    right = (f'<g transform="translate(690 205) rotate(8) translate({-t / 2} {-t / 2})">'
             f'{tile_with_icon("1f352", t)}</g>')
    # The three-segment path that joins the two equal tiles, as the board draws it.
    pts = "250,110 250,24 690,24 690,100"
    line = (f'<polyline points="{pts}" fill="none" stroke="#ffd84d" stroke-width="18" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<polyline points="{pts}" fill="none" stroke="#ffffff" stroke-width="6" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    return render(line + left + right, w, h)


def round_button(glyph, fill=ACCENT, rim=ACCENT_DARK, size=128):
    c = size / 2
    body = (f'<circle cx="{c}" cy="{c + 4}" r="{c - 6}" fill="#000000" opacity="0.22"/>'
            f'<circle cx="{c}" cy="{c}" r="{c - 6}" fill="{fill}" stroke="{rim}" stroke-width="5"/>'
            f'<ellipse cx="{c}" cy="{c * 0.55}" rx="{c * 0.55}" ry="{c * 0.22}" fill="#ffffff" opacity="0.18"/>'
            f'<g transform="translate({c} {c})" fill="none" stroke="#ffffff" stroke-width="11" '
            f'stroke-linecap="round" stroke-linejoin="round">{glyph}</g>')
    return render(body, size)


MENU_GLYPH = '<path d="M-26 -20 H26 M-26 0 H26 M-26 20 H26"/>'
TUTORIAL_GLYPH = ('<path d="M-15 -14 C-15 -34 15 -34 15 -14 C15 0 0 0 0 12"/>'
                  '<circle cx="0" cy="28" r="3" fill="#ffffff"/>')
EXIT_GLYPH = '<path d="M8 -24 L-16 0 L8 24 M-14 0 H26"/>'
CLOSE_GLYPH = '<path d="M-20 -20 L20 20 M20 -20 L-20 20"/>'


def side_menu_icon(code, size=112):
    return render(emoji(code, size / 2, size / 2, size * 0.86), size)


def language_button(selected):
    w, h = 720, 140
    if selected:
        body = (f'<rect x="4" y="8" width="{w - 8}" height="{h - 12}" rx="48" fill="{ACCENT_DARK}"/>'
                f'<rect x="4" y="4" width="{w - 8}" height="{h - 12}" rx="48" fill="{ACCENT}"/>')
    else:
        body = (f'<rect x="4" y="8" width="{w - 8}" height="{h - 12}" rx="48" fill="#d9d9d9"/>'
                f'<rect x="4" y="4" width="{w - 8}" height="{h - 12}" rx="48" fill="#ffffff" '
                f'stroke="#dedede" stroke-width="4"/>')
    return render(body, w, h)


def desktop_icon():
    size = 256
    defs = ('<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#4aa3ee"/><stop offset="1" stop-color="{ACCENT_DARK}"/>'
            '</linearGradient>')
    t = 120
    body = (f'<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#bg)"/>'
            '<polyline points="78,110 78,40 178,40 178,100" fill="none" stroke="#ffd84d" stroke-width="10" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<g transform="translate(78 150) rotate(-9) translate({-t / 2} {-t / 2})">{tile_with_icon("1f352", t)}</g>'
            f'<g transform="translate(178 142) rotate(8) translate({-t / 2} {-t / 2})">{tile_with_icon("1f352", t)}</g>')
    return render(body, size, defs=defs)


def main():
    sprites = [
        ("splash-logo", splash_logo()),
        ("gear-big", gear(200, 12, "#ffd84d", "#b8860b")),
        ("gear-small", gear(130, 9, "#ffffff", "#8aa4bd")),
        ("btn-menu", round_button(MENU_GLYPH)),
        ("btn-tutorial", round_button(TUTORIAL_GLYPH, fill="#f5a623", rim="#c47d0e")),
        ("btn-exit", round_button(EXIT_GLYPH)),
        ("btn-close", round_button(CLOSE_GLYPH, fill="#9aa7b4", rim="#6f7d8a")),
        ("sm-help", side_menu_icon("2753")),
        ("sm-more-apps", side_menu_icon("1f3ae")),
        ("sm-sign-in", side_menu_icon("1f464")),
        ("sm-sign-out", side_menu_icon("1f6aa")),
        ("sm-sound-disable", side_menu_icon("1f507")),
        ("sm-sound-enable", side_menu_icon("1f50a")),
        ("sm-rate-app", side_menu_icon("2b50")),
        ("sm-share", side_menu_icon("1f4e4")),
        ("sm-language", side_menu_icon("1f310")),
        ("sm-wallpaper", side_menu_icon("1f5bc")),
        ("lang-button-default", language_button(False)),
        ("lang-button-selected", language_button(True)),
    ]
    atlas, frames = common.pack_atlas(sprites, columns=4)
    common.save_png(atlas, os.path.join(OUT_DIR, "shell.png"))
    common.save_json(frames, os.path.join(OUT_DIR, "shell.json"))
    common.save_png(desktop_icon(), ICON_PATH)


if __name__ == "__main__":
    main()
