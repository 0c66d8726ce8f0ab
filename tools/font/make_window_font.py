#!/usr/bin/python3
"""Makes regrese's window face from wine's Tahoma: Czech letters drawn anew in every bitmap strike,
the line metrics of a Windows toolkit, and a family name of its own.

    make_window_font.py SOURCE_FOLDER OUTPUT_FOLDER

Reads tahoma.ttf and tahomabd.ttf (fonts-wine) and writes RegreseTahoma.ttf and
RegreseTahoma-Bold.ttf, the same bytes on every run. Needs fontTools (python3-fonttools).

Each Czech letter of a strike is its base letter's bitmap of the same strike with an accent drawn
for that size and weight, one blank row above the letter, so that no accent touches its letter; the
advance grows where the accent or the letter would otherwise reach the next letter's column. The
letter's outlines are left as they are: the window draws its sizes from the bitmaps.
"""
import copy
import math
import os
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables.BitmapGlyphMetrics import SmallGlyphMetrics
from fontTools.ttLib.tables.E_B_D_T_ import ebdt_bitmap_classes
from fontTools.ttLib.tables.E_B_L_C_ import eblc_sub_table_classes

FAMILY = "Regrese Tahoma"
FILES = (("tahoma.ttf", "RegreseTahoma.ttf", "Regular"), ("tahomabd.ttf", "RegreseTahoma-Bold.ttf", "Bold"))

# Accents as rows of ink ("#"), top row first, by weight and size: small strikes up to 9 pixels,
# middle ones up to 13 and large ones above.
ACCENTS = {
    ("Regular", "small"): {
        "acute": [".#", "#."],
        "caron": ["#.#", ".#."],
        "ring": [".#.", "#.#", ".#."],
        "comma": ["#", "#"],
    },
    ("Regular", "middle"): {
        "acute": [".#", "#."],
        "caron": ["#.#", ".#."],
        "ring": [".#.", "#.#", ".#."],
        "comma": ["#", "#"],
    },
    ("Regular", "large"): {
        "acute": ["..#", ".#.", "#.."],
        "caron": ["#...#", ".#.#.", "..#.."],
        "ring": [".##.", "#..#", "#..#", ".##."],
        "comma": ["#", "#", "#"],
    },
    ("Bold", "small"): {
        "acute": [".##", "##."],
        "caron": ["##.##", ".###."],
        "ring": [".##.", "#..#", ".##."],
        "comma": ["##", "#."],
    },
    ("Bold", "middle"): {
        "acute": [".##", "##."],
        "caron": ["##.##", ".###."],
        "ring": [".##.", "#..#", ".##."],
        "comma": ["##", "#."],
    },
    ("Bold", "large"): {
        "acute": ["..##", ".##.", "##.."],
        "caron": ["##..##", ".####.", "..##.."],
        "ring": [".##.", "#..#", "#..#", ".##."],
        "comma": ["##", "##", "#."],
    },
}

# Every Czech letter with an accent: its base letter and the accent it takes.
LETTERS = {
    "á": ("a", "acute"), "é": ("e", "acute"), "í": ("ı", "acute"), "ó": ("o", "acute"),
    "ú": ("u", "acute"), "ý": ("y", "acute"), "č": ("c", "caron"), "ď": ("d", "comma"),
    "ě": ("e", "caron"), "ň": ("n", "caron"), "ř": ("r", "caron"), "š": ("s", "caron"),
    "ť": ("t", "comma"), "ž": ("z", "caron"), "ů": ("u", "ring"),
    "Á": ("A", "acute"), "É": ("E", "acute"), "Í": ("I", "acute"), "Ó": ("O", "acute"),
    "Ú": ("U", "acute"), "Ý": ("Y", "acute"), "Č": ("C", "caron"), "Ď": ("D", "caron"),
    "Ě": ("E", "caron"), "Ň": ("N", "caron"), "Ř": ("R", "caron"), "Š": ("S", "caron"),
    "Ť": ("T", "caron"), "Ž": ("Z", "caron"), "Ů": ("U", "ring"),
}


def size_class(ppem):
    return "small" if ppem <= 9 else "middle" if ppem <= 13 else "large"


