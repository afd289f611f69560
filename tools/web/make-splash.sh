#!/usr/bin/env bash
# Renders web/shell/splash.png: the game's own splash (logo, title, gears) as
# the desktop build draws it, cut to the part round the logo. The page shows
# it from its first paint, at the place and size the game's splash will have,
# until the game draws its own. Needs the desktop build (build/test or BUILD)
# and Debian's python3-pil. Run again when the splash changes.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${BUILD:-build/test}/app/vandelorp
work=$(mktemp -d /tmp/vandelorp-splash.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Twice the 540x960 design size, so the picture stays sharp on a phone's screen.
"$game" --headless --data-dir "$work/data" --screenshot "$work/splash.png" --at 0.02 --show splash \
  --window 1080x1920 >/dev/null 2>&1
# The box is symmetric round the window's centre (the page centres the picture):
# 728x688 pixels of 1080x1920, i.e. 364x344 of the design size.
/usr/bin/python3 - "$work/splash.png" web/shell/splash.png <<'PY'
import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert("RGB").crop((176, 616, 904, 1304))
picture.quantize(256).save(sys.argv[2], optimize=True)
PY
echo "make-splash: web/shell/splash.png"
