#!/usr/bin/env python3
"""Builds the game's font faces into assets/Fonts/ and writes assets/Fonts/fonts.json.

  Nunito-Light.ttf, Nunito-Black.ttf, Nunito-ExtraBlack.ttf
      the rounded family at weights 300, 900 and 1000, instanced from the
      Nunito variable font (its Latin, Latin Extended, Vietnamese and Cyrillic
      parts merged into one file)
  NotoSans-Bold.ttf
      the bold sans
  VandelorpUnicode-Bold.ttf
      the Unicode face: Noto Sans Bold (Latin, Greek, Cyrillic, Vietnamese)
      + Noto Sans Thai Bold + Noto Sans Arabic Bold + the Noto Sans CJK (Japanese
      forms) glyphs of every Japanese, Korean and Chinese text the game shows
  VandelorpUnicodeSC-Bold.ttf
      the Unicode face for Chinese: Latin from Noto Sans Bold and the game's
      Chinese texts in Noto Sans CJK SC, so that Han characters take their
      simplified-Chinese forms

All hinting is removed before merging (the faces come from different sources and
their hinting programs cannot be combined); FreeType's own hinting is used.

Vertical metrics of the Unicode faces: merging takes the tallest ascent and the
deepest descent of the parts (Noto Sans Arabic's 1374 / -738 units), a line of
2.1 em against the rounded Latin face's 1.36 em, so every text drawn in them
came out with double line spacing and was shrunk to fit its box. The merged
faces take the line metrics of their Latin part (Noto Sans Bold, 1069 / -293,
a line of 1.36 em) as their typographic metrics, with USE_TYPO_METRICS set so
that text layout spaces lines by them; hhea and usWin keep a box round every
glyph's outline (Thai marks below, Arabic marks above and below reach outside
the line), which the renderer uses as its clipping box, so no glyph is cut.
"""

import io
import json
import os
import shutil
import sys
import tempfile

from fontTools import subset
from fontTools.merge import Merger
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, TTFont, newTable
from fontTools.varLib import instancer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import language_texts  # noqa: E402

OUT_DIR = os.path.join(common.ASSETS_DIR, "Fonts")
NUNITO_DIR = os.path.join(common.NODE_DIR, "@fontsource-variable", "nunito", "files")
NUNITO_PARTS = ["latin", "latin-ext", "vietnamese", "cyrillic", "cyrillic-ext"]
NOTO = "/usr/share/fonts/truetype/noto"
NOTO_CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
CJK_INDEX = {"JP": 0, "KR": 1, "SC": 2}

# Characters every face should have besides the game's texts: printable ASCII,
# Latin-1 punctuation and a few typographic marks used in numbers and labels.
EXTRA_TEXT = "".join(chr(c) for c in range(0x20, 0x7F)) + "¡¿«»“”‘’–—…•×·€%°"
KANA = "".join(chr(c) for c in range(0x3041, 0x3097)) + "".join(chr(c) for c in range(0x30A1, 0x30FB)) + "ー・、。「」！？（）"

# Which face each language's texts use, its script (ISO 15924, for text shaping) and direction.
UNI_FONT_LANGUAGES = ["ja", "ko", "pl", "ru", "tr", "th", "ar", "zh", "vi"]
SCRIPTS = {"en": "Latn", "es": "Latn", "de": "Latn", "fr": "Latn", "it": "Latn", "pt": "Latn",
           "pl": "Latn", "tr": "Latn", "vi": "Latn", "ru": "Cyrl", "th": "Thai", "ar": "Arab",
           "ja": "Jpan", "ko": "Kore", "zh": "Hans"}


def is_cjk(ch):
    c = ord(ch)
    return (0x1100 <= c <= 0x11FF or 0x2E80 <= c <= 0x303F or 0x3040 <= c <= 0x30FF or 0x3130 <= c <= 0x318F
            or 0x3400 <= c <= 0x9FFF or 0xAC00 <= c <= 0xD7AF or 0xF900 <= c <= 0xFAFF or 0xFF00 <= c <= 0xFFEF)


def texts_of(codes):
    tables = language_texts.tables()
    return "".join("".join(tables[c].values()) for c in codes)


def subset_font(font, unicodes=None, keep_all=False):
    """A copy of font cut down to the code points (all when keep_all), without hinting."""
    opts = subset.Options()
    opts.hinting = False
    opts.layout_features = ["*"]
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.glyph_names = False
    opts.drop_tables += ["DSIG", "BASE", "VORG", "vhea", "vmtx", "gasp", "STAT", "HVAR", "MVAR"]
    sub = subset.Subsetter(opts)
    if keep_all:
        sub.populate(unicodes=font.getBestCmap().keys())
    else:
        sub.populate(unicodes=sorted(unicodes))
    sub.subset(font)
    return font


