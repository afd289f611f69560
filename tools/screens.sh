#!/usr/bin/env bash
# Regenerates the reference pictures in docs/screens/ and the README's
# picture (docs/screenshot.png) with the game's own headless screenshot
# option: every `--show` screen in English, Arabic, Thai and Japanese at
# 1080x1920, and the game screen at 1080x1920, 1080x2400 and 1536x2048.
#
#   tools/screens.sh [--game PATH] [--out DIR] [--langs "en ar"] [--sizes "540x960"] [--only "daily rate"]
#
# --game     the game to run (default: build/test/app/vandelorp, else build/release/app/vandelorp)
# --out      where the pictures go (default: docs/screens; the README picture only then)
# --langs    the languages (default: en ar th ja)
# --sizes    the window sizes of the --show screens (default: 1080x1920)
# --only     only these --show names (default: every one the game lists)
# --jobs     pictures taken at once (default: 4)
# --full-colour  keep the pictures as the game writes them (default: reduced
#            to 256 colours without dithering, about a third of the size, when
#            Python's imaging library is there)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game=""
out="$root/docs/screens"
langs="en ar th ja"
sizes="1080x1920"
only=""
jobs=4
palette=1
while [ $# -gt 0 ]; do
    case "$1" in
    --game) game=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --langs) langs=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --full-colour) palette=0; shift ;;
    *) echo "screens.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
if [ -z "$game" ]; then
    for candidate in "$root/build/test/app/vandelorp" "$root/build/release/app/vandelorp"; do
        [ -x "$candidate" ] && { game=$candidate; break; }
    done
fi
[ -x "$game" ] || { echo "screens.sh: no game built (give --game PATH)" >&2; exit 2; }
is_docs=0
[ "$out" = "$root/docs/screens" ] && is_docs=1

# The --show names, as the game's --help lists them.
if [ -z "$only" ]; then
    only=$("$game" --help | sed -n '/^ *--show NAME/,/^ *--[a-z]/p' | sed -n 's/^ \{20,\}\([a-z-]\+\) .*/\1/p')
fi
[ -n "$only" ] || { echo "screens.sh: the game listed no --show names" >&2; exit 1; }

work=$(mktemp -d /tmp/vandelorp-screens-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# One player record per language, as the game writes a new player's
# (one short run), then past the tutorial, on a level with some variety.
make_player() {  # LANG LEVEL -> prints the data folder
    local dir="$work/$1-$2"
    mkdir -p "$dir"
    # A cloud-save service is configured (nothing listens there) so that the
    # sign-in dialog is offered; the splash holds start-up no longer than it must.
    cat >"$dir/settings.json" <<'EOF'
{"splash": {"minSeconds": 0},
 "cloud": {"saveHost": "https://127.0.0.1:9", "user": "u", "password": "p"}}
EOF
    "$game" --headless --data-dir "$dir" --seed 7 --frames 30 >/dev/null 2>&1
    /usr/bin/python3 - "$dir/sdata/state.json" "$1" "$2" <<'EOF'
import json, sys
path, lang, level = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(path) as f:
    record = json.load(f)
record.update(langCode=lang, isTutorialDone=True, levelIndex=level - 1, isConsentDone=True)
with open(path, "w") as f:
    json.dump(record, f)
EOF
    echo "$dir"
}

# One picture: DATA_DIR SIZE OUT.png [SHOW]. Each run gets its own copy of
# the data folder (the game holds a lock on it, and a show may change it).
shoot() {
    local dir="$1" size="$2" png="$3" show="${4:-}"
    local copy
    copy=$(mktemp -d "$work/run-XXXXXX")
    cp -r "$dir/." "$copy/"
    rm -f "$copy/vandelorp.lock"
    local args=(--headless --data-dir "$copy" --seed 7 --window "$size" --screenshot "$png" --at 5)
    [ -n "$show" ] && args+=(--show "$show")
    if ! "$game" "${args[@]}" >"$copy/log" 2>&1; then
        echo "screens.sh: $png failed:" >&2
        tail -5 "$copy/log" >&2
        rm -rf "$copy"
        return 1
    fi
    rm -rf "$copy"
}
export -f shoot
export game work

list="$work/list"
: >"$list"
for lang in $langs; do
    player=$(make_player "$lang" 8)
    game_player=$(make_player "$lang" 40)
    for size in $sizes; do
        suffix=""
        [ "$sizes" = "1080x1920" ] || suffix="_$size"
        for show in $only; do
            printf '%s\t%s\t%s\t%s\n' "$player" "$size" "$out/${show}_$lang$suffix.png" "$show" >>"$list"
        done
    done
    for size in 1080x1920 1080x2400 1536x2048; do
        printf '%s\t%s\t%s\t\n' "$game_player" "$size" "$out/game_${lang}_$size.png" >>"$list"
    done
done

status=0
tr '\t' '\n' <"$list" | xargs -d '\n' -n 4 -P "$jobs" bash -c 'shoot "$0" "$1" "$2" "$3"' || status=1

if [ "$palette" = 1 ] && /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
    cut -f3 "$list" | xargs -d '\n' /usr/bin/python3 -c '
import os, sys
from PIL import Image
for path in sys.argv[1:]:
    if not os.path.exists(path):
        continue
    picture = Image.open(path).convert("RGB")
    picture.quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE).save(path, optimize=True)
'
fi

if [ "$is_docs" = 1 ] && [ -f "$out/game_en_1080x1920.png" ]; then
    cp "$out/game_en_1080x1920.png" "$root/docs/screenshot.png"
fi
count=$(find "$out" -name '*.png' | wc -l)
echo "screens.sh: $count pictures in $out, $(du -sh "$out" | cut -f1)"
exit $status
