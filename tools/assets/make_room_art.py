#!/usr/bin/env python3
"""Builds the bonus rooms' and the daily reward's artwork atlas
assets/Rooms/rooms.png/.json.

Sprites (sizes in pixels; the rooms draw them at 100 pixels per world unit
unless they set a size):
  bg-chest, bg-freegift, bg-surprise   room backgrounds (360 x 640, drawn full screen)
  title-ribbon                         the chest room's title banner
  chest-closed, chest-open             the big chest of the chest and free gift rooms
  room-key                             a key of the chest room's key row
  reward-hint, reward-shuffle, reward-wallpaper, reward-none
                                       what a chest holds
  sunray                               the free gift room's turning sunburst
  gift-closed, gift-open, gift-glow    the daily reward's gift buttons and their shine
  surprise-gift                        the surprise unlock dialog's picture
  tut-icon-1..8                        the tutorial board's eight icons
  lesson-1..6                          the tutorial's lesson pictures (the six kinds of path)
  check-mark                           a lesson learnt
  red-cross                            marks the red lines of the paths that cannot be joined
  hand                                 the tutorial's pointing hand
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from make_tiles import badge, emoji, render, sparkle  # noqa: E402

OUT_DIR = os.path.join(common.ASSETS_DIR, "Rooms")


def gradient_background(top, bottom, spots, seed, confetti=False):
    """A tall background: a vertical gradient with soft light spots (and confetti)."""
    w, h = 360, 640
    rnd = random.Random(seed)
    defs = (f'<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>'
            '<radialGradient id="spot"><stop offset="0" stop-color="#ffffff" stop-opacity="0.22"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    body = f'<rect width="{w}" height="{h}" fill="url(#bg)"/>'
    for cx, cy, r in spots:
        body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#spot)"/>'
    # Faint diamonds in a loose lattice give the plain gradient some texture.
    for row in range(0, h + 40, 40):
        for col in range(0, w + 40, 40):
            x = col + (20 if (row // 40) % 2 else 0)
            body += (f'<path d="M{x} {row - 5} L{x + 5} {row} L{x} {row + 5} L{x - 5} {row} Z" '
                     f'fill="#ffffff" opacity="0.05"/>')
    if confetti:
        colours = ["#ffd23f", "#3ee0cf", "#ff6fb5", "#8fe36b", "#ffffff", "#7fb2ff"]
        for _ in range(90):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            c = rnd.choice(colours)
            a = rnd.uniform(0, 180)
            body += (f'<rect x="{x:.1f}" y="{y:.1f}" width="7" height="3.5" rx="1.2" fill="{c}" '
                     f'opacity="{rnd.uniform(0.35, 0.8):.2f}" transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>')
    return render(body, defs, size=w, height=h)


def title_ribbon():
    w, h = 760, 180
    defs = ('<linearGradient id="rb" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ff7a59"/>'
            '<stop offset="1" stop-color="#d8362a"/></linearGradient>')
    body = (
        # Tails behind the band.
        '<path d="M20 70 L120 70 L120 160 L20 160 L55 115 Z" fill="#a8241b"/>'
        '<path d="M740 70 L640 70 L640 160 L740 160 L705 115 Z" fill="#a8241b"/>'
        '<path d="M120 140 L160 160 L120 160 Z" fill="#6e1510"/>'
        '<path d="M640 140 L600 160 L640 160 Z" fill="#6e1510"/>'
        # The band, with a gold rim and a sheen.
        '<rect x="100" y="24" width="560" height="126" rx="24" fill="#8c1d15" transform="translate(0 8)"/>'
        '<rect x="100" y="24" width="560" height="126" rx="24" fill="url(#rb)" stroke="#ffd45a" stroke-width="7"/>'
        '<rect x="126" y="38" width="508" height="26" rx="13" fill="#ffffff" opacity="0.22"/>')
    return render(body, defs, size=w, height=h)


def chest(is_open):
    """The big chest: wood with gold bands and a lock; open, it glows inside."""
    w, h = 320, 300
    defs = ('<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c7743a"/>'
            '<stop offset="1" stop-color="#8a4420"/></linearGradient>'
            '<linearGradient id="lid" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d98548"/>'
            '<stop offset="1" stop-color="#a2542a"/></linearGradient>'
            '<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe27a"/>'
            '<stop offset="1" stop-color="#e0a21c"/></linearGradient>'
            '<radialGradient id="glow" cx="0.5" cy="0.6" r="0.6"><stop offset="0" stop-color="#fffbd0"/>'
            '<stop offset="0.5" stop-color="#ffe36b" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#ffb300" stop-opacity="0"/></radialGradient>')
    body = '<ellipse cx="160" cy="282" rx="128" ry="14" fill="#000000" opacity="0.25"/>'
    # The body.
    body += ('<rect x="40" y="150" width="240" height="128" rx="16" fill="url(#wood)" stroke="#4e230d" '
             'stroke-width="7"/>'
             '<rect x="46" y="196" width="228" height="10" fill="#6d3414" opacity="0.55"/>'
             '<rect x="46" y="236" width="228" height="8" fill="#6d3414" opacity="0.4"/>'
             '<rect x="68" y="150" width="26" height="128" fill="url(#gold)" stroke="#a86f0c" stroke-width="4"/>'
             '<rect x="226" y="150" width="26" height="128" fill="url(#gold)" stroke="#a86f0c" stroke-width="4"/>')
    if is_open:
        # The inside, bright with treasure light, and the lid thrown back.
        body += ('<path d="M44 152 L60 112 L260 112 L276 152 Z" fill="#3a1808" stroke="#4e230d" stroke-width="6"/>'
                 '<ellipse cx="160" cy="128" rx="130" ry="70" fill="url(#glow)"/>'
                 '<path d="M52 112 L64 30 Q160 6 256 30 L268 112 Z" fill="url(#lid)" stroke="#4e230d" '
                 'stroke-width="7" stroke-linejoin="round"/>'
                 '<path d="M64 40 Q160 18 256 40 L258 56 Q160 34 62 56 Z" fill="#ffffff" opacity="0.15"/>'
                 '<rect x="78" y="34" width="24" height="78" fill="url(#gold)" stroke="#a86f0c" stroke-width="4"/>'
                 '<rect x="218" y="34" width="24" height="78" fill="url(#gold)" stroke="#a86f0c" stroke-width="4"/>'
                 + sparkle(70, 150, 14, 0.95) + sparkle(252, 134, 11, 0.9) + sparkle(160, 96, 16, 1.0))
        body += ('<rect x="136" y="158" width="48" height="44" rx="10" fill="url(#gold)" stroke="#a86f0c" '
                 'stroke-width="5"/>'
                 '<circle cx="160" cy="176" r="7" fill="#4e230d"/><rect x="157" y="178" width="6" height="14" '
                 'rx="2" fill="#4e230d"/>')
    else:
        body += ('<path d="M36 158 L36 112 Q160 40 284 112 L284 158 Z" fill="url(#lid)" stroke="#4e230d" '
                 'stroke-width="7" stroke-linejoin="round"/>'
                 '<path d="M50 112 Q160 54 270 112 L270 124 Q160 68 50 124 Z" fill="#ffffff" opacity="0.15"/>'
                 '<path d="M66 158 L66 98 Q78 90 92 84 L92 158 Z" fill="url(#gold)" stroke="#a86f0c" '
                 'stroke-width="4"/>'
                 '<path d="M228 158 L228 84 Q242 90 254 98 L254 158 Z" fill="url(#gold)" stroke="#a86f0c" '
                 'stroke-width="4"/>'
                 '<rect x="36" y="150" width="248" height="14" rx="4" fill="#6d3414"/>'
                 '<rect x="132" y="128" width="56" height="62" rx="12" fill="url(#gold)" stroke="#a86f0c" '
                 'stroke-width="5"/>'
                 '<circle cx="160" cy="152" r="8" fill="#4e230d"/><rect x="156" y="154" width="8" height="18" '
                 'rx="2" fill="#4e230d"/>')
    return render(body, defs, size=w, height=h)


def disc_icon(code, inner, outer, size=200, icon_scale=0.62):
    defs, disc = badge(inner, outer, "#ffffff")
    body = disc + emoji(code, 64, 64, 128 * icon_scale)
    img = render(body, defs, size=128)
    return img.resize((size, size), resample=3) if size != 128 else img


def hi_res_disc_icon(code, inner, outer, size=200, icon_scale=0.62):
    """The same disc drawn at its own size (crisper than resizing)."""
    s = size / 128.0
    defs, disc = badge(inner, outer, "#ffffff")
    body = f'<g transform="scale({s:.4f})">{disc}{emoji(code, 64, 64, 128 * icon_scale)}</g>'
    return render(body, defs, size=size)


def room_key():
    size = 160
    defs = ('<radialGradient id="kg"><stop offset="0" stop-color="#fff4b8"/>'
            '<stop offset="0.6" stop-color="#ffd54a" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#ffb300" stop-opacity="0"/></radialGradient>')
    body = '<circle cx="80" cy="80" r="78" fill="url(#kg)"/>' + emoji("1f511", 80, 80, 112, rotate=-20)
    return render(body, defs, size=size)


def sunray():
    size = 768
    c = size / 2
    defs = ('<radialGradient id="fade" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.85"/>'
            '<stop offset="0.35" stop-color="#fff6c2" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#ffe680" stop-opacity="0"/></radialGradient>'
            '<mask id="m"><rect width="768" height="768" fill="url(#fade)"/></mask>')
    rays = ""
    count = 18
    for i in range(count):
        a0 = 2 * math.pi * i / count
        a1 = a0 + math.pi / count * 0.9
        x0, y0 = c + c * 1.5 * math.cos(a0), c + c * 1.5 * math.sin(a0)
        x1, y1 = c + c * 1.5 * math.cos(a1), c + c * 1.5 * math.sin(a1)
        rays += f'<path d="M{c} {c} L{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f} Z" fill="#fff3b0"/>'
    body = f'<g mask="url(#m)">{rays}<circle cx="{c}" cy="{c}" r="{c * 0.42}" fill="#ffffff" opacity="0.5"/></g>'
    return render(body, defs, size=size)


def gift(is_open):
    size = 220
    defs = ('<linearGradient id="box" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6fb8ff"/>'
            '<stop offset="1" stop-color="#2d6fd8"/></linearGradient>'
            '<linearGradient id="ribbon" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe27a"/>'
            '<stop offset="1" stop-color="#f0a81c"/></linearGradient>'
            '<radialGradient id="gl"><stop offset="0" stop-color="#fffbe0"/>'
            '<stop offset="1" stop-color="#ffe36b" stop-opacity="0"/></radialGradient>')
    body = '<ellipse cx="110" cy="206" rx="74" ry="9" fill="#000000" opacity="0.22"/>'
    body += ('<rect x="42" y="104" width="136" height="98" rx="12" fill="url(#box)" stroke="#1d4ea3" stroke-width="5"/>'
             '<rect x="98" y="104" width="24" height="98" fill="url(#ribbon)"/>'
             '<rect x="48" y="110" width="124" height="12" rx="6" fill="#ffffff" opacity="0.2"/>')
    if is_open:
        body += ('<ellipse cx="110" cy="100" rx="70" ry="40" fill="url(#gl)"/>'
                 '<g transform="rotate(-18 60 40)"><rect x="30" y="38" width="160" height="36" rx="10" '
                 'fill="url(#box)" stroke="#1d4ea3" stroke-width="5"/>'
                 '<rect x="98" y="38" width="24" height="36" fill="url(#ribbon)"/></g>'
                 + sparkle(56, 92, 12, 1.0) + sparkle(170, 80, 10, 0.9) + sparkle(118, 60, 14, 1.0))
    else:
        body += ('<path d="M110 74 C84 30 54 50 74 74 Z" fill="url(#ribbon)" stroke="#c98410" stroke-width="4"/>'
                 '<path d="M110 74 C136 30 166 50 146 74 Z" fill="url(#ribbon)" stroke="#c98410" stroke-width="4"/>'
                 '<rect x="32" y="72" width="156" height="38" rx="10" fill="url(#box)" stroke="#1d4ea3" '
                 'stroke-width="5"/>'
                 '<rect x="98" y="72" width="24" height="38" fill="url(#ribbon)"/>'
                 '<rect x="40" y="77" width="140" height="9" rx="4" fill="#ffffff" opacity="0.25"/>')
    return render(body, defs, size=size)


def gift_glow():
    size = 260
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#fffbe0" stop-opacity="0.95"/>'
            '<stop offset="0.55" stop-color="#ffe36b" stop-opacity="0.45"/>'
            '<stop offset="1" stop-color="#ffb300" stop-opacity="0"/></radialGradient>')
    rays = ""
    for i in range(12):
        a = 2 * math.pi * i / 12
        x, y = 130 + 128 * math.cos(a), 130 + 128 * math.sin(a)
        x2, y2 = 130 + 128 * math.cos(a + 0.16), 130 + 128 * math.sin(a + 0.16)
        rays += f'<path d="M130 130 L{x:.1f} {y:.1f} L{x2:.1f} {y2:.1f} Z" fill="#fff3b0" opacity="0.45"/>'
    return render(rays + '<circle cx="130" cy="130" r="128" fill="url(#g)"/>', defs, size=size)


def surprise_gift():
    size = 320
    s = size / 128.0
    defs, disc = badge("#ff9fe0", "#c0249b", "#ffffff")
    question = ('<circle cx="92" cy="34" r="22" fill="#ffffff" stroke="#c0249b" stroke-width="3"/>'
                + emoji("2753", 92, 34, 32))
    body = (f'<g transform="scale({s:.4f})">{disc}{emoji("1f381", 60, 70, 72)}{question}'
            f'{sparkle(22, 30, 8, 0.9)}{sparkle(104, 100, 7, 0.8)}</g>')
    return render(body, defs, size=size)


# The tutorial board's icons: bright, different in colour and outline.
TUT_ICON_CODES = ["1f353", "1f34b", "1f347", "1f95d", "1f369", "1f349", "1f352", "1f955"]


def tut_icons():
    return [(f"tut-icon-{i + 1}", render(emoji(code, 64, 64, 120), size=128)) for i, code in enumerate(TUT_ICON_CODES)]


def lesson_icon(kind):
    """A pictogram of one kind of path: two small tiles joined by a line (or not)."""
    size = 128
    body = ('<rect x="4" y="6" width="120" height="120" rx="26" fill="#000000" opacity="0.18"/>'
            '<rect x="4" y="2" width="120" height="120" rx="26" fill="#ffffff" stroke="#d9e1ef" stroke-width="3"/>')
    tile = '<rect x="{x}" y="{y}" width="26" height="26" rx="6" fill="{c}" stroke="#ffffff" stroke-width="2"/>'
    block = '<rect x="{x}" y="{y}" width="26" height="26" rx="6" fill="#b9c3d6"/>'
    paths = {
        1: ((24, 48), (78, 48), [], "M37 61 L91 61", True),
        2: ((20, 24), (82, 78), [], "M33 37 L64 37 L64 91 L95 91", True),
        3: ((20, 24), (82, 78), [], "M33 37 L95 37 L95 91", True),
        4: ((20, 52), (82, 52), [(51, 52)], "M33 65 L33 22 L95 22 L95 65", True),
        5: ((20, 20), (82, 82), [(51, 20), (20, 51), (82, 51), (51, 82)], "M33 33 L33 13 L115 13 L115 95 L95 95",
            False),
        6: ((51, 14), (51, 88), [(51, 51)], "M64 27 L64 101", False),
    }
    (ax, ay), (bx, by), blocks, d, ok = paths[kind]
    colour = "#ffb21f" if ok else "#ff6b6b"
    for x, y in blocks:
        body += block.format(x=x, y=y)
    line_colour = "#ffc400" if ok else "#e53935"
    body += (f'<path d="{d}" fill="none" stroke="{line_colour}" stroke-width="7" stroke-linecap="round" '
             f'stroke-linejoin="round"/>')
    body += tile.format(x=ax, y=ay, c=colour) + tile.format(x=bx, y=by, c=colour)
    if not ok:
        body += ('<circle cx="100" cy="100" r="17" fill="#e53935" stroke="#ffffff" stroke-width="3"/>'
                 '<path d="M93 93 L107 107 M107 93 L93 107" stroke="#ffffff" stroke-width="4" '
                 'stroke-linecap="round"/>')
    return render(body, size=size)


def check_mark():
    size = 72
    body = ('<circle cx="36" cy="38" r="32" fill="#000000" opacity="0.2"/>'
            '<circle cx="36" cy="35" r="32" fill="#4caf50" stroke="#ffffff" stroke-width="5"/>'
            '<path d="M20 36 L31 47 L53 24" fill="none" stroke="#ffffff" stroke-width="8" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    return render(body, size=size)


def red_cross():
    size = 96
    body = ('<circle cx="48" cy="51" r="40" fill="#000000" opacity="0.25"/>'
            '<circle cx="48" cy="47" r="40" fill="#e53935" stroke="#ffffff" stroke-width="6"/>'
            '<path d="M32 31 L64 63 M64 31 L32 63" stroke="#ffffff" stroke-width="11" stroke-linecap="round"/>')
    return render(body, size=size)


def main():
    sprites = [
        ("bg-chest", gradient_background("#1d3f8f", "#0d6d8c", [(80, 120, 150), (300, 420, 180), (140, 560, 120)], 1)),
        ("bg-freegift", gradient_background("#5b2a9e", "#d1457e", [(180, 300, 220), (40, 560, 120)], 2)),
        ("bg-surprise", gradient_background("#7a1fa2", "#2b1a7a", [(90, 140, 140), (280, 500, 170)], 3,
                                            confetti=True)),
        ("title-ribbon", title_ribbon()),
        ("chest-closed", chest(False)),
        ("chest-open", chest(True)),
        ("room-key", room_key()),
        ("reward-hint", hi_res_disc_icon("1f50d", "#b4ef8f", "#3c9a1f")),
        ("reward-shuffle", hi_res_disc_icon("1f500", "#ffd089", "#f08a00")),
        ("reward-wallpaper", hi_res_disc_icon("1f5bc", "#8fd0ff", "#1f6fd0")),
        ("reward-none", hi_res_disc_icon("1f4a8", "#d4d9e3", "#7a8396", icon_scale=0.56)),
        ("sunray", sunray()),
        ("gift-closed", gift(False)),
        ("gift-open", gift(True)),
        ("gift-glow", gift_glow()),
        ("surprise-gift", surprise_gift()),
        ("check-mark", check_mark()),
        ("red-cross", red_cross()),
        ("hand", render(emoji("1f446", 48, 48, 92), size=96)),
    ]
    sprites += tut_icons()
    sprites += [(f"lesson-{k}", lesson_icon(k)) for k in range(1, 7)]
    atlas, frames = common.pack_atlas(sprites, columns=6)
    common.save_png(atlas, os.path.join(OUT_DIR, "rooms.png"))
    common.save_json(frames, os.path.join(OUT_DIR, "rooms.json"))


if __name__ == "__main__":
    main()
