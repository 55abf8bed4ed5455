#!/usr/bin/env python3
"""Draws Orvane's toolbar icons and the main window's button pictures as SVG.

Run from the repository root:  python3 tools/icons/make_icons.py
It rewrites data/graphics/icons/*.svg and data/graphics/buttons/*.svg (the
main window's, the advanced screen's and the component calculator's
buttons); the
drawings are committed, so the build does not need Python.

Every toolbar icon is drawn on a 32 x 32 grid from one palette. The "off"
pictures (disabled buttons) are the same drawing in light greys.
"""
import colorsys
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ICONS = os.path.join(ROOT, "data", "graphics", "icons")
BUTTONS = os.path.join(ROOT, "data", "graphics", "buttons")

INK = "#27384d"      # outlines
PAPER = "#fdfdfe"
BLUE = "#2f6fbf"
BLUE_L = "#8fb8ea"
SKY = "#d9e8fa"
ORANGE = "#e8912a"
GREEN = "#3d9a4f"
GREEN_L = "#a9dcb2"
RED = "#cc3f36"
GREY = "#8a96a6"
BOARD = "#2f7d4a"
COPPER = "#e2b04a"
CHIP = "#3a4250"

STROKE = 'stroke="%s" stroke-width="1.3" stroke-linejoin="round" stroke-linecap="round"' % INK


def svg(body, size=32, view=32):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (size, size, view, view, body))


def grey(svg_text):
    """The disabled variant: every colour to a light grey of its luminance."""
    def to_grey(m):
        h = m.group(1)
        r, g, b = (int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))
        lum = 0.3 * r + 0.59 * g + 0.11 * b
        v = 0.55 + 0.42 * lum
        c = int(round(v * 255))
        return "#%02x%02x%02x" % (c, c, c)
    return re.sub(r"#([0-9a-fA-F]{6})", to_grey, svg_text)


# ---------------------------------------------------------------- pieces

def window(x, y, w, h, title=BLUE):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="2" fill="%s" %s/>'
            '<path d="M%g %gh%gv3.5h-%gz" fill="%s"/>'
            '<rect x="%g" y="%g" width="%g" height="%g" rx="2" fill="none" %s/>'
            % (x, y, w, h, PAPER, STROKE, x + 0.65, y + 0.65, w - 1.3, w - 1.3, title,
               x, y, w, h, STROKE))


def page(x, y, w, h, fold=5):
    return ('<path d="M%g %gh%gl%g %gv%gh-%gz" fill="%s" %s/>'
            '<path d="M%g %gv%gh%g" fill="none" %s/>'
            % (x, y, w - fold, fold, fold, h - fold, w, PAPER, STROKE,
               x + w - fold, y, fold, fold, STROKE))


def table(x, y, w, h, head=BLUE_L):
    rows = ''.join('<path d="M%g %gh%g" %s/>' % (x, y + h * k / 4, w, STROKE) for k in (2, 3))
    return ('<rect x="%g" y="%g" width="%g" height="%g" fill="%s" %s/>'
            '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>%s'
            '<path d="M%g %gv%g" %s/>'
            '<rect x="%g" y="%g" width="%g" height="%g" fill="none" %s/>'
            % (x, y, w, h, PAPER, STROKE, x + 0.65, y + 0.65, w - 1.3, h / 4 - 0.65, head, rows,
               x + w * 0.4, y, h, STROKE, x, y, w, h, STROKE))


def disk(x, y, s=13):
    """A small storage disk in the lower right, for the save commands."""
    k = s / 13.0
    return ('<g transform="translate(%g %g) scale(%g)">'
            '<path d="M0 1.5a1.5 1.5 0 0 1 1.5-1.5h8.5l3 3v8.5a1.5 1.5 0 0 1-1.5 1.5h-10a1.5 1.5 0 0 1-1.5-1.5z" '
            'fill="%s" %s/>'
            '<rect x="3" y="0.6" width="6" height="3.6" fill="%s" stroke="%s" stroke-width="1"/>'
            '<rect x="2.5" y="7" width="8" height="5.2" rx="0.6" fill="%s"/>'
            '</g>' % (x, y, k, BLUE, STROKE, PAPER, INK, SKY))


