"""What each of the launcher's pictures shows. Sizes follow the windows that show them: the main
window's client area is 700 x 543 pixels, its pages 481 (or 473) x 417."""
import math
import glyphs
from glyphs import Box, WHITE, badge, draw, tile
from raster import (Canvas, arc_points, circle, intersect, linear, mix, outline, polygon, radial, rect, rgb, ring,
                    rounded_rect, solid, stroke, union)

GREEN = (rgb('#5cbf55'), rgb('#24782f'))
BLUE = (rgb('#58a6ec'), rgb('#1d5aa6'))
ORANGE = (rgb('#f6b246'), rgb('#c66a0e'))
PURPLE = (rgb('#a47ddb'), rgb('#5b3797'))
TEAL = (rgb('#47c2b8'), rgb('#167069'))
SLATE = (rgb('#8da4b8'), rgb('#445a70'))
RED = (rgb('#f07a5a'), rgb('#b8321c'))

# Stroke letters in a box one unit high (baseline at 1, x-height at 0.45): (width, strokes, dots).
LETTERS = {
    'T': (0.62, [[(0, 0), (0.62, 0)], [(0.31, 0), (0.31, 1)]], []),
    'i': (0.1, [[(0.05, 0.45), (0.05, 1)]], [(0.05, 0.17)]),
    'l': (0.1, [[(0.05, 0), (0.05, 1)]], []),
    'd': (0.56, [arc_points(0.26, 0.73, 0.26, 0, 360, 36), [(0.52, 0), (0.52, 1)]], []),
    'e': (0.52, [[(0.02, 0.73), (0.5, 0.73)] + arc_points(0.26, 0.73, 0.25, 0, -310, 34)], []),
    'w': (0.74, [[(0, 0.46), (0.18, 1), (0.37, 0.52), (0.56, 1), (0.74, 0.46)]], []),
    '6': (0.58, [arc_points(0.29, 0.7, 0.28, 0, 360, 36), arc_points(0.62, 0.7, 0.62, 180, 247, 12) + [(0.48, 0.02)]], []),
    ' ': (0.3, [], []),
}


def wordmark(canvas, text, left, top, height, colour, weight=0.12):
    x = left
    for ch in text:
        width, strokes, dots = LETTERS[ch]
        for line in strokes:
            canvas.fill(stroke([(x + px * height, top + py * height) for px, py in line], height * weight), solid(colour))
        for px, py in dots:
            canvas.fill(circle(x + px * height, top + py * height, height * weight * 0.75), solid(colour))
        x += (width + 0.2) * height
    return x


def emblem(canvas, cx, cy, r):
    """The product's mark: a drop of water with the tide rising in it."""
    canvas.fill(circle(cx + r * 0.06, cy + r * 0.12, r), solid((0, 0, 0, 1)), opacity=0.3, soft=r * 0.12)
    disc = circle(cx, cy, r)
    canvas.fill(disc, radial(cx - r * 0.3, cy - r * 0.4, r * 1.6, [(0, rgb('#e9fbff')), (0.55, rgb('#67c6d8')), (1, rgb('#1f6f8a'))]))
    for row, (shift, alpha) in enumerate(((0.05, 0.95), (0.32, 0.75), (0.58, 0.55))):
        y = cy + r * shift
        line = [(cx - r + i * r / 20.0, y + r * 0.1 * math.sin(i * 0.55 + row)) for i in range(41)]
        canvas.fill(intersect(stroke(line, r * 0.12), circle(cx, cy, r * 0.94)), solid(WHITE), opacity=alpha)
    canvas.fill(ring(cx, cy, r, max(1.0, r * 0.06)), solid(rgb('#10485a')), opacity=0.7)


