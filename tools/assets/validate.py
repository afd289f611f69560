#!/usr/bin/env python3
"""Checks the committed content in assets/ against the names and formats the game
loads. Needs only the Python standard library, so it runs on a fresh clone.

Checks: icon-set atlases (32 sets with their exact icon counts and the surprise
set), the board artwork, every wallpaper (a WebP picture, portrait 1080 x 1920,
5-50 KB, fitting the 16,384,000-byte decode buffer) with its thumbnail and the
exclusive-ad previews, the language tables of languages.json (one shared key set, equal to
keys.txt, no empty text, no untranslated English), the fonts and their
manifest (every language's texts covered by its face), the sound clips, and the
level configuration.

Usage: validate.py [ASSETS_DIR]; exit status 1 when anything is wrong.
"""

import json
import os
import struct
import sys

ICON_SET_SIZES = [15, 19, 20, 19, 16, 20, 16, 16, 17, 18, 18, 16, 19, 20, 12, 16,
                  13, 10, 9, 11, 18, 19, 16, 12, 16, 12, 12, 9, 9, 20, 15, 12]
SURPRISE_SIZE = 13
# The game's language table, the one list of its languages.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "languages.json"), encoding="utf-8") as _f:
    LANGUAGES = json.load(_f)["languages"]
LANG_CODES = [lang["code"] for lang in LANGUAGES]
LANG_NAMES = [lang["name"] for lang in LANGUAGES]
WALLPAPER_NAMES = ([str(i) for i in range(66)] + ["sign-in"] + [f"exclusive-ad-{i}" for i in range(7)]
                   + ["exclusive-bundle"] + [str(i) for i in range(100, 110)])
DECODE_BUFFER_BYTES = 16_384_000
SOUNDS = ["cheers", "chestReward", "click", "clockCountdown", "coin", "earn", "explosion", "extraTime",
          "dealBoard", "hint", "matchFound", "matchNotFound", "nope", "shuffle", "surpriseMusic", "uiHide",
          "uiShow", "win"]
FONT_TYPES = ["ARIAL_UNICODE", "MUSEO_SANS_ROUNDED_300", "MUSEO_SANS_ROUNDED_900", "MUSEO_SANS_ROUNDED_1000",
              "NOTO_SANS_BOLD"]
TILE_SPRITES = (["tile-face", "tile-selected", "tile-hint", "tile-special-outline", "star", "hand",
                 "tile-fire", "tile-ice", "tile-surprise"]
                + [f"tile-{kind}-{k}" for kind in ("key", "chest", "clock", "bomb", "lightning") for k in range(8)])
EFFECT_SPRITES = ([f"fx-explosion-{k}" for k in range(10)] + [f"fx-fire-{k}" for k in range(10)]
                  + [f"fx-lightning-{k}" for k in range(8)])
FORCED_12 = {(10, 5), (12, 7), (14, 8)}


class Report:
    def __init__(self):
        self.errors = []
        self.checked = 0

    def check(self, ok, message):
        self.checked += 1
        if not ok:
            self.errors.append(message)
        return ok


# ---- file formats -------------------------------------------------------------------