def badge(x, y, colour, sign):
    """A round badge with a plus, a minus or a cross."""
    marks = {
        "+": "M%g %gh6M%g %gv6" % (x - 3, y, x, y - 3),
        "-": "M%g %gh6" % (x - 3, y),
        "x": "M%g %gl4.4 4.4M%g %gl-4.4 4.4" % (x - 2.2, y - 2.2, x + 2.2, y - 2.2),
    }
    return ('<circle cx="%g" cy="%g" r="6" fill="%s" %s/>'
            '<path d="%s" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>'
            % (x, y, colour, STROKE, marks[sign]))


def arrow_right(x, y, colour=GREEN, s=1.0):
    return ('<path d="M%g %gh%gv-%gl%g %gl-%g %gv-%gh-%gz" fill="%s" %s/>'
            % (x, y - 2 * s, 6 * s, 3 * s, 6 * s, 5 * s, 6 * s, 5 * s, 3 * s, 6 * s, colour, STROKE))


def schematic(x, y, s=1.0):
    """The resonant tank: a coil in series, a capacitor across the output."""
    return ('<g transform="translate(%g %g) scale(%g)" fill="none" stroke-linecap="round" stroke-linejoin="round">'
            '<path d="M1 3h3c0-3 3.5-3 3.5 0c0-3 3.5-3 3.5 0c0-3 3.5-3 3.5 0h4v5" stroke="%s" stroke-width="1.6"/>'
            '<path d="M15 8.5h7M15 11.5h7" stroke="%s" stroke-width="2"/>'
            '<path d="M18.5 11.5v4.5h-17.5" stroke="%s" stroke-width="1.6"/>'
            '<circle cx="1.5" cy="3" r="1.3" fill="%s" stroke="none"/>'
            '<circle cx="1.5" cy="16" r="1.3" fill="%s" stroke="none"/>'
            '</g>' % (x, y, s, INK, ORANGE, INK, BLUE, BLUE))


def pcb(x, y, w, h):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="1.5" fill="%s" %s/>'
            '<path d="M%g %gh5l3 3h6M%g %gh4l2-2h8" fill="none" stroke="%s" stroke-width="1.4"/>'
            '<circle cx="%g" cy="%g" r="1.4" fill="%s"/><circle cx="%g" cy="%g" r="1.4" fill="%s"/>'
            '<rect x="%g" y="%g" width="5" height="4" fill="%s" stroke="%s" stroke-width="0.8"/>'
            % (x, y, w, h, BOARD, STROKE,
               x + 2, y + 4, x + 2, y + h - 4, COPPER,
               x + w - 3, y + 7, COPPER, x + w - 3, y + h - 6, COPPER,
               x + w / 2 - 2, y + h / 2 - 2, CHIP, INK))


def magnifier(sign):
    return ('<circle cx="13" cy="13" r="8.5" fill="%s" %s/>'
            '<path d="M19.2 19.2l7.5 7.5" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
            '<path d="M19.2 19.2l7.5 7.5" stroke="%s" stroke-width="1.6" stroke-linecap="round"/>'
            '<path d="%s" stroke="%s" stroke-width="2.4" stroke-linecap="round"/>'
            % (SKY, STROKE, INK, GREY, "M9 13h8" + ("M13 9v8" if sign == "+" else ""), BLUE))


def picture(x, y, w, h):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="1" fill="%s" %s/>'
            '<path d="M%g %gl5-6l4 4l3-3l4 5z" fill="%s"/>'
            '<circle cx="%g" cy="%g" r="2" fill="%s"/>'
            % (x, y, w, h, SKY, STROKE, x + 1.5, y + h - 1.5, GREEN, x + w - 5, y + 4.5, ORANGE))


def bom_lines(x, y, n=4, w=12):
    out = []
    for k in range(n):
        yy = y + 3.4 * k
        out.append('<rect x="%g" y="%g" width="2" height="2" fill="%s"/>' % (x, yy - 1, ORANGE))
        out.append('<path d="M%g %gh%g" stroke="%s" stroke-width="1.4" stroke-linecap="round"/>'
                   % (x + 3.5, yy, w - 3.5, GREY))
    return "".join(out)