def cff_to_glyf(font):
    """Converts a CFF-outline font to TrueType outlines (quadratic curves)."""
    glyph_order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = glyph_order
    glyf.glyphs = {}
    for name in glyph_order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    font["glyf"] = glyf
    del font["CFF "]
    font["head"].glyphDataFormat = 0
    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    for attr in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                 "maxStackElements", "maxSizeOfInstructions", "maxComponentElements", "maxPoints",
                 "maxContours", "maxCompositePoints", "maxCompositeContours", "maxComponentDepth"):
        setattr(maxp, attr, 0)
    maxp.maxZones = 1
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = glyph_order
    font.sfntVersion = "\x00\x01\x00\x00"
    return font


def reload(font):
    """Round-trips a font through bytes so that every table is compiled afresh."""
    buf = io.BytesIO()
    font.save(buf)
    buf.seek(0)
    return TTFont(buf)


def cjk_subset(region, chars):
    collection = TTCollection(NOTO_CJK_BOLD)
    font = collection.fonts[CJK_INDEX[region]]
    font = reload(font)
    subset_font(font, {ord(c) for c in chars})
    return reload(cff_to_glyf(font))


def merge(fonts, tmp):
    paths = []
    for i, f in enumerate(fonts):
        p = os.path.join(tmp, f"part{i}.ttf")
        f.save(p)
        paths.append(p)
    merger = Merger()
    return merger.merge(paths)


# A fixed creation and modification time (seconds since 1904), so builds are repeatable.
FIXED_TIMESTAMP = 3_786_825_600  # 2024-01-01


def set_names(font, family, style, full):
    font.recalcTimestamp = False
    font["head"].created = font["head"].modified = FIXED_TIMESTAMP
    name = font["name"]
    keep = []
    for rec in name.names:
        if rec.nameID in (0, 7, 8, 9, 11, 12, 13, 14):  # copyright, trademark, vendor, designer, URLs, licence
            keep.append(rec)
    name.names = keep
    for nid, text in ((1, family), (2, style), (3, f"{family}-{style}"), (4, full), (5, "Version 1.000"),
                      (6, f"{family.replace(' ', '')}-{style}"), (16, family), (17, style)):
        name.setName(text, nid, 3, 1, 0x409)
        name.setName(text, nid, 1, 0, 0)


USE_TYPO_METRICS = 1 << 7  # OS/2 fsSelection bit 7


def fit_vertical_metrics(font, latin):
    """Line metrics of the Latin face as the typographic metrics (USE_TYPO_METRICS),
    and an hhea/usWin box that holds every glyph of the merged face."""
    os2, hhea, head = font["OS/2"], font["hhea"], font["head"]
    source = latin["OS/2"]
    scale = head.unitsPerEm / latin["head"].unitsPerEm
    ascent = round(max(source.sTypoAscender, latin["hhea"].ascent) * scale)
    descent = round(min(source.sTypoDescender, latin["hhea"].descent) * scale)
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, descent, 0
    os2.fsSelection |= USE_TYPO_METRICS
    if os2.version < 4:
        os2.version = 4  # the version that defines the bit
    head.recalcBBoxes = True
    font = reload(font)
    os2, hhea, head = font["OS/2"], font["hhea"], font["head"]
    top = max(hhea.ascent, os2.usWinAscent, head.yMax, ascent)
    bottom = min(hhea.descent, -os2.usWinDescent, head.yMin, descent)
    hhea.ascent, hhea.descent, hhea.lineGap = top, bottom, 0
    os2.usWinAscent, os2.usWinDescent = top, -bottom
    return font


def build_nunito(weight, file_name, style, tmp):
    parts = []
    for part in NUNITO_PARTS:
        src = os.path.join(NUNITO_DIR, f"nunito-{part}-wght-normal.woff2")
        font = TTFont(src)
        font.flavor = None
        static = instancer.instantiateVariableFont(font, {"wght": weight}, updateFontNames=False)
        subset_font(static, keep_all=True)
        parts.append(static)
    merged = merge(parts, tmp)
    set_names(merged, "Vandelorp Rounded", style, f"Vandelorp Rounded {style}")
    merged["OS/2"].usWeightClass = min(weight, 1000)
    merged.save(os.path.join(OUT_DIR, file_name))