def main_background():
    w, h = 700, 543
    c = Canvas(w, h)
    c.fill_band(0, 0, w, h, rgb('#4e9e4a'), rgb('#7cc05f'))
    c.fill_band(0, 0, w, 80, rgb('#1c5a35'), rgb('#2f8046'))
    for k, alpha in ((0, 0.16), (1, 0.1)):
        line = [(x, 64 - k * 9 + 6 * math.sin(x / 46.0 + k * 1.7)) for x in range(-10, w + 11, 10)]
        c.fill(stroke(line, 10 - k * 4), solid(WHITE), opacity=alpha)
    c.fill_band(0, 78, w, 80, rgb('#a6e08f', 0.8), rgb('#a6e08f', 0.8))
    emblem(c, 38, 38, 24)
    wordmark(c, 'Tidewell 6', 76, 20, 30, WHITE)
    # The content area on the right and the tab column on the left, on soft shadows.
    for x0, y0, x1, y1 in ((205, 80, 694, 503), (4, 80, 212, 453)):
        c.fill(rounded_rect(x0 + 2, y0 + 2, x1 + 3, y1 + 4, 8), solid((0, 0, 0, 1)), opacity=0.28, soft=5)
        panel = rounded_rect(x0, y0 - 8, x1, y1, 8)
        c.fill(panel, linear(0, y0, 0, y1, [(0, rgb('#ffffff')), (1, rgb('#eef7ea'))]))
        c.fill(outline(panel, 1), solid(rgb('#3f7f3f')), opacity=0.5)
    c.fill_band(205, 80, 694, 82, rgb('#ffffff'), rgb('#ffffff'))
    c.fill_band(4, 80, 212, 82, rgb('#ffffff'), rgb('#ffffff'))
    # Separators between the status rows of the start page.
    for y in (150, 231, 311, 387, 468):
        c.fill(rect(232, y, 676, y + 1), solid(rgb('#d6e9cf')))
    # The quick-launch strip along the bottom edge.
    strip = rounded_rect(276, 512, 597, 548, 7)
    c.fill(strip, linear(0, 512, 0, 543, [(0, (1, 1, 1, 0.3)), (1, (1, 1, 1, 0.08))]))
    c.fill(outline(strip, 1), solid(WHITE), opacity=0.35)
    c.fill(outline(rect(0, 0, w, h), 2), solid(rgb('#174a2b')))
    return c


def page(width, colour):
    c = Canvas(width, 417)
    c.fill_band(0, 0, width, 417, rgb('#ffffff'), rgb('#f1f8ee'))
    c.fill_band(0, 0, width, 3, colour[0], colour[1])
    return c


def watermark(kind, colour):
    c = Canvas(200, 170)
    draw(c, kind(Box(25, 0, 170)), colour[1], opacity=0.09)
    return c


def icon(kind, size, colour, extra=None):
    c = Canvas(size, size)
    b = Box(0, 0, size)
    tile(c, b, colour[0], colour[1])
    draw(c, kind(Box(size * 0.05, size * 0.03, size * 0.86)))
    if extra:
        extra(c, b)
    return c


def with_lock(c, b):
    badge(c, b, 0.74, 0.72, 0.2, rgb('#e0a020'))
    draw(c, glyphs.lock(b, 0.74, 0.7, 0.55))


def with_check(c, b):
    badge(c, b, 0.74, 0.72, 0.2, rgb('#2f9a3a'))
    draw(c, glyphs.check(b, 0.75, 0.73, 0.7))


def with_slash(c, b):
    c.fill(stroke([b.p(0.2, 0.2), b.p(0.78, 0.78)], b.w(0.07)), solid(WHITE))


def state_image(ok):
    c = Canvas(24, 24)
    b = Box(0, 0, 24)
    top, bottom = (rgb('#5fd35a'), rgb('#1f8a2a')) if ok else (rgb('#ffb347'), rgb('#e06a00'))
    c.fill(circle(12, 12.6, 11), solid((0, 0, 0, 1)), opacity=0.25, soft=1.5)
    c.fill(circle(12, 12, 11), linear(0, 0, 0, 24, [(0, top), (1, bottom)]))
    draw(c, glyphs.check(b, 0.5, 0.52, 1.6) if ok else glyphs.exclamation(b))
    return c


def attention(size):
    c = Canvas(size, size)
    tri = polygon([(size * 0.5, size * 0.06), (size * 0.96, size * 0.9), (size * 0.04, size * 0.9)])
    c.fill(tri, linear(0, 0, 0, size, [(0, rgb('#ffcc55')), (1, rgb('#f07800'))]))
    c.fill(outline(tri, 1.2), solid(rgb('#b05000')))
    draw(c, glyphs.exclamation(Box(size * 0.1, size * 0.2, size * 0.8)))
    return c


def about_background():
    w, h = 370, 287
    c = Canvas(w, h)
    c.fill_band(0, 0, w, h, rgb('#ffffff'), rgb('#e9f5e4'))
    c.fill_band(0, 0, w, 40, rgb('#1c5a35'), rgb('#2f8046'))
    emblem(c, 40, 57, 19)
    c.fill_band(0, 210, w, 212, rgb('#cfe6c6'), rgb('#cfe6c6'))
    c.fill(outline(rect(0, 0, w, h), 2), solid(rgb('#174a2b')))
    return c


def lock_picture():
    c = Canvas(64, 64)
    b = Box(0, 0, 64)
    tile(c, b, *GREEN)
    draw(c, glyphs.lock(Box(3, 2, 56), 0.5, 0.52, 1.25))
    return c