def read_ink(glyph):
    """The inked pixels of a bitmap as (x right of the origin, y above the baseline)."""
    m = glyph.metrics
    bits = "".join(format(b, "08b") for b in glyph.imageData)
    return {(m.BearingX + c, m.BearingY - r)
            for r in range(m.height) for c in range(m.width) if bits[r * m.width + c] == "1"}


def write_glyph(template, ink, advance):
    glyph = copy.copy(template) if template is not None else ebdt_bitmap_classes[2](None, None)
    glyph.__dict__.pop("data", None)
    glyph.__dict__.pop("ttFont", None)
    xs = [x for x, _ in ink]
    ys = [y for _, y in ink]
    m = SmallGlyphMetrics()
    m.BearingX, m.BearingY = min(xs), max(ys)
    m.width, m.height = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
    m.Advance = advance
    bits = "".join("1" if (m.BearingX + c, m.BearingY - r) in ink else "0"
                   for r in range(m.height) for c in range(m.width))
    bits += "0" * (-len(bits) % 8)
    glyph.metrics = m
    glyph.imageData = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    return glyph


def without_dot(ink):
    """The ink from the baseline up to the first blank row."""
    rows = {y for _, y in ink}
    y = min(rows)
    while y + 1 in rows:
        y += 1
    return {(x, r) for x, r in ink if r <= y}


def touches(a, b):
    return any((x + dx, y + dy) in b for x, y in a for dx in (-1, 0, 1) for dy in (-1, 0, 1))


def squash(ink, rows):
    """The letter lowered by Rows rows, each taken out where two rows of its body are alike (a
    straight stretch of its stems), nearest its middle."""
    for _ in range(rows):
        ys = sorted({y for _, y in ink})
        middle = (ys[0] + ys[-1]) / 2
        alike = [y for y in ys[1:-1] if {x for x, r in ink if r == y} == {x for x, r in ink if r == y - 1}]
        if not alike:
            break
        y0 = min(alike, key=lambda y: (abs(y - middle), y))
        ink = {(x, y if y < y0 else y - 1) for x, y in ink if y != y0}
    return ink


def compose(base_ink, base_advance, accent, beside, ascender, ascent):
    """The accented letter's ink and advance. An accent beside the letter ("ď", "ť") stands right of
    its stem's top, one blank column away, reaching up to the ascender; any other is centred over
    the letter, one blank row above it."""
    rows = [[c == "#" for c in row] for row in accent]
    width = len(rows[0])
    if not beside:
        # An accent above the line's ascent would be cut off by the line above; the letter gives way.
        base_ink = squash(base_ink, max(y for _, y in base_ink) + 1 + len(rows) - ascent)
    left, right = min(x for x, _ in base_ink), max(x for x, _ in base_ink)
    top = max(y for _, y in base_ink)
    if beside:
        x0, y0 = max(x for x, y in base_ink if y == top) + 2, max(top, ascender)
    else:
        # The half pixel goes right; an accent that would reach the next letter's column moves left
        # while it stays over the letter, and the advance grows only when it cannot.
        x0 = (left + right - (width - 1) + 1) // 2
        limit = base_advance - 1 - width
        if x0 > limit:
            x0 = max(limit, min(left, 0))
        y0 = top + 1 + len(rows)

    def place(dx):
        return {(x0 + dx + c, y0 - r) for r, row in enumerate(rows) for c, on in enumerate(row) if on}

    accent_ink = place(0)
    while touches(accent_ink, base_ink):
        x0 += 1
        accent_ink = place(0)
    ink = base_ink | accent_ink
    shift = max(0, min(0, left) - min(x for x, _ in accent_ink))
    ink = {(x + shift, y) for x, y in ink}
    # A blank column before the next letter.
    advance = max(base_advance + shift, max(x for x, _ in ink) + 2)
    return ink, advance


def regular_weight_strikes(font, regular):
    """The sizes whose bold bitmaps are the regular face's: their "l" is the regular one."""
    thin = set()
    bold_l, regular_l = font.getBestCmap()[ord("l")], regular.getBestCmap()[ord("l")]
    regular_by_size = {s.bitmapSizeTable.ppemY: g for s, g in zip(regular["EBLC"].strikes, regular["EBDT"].strikeData)}
    for strike, glyphs in zip(font["EBLC"].strikes, font["EBDT"].strikeData):
        other = regular_by_size.get(strike.bitmapSizeTable.ppemY)
        if other and bold_l in glyphs and regular_l in other and read_ink(glyphs[bold_l]) == read_ink(other[regular_l]):
            thin.add(strike.bitmapSizeTable.ppemY)
    return thin