def build_unicode(tmp):
    all_texts = texts_of(language_texts.LANG_CODES) + "".join(language_texts.LANG_NAMES)
    cjk_chars = {c for c in all_texts + KANA if is_cjk(c)}
    base = subset_font(TTFont(os.path.join(NOTO, "NotoSans-Bold.ttf")), keep_all=True)
    thai = subset_font(TTFont(os.path.join(NOTO, "NotoSansThai-Bold.ttf")), keep_all=True)
    arabic = TTFont(os.path.join(NOTO, "NotoSansArabic-Bold.ttf"))
    arabic_cps = {c for c in arabic.getBestCmap() if 0x0600 <= c <= 0x06FF or 0xFB50 <= c <= 0xFEFF}
    arabic = subset_font(arabic, arabic_cps)
    cjk = cjk_subset("JP", cjk_chars)
    merged = fit_vertical_metrics(merge([base, thai, arabic, cjk], tmp), base)
    set_names(merged, "Vandelorp Unicode", "Bold", "Vandelorp Unicode Bold")
    merged.save(os.path.join(OUT_DIR, "VandelorpUnicode-Bold.ttf"))

    zh_chars = {c for c in texts_of(["zh"]) + "中文" if is_cjk(c)}
    latin = TTFont(os.path.join(NOTO, "NotoSans-Bold.ttf"))
    latin_cps = {ord(c) for c in EXTRA_TEXT + texts_of(["zh"]) if not is_cjk(c)}
    latin = subset_font(latin, latin_cps)
    cjk_sc = cjk_subset("SC", zh_chars)
    merged = fit_vertical_metrics(merge([latin, cjk_sc], tmp), latin)
    set_names(merged, "Vandelorp Unicode SC", "Bold", "Vandelorp Unicode SC Bold")
    merged.save(os.path.join(OUT_DIR, "VandelorpUnicodeSC-Bold.ttf"))


def write_manifest():
    faces = {
        "ARIAL_UNICODE": "VandelorpUnicode-Bold.ttf",
        "MUSEO_SANS_ROUNDED_300": "Nunito-Light.ttf",
        "MUSEO_SANS_ROUNDED_900": "Nunito-Black.ttf",
        "MUSEO_SANS_ROUNDED_1000": "Nunito-ExtraBlack.ttf",
        "NOTO_SANS_BOLD": "NotoSans-Bold.ttf",
    }
    unicode_by_language = {"zh": "VandelorpUnicodeSC-Bold.ttf"}
    languages = {}
    for code in language_texts.LANG_CODES:
        uni = code in UNI_FONT_LANGUAGES
        languages[code] = {
            "isUseUniFont": uni,
            "unicodeFace": unicode_by_language.get(code, faces["ARIAL_UNICODE"]),
            "script": SCRIPTS[code],
            "direction": "rtl" if code == "ar" else "ltr",
        }
    manifest = {
        "faces": faces,
        "unicodeFaceByLanguage": unicode_by_language,
        "languageScreenFace": faces["ARIAL_UNICODE"],
        "languages": languages,
    }
    common.save_json(manifest, os.path.join(OUT_DIR, "fonts.json"))


def write_licence():
    """The fonts are modified versions under the SIL Open Font License 1.1, which must
    travel with them: the copyright lines of every source, then the licence text."""
    with open(os.path.join(NUNITO_DIR, "..", "LICENSE"), encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("-----------------------------------------------------------"):]
    header = (
        "The fonts in this folder are built from these fonts (see LICENSES.md in the folder above):\n"
        "Nunito: Copyright 2014 The Nunito Project Authors (https://github.com/googlefonts/nunito)\n"
        "Noto Sans, Noto Sans Thai, Noto Sans Arabic: Copyright 2010-2020 Google Inc., 2015-2020 Google LLC\n"
        "Noto Sans CJK: Copyright 2014-2021 Adobe (http://www.adobe.com/), with Reserved Font Name 'Source'\n"
        "\n"
        "Nunito-*.ttf are renamed \"Vandelorp Rounded\"; VandelorpUnicode*.ttf are renamed \"Vandelorp Unicode\".\n"
        "NotoSans-Bold.ttf is unmodified.\n"
        "\n"
        "This Font Software is licensed under the SIL Open Font License, Version 1.1.\n\n")
    with open(os.path.join(OUT_DIR, "OFL.txt"), "w", encoding="utf-8") as f:
        f.write(header + body)


def main():
    common.ensure_dir(OUT_DIR)
    write_licence()
    with tempfile.TemporaryDirectory() as tmp:
        build_nunito(300, "Nunito-Light.ttf", "Light", tmp)
        build_nunito(900, "Nunito-Black.ttf", "Black", tmp)
        build_nunito(1000, "Nunito-ExtraBlack.ttf", "ExtraBlack", tmp)
        build_unicode(tmp)
    shutil.copyfile(os.path.join(NOTO, "NotoSans-Bold.ttf"), os.path.join(OUT_DIR, "NotoSans-Bold.ttf"))
    write_manifest()


if __name__ == "__main__":
    main()
