#!/usr/bin/env python3
"""Draws the stage fragments the circuit diagrams are composed from.

Run from the repository root:  python3 tools/schematics/make_fragments.py
It rewrites tools/schematics/fragments/<IC>/*.svg; compose_schematics then
composes the diagrams under data/graphics/schematic/ic from them. The
fragments are committed, so the build does not need Python.

All fragments share one grid in twips (1440 per inch), each stage in its own
columns: the line input left of x = 13000, the IC from there to x = 22500,
the lamp configuration right of it. Wires cross a stage border only at the
connection points below, so any input, IC and configuration drawn here join
up. Every designator is one <text> at an absolute position (the baseline);
pin names, net names and the IC's type are drawn as strokes, never as text,
so that no other text can be read as a designator.

The symbol of every part with a designator is one <g data-pins="..."> that
holds the symbol's own strokes and its designator; data-pins lists its
terminals as name:x,y. A pin that exists only with another part is a
<g data-pins="..." data-of="U1"> of its own, without a designator. Wires are <line> and <polyline> elements outside the
symbols; the checker joins terminals and wires into nets and refuses a
terminal that touches none.
"""
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "tools", "schematics", "fragments")

INK = "#1b1f24"
HEIGHT = 11800
X_IC, X_CF = 13000, 22500          # stage borders
# Connection points on the borders: y of each net crossing them.
Y_BUS = 1000                       # DC bus, input -> IC -> configuration
Y_VCC = 3400                       # start-up supply, input -> IC
Y_VFB = 5000                       # bus divider tap, input -> IC
Y_GPFC = 5500                      # PFC gate drive, IC -> input
Y_ISPFC = 6000                     # PFC / converter current sense, input -> IC
Y_HB = 5800                        # half-bridge midpoint, IC -> configuration
Y_ZCD = 4800                       # PFC choke's auxiliary winding, input -> IC
Y_VDC = 10400                      # the IC stage's bus divider tap, IC -> U2's feedback
# The end-of-life sense line, IC -> configuration, runs below every part: eol_row(ic).
FONT = 'font-family="Liberation Sans" font-size="170" fill="%s" stroke="none"' % INK


def fmt(v):
    v = round(v)
    return str(int(v))


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


# ---------------------------------------------------------------- strokes
# Pin names, net names and type names drawn as lines on a 4 x 6 grid.
GLYPHS = {
    "A": [[(0, 6), (0, 2), (2, 0), (4, 2), (4, 6)], [(0, 3.5), (4, 3.5)]],
    "B": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(0, 0), (3, 0), (4, 1), (4, 2), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2, 6), (4, 4), (4, 2), (2, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.5), (2, 3.5)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(1, 0), (3, 0)], [(2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 4)], [(1.3, 3), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "Q": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)], [(2.5, 4.5), (4, 6)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 3), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "0": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)], [(0.5, 5), (3.5, 1)]],
    "1": [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "3": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)], [(1.5, 3), (3, 3)]],
    "4": [[(3, 6), (3, 0), (0, 4), (4, 4)]],
    "5": [[(4, 0), (0, 0), (0, 3), (3, 3), (4, 4), (4, 5), (3, 6), (0, 6)]],
    "6": [[(3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)]],
    "7": [[(0, 0), (4, 0), (1, 6)]],
    "8": [[(1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1, 3), (0, 2), (0, 1), (1, 0)],
          [(1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5), (0, 4), (1, 3)]],
    "9": [[(1, 6), (3, 6), (4, 5), (4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (4, 3)]],
    "+": [[(0, 3), (4, 3)], [(2, 1), (2, 5)]],
    "-": [[(0.5, 3), (3.5, 3)]],
}


def strokes(text, x, y, h, anchor="start"):
    """A path drawing `text` with its baseline at y, h twips high."""
    u = h / 6.0
    width = (len(text) * 6 - 2) * u
    if anchor == "middle":
        x -= width / 2
    elif anchor == "end":
        x -= width
    d = []
    for i, ch in enumerate(text):
        for stroke in GLYPHS.get(ch, []):
            d.append("M" + " L".join("%s,%s" % (fmt(x + (i * 6 + px) * u), fmt(y - h + py * u)) for px, py in stroke))
    sw = max(8, round(h / 9))
    return '<path d="%s" stroke-width="%d"/>' % (" ".join(d), sw)


# ---------------------------------------------------------------- sheet
class Sheet:
    """One fragment: plain wires and shapes, and groups per part."""

    def __init__(self, x0, x1, title):
        self.x0, self.x1, self.title = x0, x1, title
        self.items = []

    def add(self, *elements):
        self.items.extend(elements)

    def part(self, ref, elements):
        self.items.append('<g data-ref="%s">\n  %s\n </g>' % (ref, "\n  ".join(elements)))

    def only_with(self, ref, elements):
        """Wires that exist only when the design has part `ref`."""
        self.part(ref, elements)

    def wire(self, *points):
        self.items.append(wire(*points))

    def dot(self, x, y):
        self.items.append(dot(x, y))

    def svg(self):
        body = "\n ".join(self.items)
        return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%d 0 %d %d">\n'
                '<g fill="none" stroke="%s" stroke-width="14" stroke-linecap="round" stroke-linejoin="round">\n'
                ' %s\n</g>\n</svg>\n' % (self.x0, self.x1 - self.x0, HEIGHT, INK, body))


def wire(*points):
    if len(points) == 2:
        (x1, y1), (x2, y2) = points
        return '<line x1="%s" y1="%s" x2="%s" y2="%s"/>' % (fmt(x1), fmt(y1), fmt(x2), fmt(y2))
    return '<polyline points="%s"/>' % pts(points)


def dot(x, y):
    return '<circle cx="%s" cy="%s" r="40" fill="%s" stroke="none"/>' % (fmt(x), fmt(y), INK)


def sym(pins, elements, of=None):
    """A part's symbol: its strokes and designator, with its terminals by name; or, `of`
    a part drawn elsewhere, more terminals of that part (pins that exist only with
    other parts of the design)."""
    names = " ".join("%s:%s,%s" % (n, fmt(x), fmt(y)) for n, (x, y) in pins)
    extra = ' data-of="%s"' % of if of else ""
    return '<g data-pins="%s"%s>\n  %s\n </g>' % (names, extra, "\n  ".join(elements))


def terminal(x, y):
    return '<circle cx="%s" cy="%s" r="60" fill="#ffffff"/>' % (fmt(x), fmt(y))


def label(ref, x, y, anchor="start"):
    a = "" if anchor == "start" else ' text-anchor="%s"' % anchor
    return '<text x="%s" y="%s" %s%s>%s</text>' % (fmt(x), fmt(y), FONT, a, ref)


def ground(x, y):
    """The ground net: a stem from (x, y), which is a wire, and the bars below it."""
    return (wire((x, y), (x, y + 120)) +
            '<path d="M%s,%s H%s M%s,%s H%s M%s,%s H%s"/>'
            % (fmt(x - 160), fmt(y + 120), fmt(x + 160),
               fmt(x - 100), fmt(y + 180), fmt(x + 100), fmt(x - 40), fmt(y + 240), fmt(x + 40)))


class Frame:
    """Local axis of a two-terminal part from a to b: u along, v across."""

    def __init__(self, a, b):
        self.a, self.b = a, b
        dx, dy = b[0] - a[0], b[1] - a[1]
        self.length = math.hypot(dx, dy)
        self.dx, self.dy = dx / self.length, dy / self.length
        self.mx, self.my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2

    def p(self, u, v):
        return (self.mx + u * self.dx - v * self.dy, self.my + u * self.dy + v * self.dx)

    def leads(self, half):
        return [wire(self.a, self.p(-half, 0)), wire(self.p(half, 0), self.b)]

    def vertical(self):
        return abs(self.dx) < 0.5


def place_label(f, ref, side, gap):
    """Beside a vertical part (side "r"/"l"), above/below a horizontal one ("t"/"b")."""
    if f.vertical():
        if side == "l":
            return label(ref, f.mx - gap, f.my + 60, "end")
        return label(ref, f.mx + gap, f.my + 60)
    if side == "b":
        return label(ref, f.mx, f.my + gap + 120, "middle")
    return label(ref, f.mx, f.my - gap, "middle")


