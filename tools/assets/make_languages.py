#!/usr/bin/env python3
"""Writes the language tables assets/Languages/CODE.json (one JSON object per
language, text key -> text) and assets/Languages/keys.txt (every key, one per
line) from language_texts.py."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import language_texts  # noqa: E402

OUT_DIR = os.path.join(common.ASSETS_DIR, "Languages")


def main():
    keys = language_texts.keys()
    if len(set(keys)) != len(keys):
        raise SystemExit("a text key is listed twice")
    for code, table in language_texts.tables().items():
        common.save_json(table, os.path.join(OUT_DIR, f"{code}.json"))
    with open(os.path.join(OUT_DIR, "keys.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(keys) + "\n")


if __name__ == "__main__":
    main()