def chip(x, y, w, h, pins=4):
    legs = []
    step = h / (pins + 1)
    for k in range(1, pins + 1):
        yy = y + k * step
        legs.append('<path d="M%g %gh-2.5M%g %gh2.5" stroke="%s" stroke-width="1.4"/>'
                    % (x, yy, x + w, yy, GREY))
    return ("".join(legs) +
            '<rect x="%g" y="%g" width="%g" height="%g" rx="1" fill="%s" %s/>'
            '<circle cx="%g" cy="%g" r="1" fill="%s"/>' % (x, y, w, h, CHIP, STROKE, x + 2, y + 2, GREY))


# ---------------------------------------------------------------- icons

def icon_simple():
    return svg(window(3, 5, 26, 22) +
               ''.join('<rect x="%g" y="13" width="5" height="5" rx="1" fill="%s" %s/>' % (6 + 7 * k, c, STROKE)
                       for k, c in enumerate((BLUE_L, GREEN_L, "#f6cf94"))) +
               '<rect x="6" y="21" width="19" height="3" rx="1" fill="%s"/>' % ORANGE)


def icon_advanced():
    fields = ''.join('<path d="M6 %gh7" stroke="%s" stroke-width="1.4" stroke-linecap="round"/>'
                     '<rect x="15" y="%g" width="10" height="3" fill="%s" stroke="%s" stroke-width="0.9"/>'
                     % (y + 1.5, GREY, y, SKY, INK) for y in (11, 16, 21))
    return svg(window(3, 5, 26, 22) + fields)


def icon_edt():
    # the time-domain waveform of the start-up simulation
    return svg('<rect x="3" y="5" width="26" height="22" rx="2" fill="%s" %s/>' % (PAPER, STROKE) +
               '<path d="M6 16h20M6 9v14" stroke="%s" stroke-width="1"/>' % GREY +
               '<path d="M6 16c1-4 2-4 3 0s2 4 3 0s1.5-7 2.5-7s1.5 14 2.5 14s1.5-10 2.5-10s1.5 6 2.5 6s1.2-3 2-3" '
               'fill="none" stroke="%s" stroke-width="1.7" stroke-linecap="round"/>' % BLUE)


def icon_pft():
    # the operating-point (frequency response) graph
    return svg('<rect x="3" y="5" width="26" height="22" rx="2" fill="%s" %s/>' % (PAPER, STROKE) +
               '<path d="M7 8v16h19" fill="none" stroke="%s" stroke-width="1.2"/>' % INK +
               '<path d="M8 22c5 0 6-12 8-12s3 9 9 10" fill="none" stroke="%s" stroke-width="1.8" '
               'stroke-linecap="round"/>' % BLUE +
               ''.join('<circle cx="%g" cy="%g" r="1.6" fill="%s" %s/>' % (x, y, ORANGE, STROKE)
                       for x, y in ((12, 17.5), (16, 10), (21, 17.3))))


def icon_print():
    return svg('<path d="M9 4h11l3 3v6H9z" fill="%s" %s/>' % (PAPER, STROKE) +
               '<rect x="4" y="12" width="24" height="10" rx="2" fill="%s" %s/>' % (GREY, STROKE) +
               '<rect x="4" y="12" width="24" height="3" rx="1" fill="#b7c0cc"/>' +
               '<rect x="4" y="12" width="24" height="10" rx="2" fill="none" %s/>' % STROKE +
               '<path d="M9 19h14v9H9z" fill="%s" %s/>' % (PAPER, STROKE) +
               '<path d="M11.5 22.5h9M11.5 25h6" stroke="%s" stroke-width="1.2"/>' % GREY +
               '<circle cx="24.5" cy="16" r="1" fill="%s"/>' % GREEN)


def icon_help():
    return svg('<circle cx="16" cy="16" r="12" fill="%s" %s/>' % (BLUE, STROKE) +
               '<path d="M11.8 12.6a4.3 4.3 0 1 1 6.2 3.9c-1.3.7-2 1.5-2 3v1" fill="none" stroke="#ffffff" '
               'stroke-width="2.8" stroke-linecap="round"/>' +
               '<circle cx="16" cy="24.2" r="1.7" fill="#ffffff"/>')