def two_terminal(kind, ref, a, b, side="r"):
    f = Frame(a, b)
    e = []
    if kind == "R" or kind == "RV":
        e += f.leads(200)
        c = [f.p(-200, -70), f.p(200, -70), f.p(200, 70), f.p(-200, 70)]
        e.append('<polygon points="%s" stroke-width="16"/>' % pts(c))
        if kind == "RV":
            e.append(wire(f.p(-260, 150), f.p(180, -150), f.p(260, -150)))
        gap = 150
    elif kind in ("C", "CE"):
        e += f.leads(40)
        e.append('<path d="M%s,%s L%s,%s" stroke-width="24"/>' % (*map(fmt, f.p(-40, -160)), *map(fmt, f.p(-40, 160))))
        if kind == "C":
            e.append('<path d="M%s,%s L%s,%s" stroke-width="24"/>' % (*map(fmt, f.p(40, -160)), *map(fmt, f.p(40, 160))))
        else:
            c0, c1, c2, c3 = f.p(80, -160), f.p(30, -60), f.p(30, 60), f.p(80, 160)
            e.append('<path d="M%s,%s C%s,%s %s,%s %s,%s" stroke-width="24"/>'
                     % tuple(map(fmt, (*c0, *c1, *c2, *c3))))
            e.append(wire(f.p(-150, -170), f.p(-150, -90)))
            e.append(wire(f.p(-190, -130), f.p(-110, -130)))
        gap = 240 if f.vertical() else 200
    elif kind == "L":
        e += f.leads(240)
        d = "M%s,%s" % tuple(map(fmt, f.p(-240, 0)))
        for i in range(4):
            u0 = -240 + i * 120
            d += " C%s,%s %s,%s %s,%s" % tuple(map(fmt, (*f.p(u0, -160), *f.p(u0 + 120, -160), *f.p(u0 + 120, 0))))
        e.append('<path d="%s" stroke-width="16"/>' % d)
        gap = 230
        if f.vertical():
            side = "l" if side == "l" else "r"
    elif kind in ("D", "Z"):
        e += f.leads(120)
        tri = [f.p(-120, -130), f.p(-120, 130), f.p(100, 0)]
        e.append('<polygon points="%s" fill="%s" stroke-width="10"/>' % (pts(tri), INK))
        if kind == "D":
            e.append('<path d="M%s,%s L%s,%s" stroke-width="22"/>' % (*map(fmt, f.p(110, -140)), *map(fmt, f.p(110, 140))))
        else:  # a suppressor diode: the cathode bar bent at both ends
            e.append('<path d="M%s,%s L%s,%s L%s,%s L%s,%s" stroke-width="22"/>'
                     % (*map(fmt, f.p(50, -190)), *map(fmt, f.p(110, -140)), *map(fmt, f.p(110, 140)),
                        *map(fmt, f.p(170, 190))))
        gap = 200
    elif kind == "F":
        e += f.leads(220)
        c = [f.p(-220, -80), f.p(220, -80), f.p(220, 80), f.p(-220, 80)]
        e.append('<polygon points="%s" stroke-width="16"/>' % pts(c))
        e.append(wire(f.p(-220, 0), f.p(220, 0)))
        gap = 150
    elif kind == "W":  # a winding without a designator of its own
        e += f.leads(180)
        d = "M%s,%s" % tuple(map(fmt, f.p(-180, 0)))
        for i in range(3):
            u0 = -180 + i * 120
            d += " C%s,%s %s,%s %s,%s" % tuple(map(fmt, (*f.p(u0, -150), *f.p(u0 + 120, -150), *f.p(u0 + 120, 0))))
        e.append('<path d="%s" stroke-width="14"/>' % d)
        return e
    else:
        raise ValueError(kind)
    if not ref:
        return e
    e.append(place_label(f, ref, side, gap))
    return [sym((("1", a), ("2", b)), e)]


def nmos(ref, drain, gate_side="l", label_side=None):
    """N-channel MOSFET: drain at `drain`, source 800 below, gate 400 to the side at mid height."""
    x, y = drain
    s = -1 if gate_side == "l" else 1
    xc = x + s * 160          # channel
    xg = xc + s * 70          # gate plate
    e = [wire((x, y), (x, y + 220), (xc, y + 220)),
         wire((x, y + 800), (x, y + 580), (xc, y + 580)),
         wire((xc, y + 400), (x, y + 400), (x, y + 580)),
         '<path d="M%s,%s V%s M%s,%s V%s M%s,%s V%s" stroke-width="22"/>'
         % (fmt(xc), fmt(y + 160), fmt(y + 280), fmt(xc), fmt(y + 340), fmt(y + 460), fmt(xc), fmt(y + 520), fmt(y + 640)),
         '<path d="M%s,%s V%s" stroke-width="16"/>' % (fmt(xg), fmt(y + 200), fmt(y + 600)),
         wire((x + s * 400, y + 400), (xg, y + 400)),
         '<polygon points="%s" fill="%s" stroke-width="8"/>'
         % (pts([(xc - s * 15, y + 400), (xc - s * 120, y + 345), (xc - s * 120, y + 455)]), INK)]
    side = label_side or ("r" if gate_side == "l" else "l")
    if side == "r":
        e.append(label(ref, x + 120, y + 330))
    else:
        e.append(label(ref, x - 120, y + 330, "end"))
    return [sym((("D", (x, y)), ("G", (x + s * 400, y + 400)), ("S", (x, y + 800))), e)]


def npn(ref, collector, base_side="l", label_side=None):
    x, y = collector
    s = -1 if base_side == "l" else 1
    xb = x + s * 200
    e = [wire((x, y), (x, y + 200), (xb, y + 330)),
         wire((xb, y + 470), (x, y + 600), (x, y + 800)),
         '<path d="M%s,%s V%s" stroke-width="24"/>' % (fmt(xb), fmt(y + 220), fmt(y + 580)),
         wire((x + s * 400, y + 400), (xb, y + 400)),
         '<polygon points="%s" fill="%s" stroke-width="8"/>'
         % (pts([(x, y + 600), (x + s * 110, y + 500), (x + s * 30, y + 480)]), INK),
         '<circle cx="%s" cy="%s" r="300"/>' % (fmt(x + s * 80), fmt(y + 400))]
    side = label_side or ("r" if base_side == "l" else "l")
    if side == "r":
        e.append(label(ref, x + 300, y + 330))
    else:
        e.append(label(ref, x - 300, y + 330, "end"))
    return e


def ic_box(ref, name, x1, y1, x2, y2, pins):
    """The IC as a box; pins: (side, position along the side, pin name). Stubs 200 long."""
    e = ['<rect x="%s" y="%s" width="%s" height="%s" stroke-width="22"/>' % (fmt(x1), fmt(y1), fmt(x2 - x1), fmt(y2 - y1)),
         label(ref, x1, y1 - 90)]
    e.append(strokes(name, (x1 + x2) / 2, (y1 + y2) / 2 + 110, 220, "middle"))
    ends = []
    for side, pos, pin in pins:
        if side == "l":
            e.append(wire((x1 - 200, pos), (x1, pos)))
            e.append(strokes(pin, x1 + 60, pos + 50, 100))
            ends.append((pin or "GND", (x1 - 200, pos)))
        elif side == "r":
            e.append(wire((x2, pos), (x2 + 200, pos)))
            e.append(strokes(pin, x2 - 60, pos + 50, 100, "end"))
            ends.append((pin or "GND", (x2 + 200, pos)))
        elif side == "t":
            e.append(wire((pos, y1 - 200), (pos, y1)))
            e.append(strokes(pin, pos, y1 + 160, 100, "middle"))
            ends.append((pin or "GND", (pos, y1 - 200)))
        else:
            e.append(wire((pos, y2), (pos, y2 + 200)))
            e.append(strokes(pin, pos, y2 - 60, 100, "middle"))
            ends.append((pin or "GND", (pos, y2 + 200)))
    return [sym(ends, e)]


def bridge(ref, cx, cy, r=500):
    """Bridge rectifier: AC at the top and bottom corners, - left, + right."""
    top, bot, lft, rgt = (cx, cy - r), (cx, cy + r), (cx - r, cy), (cx + r, cy)
    e = ['<polygon points="%s" stroke-width="12"/>' % pts([top, rgt, bot, lft])]
    for a, b in ((lft, top), (top, rgt), (lft, bot), (bot, rgt)):
        f = Frame(a, b)
        tri = [f.p(-70, -80), f.p(-70, 80), f.p(70, 0)]
        e.append('<polygon points="%s" fill="%s" stroke-width="8"/>' % (pts(tri), INK))
        e.append('<path d="M%s,%s L%s,%s" stroke-width="16"/>' % (*map(fmt, f.p(75, -90)), *map(fmt, f.p(75, 90))))
    e.append(label(ref, cx + 120, cy - r - 200))
    t = {"ac1": top, "ac2": bot, "-": lft, "+": rgt}
    return [sym(t.items(), e)], t


