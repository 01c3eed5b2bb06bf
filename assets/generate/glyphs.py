"""White pictograms and coloured tiles for the launcher's icons. Each glyph draws into a square box
(x, y, size) of a canvas; coordinates inside are fractions of the box."""
import math
from raster import (arc_points, circle, clamp, linear, mix, outline, polygon, rect, rgb, ring, rounded_rect,
                    solid, stroke, subtract, union, intersect, moved)

WHITE = (1.0, 1.0, 1.0, 1.0)


class Box:
    def __init__(self, x, y, size):
        self.x, self.y, self.s = x, y, size

    def p(self, fx, fy):
        return (self.x + fx * self.s, self.y + fy * self.s)

    def pts(self, *fs):
        return [self.p(fx, fy) for fx, fy in fs]

    def w(self, f):
        return f * self.s


def tile(canvas, box, top, bottom, radius=0.22, shadow=True):
    """A rounded square with a vertical gradient, a soft shadow and a gloss on its upper half."""
    x, y, s = box.x, box.y, box.s
    if shadow:
        canvas.fill(rounded_rect(x + s * 0.04, y + s * 0.08, x + s * 0.98, y + s * 1.0, s * radius),
                    solid((0, 0, 0, 1)), opacity=0.28, soft=max(1.0, s * 0.05))
    body = rounded_rect(x + s * 0.02, y + s * 0.02, x + s * 0.96, y + s * 0.94, s * radius)
    canvas.fill(body, linear(x, y, x, y + s, [(0.0, top), (1.0, bottom)]))
    gloss = intersect(body, circle(x + s * 0.49, y - s * 0.55, s * 1.0))
    canvas.fill(gloss, linear(x, y, x, y + s * 0.5, [(0.0, (1, 1, 1, 0.45)), (1.0, (1, 1, 1, 0.08))]))
    canvas.fill(outline(body, max(1.0, s * 0.02)), solid(mix(bottom, (0, 0, 0, 1), 0.25)), opacity=0.6)


def draw(canvas, shapes, colour=WHITE, opacity=1.0):
    for shape in shapes:
        canvas.fill(shape, solid(colour), opacity)


# --- pictograms (lists of shapes) ---

def broom(b):
    return [stroke(b.pts((0.72, 0.18), (0.45, 0.52)), b.w(0.07)),
            polygon(b.pts((0.36, 0.46), (0.55, 0.62), (0.42, 0.84), (0.2, 0.78), (0.16, 0.66))),
            stroke(b.pts((0.25, 0.7), (0.3, 0.8)), b.w(0.03))]


def cube(b):
    hexagon = b.pts((0.5, 0.18), (0.78, 0.33), (0.78, 0.67), (0.5, 0.82), (0.22, 0.67), (0.22, 0.33))
    return [stroke(hexagon + [hexagon[0]], b.w(0.06)),
            stroke(b.pts((0.22, 0.33), (0.5, 0.48), (0.78, 0.33)), b.w(0.06)),
            stroke(b.pts((0.5, 0.48), (0.5, 0.82)), b.w(0.06))]


def globe(b):
    cx, cy = b.p(0.5, 0.5)
    r = b.w(0.3)
    return [ring(cx, cy, r, b.w(0.06)),
            stroke(arc_points(cx + r * 1.1, cy, r * 1.45, 135, 225), b.w(0.045)),
            stroke(arc_points(cx - r * 1.1, cy, r * 1.45, -45, 45), b.w(0.045)),
            stroke([(cx - r, cy), (cx + r, cy)], b.w(0.045))]


def arrow_curve(b):
    cx, cy = b.p(0.42, 0.6)
    return [stroke(arc_points(cx, cy, b.w(0.24), 180, 300), b.w(0.08)),
            polygon(b.pts((0.5, 0.22), (0.78, 0.34), (0.56, 0.52)))]


def package(b):
    return [stroke(b.pts((0.2, 0.38), (0.5, 0.24), (0.8, 0.38), (0.8, 0.72), (0.5, 0.86), (0.2, 0.72), (0.2, 0.38)), b.w(0.06)),
            stroke(b.pts((0.2, 0.38), (0.5, 0.52), (0.8, 0.38)), b.w(0.06)),
            stroke(b.pts((0.5, 0.52), (0.5, 0.86)), b.w(0.06)),
            stroke(b.pts((0.35, 0.31), (0.65, 0.45)), b.w(0.05))]


def rocket(b):
    body = polygon(b.pts((0.5, 0.12), (0.64, 0.32), (0.64, 0.66), (0.36, 0.66), (0.36, 0.32)))
    window = circle(*b.p(0.5, 0.4), b.w(0.06))
    return [subtract(body, window),
            polygon(b.pts((0.36, 0.5), (0.22, 0.72), (0.36, 0.66))),
            polygon(b.pts((0.64, 0.5), (0.78, 0.72), (0.64, 0.66))),
            polygon(b.pts((0.42, 0.7), (0.58, 0.7), (0.5, 0.88)))]


