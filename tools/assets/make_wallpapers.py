#!/usr/bin/env python3
"""Builds the wallpapers (assets/Wallpapers/NAME.bytes, WebP 1080 x 1920), their
thumbnails for the wallpaper screen (assets/Wallpapers/Thumbnails/NAME.webp,
180 x 320) and the previews of the exclusive-ad offer
(assets/Wallpapers/Previews/exclusive-ad-N.webp, 360 x 640).

Every picture keeps the board's area (the middle 70 % of the height) calm: its
decoration is strongest in the top and bottom bands and fades to a whisper
behind the board. Wallpaper 0 is the plain light picture that the game tints.
Each picture is drawn from a random source seeded by its name, so the output
is the same on every run.

Usage: make_wallpapers.py [--only NAME ...]
"""

import argparse
import colorsys
import math
import os
import random
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

W, H = 1080, 1920
OUT_DIR = os.path.join(common.ASSETS_DIR, "Wallpapers")
THUMB_DIR = os.path.join(OUT_DIR, "Thumbnails")
PREVIEW_DIR = os.path.join(OUT_DIR, "Previews")
THUMB_SIZE = (180, 320)
PREVIEW_SIZE = (360, 640)
MAX_BYTES = 50 * 1024
MIN_BYTES = 5 * 1024

# Soft two-colour palettes (top, bottom), light enough for the cream tiles to read on.
PALETTES = [
    ("#a1c4fd", "#c2e9fb"), ("#ffecd2", "#fcb69f"), ("#d4fc79", "#96e6a1"),
    ("#e0c3fc", "#8ec5fc"), ("#fbc2eb", "#a6c1ee"), ("#fdfbfb", "#f3d9c6"),
    ("#84fab0", "#8fd3f4"), ("#f6d365", "#fda085"), ("#cfd9df", "#e2ebf0"),
    ("#a8edea", "#fed6e3"), ("#fddb92", "#d1fdff"), ("#c1dfc4", "#deecdd"),
    ("#ffd1ff", "#fad0c4"), ("#accbee", "#e7f0fd"), ("#f5efef", "#feada6"),
    ("#e6dee9", "#bdc2e8"), ("#fff1eb", "#ace0f9"), ("#c3cfe2", "#f5f7fa"),
    ("#d9afd9", "#97d9e1"), ("#fccb90", "#d57eeb"), ("#b7f8db", "#50a7c2"),
    ("#ffe29f", "#ffa99f"),
]
DARK_PALETTES = [
    ("#0f2027", "#2c5364"), ("#141e30", "#243b55"), ("#1e3c72", "#2a5298"),
    ("#232526", "#414345"), ("#3a1c71", "#5f2c82"), ("#0b486b", "#3b8686"),
]


def hex_rgb(h):
    h = h.lstrip("#")
    return np.array([int(h[i:i + 2], 16) for i in (0, 2, 4)], dtype=np.float32)


def shade(h, factor):
    """The colour h made lighter (factor > 1) or darker (< 1) in lightness."""
    r, g, b = (hex_rgb(h) / 255.0).tolist()
    hh, ll, ss = colorsys.rgb_to_hls(r, g, b)
    ll = max(0.0, min(1.0, ll * factor))
    r, g, b = colorsys.hls_to_rgb(hh, ll, ss)
    return "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))


def band_mask(strength_middle=0.18):
    """Per-row weight of the decoration: 1 in the top and bottom 15 %, easing to
    `strength_middle` across the board's area."""
    y = np.linspace(0.0, 1.0, H, dtype=np.float32)
    d = np.minimum(y, 1.0 - y)  # 0 at the edges, 0.5 in the middle
    t = np.clip((d - 0.06) / 0.16, 0.0, 1.0)
    t = t * t * (3 - 2 * t)
    return (1.0 - t * (1.0 - strength_middle))[:, None]