def lamp(x, y1, y2):
    """A fluorescent tube from y1 to y2: filament pins 300 above and below, at x -/+ 300."""
    e = ['<rect x="%s" y="%s" width="800" height="%s" rx="160" stroke-width="18"/>' % (fmt(x - 400), fmt(y1), fmt(y2 - y1))]
    for yp, ye, sgn in ((y1 - 300, y1 + 160, 1), (y2 + 300, y2 - 160, -1)):
        zig = [(x - 300, yp), (x - 300, ye), (x - 150, ye + sgn * 90), (x, ye), (x + 150, ye + sgn * 90), (x + 300, ye), (x + 300, yp)]
        e.append(wire(*zig))
    pins = {"tl": (x - 300, y1 - 300), "tr": (x + 300, y1 - 300), "bl": (x - 300, y2 + 300), "br": (x + 300, y2 + 300)}
    return e, pins


def cm_choke(ref, x1, y1, y2):
    """Common-mode choke: windings in both lines from x1 to x1 + 800, the core between them."""
    e = two_terminal("W", None, (x1 + 800, y1), (x1, y1)) + two_terminal("W", None, (x1, y2), (x1 + 800, y2))
    for dy in (-50, 50):
        ym = (y1 + y2) / 2 + dy
        e.append(wire((x1 + 200, ym), (x1 + 600, ym)))
    e.append(label(ref, x1 + 400, y1 - 140, "middle"))
    return [sym((("1", (x1, y1)), ("2", (x1 + 800, y1)), ("3", (x1, y2)), ("4", (x1 + 800, y2))), e)]


def winding_v(x, y, turns=4, bulge=1):
    """A vertical winding from (x, y) to (x, y + 800) bulging to the side `bulge`."""
    d = "M%s,%s V%s" % (fmt(x), fmt(y), fmt(y + 160))
    step = 480 / turns
    for i in range(turns):
        y0 = y + 160 + i * step
        d += " C%s,%s %s,%s %s,%s" % (fmt(x + bulge * 160), fmt(y0), fmt(x + bulge * 160), fmt(y0 + step), fmt(x), fmt(y0 + step))
    d += " V%s" % fmt(y + 800)
    return '<path d="%s" stroke-width="16"/>' % d


def core(x, y1, y2):
    return [wire((x - 40, y1), (x - 40, y2)), wire((x + 40, y1), (x + 40, y2))]


def flag(x, y, name, side="r"):
    """A net named by a flag: a short lead ending in an open circle and the name in strokes."""
    s = 1 if side == "r" else -1
    e = [wire((x, y), (x + s * 200, y)), '<circle cx="%s" cy="%s" r="50"/>' % (fmt(x + s * 250), fmt(y))]
    e.append(strokes(name, x + s * 360, y + 60, 120, "start" if s > 0 else "end"))
    return e


# ---------------------------------------------------------------- line inputs
def mains_front(sh, with_filter=True, to_bridge=True):
    """Mains terminals, fuse, varistor and (with_filter) the EMI filter, with the lines taken on
    to the bridge rectifier's AC corners at (6200, 3100) and (6200, 4100) when to_bridge."""
    sh.add(terminal(300, 2600), terminal(300, 4600), strokes("L", 100, 2660, 120, "middle"),
           strokes("N", 100, 4660, 120, "middle"))
    sh.wire((360, 2600), (700, 2600))
    sh.wire((360, 4600), (2500, 4600))
    sh.part("F1", two_terminal("F", "F1", (700, 2600), (1500, 2600), "t"))
    sh.wire((1500, 2600), (2500, 2600))
    sh.part("RV1", [wire((1900, 2600), (1900, 3200)), wire((1900, 4000), (1900, 4600))] +
            two_terminal("RV", "RV1", (1900, 3200), (1900, 4000)))
    sh.add(dot(1900, 2600), dot(1900, 4600))
    if not with_filter:
        sh.wire((2500, 2600), (2700, 2600))
        sh.wire((2500, 4600), (2700, 4600))
        sh.part("C1", [wire((2700, 2600), (2700, 3200)), wire((2700, 4000), (2700, 4600))] +
                two_terminal("C", "C1", (2700, 3200), (2700, 4000)))
        return 2700
    sh.part("L1", cm_choke("L1", 2500, 2600, 4600))
    sh.wire((3300, 2600), (4400, 2600))
    if to_bridge:
        sh.wire((3300, 4600), (6200, 4600), (6200, 4100))
    sh.part("C1", [wire((3900, 2600), (3900, 3200)), wire((3900, 4000), (3900, 4600))] +
            two_terminal("C", "C1", (3900, 3200), (3900, 4000)))
    sh.add(dot(3900, 2600), dot(3900, 4600))
    sh.part("L2", two_terminal("L", "L2", (4400, 2600), (5200, 2600), "t"))
    if to_bridge:
        sh.wire((5200, 2600), (6200, 2600), (6200, 3100))
    return 5200


def rsupply(sh, x=12600):
    sh.part("RSUPPLY", [wire((x, Y_BUS), (x, 1800)), wire((x, 2600), (x, Y_VCC), (X_IC, Y_VCC)), dot(x, Y_BUS)] +
            two_terminal("R", "RSUPPLY", (x, 1800), (x, 2600)))


def bus_caps(sh, x, split):
    if split:
        # Two capacitors in series, 200 left of a single one, and a balancing
        # resistor across each at x + 1050 (left of a bus divider at x + 1200),
        # their designators to its left, above and below the capacitors'.
        x -= 200
        xr = x + 1050
        sh.part("CBUS1", [wire((x, Y_BUS), (x, 1600)), dot(x, Y_BUS)] + two_terminal("CE", "CBUS1", (x, 1600), (x, 2400)))
        sh.part("CBUS2", [wire((x, 3200), (x, 3300)), ground(x, 3300)] + two_terminal("CE", "CBUS2", (x, 2400), (x, 3200)))
        sh.part("RBAL1", [dot(xr, Y_BUS), wire((xr, 1800), (xr, 2400), (x, 2400)), dot(x, 2400)] +
                two_terminal("R", "RBAL1", (xr, Y_BUS), (xr, 1800), "l"))
        sh.part("RBAL2", [wire((xr, 2400), (xr, 2700)), dot(xr, 2400), ground(xr, 3300)] +
                two_terminal("R", "RBAL2", (xr, 2700), (xr, 3300), "l"))
    else:
        sh.part("CBUS", [wire((x, Y_BUS), (x, 1800)), dot(x, Y_BUS), ground(x, 2600)] +
                two_terminal("CE", "CBUS", (x, 1800), (x, 2600)))


def boost_choke(x1, y):
    """LPFC: the boost winding from (x1, y), the rectified line, to (x1 + 800, y), the
    switch, and, under the core, the auxiliary winding from Z at (x1, y + 240) to G at
    (x1 + 800, y + 240). The boost winding starts at its dotted line end, the auxiliary
    one at its dotted G end: while the switch is off the switch end stands at the bus,
    and Z rises to (Vbus - Vin) Na / Np, which arms the zero-current detector; while it
    is on, Z falls to -Vin Na / Np."""
    e = two_terminal("L", None, (x1, y), (x1 + 800, y))
    e += two_terminal("W", None, (x1 + 800, y + 240), (x1, y + 240))
    e += [wire((x1 + 200, y + 90), (x1 + 600, y + 90)), wire((x1 + 200, y + 150), (x1 + 600, y + 150)),
          '<circle cx="%s" cy="%s" r="28" fill="%s" stroke="none"/>' % (fmt(x1 + 100), fmt(y - 110), INK),
          '<circle cx="%s" cy="%s" r="28" fill="%s" stroke="none"/>' % (fmt(x1 + 700), fmt(y + 350), INK),
          label("LPFC", x1 + 400, y - 230, "middle")]
    return [sym((("1", (x1, y)), ("2", (x1 + 800, y)), ("Z", (x1, y + 240)), ("G", (x1 + 800, y + 240))), e)]


