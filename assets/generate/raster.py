"""A small antialiased rasteriser and the file writers the suite's artwork needs.

Shapes are signed distance functions (negative inside); a pixel's coverage comes from the distance
at its centre, so edges are smooth without supersampling. Colours are kept premultiplied as floats
0..1 and composited source-over. Everything is deterministic: the same code gives the same bytes.
"""
import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def rgb(hex_text, alpha=1.0):
    """'#rrggbb' to an (r, g, b, a) tuple of floats, not premultiplied."""
    h = hex_text.lstrip('#')
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


# --- shapes: each is (sdf(x, y), bounding box (x0, y0, x1, y1)) ---

def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return (sdf, (x0, y0, x1, y1))


def rect(x0, y0, x1, y1):
    return rounded_rect(x0, y0, x1, y1, 0.0)


def _segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else clamp(((x - ax) * dx + (y - ay) * dy) / length2)
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def stroke(points, width):
    """A polyline of the given width with round joins and caps."""
    half = width / 2.0
    segments = list(zip(points, points[1:])) or [(points[0], points[0])]

    def sdf(x, y):
        return min(_segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in segments) - half
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (sdf, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half))


def arc_points(cx, cy, r, start_deg, end_deg, steps=None):
    """Points along a circular arc; angles in degrees, 0 to the right, counting clockwise (screen)."""
    steps = steps or max(4, int(abs(end_deg - start_deg) / 6))
    return [(cx + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
             cy + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / steps))) for i in range(steps + 1)]


def polygon(points):
    n = len(points)

    def sdf(x, y):
        d = min(_segment_distance(x, y, points[i][0], points[i][1], points[(i + 1) % n][0], points[(i + 1) % n][1])
                for i in range(n))
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return -d if inside else d
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (sdf, (min(xs), min(ys), max(xs), max(ys)))


def ring(cx, cy, r, width):
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2.0,
            (cx - r - width, cy - r - width, cx + r + width, cy + r + width))


def union(*shapes):
    return (lambda x, y: min(s[0](x, y) for s in shapes),
            (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes),
             max(s[1][2] for s in shapes), max(s[1][3] for s in shapes)))


def subtract(shape, cut):
    return (lambda x, y: max(shape[0](x, y), -cut[0](x, y)), shape[1])


def intersect(shape, other):
    return (lambda x, y: max(shape[0](x, y), other[0](x, y)), shape[1])


def outline(shape, width):
    return (lambda x, y: abs(shape[0](x, y)) - width / 2.0,
            (shape[1][0] - width, shape[1][1] - width, shape[1][2] + width, shape[1][3] + width))


def moved(shape, dx, dy):
    b = shape[1]
    return (lambda x, y: shape[0](x - dx, y - dy), (b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy))


# --- paints: colour at a point ---

def solid(colour):
    return lambda x, y: colour


