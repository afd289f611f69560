#!/usr/bin/env python3
"""Builds the icon-set atlases assets/IconSetAtlases/iconset-N.png/.json and the
surprise set from Twemoji SVGs.

Usage: make_icons.py [--contact DIR]
  --contact DIR  also writes a contact sheet per set (icons at about 40 px on
                 the tile face) to DIR, for checking that icons read apart.
"""

import argparse
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import iconsets  # noqa: E402
import tile_art  # noqa: E402

ICON_SIZE = 128
OUT_DIR = os.path.join(common.ASSETS_DIR, "IconSetAtlases")


def render_icon(emoji):
    svg = os.path.join(common.TWEMOJI_DIR, iconsets.twemoji_file_name(emoji))
    if not os.path.exists(svg):
        raise SystemExit(f"missing Twemoji picture {svg} for {emoji!r}: run npm ci in tools/assets")
    return common.rasterise_svg_file(svg, ICON_SIZE)


def build_set(atlas_name, sprite_prefix, icons):
    sprites = [(f"{sprite_prefix}{i}", render_icon(e)) for i, (e, _) in enumerate(icons, 1)]
    atlas, frames = common.pack_atlas(sprites)
    common.save_png(atlas, os.path.join(OUT_DIR, f"{atlas_name}.png"))
    common.save_json(frames, os.path.join(OUT_DIR, f"{atlas_name}.json"))
    return [img for _, img in sprites]


def contact_sheet(images, path, cell=48, icon=40):
    """Icons at phone size on the tile face, as a player sees them."""
    face = tile_art.tile_face(cell)
    cols = min(len(images), 10)
    rows = (len(images) + cols - 1) // cols
    gap = 4
    sheet = Image.new("RGBA", (cols * (cell + gap) + gap, rows * (cell + gap) + gap),
                      (219, 231, 240, 255))
    for k, img in enumerate(images):
        x = gap + (k % cols) * (cell + gap)
        y = gap + (k // cols) * (cell + gap)
        sheet.alpha_composite(face, (x, y))
        small = img.resize((icon, icon), Image.LANCZOS)
        off = (cell - icon) // 2
        sheet.alpha_composite(small, (x + off, y + off - 1))
    common.ensure_dir(os.path.dirname(path))
    sheet.convert("RGB").save(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--contact", help="write contact sheets into this folder")
    args = parser.parse_args()

    if len(iconsets.ICON_SETS) != len(iconsets.ICON_SET_SIZES):
        raise SystemExit("icon set table and size table differ in length")
    for n, (theme, icons) in enumerate(iconsets.ICON_SETS, 1):
        want = iconsets.ICON_SET_SIZES[n - 1]
        if len(icons) != want:
            raise SystemExit(f"set {n} ({theme}) has {len(icons)} icons, needs {want}")
        if len({e for e, _ in icons}) != len(icons):
            raise SystemExit(f"set {n} ({theme}) repeats an icon")
        images = build_set(f"iconset-{n}", f"icon-{n}-", icons)
        if args.contact:
            contact_sheet(images, os.path.join(args.contact, f"iconset-{n}.png"))
    theme, icons = iconsets.SURPRISE_SET
    if len(icons) != iconsets.SURPRISE_SET_SIZE:
        raise SystemExit("surprise set has the wrong size")
    images = build_set("iconset-surprise", "icon-surprise-", icons)
    if args.contact:
        contact_sheet(images, os.path.join(args.contact, "iconset-surprise.png"))


if __name__ == "__main__":
    main()