def input_pfc(sh, key, ic):
    """Bridge and boost PFC stage; the PFC controller U2 or the IC's own PFC pins drive it."""
    mains_front(sh)
    br, t = bridge("BR1", 6200, 3600)
    sh.part("BR1", br + [wire(t["-"], (5500, 3600)), ground(5500, 3600)])
    sh.wire(t["+"], (7000, 3600), (7000, 2000), (7800, 2000))
    sh.part("CIN", [wire((7400, 2000), (7400, 2400)), dot(7400, 2000), ground(7400, 3200)] +
            two_terminal("C", "CIN", (7400, 2400), (7400, 3200)))
    has_u2 = IC_HAS_U2[ic]
    # The auxiliary winding feeds the zero-current detector of the PFC controller
    # through RZCD, which holds the pin's current to what its clamps take: U2's ZCD
    # pin, or the IC's own (which the IC stage draws at Y_ZCD).
    sh.part("LPFC", boost_choke(7800, 2000) + [wire((7800, 2240), (7800, 2560), (8200, 2560), (8200, 2900)),
                                               wire((8600, 2240), (8600, 2400)), ground(8600, 2400)])
    to_pin = (wire((8200, 3700), (8200, 8400), (9300, 8400)) if has_u2 else
              wire((8200, 3700), (8200, Y_ZCD), (X_IC, Y_ZCD)))
    sh.part("RZCD", two_terminal("R", "RZCD", (8200, 2900), (8200, 3700)) + [to_pin])
    sh.wire((8600, 2000), (9200, 2000))
    sh.dot(9000, 2000)
    sh.part("DPFC", two_terminal("D", "DPFC", (9200, 2000), (10000, 2000), "t"))
    sh.wire((10000, 2000), (10200, 2000), (10200, Y_BUS), (X_IC, Y_BUS))
    # The boost switch, its gate at the gate-drive row and its sense resistor.
    gy = Y_GPFC
    sh.wire((9000, 2000), (9000, gy - 400))
    sh.part("MPFC", nmos("MPFC", (9000, gy - 400), "r", "l"))
    sh.wire((9000, gy + 400), (9000, Y_ISPFC + 200))
    sh.part("RS", two_terminal("R", "RS", (9000, Y_ISPFC + 200), (9000, Y_ISPFC + 1000), "l") + [ground(9000, Y_ISPFC + 1000)])
    bus_caps(sh, 10600, key == "UNIV500")
    divider = key != "FBR230" and IC_INPUT_DIVIDER[ic]
    roc = IC_INPUT_ROC[ic]
    if divider:
        sh.part("RFB1", [wire((11800, Y_BUS), (11800, 1200)), dot(11800, Y_BUS)] + two_terminal("R", "RFB1", (11800, 1200), (11800, 2000)))
        sh.part("RFB2", two_terminal("R", "RFB2", (11800, 2000), (11800, 2800)) + [wire((11800, 2800), (11800, 3600))])
        sh.part("RBUS", two_terminal("R", "RBUS", (11800, 3600), (11800, 4400)) + [ground(11800, 4400), dot(11800, 3600)])
    if has_u2:
        ux1, uy1, ux2, uy2 = 9500, 7800, 11000, 9000
        pins = [("t", 9800, "CS"), ("t", 10200, "GD"), ("r", 8200, "VCC"), ("l", 8400, "ZCD"), ("b", 10250, "")]
        if divider:
            pins.append(("t", 10800, "FB"))
        else:  # fed by the bus divider of the IC stage
            pins.append(("b", 10700, "FB"))
        box = ic_box("U2", "PFC", ux1, uy1, ux2, uy2, pins)
        box += [wire((9400, gy), (10200, gy), (10200, uy1 - 200)),
                wire((9000, Y_ISPFC), (9800, Y_ISPFC), (9800, uy1 - 200)), dot(9000, Y_ISPFC),
                wire((ux2 + 200, 8200), (12600, 8200), (12600, Y_VCC)), dot(12600, Y_VCC),
                ground(10250, uy2 + 200)]
        if divider:
            box += [wire((11800, 3600), (10800, 3600), (10800, uy1 - 200))]
        else:
            box += [wire((10700, uy2 + 200), (10700, Y_VDC), (X_IC, Y_VDC))]
        sh.part("U2", box)
    else:
        sh.wire((9400, gy), (X_IC, gy))
        sh.add(dot(9000, Y_ISPFC))
        if not roc:
            sh.wire((9000, Y_ISPFC), (X_IC, Y_ISPFC))
        if divider:
            sh.add(wire((11800, 3600), (12200, 3600), (12200, Y_VFB), (X_IC, Y_VFB)))
    if roc:
        start = (9800, Y_ISPFC) if has_u2 else (9000, Y_ISPFC)
        sh.part("ROC", [wire(start, (10900, Y_ISPFC)), wire((11700, Y_ISPFC), (X_IC, Y_ISPFC))] +
                ([dot(9800, Y_ISPFC)] if has_u2 else []) + two_terminal("R", "ROC", (10900, Y_ISPFC), (11700, Y_ISPFC), "b"))
    rsupply(sh)


def input_doubler(sh):
    # The doubler takes the line after L2 and the neutral to the capacitors' midpoint.
    mains_front(sh, to_bridge=False)
    sh.wire((5200, 2600), (7000, 2600))
    sh.dot(7000, 2600)
    sh.part("D1", two_terminal("D", "D1", (7000, 2200), (7000, 1400)) + [wire((7000, 2600), (7000, 2200)), wire((7000, 1400), (7000, Y_BUS))])
    sh.part("D2", two_terminal("D", "D2", (7000, 3800), (7000, 3000)) + [wire((7000, 3000), (7000, 2600)), ground(7000, 3800)])
    sh.wire((7000, Y_BUS), (X_IC, Y_BUS))
    sh.part("CBUS1", [wire((8600, Y_BUS), (8600, 1600)), dot(8600, Y_BUS), wire((8600, 2400), (8600, 3400))] +
            two_terminal("CE", "CBUS1", (8600, 1600), (8600, 2400)))
    sh.part("CBUS2", two_terminal("CE", "CBUS2", (8600, 3400), (8600, 4200)) + [ground(8600, 4200)])
    sh.wire((3300, 4600), (8000, 4600), (8000, 3000), (8600, 3000))
    sh.dot(8600, 3000)
    rsupply(sh)


def input_rectifier(sh):
    mains_front(sh)
    br, t = bridge("BR1", 6200, 3600)
    sh.part("BR1", br + [wire(t["-"], (5500, 3600)), ground(5500, 3600)])
    sh.wire(t["+"], (7000, 3600), (7000, Y_BUS), (X_IC, Y_BUS))
    bus_caps(sh, 8600, False)
    rsupply(sh)


def diode_bridge(sh, refs, cx, cy, r=600):
    """A bridge of four diodes, each with its own designator: AC at the top and bottom corners."""
    top, bot, lft, rgt = (cx, cy - r), (cx, cy + r), (cx - r, cy), (cx + r, cy)
    for ref, (a, b), side in zip(refs, ((lft, top), (top, rgt), (lft, bot), (bot, rgt)), ("l", "r", "l", "r")):
        f = Frame(a, b)
        e = [wire(a, f.p(-90, 0)), wire(f.p(90, 0), b)]
        tri = [f.p(-90, -90), f.p(-90, 90), f.p(80, 0)]
        e.append('<polygon points="%s" fill="%s" stroke-width="8"/>' % (pts(tri), INK))
        e.append('<path d="M%s,%s L%s,%s" stroke-width="16"/>' % (*map(fmt, f.p(85, -100)), *map(fmt, f.p(85, 100))))
        lx, ly = f.p(0, 0)
        up = ly < cy
        if side == "l":
            e.append(label(ref, lx - 120, ly + (-80 if up else 200), "end"))
        else:
            e.append(label(ref, lx + 120, ly + (-80 if up else 200)))
        sh.part(ref, [sym((("A", a), ("K", b)), e)])
    for p_ in (top, bot, lft, rgt):
        sh.dot(*p_)
    return {"ac1": top, "ac2": bot, "-": lft, "+": rgt}