def icon_internet():
    return svg('<circle cx="16" cy="16" r="12" fill="%s" %s/>' % (SKY, STROKE) +
               '<g fill="none" stroke="%s" stroke-width="1.2">'
               '<ellipse cx="16" cy="16" rx="5" ry="12"/><path d="M4 16h24M6 10h20M6 22h20M16 4v24"/></g>' % BLUE +
               '<path d="M9 9c2 1 3 3 2 5s1 4 3 4M20 20c2-1 4 0 4 2" fill="none" stroke="%s" stroke-width="2" '
               'stroke-linecap="round"/>' % GREEN +
               '<circle cx="16" cy="16" r="12" fill="none" %s/>' % STROKE)


def icon_bom():
    return svg('<rect x="6" y="5" width="20" height="24" rx="2" fill="%s" %s/>' % (PAPER, STROKE) +
               '<rect x="11" y="3" width="10" height="5" rx="1.5" fill="%s" %s/>' % (GREY, STROKE) +
               bom_lines(10, 13, 4, 12))


def icon_photoplot():
    return svg(pcb(3, 6, 26, 20))


def icon_schematic():
    return svg(page(5, 3, 22, 26) + schematic(7, 10, 0.85))


def icon_datasheet():
    return svg(page(5, 3, 22, 26) + chip(10.5, 8, 9, 9, 3) +
               '<path d="M9 21h14M9 24.5h10" stroke="%s" stroke-width="1.4" stroke-linecap="round"/>' % GREY)


def icon_zoom_in():
    return svg(magnifier("+"))


def icon_zoom_out():
    return svg(magnifier("-"))


def icon_save_bom():
    return svg('<rect x="4" y="3" width="17" height="21" rx="2" fill="%s" %s/>' % (PAPER, STROKE) +
               bom_lines(7, 8, 4, 11) + disk(17, 17))


def icon_save_image():
    return svg(picture(3, 4, 20, 16) + disk(17, 17))


def icon_save_photoplot():
    return svg(pcb(2, 3, 21, 17) + disk(17, 17))


def icon_save_schematic():
    return svg(page(3, 2, 19, 22) + schematic(4.5, 8, 0.7) + disk(17, 17))


def icon_table_new():
    return svg(table(3, 5, 21, 18) + badge(24, 23, GREEN, "+"))


def icon_table_delete():
    return svg(table(3, 5, 21, 18) + badge(24, 23, RED, "x"))


def icon_table_load():
    return svg(table(3, 3, 21, 16) +
               '<path d="M14 28v-8h-3l5-6l5 6h-3v8z" fill="%s" %s/>' % (ORANGE, STROKE))


def icon_table_save():
    return svg(table(3, 4, 21, 17) + disk(17, 17))


def icon_table_export():
    return svg(table(2, 4, 20, 17) + arrow_right(17, 24, GREEN, 1.0))


def icon_back():
    return svg('<path d="M27 12.5v7h-12v5.5l-11-9l11-9v5.5z" fill="%s" %s/>' % (BLUE, STROKE) +
               '<path d="M25 14.5h-11.5v-3" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="1.5"/>')


def icon_forward():
    return svg('<path d="M5 12.5v7h12v5.5l11-9l-11-9v5.5z" fill="%s" %s/>' % (BLUE, STROKE) +
               '<path d="M7 14.5h11.5v-3" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="1.5"/>')


# (on file, off file or None when the same picture serves both, drawing)
ICON_TABLE = [
    ("display_standard-on", "display_standard-off", icon_simple),
    ("display_advanced-on", "display_advanced-off", icon_advanced),
    ("ViewEDT-on", "ViewEDT-off", icon_edt),
    ("ViewPFT-on", "ViewPFT-off", icon_pft),
    ("print-on", "print-off", icon_print),
    ("help-on", "help-off", icon_help),
    ("internet-on", "internet-off", icon_internet),
    ("ViewBOM-on", "ViewBOM-off", icon_bom),
    ("ViewPhotoplot-on", "ViewPhotoplot-off", icon_photoplot),
    ("ViewSchematic-on", "ViewSchematic-off", icon_schematic),
    ("ViewDatasheet-on", "ViewDatasheet-off", icon_datasheet),
    ("Zoom_In", None, icon_zoom_in),
    ("Zoom_Out", None, icon_zoom_out),
    ("Save_BOM", None, icon_save_bom),
    ("Save_Image", None, icon_save_image),
    ("Save_Photoplot", None, icon_save_photoplot),
    ("Save_Schematic", None, icon_save_schematic),
    ("Table New", None, icon_table_new),
    ("Table Delete", None, icon_table_delete),
    ("Table Load", None, icon_table_load),
    ("Table Save", None, icon_table_save),
    ("Table Export", None, icon_table_export),
    ("Move_Prev-On", "Move_Prev-Off", icon_back),
    ("Move_Next-On", "Move_Next-Off", icon_forward),
]