def vertical_gradient(top, bottom, curve=1.0):
    y = np.linspace(0.0, 1.0, H, dtype=np.float32)[:, None, None] ** curve
    img = hex_rgb(top)[None, None, :] * (1 - y) + hex_rgb(bottom)[None, None, :] * y
    return np.broadcast_to(img, (H, W, 3)).copy()


def radial_gradient(inner, outer, cx=0.5, cy=0.45, radius=1.0):
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    d = np.sqrt(((xx - cx * W) / W) ** 2 + ((yy - cy * H) / W) ** 2) / radius
    d = np.clip(d, 0.0, 1.0)[..., None]
    return hex_rgb(inner)[None, None, :] * (1 - d) + hex_rgb(outer)[None, None, :] * d


def blend(base, layer_rgba, mask):
    """Alpha-blends an RGBA PIL layer onto the float base, its alpha scaled by mask."""
    arr = np.asarray(layer_rgba, dtype=np.float32)
    a = arr[..., 3:4] / 255.0 * mask[..., None] if mask.ndim == 2 else arr[..., 3:4] / 255.0 * mask[:, :, None]
    return base * (1 - a) + arr[..., :3] * a


def full_mask(strength_middle):
    return np.broadcast_to(band_mask(strength_middle), (H, W))


def layer():
    return Image.new("RGBA", (W, H), (0, 0, 0, 0))


def rgba(h, alpha):
    c = hex_rgb(h).astype(int).tolist()
    return (c[0], c[1], c[2], int(alpha))


def band_y(rng, top_share=0.5):
    """A random height in the top or bottom 22 % of the picture."""
    if rng.random() < top_share:
        return rng.uniform(-0.05, 0.22) * H
    return rng.uniform(0.78, 1.05) * H


# ---- decoration families -------------------------------------------------------------

def deco_bokeh(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    light = shade(pal[1], 1.25)
    for _ in range(34):
        r = rng.uniform(30, 150)
        x, y = rng.uniform(-50, W + 50), band_y(rng)
        d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(light if rng.random() < 0.6 else "#ffffff", rng.uniform(60, 140)))
    lay = lay.filter(ImageFilter.GaussianBlur(6))
    return blend(base, lay, full_mask(0.1))