def input_dc24(sh, ic):
    """24 V battery: the push-pull converter U2 / Q1 / Q2 / T1 regulating the bus. The input
    capacitors CIN1..CIN3, a suppressor across each switch (TVS1, TVS2), the rectifier D1..D4 with the
    damper RSN + CSN across the secondary and the clamp DCL, CCL, RCL1 + RCL2 on its output, and
    the output choke LOUT into CBUS; U2's supply capacitor at its pin (CVCC2), its oscillator (RT2,
    CT2), soft start (CSS), current sense (RS through RCSF and CCSF) with its slope compensation
    from the oscillator's ramp (RSLOPE), and its feedback
    from the bus divider RFB1 + RFB2 over RFB3 with the compensation RCOMP, CCOMP."""
    sh.add(terminal(300, 2600), terminal(300, 4600), strokes("+", 100, 2660, 120, "middle"),
           strokes("-", 100, 4660, 120, "middle"))
    sh.wire((360, 2600), (700, 2600))
    sh.part("F1", two_terminal("F", "F1", (700, 2600), (1500, 2600), "t"))
    sh.wire((1500, 2600), (6100, 2600), (6100, 2800), (6600, 2800))
    sh.wire((360, 4600), (700, 4600))
    sh.add(ground(700, 4600))
    # The input capacitors in parallel across the battery (as many fitted as
    # the ripple current asks).
    for ref, x in (("CIN1", 2300), ("CIN2", 3300), ("CIN3", 4700)):
        sh.part(ref, [wire((x, 2600), (x, 3000)), dot(x, 2600), ground(x, 3800)] +
                two_terminal("CE", ref, (x, 3000), (x, 3800)))
    # T1: centre-tapped primary at x 6600, secondary at x 7800.
    t1 = [winding_v(6600, 2000, 3, 1), winding_v(6600, 2800, 3, 1), winding_v(7800, 2000, 3, -1),
          winding_v(7800, 2800, 3, -1)] + core(7200, 2000, 3600) + [label("T1", 7200, 1800, "middle")]
    sh.part("T1", [sym((("P1", (6600, 2000)), ("PC", (6600, 2800)), ("P2", (6600, 3600)),
                        ("S1", (7800, 2000)), ("S2", (7800, 3600))), t1)])
    # The switches, their drains and the suppressor across each.
    sh.wire((6600, 2000), (6600, 1600), (4200, 1600), (4200, 5400))
    sh.wire((6600, 3600), (6600, 4200), (5200, 4200), (5200, 5400))
    sh.part("Q1", nmos("Q1", (4200, 5400), "l", "r"))
    sh.part("Q2", nmos("Q2", (5200, 5400), "l", "r"))
    sh.part("TVS1", [wire((4200, 4300), (3900, 4300)), dot(4200, 4300), ground(3900, 5100)] +
            two_terminal("Z", "TVS1", (3900, 5100), (3900, 4300), "l"))
    sh.part("TVS2", [wire((5200, 4500), (5700, 4500)), dot(5200, 4500), ground(5700, 5300)] +
            two_terminal("Z", "TVS2", (5700, 5300), (5700, 4500), "r"))
    sh.wire((4200, 6200), (4200, 6800), (5200, 6800), (5200, 6200))
    sh.part("RS", two_terminal("R", "RS", (5600, 7000), (5600, 7800)) +
            [wire((5200, 6800), (5600, 6800), (5600, 7000)), dot(5200, 6800), ground(5600, 7800)])
    # U2: gates, current sense and ramp right, oscillator and soft start left, feedback below.
    pins = [("t", 1900, "VCC"), ("r", 5800, "G1"), ("r", 6400, "G2"), ("r", 7000, "CS"), ("r", 8200, "RAMP"),
            ("l", 6200, "RT"), ("l", 6800, "CT"), ("l", 7400, "SS"),
            ("b", 2000, ""), ("b", 2800, "COMP"), ("b", 3400, "FB")]
    box = ic_box("U2", "PP", 1600, 5500, 3600, 8700, pins)
    box += [wire((1900, 2600), (1900, 5300)), dot(1900, 2600),
            wire((3800, 6400), (4600, 6400), (4600, 5800), (4800, 5800)),
            wire((3800, 7000), (4800, 7000)), dot(4800, 7000),
            ground(2000, 8900),
            wire((500, 6200), (500, 7400)), dot(500, 6800), ground(500, 7400)]
    sh.part("U2", box)
    # The slope compensation: CS takes RS's voltage through RCSF, filtered by
    # CCSF, and U2's oscillator ramp from RAMP through RSLOPE.
    sh.part("RCSF", two_terminal("R", "RCSF", (5600, 7000), (4800, 7000), "b"))
    sh.part("CCSF", [wire((4400, 7000), (4400, 7200)), dot(4400, 7000), ground(4400, 7800)] +
            two_terminal("C", "CCSF", (4400, 7200), (4400, 7800), "l"))
    sh.part("RSLOPE", two_terminal("R", "RSLOPE", (3800, 8200), (4600, 8200), "b") +
            [wire((4600, 8200), (4800, 8200), (4800, 7000))])
    # Its supply capacitor at the VCC pin, off the battery line's pulses.
    sh.part("CVCC2", [wire((1900, 4500), (1300, 4500), (1300, 4700)), dot(1900, 4500), ground(1300, 5300)] +
            two_terminal("C", "CVCC2", (1300, 4700), (1300, 5300), "l"))
    for ref, kind, y in (("RT2", "R", 6200), ("CT2", "C", 6800), ("CSS", "C", 7400)):
        sh.part(ref, two_terminal(kind, ref, (1400, y), (600, y), "t") + [wire((600, y), (500, y))])
    # The compensation from COMP to FB, and the bus divider into FB.
    sh.part("RCOMP", two_terminal("R", "RCOMP", (2800, 8900), (2800, 9700), "l"))
    sh.part("CCOMP", [wire((2800, 9700), (2800, 9900)),
                      wire((2800, 10700), (2800, 10900), (3400, 10900), (3400, 10200))] +
            two_terminal("C", "CCOMP", (2800, 9900), (2800, 10700), "l"))
    sh.part("RFB1", [wire((7400, 8200), (7400, 8000))] + flag(7400, 8000, "VBUS") +
            two_terminal("R", "RFB1", (7400, 8200), (7400, 9000)))
    sh.part("RFB2", [wire((7400, 9000), (7400, 9200))] + two_terminal("R", "RFB2", (7400, 9200), (7400, 10000)))
    sh.part("RFB3", [wire((7400, 10000), (7400, 10400)), dot(7400, 10200), ground(7400, 11200),
                     wire((3400, 8900), (3400, 10200), (7400, 10200)), dot(3400, 10200)] +
            two_terminal("R", "RFB3", (7400, 10400), (7400, 11200)))
    # The rectifier, the output choke and the bus capacitor.
    t = diode_bridge(sh, ["D1", "D2", "D3", "D4"], 9600, 2800)
    sh.wire((7800, 2000), (7800, 1600), (9600, 1600), t["ac1"])
    sh.wire((7800, 3600), (7800, 4000), (9600, 4000), t["ac2"])
    sh.wire(t["-"], (8700, 2800))
    sh.add(ground(8700, 2800))
    sh.wire(t["+"], (10400, 2800), (10400, Y_BUS), (10500, Y_BUS))
    sh.part("LOUT", two_terminal("L", "LOUT", (10500, Y_BUS), (11300, Y_BUS), "t"))
    sh.wire((11300, Y_BUS), (X_IC, Y_BUS))
    sh.part("CBUS", [wire((11900, Y_BUS), (11900, 1800)), dot(11900, Y_BUS), ground(11900, 2600)] +
            two_terminal("CE", "CBUS", (11900, 1800), (11900, 2600), "l"))
    # The damper across the secondary, and the clamp on the rectifier's
    # output returning into the bus.
    sh.part("RSN", [wire((8400, 1600), (8400, 1700)), dot(8400, 1600)] +
            two_terminal("R", "RSN", (8400, 1700), (8400, 2500), "r"))
    sh.part("CSN", [wire((8400, 2500), (8400, 3100)), wire((8400, 3900), (8400, 4000)), dot(8400, 4000)] +
            two_terminal("C", "CSN", (8400, 3100), (8400, 3900), "r"))
    sh.part("DCL", [wire((10400, 2800), (10400, 3600)), dot(10400, 2800)] +
            two_terminal("D", "DCL", (10400, 3600), (11200, 3600), "b"))
    sh.part("CCL", [wire((11200, 3600), (11200, 3800)), dot(11200, 3600), ground(11200, 4600)] +
            two_terminal("C", "CCL", (11200, 3800), (11200, 4600), "l"))
    sh.part("RCL1", two_terminal("R", "RCL1", (11200, 3600), (12000, 3600), "t") +
            [wire((12000, 3600), (12400, 3600))])
    sh.part("RCL2", two_terminal("R", "RCL2", (12400, 3600), (12400, 2800), "l") +
            [wire((12400, 2800), (12400, Y_BUS)), dot(12400, Y_BUS)])
    # The ballast IC's supply from the battery, over the top to the IC stage.
    sh.part("RSUPPLY", [wire((1700, 2600), (1700, 400), (5000, 400)), dot(1700, 2600),
                        wire((5800, 400), (12700, 400), (12700, Y_VCC), (X_IC, Y_VCC))] +
            two_terminal("R", "RSUPPLY", (5000, 400), (5800, 400), "b"))
    if IC_INPUT_ROC[ic]:
        sh.part("ROC", [wire((5200, 6800), (9400, 6800)), wire((10200, 6800), (12400, 6800), (12400, Y_ISPFC), (X_IC, Y_ISPFC)),
                        dot(5200, 6800)]
                + two_terminal("R", "ROC", (9400, 6800), (10200, 6800), "t"))


