"""Helpers shared by the asset generators: paths, SVG rasterising, atlases."""

import json
import os
import subprocess
import tempfile

from PIL import Image

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
REPO_DIR = os.path.dirname(os.path.dirname(TOOLS_DIR))
ASSETS_DIR = os.path.join(REPO_DIR, "assets")
NODE_DIR = os.path.join(TOOLS_DIR, "node_modules")
TWEMOJI_DIR = os.path.join(NODE_DIR, "@twemoji", "svg")
CACHE_DIR = os.path.join(tempfile.gettempdir(), "vandelorp-asset-cache")


def ensure_dir(path):
    os.makedirs(path, exist_ok=True)
    return path


def rasterise_svg_file(svg_path, size, out_path=None):
    """Renders an SVG file to a size x size RGBA picture with rsvg-convert."""
    if out_path is None:
        ensure_dir(CACHE_DIR)
        base = os.path.basename(svg_path).replace(".svg", "")
        out_path = os.path.join(CACHE_DIR, f"{base}-{size}.png")
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png",
                    "-o", out_path, svg_path], check=True)
    with Image.open(out_path) as img:
        return img.convert("RGBA")


def rasterise_svg_text(svg_text, width, height):
    """Renders SVG source text to a width x height RGBA picture."""
    ensure_dir(CACHE_DIR)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=CACHE_DIR, delete=False) as f:
        f.write(svg_text)
        src = f.name
    out = src[:-4] + ".png"
    try:
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png",
                        "-o", out, src], check=True)
        with Image.open(out) as img:
            return img.convert("RGBA")
    finally:
        for p in (src, out):
            if os.path.exists(p):
                os.remove(p)


def pack_atlas(sprites, pad=2, columns=None):
    """Packs named pictures into one atlas in rows, in the given order.

    sprites: list of (name, PIL image). Returns (atlas image, frames dict)
    where frames maps each name to {"x", "y", "w", "h"} in pixels. Each
    sprite keeps a transparent border of `pad` pixels so that filtering at
    draw time never picks up a neighbour.
    """
    if columns is None:
        columns = 1
        while columns * columns < len(sprites):
            columns += 1
    rows = []
    for i in range(0, len(sprites), columns):
        rows.append(sprites[i:i + columns])
    width = max(sum(img.width + 2 * pad for _, img in row) for row in rows)
    height = sum(max(img.height for _, img in row) + 2 * pad for row in rows)
    atlas = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    frames = {}
    y = 0
    for row in rows:
        x = 0
        row_h = max(img.height for _, img in row)
        for name, img in row:
            atlas.paste(img, (x + pad, y + pad))
            frames[name] = {"x": x + pad, "y": y + pad, "w": img.width, "h": img.height}
            x += img.width + 2 * pad
        y += row_h + 2 * pad
    return atlas, frames


def save_png(img, path):
    """Saves a PNG with maximum zlib effort; identical input gives identical bytes."""
    ensure_dir(os.path.dirname(path))
    img.save(path, format="PNG", optimize=True)


def save_json(obj, path, compact=False):
    ensure_dir(os.path.dirname(path))
    with open(path, "w", encoding="utf-8") as f:
        if compact:
            json.dump(obj, f, ensure_ascii=False, separators=(",", ":"))
        else:
            json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write("\n")


LANGUAGES_PATH = os.path.join(TOOLS_DIR, "languages.json")


def languages():
    """The game's language table (languages.json): a list of {code, name,
    script, direction, face} in the order of the language screen."""
    with open(LANGUAGES_PATH, encoding="utf-8") as f:
        return json.load(f)["languages"]


def language_codes():
    return [lang["code"] for lang in languages()]
