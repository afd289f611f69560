"""Vector artwork of the board: the tile face and its frames (SVG, rendered
with rsvg-convert)."""

import common

# All tile artwork is drawn in a 128 x 128 box; the square itself spans the
# whole box, frames and glows are drawn in a larger box around it.
FACE_SVG = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128">
<defs>
 <linearGradient id="top" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#f3efe6"/>
 </linearGradient>
</defs>
<rect x="2" y="4" width="124" height="122" rx="20" fill="#c9bfae"/>
<rect x="2" y="2" width="124" height="116" rx="20" fill="url(#top)" stroke="#d8cfbf" stroke-width="2"/>
<rect x="9" y="7" width="110" height="10" rx="5" fill="#ffffff" opacity="0.8"/>
</svg>"""


def tile_face(size=128):
    return common.rasterise_svg_text(FACE_SVG, size, size)
