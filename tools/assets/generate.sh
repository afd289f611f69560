#!/usr/bin/env bash
# Regenerates the game's content in assets/ from Debian and npm packages.
#   tools/assets/generate.sh              everything, then the validation
#   tools/assets/generate.sh fonts sounds only those parts (icons tiles wallpapers
#                                         languages fonts sounds levels shell rooms), then the validation
# Output is deterministic: running it again on the same packages gives the same files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"

# Debian's Python, which has python3-fonttools, python3-numpy and python3-pil.
py=/usr/bin/python3
[ -x "$py" ] || py=python3

need_cmds=(rsvg-convert cwebp sox fluidsynth node npm)
missing=()
for c in "${need_cmds[@]}"; do command -v "$c" >/dev/null || missing+=("$c"); done
"$py" -c 'import fontTools, numpy, PIL, brotli' 2>/dev/null || missing+=("python3 modules")
for f in /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf \
         /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc; do
  [ -e "$f" ] || missing+=("$f")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "generate: missing ${missing[*]}" >&2
  echo "install: apt-get install librsvg2-bin webp sox libsox-fmt-base fluidsynth fluid-soundfont-gm" \
       "python3-fonttools python3-brotli python3-numpy python3-pil fonts-noto-core fonts-noto-cjk nodejs npm" >&2
  exit 1
fi

# The npm sources (Twemoji pictures, the Nunito font), pinned by package-lock.json.
if [ ! -d node_modules/@twemoji/svg ] || [ ! -d node_modules/@fontsource-variable/nunito ]; then
  npm ci --no-audit --no-fund
fi

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(icons tiles wallpapers languages fonts sounds levels shell rooms)
for part in "${parts[@]}"; do
  echo "generate: $part"
  case "$part" in
    icons) "$py" make_icons.py ;;
    tiles) "$py" make_tiles.py ;;
    shell) "$py" make_shell_art.py ;;
    wallpapers) "$py" make_wallpapers.py >/dev/null ;;
    languages) "$py" make_languages.py ;;
    fonts) "$py" make_fonts.py 2>/dev/null ;;
    sounds) "$py" make_sounds.py ;;
    levels) "$py" make_levels.py ;;
    rooms) "$py" make_room_art.py ;;
    *) echo "generate: unknown part $part" >&2; exit 2 ;;
  esac
done
"$py" validate.py