# ---------------------------------------------------------------- main window buttons

def tile(body, label, state, primary=False):
    """A 104 x 104 button picture: rounded tile, the drawing, its label, and
    the state's look."""
    looks = {
        "normal": ("#f7f9fc", "#dbe5f2", "#7d93b2"),
        "over": ("#ffffff", "#e4efff", "#2f6fbf"),
        "click": ("#cfdbec", "#eef3fa", "#27384d"),
        "disabled": ("#f4f4f4", "#e9e9e9", "#b9b9b9"),
    }
    if primary:
        looks.update({"normal": ("#f6fbf6", "#d3ead7", "#5f9a6b"), "over": ("#ffffff", "#e0f4e4", "#3d9a4f"),
                      "click": ("#c7e2cc", "#eef7ef", "#27384d")})
    top, bottom, edge = looks[state]
    shift = 1.5 if state == "click" else 0
    glow = ('<rect x="2" y="2" width="100" height="100" rx="15" fill="none" stroke="%s" stroke-width="4" '
            'stroke-opacity="0.55"/>' % ("#a9dcb2" if primary else "#8fb8ea") if state == "over" else "")
    text = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
            '<rect x="3" y="3" width="98" height="98" rx="14" fill="url(#g)" stroke="%s" stroke-width="2"/>%s'
            '<g transform="translate(%g %g) scale(0.9)">%s</g>'
            '<text x="%g" y="%g" font-family="Liberation Sans, DejaVu Sans, sans-serif" font-size="11.5" '
            'font-weight="bold" fill="%s" text-anchor="middle">%s</text>'
            % (top, bottom, edge, glow, 23 + shift, 10 + shift, body, 52 + shift, 91 + shift, INK, label))
    out = svg(text, size=104, view=104)
    return grey(out) if state == "disabled" else out


def art_ic():
    legs = "".join('<rect x="%g" y="6" width="4" height="8" fill="#b8c2cf" stroke="%s"/>'
                   '<rect x="%g" y="50" width="4" height="8" fill="#b8c2cf" stroke="%s"/>' % (x, INK, x, INK)
                   for x in (12, 22, 32, 42, 52)[:4])
    return (legs + '<rect x="6" y="13" width="52" height="38" rx="3" fill="%s" stroke="%s" stroke-width="2"/>'
            '<circle cx="13" cy="20" r="2.5" fill="#6f7a8a"/>'
            '<text x="32" y="38" font-family="Liberation Sans, DejaVu Sans, sans-serif" font-size="15" '
            'font-weight="bold" fill="#e7edf5" text-anchor="middle">QL</text>' % (CHIP, INK))


def art_input():
    return ('<path d="M4 18c4-12 8-12 12 0s8 12 12 0" fill="none" stroke="%s" stroke-width="3.5" '
            'stroke-linecap="round"/>' % BLUE +
            '<path d="M34 18h10" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % GREY +
            '<path d="M42 11l8 7l-8 7" fill="none" stroke="%s" stroke-width="3.5" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % GREY +
            '<path d="M36 44h22M36 52h22" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % ORANGE +
            '<path d="M8 34h18v24H8z" fill="#ffffff" stroke="%s" stroke-width="2"/>' % INK +
            '<path d="M13 34v-6M21 34v-6" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK +
            '<path d="M17 58v4" stroke="%s" stroke-width="3"/>' % INK)