def input_et(sh):
    """Halogen electronic transformer input: no bus capacitor, a bridge of four diodes."""
    mains_front(sh, with_filter=False)
    sh.add(dot(2700, 2600), dot(2700, 4600))
    t = diode_bridge(sh, ["D1", "D2", "D3", "D4"], 4400, 3600)
    sh.wire((2700, 2600), (4400, 2600), t["ac1"])
    sh.wire((2700, 4600), (4400, 4600), t["ac2"])
    sh.wire(t["-"], (3500, 3600))
    sh.add(ground(3500, 3600))
    sh.wire(t["+"], (5400, 3600), (5400, Y_BUS), (X_IC, Y_BUS))
    rsupply(sh)


# ---------------------------------------------------------------- the IC stage
ICS = ["QL4010", "QL4020", "QL4030", "QL4040", "QL4050", "QL4060", "QL4070", "QL4080", "QL4090", "QL4100"]
# The boost PFC is run by the controller U2 of the input stage (else by the IC's own pins).
IC_HAS_U2 = {"QL4010": True, "QL4020": True, "QL4030": False, "QL4040": False, "QL4050": True,
             "QL4060": True, "QL4070": False, "QL4080": False, "QL4090": False, "QL4100": True}
# The input stage divides the bus (RFB1, RFB2, RBUS) for the PFC's feedback.
IC_INPUT_DIVIDER = {"QL4010": True, "QL4020": True, "QL4030": False, "QL4040": True, "QL4050": True,
                    "QL4060": False, "QL4070": False, "QL4080": False, "QL4090": True, "QL4100": False}
# The input stage carries the over-current resistor ROC to the IC.
IC_INPUT_ROC = {ic: ic in ("QL4090", "QL4100") for ic in ICS}
# Parts on the IC's left pins, top to bottom, each to ground: (designator, symbol, pin name).
IC_TIMING = {
    "QL4010": [("CT", "C", "CT"), ("RT", "R", "RT"), ("RPH", "R", "RPH"), ("CPH", "C", "CPH")],
    "QL4020": [("CT", "C", "CT"), ("RDT", "R", "DT"), ("RT", "R", "RT"), ("RPH", "R", "RPH"),
               ("RRUN", "R", "RUN"), ("CPH", "C", "CPH"), ("ROC", "R", "OC")],
    "QL4030": [("CT", "C", "CT"), ("RT", "R", "RT"), ("RPH", "R", "RPH"), ("CPH", "C", "CPH")],
    "QL4040": [("CT", "C", "CT"), ("RDT", "R", "DT"), ("RT", "R", "RT"), ("RPH", "R", "RPH"),
               ("RRUN", "R", "RUN"), ("CPH", "C", "CPH"), ("ROC", "R", "OC")],
    "QL4050": [("CT", "C", "CT"), ("RFMIN", "R", "FMIN"), ("RMIN", "R", "MIN"), ("RMAX", "R", "MAX"),
               ("RIPH", "R", "IPH"), ("CPH", "C", "CPH")],
    "QL4060": [("CT", "C", "CT"), ("RT", "R", "RT"), ("CPH", "C", "CPH"), ("CVCO", "C", "VCO")],
    "QL4070": [],
    "QL4080": [("CT", "C", "CT"), ("RT", "R", "RT"), ("RPH", "R", "RPH"), ("RCPH", "R", "RPH2"),
               ("CPH", "C", "CPH"), ("CVCO", "C", "VCO"), ("ROC", "R", "OC")],
    "QL4090": [("CT", "C", "CT"), ("RT", "R", "RT"), ("RFMIN", "R", "FMIN"), ("RPH", "R", "RPH"),
               ("RCPH", "R", "RPH2"), ("CPH", "C", "CPH"), ("CVCO", "C", "VCO"), ("RLS", "R", "LS")],
    "QL4100": [("CT", "C", "CT"), ("RT", "R", "RT"), ("RLS", "R", "LS"), ("CPH", "C", "CPH")],
}
# The bus divider of the IC stage: upper resistors from the bus, the lower one to ground.
IC_DIVIDER = {"QL4030": (["RBUS"], "RVDC"), "QL4060": (["R3", "R4"], "RBUS"),
              "QL4080": (["RBUS"], "RVDC"), "QL4100": (["R3", "R4"], "RBUS")}
# The line-sense resistor: the lower end of the start-up chain, from RSUPPLY's foot
# (the input stage's start-up line) to the IC's LSN pin on its top edge, which
# sits near the supply's 15 V; it holds its share of the bus, never the bus.
IC_LINE_SENSE = {"QL4080": "RAR"}
X_LSN = 17000                    # the LSN pin on the IC's top edge, between VCC and VB

BOX_X1, BOX_X2, BOX_Y1 = 15000, 17800, 4600
Y_HO, Y_LO = 5000, 6600
Y_CS = 7200                      # the half-bridge current sense, RCS to the IC's CS pin
X_EOL = 17400                    # the IC's end-of-life pin on its bottom edge
X_VCC = 15600                    # the IC's supply pin on its top edge, clear of the left pins' names
X_SW = 20400                     # the half-bridge switches
Y_TIMING, TIMING_STEP = 6600, 550


def ic_box_bottom(ic):
    timing = IC_TIMING[ic]
    last_left = Y_TIMING + TIMING_STEP * (len(timing) - 1) if timing else Y_LO
    last_right = 8600 if IC_DIVIDER.get(ic) else Y_CS
    return max(last_left, last_right) + 500


def eol_row(ic):
    """The end-of-life line from the IC's bottom pin to RDC: below the IC's box and the
    bus divider of its stage, and below the DC-blocking capacitors of the configuration."""
    return max(10800, ic_box_bottom(ic) + 450)