def linear(x0, y0, x1, y1, stops):
    """stops: [(t, colour), ...] with t from 0 to 1 along the line from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1.0

    def paint(x, y):
        t = clamp(((x - x0) * dx + (y - y0) * dy) / length2)
        for (ta, ca), (tb, cb) in zip(stops, stops[1:]):
            if t <= tb:
                return mix(ca, cb, 0.0 if tb == ta else (t - ta) / (tb - ta))
        return stops[-1][1]
    return paint


def radial(cx, cy, r, stops):
    def paint(x, y):
        t = clamp(math.hypot(x - cx, y - cy) / r)
        for (ta, ca), (tb, cb) in zip(stops, stops[1:]):
            if t <= tb:
                return mix(ca, cb, 0.0 if tb == ta else (t - ta) / (tb - ta))
        return stops[-1][1]
    return paint


class Canvas:
    """RGBA pixels, premultiplied floats, row 0 at the top."""

    def __init__(self, width, height, background=None):
        self.width, self.height = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        if background:
            self.fill(rect(0, 0, width, height), solid(background))

    def fill(self, shape, paint, opacity=1.0, soft=1.0):
        """Composites `paint` over the pixels that `shape` covers; `soft` widens the edge (shadows)."""
        sdf, (bx0, by0, bx1, by1) = shape
        pad = soft + 1
        x0, y0 = max(0, int(math.floor(bx0 - pad))), max(0, int(math.floor(by0 - pad)))
        x1, y1 = min(self.width, int(math.ceil(bx1 + pad))), min(self.height, int(math.ceil(by1 + pad)))
        for y in range(y0, y1):
            row = y * self.width
            cy = y + 0.5
            for x in range(x0, x1):
                cx = x + 0.5
                cover = clamp(0.5 - sdf(cx, cy) / soft)
                if cover <= 0.0:
                    continue
                r, g, b, a = paint(cx, cy)
                a *= cover * opacity
                if a <= 0.0:
                    continue
                p = self.px[row + x]
                keep = 1.0 - a
                p[0] = r * a + p[0] * keep
                p[1] = g * a + p[1] * keep
                p[2] = b * a + p[2] * keep
                p[3] = a + p[3] * keep

    def fill_band(self, x0, y0, x1, y1, top, bottom):
        """An axis-aligned rectangle of whole pixels with a vertical gradient (fast path for grounds)."""
        for y in range(max(0, y0), min(self.height, y1)):
            t = 0.0 if y1 - y0 <= 1 else (y - y0) / float(y1 - y0 - 1)
            r, g, b, a = mix(top, bottom, t)
            keep = 1.0 - a
            row = y * self.width
            for x in range(max(0, x0), min(self.width, x1)):
                p = self.px[row + x]
                p[0] = r * a + p[0] * keep
                p[1] = g * a + p[1] * keep
                p[2] = b * a + p[2] * keep
                p[3] = a + p[3] * keep

    def paste(self, other, left, top, opacity=1.0):
        for y in range(other.height):
            ty = top + y
            if not 0 <= ty < self.height:
                continue
            for x in range(other.width):
                tx = left + x
                if not 0 <= tx < self.width:
                    continue
                s = other.px[y * other.width + x]
                a = s[3] * opacity
                if a <= 0.0:
                    continue
                p = self.px[ty * self.width + tx]
                keep = 1.0 - a
                for i in range(3):
                    p[i] = s[i] * opacity + p[i] * keep
                p[3] = a + p[3] * keep

    def scaled(self, width, height):
        """A box-filtered copy at a smaller size."""
        out = Canvas(width, height)
        sx, sy = self.width / width, self.height / height
        for y in range(height):
            ya, yb = int(y * sy), max(int(y * sy) + 1, int((y + 1) * sy))
            for x in range(width):
                xa, xb = int(x * sx), max(int(x * sx) + 1, int((x + 1) * sx))
                acc = [0.0, 0.0, 0.0, 0.0]
                n = 0
                for yy in range(ya, min(yb, self.height)):
                    for xx in range(xa, min(xb, self.width)):
                        s = self.px[yy * self.width + xx]
                        for i in range(4):
                            acc[i] += s[i]
                        n += 1
                out.px[y * width + x] = [v / max(n, 1) for v in acc]
        return out

    def rgba_bytes(self):
        """Straight (not premultiplied) RGBA bytes, row by row from the top."""
        out = bytearray()
        for r, g, b, a in self.px:
            if a <= 0.0:
                out += b'\0\0\0\0'
                continue
            out += bytes((int(round(clamp(r / a) * 255)), int(round(clamp(g / a) * 255)),
                          int(round(clamp(b / a) * 255)), int(round(clamp(a) * 255))))
        return bytes(out)


def png_bytes(canvas):
    raw = canvas.rgba_bytes()
    stride = canvas.width * 4
    rows = b''.join(b'\0' + raw[y * stride:(y + 1) * stride] for y in range(canvas.height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack('>IIBBBBB', canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')


def ico_bytes(canvases):
    """An icon file with one 32-bit entry per canvas (square, at most 256 pixels)."""
    images = []
    for c in canvases:
        raw = c.rgba_bytes()
        xor = bytearray()
        for y in reversed(range(c.height)):
            for x in range(c.width):
                r, g, b, a = raw[(y * c.width + x) * 4:(y * c.width + x) * 4 + 4]
                xor += bytes((b, g, r, a))
        mask_stride = ((c.width + 31) // 32) * 4
        mask = bytes(mask_stride * c.height)  # the alpha channel decides; the AND mask keeps all
        header = struct.pack('<IiiHHIIiiII', 40, c.width, c.height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((c.width, c.height, header + bytes(xor) + mask))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for w, h, data in images:
        out += struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(d for _, _, d in images)