def art_lamp():
    return ('<rect x="6" y="22" width="52" height="14" rx="7" fill="#f4fbff" stroke="%s" stroke-width="2"/>' % INK +
            '<rect x="10" y="25.5" width="44" height="7" rx="3.5" fill="#bfe3ff"/>' +
            '<rect x="1" y="23" width="7" height="12" rx="1.5" fill="#b8c2cf" stroke="%s" stroke-width="1.5"/>' % INK +
            '<rect x="56" y="23" width="7" height="12" rx="1.5" fill="#b8c2cf" stroke="%s" stroke-width="1.5"/>' % INK +
            '<path d="M1 26h-0.5M1 32h-0.5M63 26h1M63 32h1" stroke="%s" stroke-width="2"/>' % INK +
            ''.join('<path d="M%g 16l%g -7" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % (x, d, ORANGE)
                    for x, d in ((20, -2), (32, 0), (44, 2))) +
            ''.join('<path d="M%g 42l%g 7" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % (x, d, ORANGE)
                    for x, d in ((20, -2), (32, 0), (44, 2))))


def art_config():
    tube = lambda y: ('<rect x="12" y="%g" width="40" height="10" rx="5" fill="#f4fbff" stroke="%s" '
                      'stroke-width="2"/><rect x="15" y="%g" width="34" height="4" rx="2" fill="#bfe3ff"/>'
                      % (y, INK, y + 3))
    return (tube(10) + tube(40) +
            '<path d="M12 15h-6v30h6M52 15h6v30h-6" fill="none" stroke="%s" stroke-width="2.5" '
            'stroke-linejoin="round"/>' % BLUE +
            '<path d="M32 22v16" stroke="%s" stroke-width="2.5" stroke-dasharray="3 3"/>' % GREY +
            '<circle cx="6" cy="30" r="3" fill="%s" stroke="%s" stroke-width="1.5"/>' % (ORANGE, INK) +
            '<circle cx="58" cy="30" r="3" fill="%s" stroke="%s" stroke-width="1.5"/>' % (ORANGE, INK))


def art_design():
    return ('<rect x="2" y="14" width="44" height="36" rx="3" fill="%s" stroke="%s" stroke-width="2"/>' % (BOARD, INK) +
            '<path d="M8 22h10l4 4h10M8 42h8l3-3h12" fill="none" stroke="%s" stroke-width="2"/>' % COPPER +
            '<rect x="22" y="29" width="12" height="8" fill="%s" stroke="%s"/>' % (CHIP, INK) +
            '<circle cx="10" cy="32" r="5" fill="#d7a13f" stroke="%s" stroke-width="1.5"/>' % INK +
            '<circle cx="10" cy="32" r="2" fill="%s"/>' % BOARD +
            '<g transform="translate(44 10)"><circle cx="8" cy="8" r="10" fill="%s" stroke="%s" stroke-width="2"/>'
            '<path d="M3 8.5l3.5 3.5l6.5-7" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" '
            'stroke-linejoin="round"/></g>' % (GREEN, INK))


# key, drawing, label, has a disabled picture, primary action
BUTTON_ART = [
    ("ButtonIC", art_ic, "Target IC", False, False),
    ("ButtonInput", art_input, "Line Input", True, False),
    ("ButtonLamp", art_lamp, "Lamp", False, False),
    ("ButtonConfig", art_config, "Configuration", True, False),
    ("ButtonDesign", art_design, "Design Ballast", False, True),
]


def step_tile(body, state):
    """A 44 x 44 picture of the advanced screen's step buttons."""
    top, bottom, edge = {
        "normal": ("#fbfcfe", "#dde6f2", "#7d93b2"),
        "over": ("#ffffff", "#e4efff", "#2f6fbf"),
        "click": ("#cfdbec", "#eef3fa", "#27384d"),
        "disabled": ("#f4f4f4", "#e9e9e9", "#b9b9b9"),
    }[state]
    shift = 0.8 if state == "click" else 0
    text = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
            '<rect x="1.5" y="1.5" width="41" height="41" rx="7" fill="url(#g)" stroke="%s" stroke-width="1.5"/>'
            '<g transform="translate(%g %g)">%s</g>' % (top, bottom, edge, 6 + shift, 6 + shift, body))
    out = svg(text, size=44, view=44)
    return grey(out) if state == "disabled" else out