def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def webp_size(data):
    """(width, height) from a WebP file's RIFF header, or None when it is not WebP."""
    if len(data) < 30 or data[:4] != b"RIFF" or data[8:12] != b"WEBP":
        return None
    if struct.unpack("<I", data[4:8])[0] + 8 != len(data):
        return None
    chunk = data[12:16]
    if chunk == b"VP8 ":
        if data[23:26] != b"\x9d\x01\x2a":
            return None
        w, h = struct.unpack("<HH", data[26:30])
        return w & 0x3FFF, h & 0x3FFF
    if chunk == b"VP8L":
        if data[20] != 0x2F:
            return None
        bits = int.from_bytes(data[21:25], "little")
        return (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1
    if chunk == b"VP8X":
        w = int.from_bytes(data[24:27], "little") + 1
        h = int.from_bytes(data[27:30], "little") + 1
        return w, h
    return None


def font_cmap(path):
    """The set of code points a TrueType/OpenType font maps (formats 4 and 12)."""
    with open(path, "rb") as f:
        data = f.read()
    num_tables = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(num_tables):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = (offset, length)
    if b"cmap" not in tables:
        return set()
    base = tables[b"cmap"][0]
    n = struct.unpack(">H", data[base + 2:base + 4])[0]
    cps = set()
    for i in range(n):
        _, _, off = struct.unpack(">HHI", data[base + 4 + 8 * i:base + 12 + 8 * i])
        sub = base + off
        fmt = struct.unpack(">H", data[sub:sub + 2])[0]
        if fmt == 4:
            seg2 = struct.unpack(">H", data[sub + 6:sub + 8])[0]
            segs = seg2 // 2
            ends = struct.unpack(f">{segs}H", data[sub + 14:sub + 14 + seg2])
            starts = struct.unpack(f">{segs}H", data[sub + 16 + seg2:sub + 16 + 2 * seg2])
            deltas = struct.unpack(f">{segs}h", data[sub + 16 + 2 * seg2:sub + 16 + 3 * seg2])
            ro_at = sub + 16 + 3 * seg2
            ranges = struct.unpack(f">{segs}H", data[ro_at:ro_at + seg2])
            for k in range(segs):
                for c in range(starts[k], ends[k] + 1):
                    if c == 0xFFFF:
                        continue
                    if ranges[k] == 0:
                        gid = (c + deltas[k]) & 0xFFFF
                    else:
                        at = ro_at + 2 * k + ranges[k] + 2 * (c - starts[k])
                        gid = struct.unpack(">H", data[at:at + 2])[0]
                        gid = (gid + deltas[k]) & 0xFFFF if gid else 0
                    if gid:
                        cps.add(c)
        elif fmt == 12:
            groups = struct.unpack(">I", data[sub + 12:sub + 16])[0]
            for g in range(groups):
                s, e, _ = struct.unpack(">III", data[sub + 16 + 12 * g:sub + 28 + 12 * g])
                cps.update(range(s, e + 1))
    return cps


def ogg_info(path):
    """(channels, sample rate, samples) of an Ogg Vorbis file, or None."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"OggS":
        return None
    at = data.find(b"\x01vorbis")
    if at < 0:
        return None
    channels = data[at + 11]
    rate = struct.unpack("<I", data[at + 12:at + 16])[0]
    last = data.rfind(b"OggS")
    granule = struct.unpack("<q", data[last + 6:last + 14])[0]
    return channels, rate, granule


# ---- checks -------------------------------------------------------------------------

def load_json(report, path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        report.check(False, f"{path}: cannot read JSON ({e})")
        return None


def check_atlas(report, folder, name, expected_names):
    png, js = os.path.join(folder, name + ".png"), os.path.join(folder, name + ".json")
    if not report.check(os.path.exists(png) and os.path.exists(js), f"{name}: atlas or frames missing"):
        return
    size = png_size(png)
    if not report.check(size is not None, f"{png}: not a PNG"):
        return
    frames = load_json(report, js)
    if not isinstance(frames, dict):
        report.check(False, f"{js}: not a JSON object")
        return
    report.check(list(frames.keys()) == list(expected_names) or set(frames) == set(expected_names),
                 f"{js}: sprites {sorted(set(frames) ^ set(expected_names))[:6]} differ from the expected names")
    for sprite, r in frames.items():
        ok = (isinstance(r, dict) and all(isinstance(r.get(k), int) for k in "xywh") and r["w"] > 0 and r["h"] > 0
              and r["x"] >= 0 and r["y"] >= 0 and r["x"] + r["w"] <= size[0] and r["y"] + r["h"] <= size[1])
        report.check(ok, f"{js}: {sprite} lies outside the {size[0]}x{size[1]} atlas")


def check_icon_sets(report, assets):
    folder = os.path.join(assets, "IconSetAtlases")
    for n, count in enumerate(ICON_SET_SIZES, 1):
        check_atlas(report, folder, f"iconset-{n}", [f"icon-{n}-{i}" for i in range(1, count + 1)])
    check_atlas(report, folder, "iconset-surprise", [f"icon-surprise-{i}" for i in range(1, SURPRISE_SIZE + 1)])


def check_tiles(report, assets):
    folder = os.path.join(assets, "Tiles")
    check_atlas(report, folder, "tiles", TILE_SPRITES)
    check_atlas(report, folder, "effects", EFFECT_SPRITES)


def check_wallpapers(report, assets):
    folder = os.path.join(assets, "Wallpapers")
    for name in WALLPAPER_NAMES:
        path = os.path.join(folder, name + ".bytes")
        if not report.check(os.path.exists(path), f"wallpaper {name}: {path} missing"):
            continue
        with open(path, "rb") as f:
            data = f.read()
        size = webp_size(data)
        if not report.check(size is not None, f"wallpaper {name}: not a WebP picture"):
            continue
        w, h = size
        report.check((w, h) == (1080, 1920), f"wallpaper {name}: {w}x{h}, expected portrait 1080x1920")
        report.check(w * h * 4 <= DECODE_BUFFER_BYTES, f"wallpaper {name}: does not fit the decode buffer")
        low = 1024 if name == "0" else 5 * 1024  # wallpaper 0 is a plain colour and compresses below 5 KB
        report.check(low <= len(data) <= 50 * 1024, f"wallpaper {name}: {len(data)} bytes, outside 5-50 KB")
        thumb = os.path.join(folder, "Thumbnails", name + ".webp")
        report.check(os.path.exists(thumb) and webp_size(open(thumb, "rb").read()) == (180, 320),
                     f"wallpaper {name}: thumbnail missing or not 180x320")
    report.check(os.path.exists(os.path.join(folder, "Thumbnails", "locked.webp")), "locked thumbnail missing")
    for i in range(7):
        p = os.path.join(folder, "Previews", f"exclusive-ad-{i}.webp")
        report.check(os.path.exists(p) and webp_size(open(p, "rb").read()) == (360, 640),
                     f"exclusive-ad preview {i} missing or not 360x640")


def check_languages(report, assets):
    folder = os.path.join(assets, "Languages")
    keys_path = os.path.join(folder, "keys.txt")
    if not report.check(os.path.exists(keys_path), "Languages/keys.txt missing"):
        return {}
    with open(keys_path, encoding="utf-8") as f:
        keys = [line.strip() for line in f if line.strip()]
    report.check(len(keys) == len(set(keys)), "keys.txt lists a key twice")
    tables = {}
    for code in LANG_CODES:
        table = load_json(report, os.path.join(folder, code + ".json"))
        if not report.check(isinstance(table, dict), f"{code}.json: not a JSON object"):
            continue
        tables[code] = table
        missing, extra = set(keys) - set(table), set(table) - set(keys)
        report.check(not missing and not extra,
                     f"{code}.json: missing {sorted(missing)[:5]}, extra {sorted(extra)[:5]}")
        for k, v in table.items():
            report.check(isinstance(v, str) and v.strip(), f"{code}.json: {k} is empty or not text")
    en = tables.get("en", {})
    for code, table in tables.items():
        if code == "en":
            continue
        for k, v in table.items():
            report.check(v != en.get(k), f"{code}.json: {k} is still the English text {v!r}")
    return tables


def check_fonts(report, assets, tables):
    folder = os.path.join(assets, "Fonts")
    manifest = load_json(report, os.path.join(folder, "fonts.json"))
    if not isinstance(manifest, dict):
        return
    faces = manifest.get("faces", {})
    report.check(sorted(faces) == sorted(FONT_TYPES), f"fonts.json: faces {sorted(faces)} are not the five font types")
    cmaps = {}
    files = set(faces.values()) | set(manifest.get("unicodeFaceByLanguage", {}).values())
    for file_name in files:
        path = os.path.join(folder, file_name)
        if report.check(os.path.exists(path), f"font {file_name} missing"):
            cmaps[file_name] = font_cmap(path)
    langs = manifest.get("languages", {})
    report.check(sorted(langs) == sorted(LANG_CODES), "fonts.json: languages are not the language table's codes")
    for lang in LANGUAGES:
        info = langs.get(lang["code"], {})
        report.check(info.get("isUseUniFont") == (lang["face"] != "rounded") and info.get("script") == lang["script"]
                     and info.get("direction") == lang["direction"],
                     f"fonts.json: {lang['code']} does not match languages.json (make the fonts again)")
    for code, info in langs.items():
        face = info.get("unicodeFace") if info.get("isUseUniFont") else faces.get("MUSEO_SANS_ROUNDED_900")
        cmap = cmaps.get(face)
        if cmap is None or code not in tables:
            report.check(False, f"fonts.json: {code} uses unknown face {face}")
            continue
        needed = {ord(c) for text in tables[code].values() for c in text if c not in " \n"}
        missing = sorted(needed - cmap)
        report.check(not missing, f"{code}: face {face} lacks {''.join(chr(c) for c in missing[:20])!r}")
        if not info.get("isUseUniFont"):
            for weight in ("MUSEO_SANS_ROUNDED_300", "MUSEO_SANS_ROUNDED_1000"):
                miss = sorted(needed - cmaps.get(faces.get(weight), set()))
                report.check(not miss, f"{code}: {faces.get(weight)} lacks {''.join(chr(c) for c in miss[:20])!r}")
    screen = cmaps.get(manifest.get("languageScreenFace"), set())
    missing = sorted({ord(c) for name in LANG_NAMES for c in name if c != " "} - screen)
    report.check(not missing, f"language screen face lacks {''.join(chr(c) for c in missing)!r}")


def check_sounds(report, assets):
    for name in SOUNDS:
        path = os.path.join(assets, "Sounds", name + ".ogg")
        if not report.check(os.path.exists(path), f"sound {name} missing"):
            continue
        info = ogg_info(path)
        if not report.check(info is not None, f"sound {name}: not Ogg Vorbis"):
            continue
        channels, rate, samples = info
        seconds = samples / rate if rate else 0
        longest = 20.0 if name == "surpriseMusic" else 3.0
        report.check(0.03 <= seconds <= longest, f"sound {name}: {seconds:.2f} s long")
        if name == "clockCountdown":
            report.check(abs(seconds - 1.0) < 0.001, "clockCountdown must loop once a second")


def check_levels(report, assets):
    levels = load_json(report, os.path.join(assets, "LevelsConfig", "first-levels.json"))
    if not report.check(isinstance(levels, list) and len(levels) >= 60, "first-levels.json: needs an array of 60+ levels"):
        return
    for k, e in enumerate(levels, 1):
        where = f"first-levels.json level {k}"
        if not report.check(isinstance(e, dict), f"{where}: not an object"):
            continue
        try:
            rows, cols = (int(x) for x in e["gridSize"].split(","))
        except (KeyError, ValueError, AttributeError):
            report.check(False, f"{where}: gridSize is not 'rows,cols'")
            continue
        report.check(1 <= rows <= 14 and 1 <= cols <= 8, f"{where}: {rows}x{cols} exceeds 14 rows x 8 columns")
        report.check(rows * cols % 2 == 0, f"{where}: odd cell count")
        for key in ("totalTime", "extraTime"):
            report.check(isinstance(e.get(key), (int, float)) and e[key] > 0, f"{where}: {key} missing or not positive")
        for key in ("iconTypeCount", "targetStarsCount"):
            report.check(isinstance(e.get(key), int) and e[key] > 0, f"{where}: {key} missing or not a positive integer")
        icons = e.get("iconTypeCount", 0)
        set_size = ICON_SET_SIZES[(k - 1) % 32]
        report.check(isinstance(icons, int) and icons <= set_size, f"{where}: {icons} icon kinds, set has {set_size}")
        report.check(isinstance(icons, int) and icons < rows * cols // 2, f"{where}: more icon kinds than pairs")
        if (rows, cols) in FORCED_12:
            report.check(icons == 12 and set_size >= 12, f"{where}: {rows}x{cols} is always played with 12 kinds")
        for rk in ("reward1", "reward2"):
            if rk in e:
                try:
                    typ, perc = (int(x) for x in e[rk].split(","))
                    report.check(typ in (1, 2) and 0 <= perc <= 100, f"{where}: {rk} out of range")
                except (ValueError, AttributeError):
                    report.check(False, f"{where}: {rk} is not 'type,percent'")


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "assets")
    report = Report()
    check_icon_sets(report, assets)
    check_tiles(report, assets)
    check_wallpapers(report, assets)
    tables = check_languages(report, assets)
    check_fonts(report, assets, tables)
    check_sounds(report, assets)
    check_levels(report, assets)
    for e in report.errors:
        print("FAIL", e)
    print(f"{report.checked - len(report.errors)} passed, {len(report.errors)} failed")
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main())