def gear(b, fx=0.5, fy=0.5, scale=1.0):
    cx, cy = b.p(fx, fy)
    r = b.w(0.2 * scale)
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        ca, sa = math.cos(a), math.sin(a)
        w, l0, l1 = r * 0.28, r * 0.8, r * 1.38
        teeth.append(polygon([(cx + ca * l0 - sa * w, cy + sa * l0 + ca * w), (cx + ca * l1 - sa * w, cy + sa * l1 + ca * w),
                              (cx + ca * l1 + sa * w, cy + sa * l1 - ca * w), (cx + ca * l0 + sa * w, cy + sa * l0 - ca * w)]))
    return [subtract(union(circle(cx, cy, r), *teeth), circle(cx, cy, r * 0.42))]


def gears(b):
    return gear(b, 0.4, 0.42, 0.95) + gear(b, 0.7, 0.72, 0.6)


def window_list(b):
    return [outline(rounded_rect(*b.p(0.18, 0.2), *b.p(0.82, 0.8), b.w(0.06)), b.w(0.06)),
            stroke(b.pts((0.18, 0.33), (0.82, 0.33)), b.w(0.05))] + \
        [stroke(b.pts((0.3, y), (0.3 + l, y)), b.w(0.06)) for y, l in ((0.47, 0.38), (0.59, 0.26), (0.71, 0.32))]


def bolt(b):
    return [polygon(b.pts((0.56, 0.12), (0.26, 0.56), (0.47, 0.56), (0.4, 0.88), (0.74, 0.42), (0.53, 0.42), (0.62, 0.12)))]


def disk(b):
    cx, cy = b.p(0.46, 0.48)
    return [subtract(circle(cx, cy, b.w(0.3)), circle(cx, cy, b.w(0.08))),
            circle(cx, cy, b.w(0.035))]


def check(b, fx=0.62, fy=0.66, scale=1.0):
    def q(dx, dy):
        return (b.x + (fx + dx * scale) * b.s, b.y + (fy + dy * scale) * b.s)
    return [stroke([q(-0.16, 0.0), q(-0.05, 0.11), q(0.17, -0.13)], b.w(0.09 * scale))]


def badge(canvas, b, fx, fy, r, colour):
    """A small round badge with a white rim, for marks drawn over a pictogram."""
    cx, cy = b.p(fx, fy)
    canvas.fill(circle(cx, cy, b.w(r + 0.03)), solid(WHITE))
    canvas.fill(circle(cx, cy, b.w(r)), solid(colour))


def eye(b):
    almond = intersect(circle(*b.p(0.5, 0.86), b.w(0.46)), circle(*b.p(0.5, 0.14), b.w(0.46)))
    return [subtract(almond, circle(*b.p(0.5, 0.5), b.w(0.15))), circle(*b.p(0.5, 0.5), b.w(0.08))]


def shield(b):
    pts = b.pts((0.5, 0.14), (0.78, 0.24), (0.76, 0.5)) + arc_points(*b.p(0.5, 0.5), b.w(0.26), 0, 90, 8)[1:] + \
        arc_points(*b.p(0.5, 0.5), b.w(0.26), 90, 180, 8)[1:] + b.pts((0.22, 0.24))
    return [polygon(pts)]


def network(b):
    nodes = [(0.5, 0.22), (0.24, 0.72), (0.76, 0.72)]
    return [stroke(b.pts(nodes[0], nodes[1], nodes[2], nodes[0]), b.w(0.05))] + \
        [circle(*b.p(*n), b.w(0.1)) for n in nodes]


def lock(b, fx=0.5, fy=0.56, scale=1.0):
    def q(dx, dy):
        return (b.x + (fx + dx * scale) * b.s, b.y + (fy + dy * scale) * b.s)
    body = rounded_rect(*q(-0.22, -0.06), *q(0.22, 0.26), b.w(0.05 * scale))
    return [subtract(body, circle(*q(0.0, 0.09), b.w(0.05 * scale))),
            stroke(arc_points(*q(0.0, -0.12), b.w(0.14 * scale), 180, 360) + [q(0.14, -0.06)] , b.w(0.07 * scale)),
            stroke([q(-0.14, -0.12), q(-0.14, -0.06)], b.w(0.07 * scale))]


def no_entry(b):
    cx, cy = b.p(0.5, 0.5)
    return [ring(cx, cy, b.w(0.28), b.w(0.08)),
            stroke(b.pts((0.31, 0.31), (0.69, 0.69)), b.w(0.08))]


def document(b):
    page = polygon(b.pts((0.26, 0.14), (0.6, 0.14), (0.76, 0.3), (0.76, 0.86), (0.26, 0.86)))
    lines = [stroke(b.pts((0.36, y), (0.66, y)), b.w(0.045)) for y in (0.46, 0.58, 0.7)]
    return [subtract(page, union(*lines)), polygon(b.pts((0.6, 0.14), (0.6, 0.3), (0.76, 0.3)))]