def step_calculate():
    # the tank's response with the chosen operating points
    return ('<path d="M2 28h28M2 3v25" stroke="%s" stroke-width="1.3"/>' % INK +
            '<path d="M3 26c6 0 8-20 11-20s5 16 15 18" fill="none" stroke="%s" stroke-width="2.2" '
            'stroke-linecap="round"/>' % BLUE +
            '<circle cx="10" cy="17" r="2.2" fill="%s" stroke="%s"/>' % (ORANGE, INK) +
            '<circle cx="20" cy="17" r="2.2" fill="%s" stroke="%s"/>' % (GREEN, INK) +
            '<path d="M24 2l2.2 4.5l5 0.7l-3.6 3.5l0.9 5l-4.5-2.4l-4.5 2.4l0.9-5l-3.6-3.5l5-0.7z" '
            'fill="%s" stroke="%s" stroke-width="0.9" transform="translate(0 0) scale(0.75) translate(9 0)"/>'
            % (ORANGE, INK))


def step_graph():
    return ('<rect x="1" y="2" width="30" height="27" rx="2" fill="%s" %s/>' % (PAPER, STROKE) +
            '<path d="M5 25h23M5 6v19" stroke="%s" stroke-width="1"/>' % GREY +
            '<path d="M6 23c5 0 6-14 9-14s4 11 12 12" fill="none" stroke="%s" stroke-width="2" '
            'stroke-linecap="round"/>' % BLUE +
            '<path d="M6 23c5 0 8-8 11-8s4 6 10 7" fill="none" stroke="%s" stroke-width="1.5" '
            'stroke-dasharray="2 1.6" stroke-linecap="round"/>' % ORANGE)


def step_inductor():
    return ('<rect x="3" y="4" width="26" height="24" rx="2" fill="#c9ced6" stroke="%s" stroke-width="1.3"/>' % INK +
            '<rect x="9" y="9" width="14" height="14" fill="%s" stroke="%s" stroke-width="1"/>' % (PAPER, INK) +
            ''.join('<path d="M8 %gh16" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>' % (y, ORANGE)
                    for y in (11, 14, 17, 20)) +
            '<path d="M8 11h-6M24 20h6" stroke="%s" stroke-width="1.6"/>' % INK)


def step_transformer():
    coil = lambda x: ''.join('<path d="M%g %g a3 2.2 0 0 1 0 4.4" fill="none" stroke="%s" stroke-width="2"/>'
                             % (x, y, ORANGE) for y in (6, 10.4, 14.8, 19.2))
    return ('<path d="M15 4v24M17 4v24" stroke="%s" stroke-width="1.6"/>' % INK +
            '<g transform="translate(9 0)">%s</g>' % coil(0) +
            '<g transform="translate(23 32) scale(-1 -1)">%s</g>' % coil(0) +
            '<path d="M2 6h7M2 28h7M30 6h-7M30 28h-7" stroke="%s" stroke-width="1.4"/>' % INK)