def embolden_bitmaps(glyphs):
    """Every bitmap drawn again one pixel to the right and one pixel wider, as a Windows toolkit
    emboldens a face that has no bold of its own."""
    for name, glyph in list(glyphs.items()):
        if glyph.__class__ is not ebdt_bitmap_classes[2]:
            continue
        ink = read_ink(glyph)
        if ink:
            glyphs[name] = write_glyph(glyph, ink | {(x + 1, y) for x, y in ink}, glyph.metrics.Advance + 1)


def fix_strikes(font, weight, thin):
    cmap = font.getBestCmap()
    eblc, ebdt = font["EBLC"], font["EBDT"]
    head, os2 = font["head"], font["OS/2"]
    for strike, glyphs in zip(eblc.strikes, ebdt.strikeData):
        size = strike.bitmapSizeTable
        ppem = size.ppemY
        if ppem in thin:
            embolden_bitmaps(glyphs)
        # The ascent and descent a Windows toolkit takes from the face's own line metrics, rounded
        # to the pixel: an 11-pixel face gets 11 + 2. The strikes' own make its line 10 pixels high.
        size.hori.ascender = (2 * os2.usWinAscent * ppem + head.unitsPerEm) // (2 * head.unitsPerEm)
        size.hori.descender = -((2 * os2.usWinDescent * ppem + head.unitsPerEm) // (2 * head.unitsPerEm))
        accents = ACCENTS[(weight, size_class(ppem))]
        ascender = max(y for _, y in read_ink(glyphs[cmap[ord("l")]]))
        added = []
        for letter, (base, accent) in LETTERS.items():
            name, base_name = cmap.get(ord(letter)), cmap.get(ord(base))
            base_ink = None
            if base == "ı" and base_name not in glyphs:
                # A strike without the dotless i: the i without its dot.
                base_name = cmap.get(ord("i"))
                base_ink = without_dot(read_ink(glyphs[base_name])) if base_name in glyphs else None
            if name is None or base_name not in glyphs:
                continue
            template = glyphs[base_name]
            base_ink = base_ink or read_ink(template)
            ink, advance = compose(base_ink, template.metrics.Advance, accents[accent], accent == "comma", ascender, size.hori.ascender)
            if name not in glyphs:
                added.append(name)
            glyphs[name] = write_glyph(template, ink, advance)
        # Letters the strike had no bitmap of get index entries of their own.
        for name in sorted(added, key=font.getGlyphID):
            sub = eblc_sub_table_classes[1](None, None)
            sub.__dict__.pop("data", None)
            sub.__dict__.pop("ttFont", None)
            sub.indexFormat, sub.imageFormat = 1, 2
            sub.names = [name]
            gid = font.getGlyphID(name)
            sub.firstGlyphIndex = sub.lastGlyphIndex = gid
            strike.indexSubTables.append(sub)
        strike.indexSubTables.sort(key=lambda s: s.firstGlyphIndex)
        gids = [font.getGlyphID(n) for s in strike.indexSubTables for n in s.names]
        size.startGlyphIndex, size.endGlyphIndex = min(gids), max(gids)


# Widening of the bold face's strokes in font units (2048 to the em): its outlines are the regular
# face's (stems of 184), in the bold face's wider advances.
BOLD_X, BOLD_Y = 160, 48


def embolden_contour(points, clockwise):
    """FreeType's FT_Outline_EmboldenXY for one closed contour: every point moves out along the
    bisector of its two edges, by half the strength across each."""
    n = len(points)
    moved = []
    for i in range(n):
        px, py = points[i]
        # The nearest distinct neighbours on either side.
        j = (i - 1) % n
        while points[j] == points[i] and j != i:
            j = (j - 1) % n
        k = (i + 1) % n
        while points[k] == points[i] and k != i:
            k = (k + 1) % n
        ix, iy = px - points[j][0], py - points[j][1]
        ox, oy = points[k][0] - px, points[k][1] - py
        li, lo = math.hypot(ix, iy), math.hypot(ox, oy)
        if li == 0 or lo == 0:
            moved.append((px, py))
            continue
        ix, iy, ox, oy = ix / li, iy / li, ox / lo, oy / lo
        d = ix * ox + iy * oy
        if d <= -0.9375:
            moved.append((px, py))
            continue
        d += 1
        sx, sy = iy + oy, ix + ox
        if clockwise:
            sx = -sx
        else:
            sy = -sy
        q = ox * iy - oy * ix
        if clockwise:
            q = -q
        limit = min(li, lo)
        xs, ys = BOLD_X / 2, BOLD_Y / 2
        sx = sx * xs / d if xs * q <= limit * d else sx * limit / q
        sy = sy * ys / d if ys * q <= limit * d else sy * limit / q
        moved.append((px + sx, py + sy))
    return moved


def embolden_outlines(font, regular):
    """The regular face's outlines widened by BOLD_X across and BOLD_Y up, keeping each glyph's left
    side bearing and baseline; hinting instructions written for the regular stems are dropped."""
    glyf = font["glyf"]
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.isComposite() or glyph.numberOfContours <= 0:
            continue
        coords = glyph.coordinates
        ends = glyph.endPtsOfContours
        # A TrueType outline runs clockwise around ink: its signed area is negative.
        area = 0.0
        start = 0
        for end in ends:
            pts = [coords[i] for i in range(start, end + 1)]
            area += sum(pts[i - 1][0] * pts[i][1] - pts[i][0] * pts[i - 1][1] for i in range(len(pts)))
            start = end + 1
        clockwise = area < 0
        start = 0
        result = []
        for end in ends:
            result += embolden_contour([tuple(coords[i]) for i in range(start, end + 1)], clockwise)
            start = end + 1
        for i, (x, y) in enumerate(result):
            coords[i] = (round(x + BOLD_X / 2), round(y + BOLD_Y / 2))
        glyph.program = ttProgram.Program()
        glyph.program.fromBytecode(b"")
        glyph.recalcBounds(glyf)


def rename(font, weight):
    full = FAMILY if weight == "Regular" else f"{FAMILY} Bold"
    postscript = full.replace(" ", "") if weight == "Regular" else FAMILY.replace(" ", "") + "-Bold"
    name = font["name"]
    keep = {0, 7, 11, 13, 14}
    name.names = [n for n in name.names if n.nameID in keep and n.platformID == 3 and n.langID == 0x409]
    for name_id, text in ((1, FAMILY), (2, weight), (3, f"regrese: {full}"), (4, full), (5, "Version 1.000"),
                          (6, postscript)):
        name.setName(text, name_id, 3, 1, 0x409)
    name.names.sort(key=lambda n: (n.platformID, n.platEncID, n.langID, n.nameID))


def make(source, target, weight, regular):
    font = TTFont(source, recalcTimestamp=False)
    # FontForge's own tables: its BDF properties and its build time.
    for tag in ("BDF ", "FFTM"):
        if tag in font:
            del font[tag]
    thin = regular_weight_strikes(font, regular) if regular else set()
    fix_strikes(font, weight, thin)
    if regular:
        embolden_outlines(font, regular)
    # Qt takes the leading from the horizontal header's line gap, measured against its own rounding
    # of ascent and descent: a gap of a tenth of the em makes it 0 at 8, 11 and 16 pixels, so that a
    # line is ascent + descent high, as on Windows.
    font["hhea"].lineGap = 200
    # The typographic metrics would give an 11-pixel face a line of 10 pixels; a Windows toolkit
    # takes the ascent and descent that the horizontal header repeats, 11 + 2.
    font["OS/2"].fsSelection &= ~0x80
    rename(font, weight)
    font.save(target, reorderTables=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, output = sys.argv[1:]
    os.makedirs(output, exist_ok=True)
    regular = TTFont(os.path.join(source, FILES[0][0]), recalcTimestamp=False)
    for src, dst, weight in FILES:
        make(os.path.join(source, src), os.path.join(output, dst), weight, regular if weight == "Bold" else None)


if __name__ == "__main__":
    main()