def window_icon_sizes():
    big = Canvas(48, 48)
    emblem(big, 23, 23, 21)
    return [big.scaled(16, 16), big.scaled(32, 32), big]


# The pictures built into the launcher, by resource name.
def design_pictures():
    catalogue = {
        'DUNMERE': (glyphs.broom, GREEN, None), 'CORVANE': (glyphs.cube, GREEN, None),
        'BRAMLOW': (glyphs.globe, GREEN, None), 'ESKVALE': (glyphs.arrow_curve, GREEN, None),
        'PELLFORD': (glyphs.package, GREEN, None),
        'GILDREY': (glyphs.rocket, BLUE, None), 'ROOKHAVEN': (glyphs.gears, BLUE, None),
        'SALTRIM': (glyphs.window_list, BLUE, None), 'PIMBURY': (glyphs.bolt, BLUE, None),
        'UMBERLEE': (glyphs.disk, BLUE, with_check),
        'SELWICK': (glyphs.eye, ORANGE, None), 'THORNAM': (glyphs.shield, ORANGE, None),
        'YARROWBY': (glyphs.network, ORANGE, None), 'VANTRY': (glyphs.disk, ORANGE, with_lock),
        'FARNWICK': (glyphs.no_entry, ORANGE, None), 'WEXCOMBE': (glyphs.document, ORANGE, None),
        'ZENNICK': (glyphs.eye, PURPLE, with_slash), 'NETCLEAN': (glyphs.network, PURPLE, None),
        'FENLOCK': (glyphs.shred, PURPLE, None), 'DISKPRIV': (glyphs.disk, PURPLE, with_lock),
        'ABBOTLY': (glyphs.screen, PURPLE, with_lock),
        'DRAVELLE': (glyphs.chip, TEAL, None), 'GAUGELINE': (glyphs.gauge, TEAL, None),
    }
    out = {'BACKGROUND': main_background()}
    for name, (kind, colour, extra) in catalogue.items():
        out['ICON_' + name] = icon(kind, 40, colour, extra)
    for name, kind, colour in (('CLEAN', glyphs.broom, GREEN), ('SPEED', glyphs.gauge, BLUE),
                               ('TWEAK', glyphs.sliders, ORANGE), ('PRIVACY', glyphs.shield, PURPLE),
                               ('HARDWARE', glyphs.chip, TEAL)):
        out['TAB_' + name] = icon(kind, 32, colour)
    out['PAGE_CLEAN'] = page(481, GREEN)
    out['PAGE_SPEED'] = page(481, BLUE)
    out['PAGE_TWEAK'] = page(473, ORANGE)
    out['PAGE_PRIVACY'] = page(473, PURPLE)
    out['PAGE_HARDWARE'] = page(473, TEAL)
    out['DECOR_CLEAN'] = watermark(glyphs.broom, GREEN)
    out['DECOR_SPEED'] = watermark(glyphs.gauge, BLUE)
    out['STATUS_HEADER'] = icon(glyphs.window_list, 32, GREEN, with_check)
    out['STATUS_ATTENTION'] = attention(32)
    out['ROW_REGISTRY'] = icon(glyphs.cube, 40, GREEN)
    out['ROW_DISK'] = icon(glyphs.broom, 40, GREEN)
    out['ROW_SERVICES'] = icon(glyphs.gears, 40, BLUE)
    out['ROW_SHORTCUTS'] = icon(glyphs.arrow_curve, 40, GREEN)
    out['STATE_OK'] = state_image(True)
    out['STATE_OVERDUE'] = state_image(False)
    out['ABOUT_BACKGROUND'] = about_background()
    out['LOCK'] = lock_picture()
    return out


# The eight icon files the main window's icon buttons read from the installation folder, and the
# size each is drawn at: the buttons draw an icon at its own size, so each file is made to fit its
# button (the top row is 41 pixels high, the category buttons 67).
def icon_files():
    return {
        '1.png': (glyphs.shield, PURPLE, 48),
        'reload_256x256.png': (glyphs.refresh, ORANGE, 48),
        'Search Computer.png': (glyphs.magnifier, GREEN, 48),
        'Control Panel.png': (glyphs.sliders, BLUE, 48),
        'package_games_sports.png': (glyphs.gears, SLATE, 26),
        'up.png': (glyphs.up_arrow, GREEN, 26),
        'xfce-man.png': (glyphs.question, BLUE, 26),
        'emblem-info.png': (glyphs.info, TEAL, 26),
    }