def ic_stage(sh, ic):
    et = ic == "QL4070"
    timing = IC_TIMING[ic]
    divider = IC_DIVIDER.get(ic)
    line_sense = IC_LINE_SENSE.get(ic)
    last_left = Y_TIMING + TIMING_STEP * (len(timing) - 1) if timing else Y_LO
    box_y2 = ic_box_bottom(ic)
    # Only the halogen configuration takes the bus on; the others' tanks hang on the midpoint.
    sh.wire((X_IC, Y_BUS), (X_CF if et else X_SW, Y_BUS))
    # Supply: VCC from the input stage, its capacitor, the bootstrap diode and capacitor.
    # With a line-sense resistor the input stage's start-up line feeds RAR (clear of
    # RSUPPLY's designator, above the supply line; its lead to LSN crosses the
    # bootstrap diode's unjoined), and VCC begins at CVCC.
    if line_sense:
        sh.wire((X_IC, Y_VCC), (13600, Y_VCC), (13600, 2200), (13800, 2200))
        sh.part(line_sense, two_terminal("R", line_sense, (13800, 2200), (14600, 2200), "t") +
                [wire((14600, 2200), (X_LSN, 2200), (X_LSN, BOX_Y1 - 200))])
        sh.wire((14200, Y_VCC), (X_VCC, Y_VCC), (X_VCC, BOX_Y1 - 200))
        sh.part("CVCC", two_terminal("C", "CVCC", (14200, Y_VCC), (14200, 4200)) + [ground(14200, 4200)])
    else:
        sh.wire((X_IC, Y_VCC), (X_VCC, Y_VCC), (X_VCC, BOX_Y1 - 200))
        sh.part("CVCC", two_terminal("C", "CVCC", (14200, Y_VCC), (14200, 4200)) + [ground(14200, 4200), dot(14200, Y_VCC)])
    sh.part("DBOOT", [wire((X_VCC, Y_VCC), (15800, Y_VCC)), dot(X_VCC, Y_VCC),
                      wire((16600, Y_VCC), (17400, Y_VCC), (17400, BOX_Y1 - 200))] +
            two_terminal("D", "DBOOT", (15800, Y_VCC), (16600, Y_VCC), "t"))
    sh.part("CBOOT", [wire((17400, Y_VCC), (21200, Y_VCC), (21200, 4200)), dot(17400, Y_VCC),
                      wire((21200, 5000), (21200, Y_HB)), dot(21200, Y_HB)] +
            two_terminal("C", "CBOOT", (21200, 4200), (21200, 5000)))
    pins = [("t", X_VCC, "VCC"), ("t", 17400, "VB"), ("r", Y_HO, "HO"), ("r", Y_HB, "VS"), ("r", Y_LO, "LO"),
            ("r", Y_CS, "CS"), ("b", 16400, "COM")]
    if not et:
        pins.append(("b", X_EOL, "EOL"))
    # Pins that exist with parts of the input stage.
    conditional = []
    if not IC_HAS_U2[ic] and not et:
        conditional.append(("MPFC", Y_GPFC, "PG"))
        if IC_INPUT_DIVIDER[ic]:  # the PFC input's divider (the 24 V converter's has no RBUS)
            conditional.append(("RBUS", Y_VFB, "FB"))
    if not IC_HAS_U2[ic] and not et:
        conditional.append(("LPFC", Y_ZCD, "ZCD"))
    if IC_INPUT_ROC[ic]:
        conditional.append(("ROC", Y_ISPFC, "OC"))
    elif not IC_HAS_U2[ic] and not et:
        conditional.append(("MPFC", Y_ISPFC, "PCS"))
    for k, (ref, kind, pin) in enumerate(timing):
        pins.append(("l", Y_TIMING + TIMING_STEP * k, pin))
    if line_sense:
        pins.append(("t", X_LSN, "LSN"))
    if divider:
        pins.append(("r", 8600, "VDC"))
    sh.add(*ic_box("U1", ic, BOX_X1, BOX_Y1, BOX_X2, box_y2, pins))
    sh.add(ground(16400, box_y2 + 200))
    if not et:
        sh.wire((X_EOL, box_y2 + 200), (X_EOL, eol_row(ic)), (X_CF, eol_row(ic)))
    for ref, y, pin in conditional:
        sh.only_with(ref, [wire((X_IC, y), (BOX_X1 - 200, y)),
                           sym([(pin, (BOX_X1 - 200, y))], [wire((BOX_X1 - 200, y), (BOX_X1, y)),
                                                           strokes(pin, BOX_X1 + 60, y + 50, 100)], of="U1")])
    # Timing parts, each from its pin to the ground line at x 13600.
    for k, (ref, kind, pin) in enumerate(timing):
        y = Y_TIMING + TIMING_STEP * k
        sh.part(ref, two_terminal(kind, ref, (BOX_X1 - 200, y), (14000, y), "t") + [wire((14000, y), (13600, y))])
    if timing:
        sh.wire((13600, Y_TIMING), (13600, last_left))
        sh.add(ground(13600, last_left))
        for k in range(1, len(timing) - 1):
            sh.dot(13600, Y_TIMING + TIMING_STEP * k)
    if divider:
        upper, lower = divider
        tapped = IC_HAS_U2[ic]  # the PFC controller of the PFC inputs regulates the bus from the tap
        x_low = 18250 if tapped else BOX_X2 + 200
        x = 18400
        sh.wire((BOX_X2 + 200, 8600), (x, 8600))
        sh.dot(x_low, 8600)
        for i, ref in enumerate(upper):
            e = two_terminal("R", ref, (x, 8600), (x + 800, 8600), "t")
            if i + 1 < len(upper):
                e.append(wire((x + 800, 8600), (x + 1000, 8600)))
            else:
                e += flag(x + 800, 8600, "VBUS")
            sh.part(ref, e)
            x += 1000
        sh.part(lower, [wire((x_low, 8600), (x_low, 8800)), ground(x_low, 9600)] +
                two_terminal("R", lower, (x_low, 8800), (x_low, 9600)))
        if tapped:
            sh.only_with("LPFC", [wire((BOX_X2 + 200, 8600), (BOX_X2 + 200, Y_VDC), (X_IC, Y_VDC)),
                                  dot(BOX_X2 + 200, 8600)])
    # The half bridge.
    hs, ls = ("Q1", "Q2") if et else ("MHS", "MLS")
    sh.wire((X_SW, Y_BUS), (X_SW, Y_HO - 400))
    if et:
        sh.dot(X_SW, Y_BUS)
    sh.part(hs, nmos(hs, (X_SW, Y_HO - 400), "l"))
    sh.part(ls, nmos(ls, (X_SW, Y_LO - 400), "l"))
    sh.wire((X_SW, Y_HO + 400), (X_SW, Y_LO - 400))
    sh.wire((BOX_X2 + 200, Y_HB), (X_CF, Y_HB))
    sh.dot(X_SW, Y_HB)
    for ref, y in (("RGH", Y_HO), ("RGL", Y_LO)):
        if et:
            sh.wire((BOX_X2 + 200, y), (X_SW - 400, y))
        else:
            sh.part(ref, [wire((BOX_X2 + 200, y), (18400, y)), wire((19200, y), (X_SW - 400, y))] +
                    two_terminal("R", ref, (18400, y), (19200, y), "t"))
    sh.part("RCS", [wire((X_SW, Y_LO + 400), (X_SW, Y_CS)), wire((BOX_X2 + 200, Y_CS), (X_SW, Y_CS)), dot(X_SW, Y_CS)] +
            two_terminal("R", "RCS", (X_SW, Y_CS), (X_SW, Y_CS + 800)) + [ground(X_SW, Y_CS + 800)])
    if not et:
        sh.part("CSNUB", [wire((21800, Y_HB), (21800, 6200)), dot(21800, Y_HB), ground(21800, 7000)] +
                two_terminal("C", "CSNUB", (21800, 6200), (21800, 7000), "l"))


# ---------------------------------------------------------------- configurations
LAMP_X = 27200
Y_TOP_PIN = 3700
Y_B = 9400                       # the lamps' return to the DC-blocking capacitor


def heat_loop(sh, ref, lx, yp, where):
    """Voltage-mode heating of one cathode: CH in series with a heater winding of the choke."""
    e = []
    if where == "top":
        yc, yw = yp - 400, yp - 1100
        e += [wire((lx + 300, yp), (lx + 300, yc), (lx + 700, yc)),
              wire((lx + 1500, yc), (lx + 1800, yc), (lx + 1800, yw)),
              wire((lx + 1000, yw), (lx - 300, yw), (lx - 300, 3000)), dot(lx - 300, 3000)]
    elif where == "bottom":
        yc, yw = yp + 300, yp + 800
        e += [wire((lx + 300, yp), (lx + 300, yc), (lx + 700, yc)),
              wire((lx + 1500, yc), (lx + 1800, yc), (lx + 1800, yw)),
              wire((lx + 1000, yw), (lx - 300, yw)), dot(lx - 300, yw)]
    else:  # the joined middle cathodes of two lamps in series
        yc, yw = yp + 100, yp + 500
        e += [wire((lx + 300, yc), (lx + 700, yc)), dot(lx + 300, yc),
              wire((lx + 1500, yc), (lx + 1800, yc), (lx + 1800, yw)),
              wire((lx + 1000, yw), (lx - 300, yw)), dot(lx - 300, yw)]
    e += two_terminal("C", ref, (lx + 700, yc), (lx + 1500, yc), "t")
    e += two_terminal("W", None, (lx + 1800, yw), (lx + 1000, yw))
    sh.part(ref, e)


def tank(sh, dx, lres, cres, cdc, mode, lamps, ch=(), cp=None, feed=None):
    """One resonant tank with its lamp (or two lamps in series) at x LAMP_X + dx; returns the lamps' return point."""
    lx = LAMP_X + dx
    x0 = 23000 + dx
    sh.part(lres, two_terminal("L", lres, (x0, Y_HB), (x0 + 800, Y_HB), "t"))
    if feed:
        sh.wire(feed, (x0, Y_HB))
    sh.wire((x0 + 800, Y_HB), (24600 + dx, Y_HB), (24600 + dx, 3000), (lx - 300, 3000), (lx - 300, Y_TOP_PIN))
    if lamps == 1:
        e, p = lamp(lx, 4000, 7600)
        sh.add(*e)
        bottom = p["br"]
        sh.wire(p["bl"], (lx - 300, Y_B))
    else:
        e1, p1 = lamp(lx, 4000, 5400)
        e2, p2 = lamp(lx, 6600, 8000)
        sh.add(*e1)
        sh.add(*e2)
        bottom = p2["br"]
        sh.wire(p1["bl"], p2["tl"])
        sh.wire(p2["bl"], (lx - 300, Y_B))
        if cp:
            sh.part(cp, two_terminal("C", cp, p1["br"], p2["tr"]))
        else:
            sh.wire(p1["br"], p2["tr"])
    sh.wire((lx - 300, Y_B), (24000 + dx, Y_B))
    sh.part(cdc, two_terminal("C", cdc, (24000 + dx, Y_B), (24000 + dx, Y_B + 800)) + [ground(24000 + dx, Y_B + 800)])
    if mode == "CM":
        xr = lx + 1200
        sh.part(cres, [wire((lx + 300, Y_TOP_PIN), (lx + 300, 3300), (xr, 3300), (xr, 5400)),
                       wire((xr, 6200), (xr, bottom[1] + 600), (lx + 300, bottom[1] + 600), bottom)] +
                two_terminal("C", cres, (xr, 5400), (xr, 6200)))
    else:
        xc = 25400 + dx
        sh.part(cres, [wire((xc, 3000), (xc, 5800)), wire((xc, 6600), (xc, Y_B)), dot(xc, 3000), dot(xc, Y_B)] +
                two_terminal("C", cres, (xc, 5800), (xc, 6600)))
        heat_loop(sh, ch[0], lx, Y_TOP_PIN, "top")
        if lamps == 2:
            heat_loop(sh, ch[1], lx, 5700, "middle")
        heat_loop(sh, ch[-1], lx, bottom[1], "bottom")
    return (lx - 300, Y_B)


