#!/usr/bin/python3
"""Checks that every text of a drawing stands inside the cell of the form it was written into.

Usage: texts_in_cells.py FILE.dxf...

Each MTEXT is measured as ezdxf draws it: the text's own font (its style's font file) at its
character height (the height of a capital letter), placed by its attachment point and turned
by its rotation. Its cell is found from the drawn lines: the nearest line crossed going left,
right, up and down from the middle of the text. A text passes when its box keeps clear of all
four lines, and two texts of one cell keep clear of each other. Every text's style must also use
the drafting font osifont.

Prints one line per offending text and exits with 1 when there is one, 0 otherwise.
"""
import math
import os
import re
import sys

import ezdxf
from matplotlib.font_manager import FontProperties, findSystemFonts
from matplotlib.path import Path
from matplotlib.textpath import TextPath

CLEARANCE = 0.2  # the smallest gap between a text and a line of its cell, mm
FORMATTING = re.compile(r"\\[LlOoKk]|\\[A-Za-z][^;]*;|[{}]")

_fonts = {}


def font_for(doc, style_name):
    style = doc.styles.get(style_name) if doc.styles.has_entry(style_name) else None
    font = style.dxf.get("font", "") if style is not None else ""
    return font


def font_path(font_file):
    if os.path.isabs(font_file) and os.path.exists(font_file):
        return font_file
    name = os.path.basename(font_file).lower()
    return next((p for p in sorted(findSystemFonts()) if os.path.basename(p).lower() == name), None)


def extent(path, axis):
    """Extent of a glyph outline along x (0) or y (1), taken over its control points: never
    smaller than the outline itself."""
    values = path.vertices[path.codes != Path.CLOSEPOLY, axis]
    return float(values.max() - values.min())


def measure(font_file, text):
    """Width of the text and the height of a capital letter, both in em of the font."""
    if font_file not in _fonts:
        prop = FontProperties(fname=font_path(font_file))
        cap = extent(TextPath((0, 0), "H", size=1.0, prop=prop), 1)
        _fonts[font_file] = (prop, cap)
    prop, cap = _fonts[font_file]
    width = extent(TextPath((0, 0), text, size=1.0, prop=prop), 0) if text.strip() else 0.0
    return width, cap


def text_box(mtext, font_file):
    """Corners of the text's box on the sheet (single-line texts)."""
    plain = FORMATTING.sub("", mtext.text)
    width_em, cap_em = measure(font_file, plain)
    h = mtext.dxf.char_height
    w = width_em * h / cap_em
    ap = mtext.dxf.get("attachment_point", 1)
    col, row = (ap - 1) % 3, (ap - 1) // 3
    x0 = (0.0, -w / 2, -w)[col]
    y0 = (-h, -h / 2, 0.0)[row]
    angle = math.radians(mtext.get_rotation())
    c, s = math.cos(angle), math.sin(angle)
    ins = mtext.dxf.insert
    corners = []
    for dx, dy in ((x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)):
        corners.append((ins.x + dx * c - dy * s, ins.y + dx * s + dy * c))
    xs = [p[0] for p in corners]
    ys = [p[1] for p in corners]
    return min(xs), min(ys), max(xs), max(ys)


def segments(msp):
    for e in msp:
        kind = e.dxftype()
        if kind == "LINE":
            yield (e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)
        elif kind == "LWPOLYLINE":
            pts = [(p[0], p[1]) for p in e.get_points("xy")]
            if e.closed and pts:
                pts.append(pts[0])
            yield from zip(pts, pts[1:])


def cell_around(x, y, segs):
    """The nearest vertical lines left and right of (x, y) and horizontal lines below and above."""
    left, right, below, above = -math.inf, math.inf, -math.inf, math.inf
    for (ax, ay), (bx, by) in segs:
        if abs(ax - bx) < 1e-9 and min(ay, by) <= y <= max(ay, by):
            if ax < x:
                left = max(left, ax)
            else:
                right = min(right, ax)
        elif abs(ay - by) < 1e-9 and min(ax, bx) <= x <= max(ax, bx):
            if ay < y:
                below = max(below, ay)
            else:
                above = min(above, ay)
    return left, below, right, above


def check(path):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    segs = list(segments(msp))
    problems = []
    placed = []  # (label, cell, box) of every measured text
    for t in msp.query("MTEXT"):
        font = font_for(doc, t.dxf.get("style", "Standard"))
        label = f"{path}: text {t.plain_text()!r} at ({t.dxf.insert.x:.3f}, {t.dxf.insert.y:.3f})"
        if "osifont" not in font.lower() or font_path(font) is None:
            problems.append(f"{label}: style {t.dxf.get('style', 'Standard')!r} uses font {font!r}")
            continue
        x0, y0, x1, y1 = text_box(t, font)
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        left, below, right, above = cell_around(cx, cy, segs)
        cell = (left, below, right, above)
        for other, other_cell, (u0, v0, u1, v1) in placed:
            if other_cell == cell and x0 < u1 + CLEARANCE and u0 < x1 + CLEARANCE and y0 < v1 + CLEARANCE \
                    and v0 < y1 + CLEARANCE:
                problems.append(f"{label}: overlaps {other}")
        placed.append((label, cell, (x0, y0, x1, y1)))
        if not (x0 >= left + CLEARANCE and x1 <= right - CLEARANCE and y0 >= below + CLEARANCE
                and y1 <= above - CLEARANCE):
            problems.append(
                f"{label}: box ({x0:.2f}, {y0:.2f})-({x1:.2f}, {y1:.2f}) "
                f"is not inside its cell ({left:.2f}, {below:.2f})-({right:.2f}, {above:.2f})")
    return problems


def main():
    problems = []
    for path in sys.argv[1:]:
        problems += check(path)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