def deco_dots(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    step = rng.choice([54, 64, 72])
    r = step * rng.uniform(0.12, 0.2)
    col = "#ffffff"
    for j, y in enumerate(range(0, H + step, step)):
        for x in range(0 if j % 2 == 0 else step // 2, W + step, step):
            d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(col, 150))
    return blend(base, lay, full_mask(0.22))


def deco_stripes(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    width = rng.choice([60, 80, 110])
    col = shade(pal[0], 1.15)
    for k in range(-H // width - 2, (W + H) // width + 2, 2):
        x0 = k * width
        d.polygon([(x0, 0), (x0 + width, 0), (x0 + width - H, H), (x0 - H, H)], fill=rgba(col, 120))
    return blend(base, lay, full_mask(0.25))


def deco_waves(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    colors = [shade(pal[1], f) for f in (0.97, 0.9, 0.82)]
    for i, col in enumerate(colors):
        amp, freq, ph = rng.uniform(18, 40), rng.uniform(1.2, 2.4), rng.uniform(0, 6.28)
        y0 = H * (0.84 + 0.05 * i)
        pts = [(x, y0 + amp * math.sin(freq * 2 * math.pi * x / W + ph)) for x in range(0, W + 10, 10)]
        d.polygon(pts + [(W, H), (0, H)], fill=rgba(col, 235))
    for i in range(2):
        amp, freq, ph = rng.uniform(14, 30), rng.uniform(1.0, 2.0), rng.uniform(0, 6.28)
        y0 = H * (0.1 - 0.04 * i)
        pts = [(x, y0 + amp * math.sin(freq * 2 * math.pi * x / W + ph)) for x in range(0, W + 10, 10)]
        d.polygon([(0, 0), (W, 0)] + pts[::-1], fill=rgba("#ffffff", 90 + 50 * i))
    return blend(base, lay, np.ones((H, W), np.float32))


def deco_hills(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    greens = [shade(pal[1], f) for f in (0.95, 0.86, 0.76)]
    for i, col in enumerate(greens):
        pts = []
        ph, freq = rng.uniform(0, 6.28), rng.uniform(0.6, 1.4)
        for x in range(0, W + 12, 12):
            y = H * (0.83 + 0.055 * i) - 50 * math.sin(freq * math.pi * x / W + ph) - 20 * math.sin(3.1 * x / W + ph * 2)
            pts.append((x, y))
        d.polygon(pts + [(W, H), (0, H)], fill=rgba(col, 255))
    sx, sy, sr = rng.uniform(0.2, 0.8) * W, H * 0.075, 70
    d.ellipse([sx - sr, sy - sr, sx + sr, sy + sr], fill=rgba("#fff6c8", 230))
    for _ in range(3):
        cx, cy = rng.uniform(0, W), rng.uniform(0.03, 0.13) * H
        for k in range(4):
            rr = rng.uniform(35, 60)
            ox = (k - 1.5) * 45
            d.ellipse([cx + ox - rr, cy - rr * 0.7, cx + ox + rr, cy + rr * 0.7], fill=rgba("#ffffff", 200))
    lay = lay.filter(ImageFilter.GaussianBlur(1.2))
    return blend(base, lay, np.ones((H, W), np.float32))


def deco_confetti(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    colors = ["#ff6b6b", "#feca57", "#48dbfb", "#1dd1a1", "#ff9ff3", "#54a0ff"]
    for _ in range(170):
        x, y = rng.uniform(0, W), band_y(rng)
        w, h, a = rng.uniform(10, 22), rng.uniform(22, 40), rng.uniform(0, math.pi)
        c, s = math.cos(a), math.sin(a)
        pts = [(x + px * c - py * s, y + px * s + py * c) for px, py in
               ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2))]
        d.polygon(pts, fill=rgba(rng.choice(colors), 210))
    return blend(base, lay, full_mask(0.0))


def deco_stars(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    for _ in range(420):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        r = rng.choice([1.2, 1.6, 2.2, 3.0])
        d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 255, 255, int(rng.uniform(120, 255))))
    for _ in range(10):
        x, y = rng.uniform(0, W), band_y(rng, 0.7)
        r = rng.uniform(9, 16)
        d.polygon([(x, y - r), (x + r * 0.22, y - r * 0.22), (x + r, y), (x + r * 0.22, y + r * 0.22),
                   (x, y + r), (x - r * 0.22, y + r * 0.22), (x - r, y), (x - r * 0.22, y - r * 0.22)],
                  fill=(255, 250, 220, 230))
    return blend(base, lay, full_mask(0.35))


def deco_hexagons(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    r = rng.choice([46, 58, 70])
    col = "#ffffff"
    dx, dy = r * math.sqrt(3), r * 1.5
    for j in range(int(H / dy) + 2):
        for i in range(int(W / dx) + 2):
            cx = i * dx + (dx / 2 if j % 2 else 0)
            cy = j * dy
            pts = [(cx + r * math.cos(math.pi / 6 + k * math.pi / 3), cy + r * math.sin(math.pi / 6 + k * math.pi / 3))
                   for k in range(6)]
            d.polygon(pts, outline=rgba(col, 170), width=4)
    return blend(base, lay, full_mask(0.2))


def deco_sunburst(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    cx, cy = W / 2, H * rng.choice([-0.05, 1.05])
    n = rng.choice([16, 20, 24])
    col = shade(pal[0], 1.2)
    for k in range(n):
        a0 = 2 * math.pi * k / n
        a1 = a0 + math.pi / n
        R = 2 * H
        d.polygon([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))],
                  fill=rgba(col, 80))
    return blend(base, lay, full_mask(0.12))


def deco_triangles(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    s = rng.choice([120, 150])
    hgt = s * math.sqrt(3) / 2
    for j in range(int(H / hgt) + 2):
        for i in range(-1, int(W / s) + 2):
            x0 = i * s + (s / 2 if j % 2 else 0)
            y0 = j * hgt
            for up in (True, False):
                if up:
                    pts = [(x0, y0 + hgt), (x0 + s / 2, y0), (x0 + s, y0 + hgt)]
                else:
                    pts = [(x0 + s / 2, y0), (x0 + s, y0 + hgt), (x0 + 1.5 * s, y0)]
                tone = rng.uniform(0.9, 1.12)
                d.polygon(pts, fill=rgba(shade(pal[1], tone), 160))
    return blend(base, lay, full_mask(0.18))


def deco_bubbles(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    for _ in range(60):
        r = rng.uniform(14, 70)
        x, y = rng.uniform(0, W), band_y(rng, 0.35)
        d.ellipse([x - r, y - r, x + r, y + r], outline=(255, 255, 255, 200), width=max(3, int(r / 10)))
        d.ellipse([x - r * 0.5, y - r * 0.6, x - r * 0.15, y - r * 0.3], fill=(255, 255, 255, 170))
    return blend(base, lay, full_mask(0.05))


def deco_zigzag(base, rng, pal):
    lay = layer()
    d = ImageDraw.Draw(lay)
    step, amp = rng.choice([70, 90]), rng.choice([22, 30])
    col = shade(pal[1], 1.15)
    for y0 in range(-step, H + step, step):
        pts = [(x, y0 + (amp if (x // 60) % 2 else -amp)) for x in range(0, W + 60, 60)]
        d.line(pts, fill=rgba(col, 170), width=12, joint="curve")
    return blend(base, lay, full_mask(0.22))


FAMILIES = [deco_bokeh, deco_dots, deco_waves, deco_stripes, deco_hills, deco_confetti,
            deco_hexagons, deco_sunburst, deco_triangles, deco_bubbles, deco_zigzag]


# ---- the catalogue of wallpapers ------------------------------------------------------

def names():
    """Every wallpaper name, in index order."""
    out = [str(i) for i in range(66)] + ["sign-in"] + [f"exclusive-ad-{i}" for i in range(7)]
    out += ["exclusive-bundle"] + [str(i) for i in range(100, 110)]
    return out


def design(name):
    """(base colours, decoration) for a wallpaper name: a varied walk through the
    families and palettes, plus hand-picked looks for the special ones."""
    special = {
        "sign-in": (("#fceabb", "#f8b500"), deco_sunburst, "linear"),
        "exclusive-ad-0": (DARK_PALETTES[1], deco_stars, "linear"),
        "exclusive-ad-1": (("#ff9a9e", "#fecfef"), deco_bubbles, "radial"),
        "exclusive-ad-2": (("#43cea2", "#185a9d"), deco_waves, "linear"),
        "exclusive-ad-3": (DARK_PALETTES[4], deco_stars, "radial"),
        "exclusive-ad-4": (("#f7971e", "#ffd200"), deco_sunburst, "radial"),
        "exclusive-ad-5": (("#a8e063", "#56ab2f"), deco_hills, "linear"),
        "exclusive-ad-6": (("#c471f5", "#fa71cd"), deco_confetti, "linear"),
        "exclusive-bundle": (("#ffe259", "#ffa751"), deco_confetti, "radial"),
        "100": (("#89f7fe", "#66a6ff"), deco_hills, "linear"),
        "101": (DARK_PALETTES[0], deco_stars, "linear"),
        "102": (("#fad961", "#f76b1c"), deco_waves, "linear"),
        "103": (("#e0eafc", "#cfdef3"), deco_hexagons, "radial"),
        "104": (DARK_PALETTES[2], deco_bubbles, "linear"),
        "105": (("#fbd3e9", "#bb377d"), deco_bokeh, "linear"),
        "106": (("#d3cce3", "#e9e4f0"), deco_triangles, "linear"),
        "107": (DARK_PALETTES[5], deco_waves, "linear"),
        "108": (("#ffafbd", "#ffc3a0"), deco_dots, "radial"),
        "109": (DARK_PALETTES[3], deco_stars, "radial"),
    }
    if name in special:
        return special[name]
    i = int(name)
    pal = PALETTES[(i * 7) % len(PALETTES)]
    if i % 13 == 12:
        pal = DARK_PALETTES[(i // 13) % len(DARK_PALETTES)]
    fam = FAMILIES[i % len(FAMILIES)]
    if fam is deco_stars and pal in PALETTES:
        fam = deco_bokeh
    return pal, fam, "radial" if i % 3 == 2 else "linear"


def paint(name):
    if name == "0":
        # The plain wallpaper: near white, so that the game's tint decides its colour.
        base = vertical_gradient("#ffffff", "#f4f4f4")
    else:
        pal, fam, kind = design(name)
        rng = random.Random(f"vandelorp-wallpaper-{name}")
        if kind == "radial":
            base = radial_gradient(shade(pal[0], 1.04), pal[1], radius=1.3)
        else:
            base = vertical_gradient(pal[0], pal[1])
        base = fam(base, rng, pal)
    # A faint grain keeps large smooth areas from banding after compression.
    noise = np.random.default_rng(abs(hash_name(name))).normal(0.0, 0.9, (H, W, 1)).astype(np.float32)
    base = np.clip(base + noise, 0, 255).astype(np.uint8)
    return Image.fromarray(base, "RGB")


def hash_name(name):
    h = 0
    for ch in name.encode():
        h = (h * 131 + ch) % (2 ** 31)
    return h


def encode_webp(img, path, quality, max_bytes=None, min_bytes=None):
    """Encodes with cwebp, lowering the quality until the file fits max_bytes, or
    raising it while the file is below min_bytes (a nearly plain picture)."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.png")
        img.save(src)
        q = quality
        while True:
            subprocess.run(["cwebp", "-quiet", "-q", str(q), "-m", "6", "-sharp_yuv", "-metadata", "none",
                            src, "-o", path], check=True)
            size = os.path.getsize(path)
            if max_bytes is not None and size > max_bytes and q > 20:
                q -= 8
            elif min_bytes is not None and size < min_bytes and q < 96:
                q += 4
            else:
                return q


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only", nargs="*")
    args = parser.parse_args()
    for d in (OUT_DIR, THUMB_DIR, PREVIEW_DIR):
        common.ensure_dir(d)
    for name in names():
        if args.only and name not in args.only:
            continue
        img = paint(name)
        q = encode_webp(img, os.path.join(OUT_DIR, name + ".bytes"), 82, MAX_BYTES,
                        None if name == "0" else MIN_BYTES)
        encode_webp(img.resize(THUMB_SIZE, Image.LANCZOS), os.path.join(THUMB_DIR, name + ".webp"), 85)
        if name.startswith("exclusive-ad-"):
            encode_webp(img.resize(PREVIEW_SIZE, Image.LANCZOS), os.path.join(PREVIEW_DIR, name + ".webp"), 85)
        size = os.path.getsize(os.path.join(OUT_DIR, name + ".bytes"))
        print(f"wallpaper {name}: {size} bytes (q {q})")
    make_locked_thumbnail()


def make_locked_thumbnail():
    """The picture shown on a locked basic wallpaper's thumbnail."""
    w, h = THUMB_SIZE
    img = Image.new("RGB", (w, h), (200, 206, 214))
    arr = np.asarray(img, dtype=np.float32).copy()
    y = np.linspace(0, 1, h, dtype=np.float32)[:, None, None]
    arr = arr * (1.05 - 0.15 * y)
    img = Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB").convert("RGBA")
    lock = common.rasterise_svg_file(os.path.join(common.TWEMOJI_DIR, "1f512.svg"), 96)
    img.alpha_composite(lock, ((w - 96) // 2, (h - 96) // 2))
    encode_webp(img.convert("RGB"), os.path.join(THUMB_DIR, "locked.webp"), 85)


if __name__ == "__main__":
    main()