def rdc(sh, x, to, y_eol):
    """The end-of-life sense resistor from the lamps' return `to` to the IC's EOL line."""
    sh.part("RDC", [wire(to, (x, Y_B), (x, Y_B + 200)), dot(*to), wire((x, Y_B + 1000), (x, y_eol), (X_CF, y_eol))] +
            two_terminal("R", "RDC", (x, Y_B + 200), (x, Y_B + 1000)))


def config_stage(sh, code, y_eol):
    if code == "ET":
        config_et(sh)
        return
    sh.wire((X_CF, Y_HB), (23000, Y_HB))
    if code in ("SLCM", "SLVM"):
        ret = tank(sh, 0, "LRES", "CRES", "CDC", code[2:], 1, ["CH1", "CH2"])
        rdc(sh, 29600, ret, y_eol)
    elif code in ("DLSCM", "DLSVM"):
        ret = tank(sh, 0, "LRES", "CRES", "CDC", code[3:], 2, ["CH1", "CH2", "CH3"], cp="CP" if code == "DLSCM" else None)
        rdc(sh, 29600, ret, y_eol)
    elif code in ("DLPCM", "DLPVM"):
        mode = code[3:]
        ret = tank(sh, 0, "LRES1", "CRES1", "CDC1", mode, 1, ["CH1", "CH2"])
        sh.dot(22800, Y_HB)
        tank(sh, 7600, "LRES2", "CRES2", "CDC2", mode, 1, ["CH3", "CH4"])
        sh.wire((22800, Y_HB), (22800, 1800), (30200, 1800), (30200, Y_HB), (30600, Y_HB))
        rdc(sh, 29600, ret, y_eol)
    elif code == "DLPVMB":
        config_balanced(sh, y_eol)
    else:
        raise ValueError(code)


def config_balanced(sh, y_eol):
    """One tank, two lamps in parallel kept at equal current by the balance transformer T2."""
    la, lb = 28000, 31400
    sh.part("LRES", two_terminal("L", "LRES", (23000, Y_HB), (23800, Y_HB), "t"))
    sh.wire((23800, Y_HB), (24600, Y_HB), (24600, 3000), (25400, 3000))
    sh.dot(25000, 3000)
    sh.part("CRES", [wire((25000, 3000), (25000, 5800)), wire((25000, 6600), (25000, Y_B)), dot(25000, Y_B)] +
            two_terminal("C", "CRES", (25000, 5800), (25000, 6600)))
    windings = two_terminal("W", None, (26400, 2600), (25600, 2600)) + two_terminal("W", None, (25600, 3400), (26400, 3400))
    windings += [wire((25800, 2960), (26200, 2960)), wire((25800, 3040), (26200, 3040)), label("T2", 26000, 2200, "middle")]
    t2 = [wire((25400, 2600), (25400, 3400)), dot(25400, 3000),
          wire((25400, 2600), (25600, 2600)), wire((25400, 3400), (25600, 3400)),
          sym((("1", (25600, 2600)), ("2", (26400, 2600)), ("3", (25600, 3400)), ("4", (26400, 3400))), windings)]
    t2 += [wire((26400, 3400), (la - 300, 3400), (la - 300, Y_TOP_PIN)),
           wire((26400, 2600), (26800, 2600), (26800, 1800), (lb - 300, 1800), (lb - 300, Y_TOP_PIN))]
    sh.part("T2", t2)
    for lx, chs in ((la, ("CH1", "CH2")), (lb, ("CH3", "CH4"))):
        e, p = lamp(lx, 4000, 7600)
        sh.add(*e)
        sh.wire(p["bl"], (lx - 300, Y_B))
        heat_loop_at(sh, chs[0], lx, Y_TOP_PIN, 3400 if lx == la else None)
        heat_loop(sh, chs[1], lx, p["br"][1], "bottom")
    sh.wire((lb - 300, Y_B), (24000, Y_B))
    sh.dot(la - 300, Y_B)
    sh.part("CDC", two_terminal("C", "CDC", (24000, Y_B), (24000, Y_B + 800)) + [ground(24000, Y_B + 800)])
    rdc(sh, 34000, (lb - 300, Y_B), y_eol)


def heat_loop_at(sh, ref, lx, yp, feed_y):
    """The top heating loop of a lamp fed through a balance winding: the loop joins the
    feed where it turns down to the lamp (feed_y), or on its way down (None)."""
    yc, yw = yp - 400, yp - 1100
    e = [wire((lx + 300, yp), (lx + 300, yc), (lx + 700, yc)),
         wire((lx + 1500, yc), (lx + 1800, yc), (lx + 1800, yw))]
    if feed_y is None:
        e += [wire((lx + 1000, yw), (lx - 300, yw)), dot(lx - 300, yw)]
    else:
        e += [wire((lx + 1000, yw), (lx - 300, yw), (lx - 300, feed_y)), dot(lx - 300, feed_y)]
    e += two_terminal("C", ref, (lx + 700, yc), (lx + 1500, yc), "t")
    e += two_terminal("W", None, (lx + 1800, yw), (lx + 1000, yw))
    sh.part(ref, e)


def config_et(sh):
    """Half-bridge capacitors and the step-down transformer of a halogen lamp."""
    sh.wire((X_CF, Y_BUS), (24000, Y_BUS))
    sh.part("CHB1", [wire((24000, Y_BUS), (24000, 1800)), wire((24000, 2600), (24000, 3400))] +
            two_terminal("C", "CHB1", (24000, 1800), (24000, 2600)))
    sh.part("CHB2", two_terminal("C", "CHB2", (24000, 3400), (24000, 4200)) + [ground(24000, 4200)])
    sh.dot(24000, 3000)
    t1 = [sym((("P1", (25600, 3400)), ("P2", (25600, 4200)), ("S1", (26800, 3400)), ("S2", (26800, 4200))),
              [winding_v(25600, 3400, 4, 1), winding_v(26800, 3400, 4, -1)] + core(26200, 3400, 4200) +
              [label("T1", 26200, 3200, "middle")])]
    t1 += [wire((25600, 3400), (25600, 3000), (24000, 3000)), wire((25600, 4200), (25600, Y_HB), (X_CF, Y_HB)),
           wire((26800, 3400), (26800, 3000), (28200, 3000), (28200, 3500)),
           wire((26800, 4200), (26800, 4600), (28200, 4600), (28200, 4100)),
           '<circle cx="28200" cy="3800" r="300" stroke-width="18"/>',
           wire((28000, 3600), (28400, 4000)), wire((28400, 3600), (28000, 4000))]
    sh.part("T1", t1)


# Where each configuration's drawing ends (the single tanks end at 30400).
CONFIG_END = {"DLPCM": 37400, "DLPVM": 37400, "DLPVMB": 35200, "ET": 29200}


# ---------------------------------------------------------------- files
def inputs_of(ic):
    if ic == "QL4070":
        return ["ET120", "ET230"]
    keys = ["UNIV500", "UNIV400", "LV400", "LV300", "HV400"]
    if ic not in ("QL4030", "QL4040", "QL4080", "QL4090"):
        keys += ["DBL120", "FBR230"]
    if ic not in ("QL4030", "QL4040", "QL4080"):
        keys += ["DC24"]
    return keys


def configs_of(ic):
    return ["ET"] if ic == "QL4070" else ["SLCM", "SLVM", "DLSCM", "DLSVM", "DLPCM", "DLPVM", "DLPVMB"]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main():
    for ic in ICS:
        folder = os.path.join(OUT, ic)
        for key in inputs_of(ic):
            sh = Sheet(0, X_IC, key)
            if key.startswith("ET"):
                input_et(sh)
            elif key == "DBL120":
                input_doubler(sh)
            elif key == "FBR230":
                input_rectifier(sh)
            elif key == "DC24":
                input_dc24(sh, ic)
            else:
                input_pfc(sh, key, ic)
            write(os.path.join(folder, "IN-%s.svg" % key), sh.svg())
        sh = Sheet(X_IC, X_CF, ic)
        ic_stage(sh, ic)
        write(os.path.join(folder, "%s.svg" % ic), sh.svg())
        for code in configs_of(ic):
            sh = Sheet(X_CF, CONFIG_END.get(code, 30400), code)
            config_stage(sh, code, eol_row(ic))
            write(os.path.join(folder, "CF-%s.svg" % code), sh.svg())


if __name__ == "__main__":
    main()