def step_calculator():
    return ('<rect x="5" y="2" width="22" height="28" rx="2.5" fill="%s" %s/>' % (CHIP, STROKE) +
            '<rect x="8" y="5" width="16" height="6" rx="1" fill="%s"/>' % GREEN_L +
            ''.join('<rect x="%g" y="%g" width="4" height="3.4" rx="0.8" fill="%s"/>'
                    % (8 + 6 * (k % 3), 14 + 4.6 * (k // 3), ORANGE if k == 8 else "#dfe5ee")
                    for k in range(9)))


STEP_ART = [("StepCalculate", step_calculate), ("StepGraph", step_graph), ("StepInductor", step_inductor),
            ("StepTransformer", step_transformer), ("StepCalculator", step_calculator)]


# ---------------------------------------------------------------- component calculator buttons

def calc_load_inputs():
    # values flowing from the design into the calculator's fields
    return ('<rect x="12" y="3" width="18" height="26" rx="2" fill="%s" %s/>' % (PAPER, STROKE) +
            ''.join('<rect x="15" y="%g" width="12" height="4" rx="1" fill="%s" stroke="%s" stroke-width="0.8"/>'
                    % (y, SKY, INK) for y in (7, 14, 21)) +
            '<path d="M1 16h9" stroke="%s" stroke-width="2.6" stroke-linecap="round"/>' % GREEN +
            '<path d="M7 11.5l4.5 4.5l-4.5 4.5" fill="none" stroke="%s" stroke-width="2.6" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % GREEN)


def calc_find_components():
    # a resistor and a capacitor under the magnifier
    return ('<path d="M1 9h4l1.5-3l3 6l3-6l3 6l1.5-3h4" fill="none" stroke="%s" stroke-width="1.6" '
            'stroke-linejoin="round"/>' % INK +
            '<path d="M1 22h7M8 17v10M11 17v10M11 22h7" fill="none" stroke="%s" stroke-width="1.6"/>' % INK +
            '<circle cx="22" cy="18" r="6.5" fill="%s" fill-opacity="0.75" stroke="%s" stroke-width="2"/>'
            % (SKY, BLUE) +
            '<path d="M26.7 22.7l4.3 4.3" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % BLUE)


def calc_design_ballast():
    # the finished board with its tick
    return ('<rect x="1" y="7" width="24" height="20" rx="2" fill="%s" stroke="%s" stroke-width="1.3"/>' % (BOARD, INK) +
            '<path d="M4 12h6l2 2h6M4 23h5l2-2h7" fill="none" stroke="%s" stroke-width="1.3"/>' % COPPER +
            '<rect x="12" y="15.5" width="7" height="4.5" fill="%s" stroke="%s" stroke-width="0.8"/>' % (CHIP, INK) +
            '<circle cx="25" cy="7" r="6" fill="%s" stroke="%s" stroke-width="1.3"/>' % (GREEN, INK) +
            '<path d="M22 7.3l2.2 2.2l4-4.4" fill="none" stroke="#ffffff" stroke-width="2" stroke-linecap="round" '
            'stroke-linejoin="round"/>')


def calc_time_domain():
    # the lamp voltage ringing up during the start
    return ('<rect x="1" y="2" width="30" height="27" rx="2" fill="%s" %s/>' % (PAPER, STROKE) +
            '<path d="M4 15.5h25" stroke="%s" stroke-width="0.9"/>' % GREY +
            '<path d="M4 15.5l2 -2l2 4l2 -5l2 6l2 -7l2 9l2 -10l2 11l2 -11l2 11l2 -11l1 5" fill="none" '
            'stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>' % BLUE +
            '<path d="M4 26h25" stroke="%s" stroke-width="1.6" stroke-dasharray="2 1.5"/>' % ORANGE)


# key (the calculator's image list), drawing
CALC_ART = [("ButtonLoadInputs", calc_load_inputs), ("ButtonCalculate", calc_find_components),
            ("ButtonDesignBallast", calc_design_ballast), ("ButtonTimeDomain", calc_time_domain)]


def arrow_picture():
    return svg('<path d="M2 13h18v-7l12 10l-12 10v-7h-18z" fill="#8fb8ea" stroke="#2f6fbf" stroke-width="1.5" '
               'stroke-linejoin="round"/>', size=34, view=34)


def write(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for on, off, draw in ICON_TABLE:
        picture_svg = draw()
        write(ICONS, on, picture_svg)
        if off:
            write(ICONS, off, grey(picture_svg))
    for key, draw, label, has_disabled, primary in BUTTON_ART:
        body = draw()
        write(BUTTONS, key, tile(body, label, "normal", primary))
        write(BUTTONS, key + "Over", tile(body, label, "over", primary))
        write(BUTTONS, key + "Click", tile(body, label, "click", primary))
        if has_disabled:
            write(BUTTONS, key + "Disabled", tile(body, label, "disabled"))
    write(BUTTONS, "Arrow", arrow_picture())
    for key, draw in STEP_ART:
        body = draw()
        for state, suffix in (("normal", ""), ("over", "Over"), ("click", "Click"), ("disabled", "Disabled")):
            write(BUTTONS, key + suffix, step_tile(body, state))
    for key, draw in CALC_ART:
        body = draw()
        for state, suffix in (("normal", ""), ("over", "Over"), ("click", "Click")):
            write(BUTTONS, key + suffix, step_tile(body, state))


if __name__ == "__main__":
    main()