def shred(b):
    return [polygon(b.pts((0.26, 0.14), (0.6, 0.14), (0.76, 0.3), (0.76, 0.5), (0.26, 0.5))),
            rect(*b.p(0.18, 0.52), *b.p(0.84, 0.6))] + \
        [stroke(b.pts((x, 0.66), (x, 0.86)), b.w(0.05)) for x in (0.32, 0.44, 0.56, 0.68)]


def screen(b):
    return [outline(rounded_rect(*b.p(0.16, 0.2), *b.p(0.84, 0.66), b.w(0.05)), b.w(0.07)),
            stroke(b.pts((0.5, 0.68), (0.5, 0.78)), b.w(0.07)),
            stroke(b.pts((0.34, 0.82), (0.66, 0.82)), b.w(0.07))]


def chip(b):
    shapes = [subtract(rounded_rect(*b.p(0.28, 0.28), *b.p(0.72, 0.72), b.w(0.05)),
                       rect(*b.p(0.38, 0.38), *b.p(0.62, 0.62)))]
    for f in (0.36, 0.5, 0.64):
        shapes += [stroke(b.pts((f, 0.14), (f, 0.26)), b.w(0.05)), stroke(b.pts((f, 0.74), (f, 0.86)), b.w(0.05)),
                   stroke(b.pts((0.14, f), (0.26, f)), b.w(0.05)), stroke(b.pts((0.74, f), (0.86, f)), b.w(0.05))]
    return shapes


def gauge(b):
    cx, cy = b.p(0.5, 0.62)
    return [stroke(arc_points(cx, cy, b.w(0.32), 180, 360), b.w(0.08)),
            stroke([(cx, cy), b.p(0.68, 0.4)], b.w(0.07)),
            circle(cx, cy, b.w(0.07))]


def magnifier(b):
    cx, cy = b.p(0.43, 0.43)
    return [ring(cx, cy, b.w(0.2), b.w(0.08)), stroke(b.pts((0.58, 0.58), (0.8, 0.8)), b.w(0.11))]


def sliders(b):
    shapes = []
    for fx, knob in ((0.3, 0.36), (0.5, 0.64), (0.7, 0.44)):
        shapes += [stroke(b.pts((fx, 0.18), (fx, 0.82)), b.w(0.05)), circle(*b.p(fx, knob), b.w(0.08))]
    return shapes


def up_arrow(b):
    return [polygon(b.pts((0.5, 0.14), (0.82, 0.48), (0.62, 0.48), (0.62, 0.84), (0.38, 0.84), (0.38, 0.48), (0.18, 0.48)))]


def info(b):
    return [circle(*b.p(0.5, 0.27), b.w(0.07)), stroke(b.pts((0.5, 0.44), (0.5, 0.78)), b.w(0.12))]


def question(b):
    cx, cy = b.p(0.5, 0.36)
    return [stroke(arc_points(cx, cy, b.w(0.15), 180, 405) + b.pts((0.5, 0.6)), b.w(0.1)),
            circle(*b.p(0.5, 0.78), b.w(0.065))]


def exclamation(b):
    return [stroke(b.pts((0.5, 0.22), (0.5, 0.58)), b.w(0.13)), circle(*b.p(0.5, 0.77), b.w(0.075))]


def refresh(b):
    cx, cy = b.p(0.5, 0.5)
    r = b.w(0.26)
    return [stroke(arc_points(cx, cy, r, 200, 330), b.w(0.08)), stroke(arc_points(cx, cy, r, 20, 150), b.w(0.08)),
            polygon([(cx + r * math.cos(math.radians(340)) + b.w(0.12), cy + r * math.sin(math.radians(340))),
                     (cx + r * math.cos(math.radians(340)) - b.w(0.12), cy + r * math.sin(math.radians(340))),
                     (cx + r * math.cos(math.radians(360)), cy + b.w(0.1))]),
            polygon([(cx - r * math.cos(math.radians(340)) - b.w(0.12), cy - r * math.sin(math.radians(340))),
                     (cx - r * math.cos(math.radians(340)) + b.w(0.12), cy - r * math.sin(math.radians(340))),
                     (cx - r, cy - b.w(0.1))])]


def key(b):
    cx, cy = b.p(0.34, 0.4)
    return [subtract(circle(cx, cy, b.w(0.16)), circle(cx, cy, b.w(0.06))),
            stroke(b.pts((0.45, 0.51), (0.8, 0.86)), b.w(0.08)),
            stroke(b.pts((0.66, 0.72), (0.74, 0.64)), b.w(0.07)),
            stroke(b.pts((0.74, 0.8), (0.82, 0.72)), b.w(0.07))]


def waves(b, top=0.45):
    return [stroke([b.p(0.1 + i * 0.02, top + row * 0.16 + 0.05 * math.sin(i * 0.5 + row)) for i in range(41)], b.w(0.06))
            for row in range(3)]
