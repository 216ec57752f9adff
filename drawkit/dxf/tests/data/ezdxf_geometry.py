"""Geometry fixtures and their check, with ezdxf.

  ezdxf_geometry.py make DIR
      writes DIR/fixture.dxf (AC1015: arcs, circles, ellipses and lightweight
      polylines seen from below, bulges from 1e-6 to 1e3, short arcs,
      control-point splines, attributes aligned between two points) and
      DIR/fixture12.dxf (AC1009: 2-D polylines with bulges, seen from below,
      and an insert seen from below) and DIR/architect.dxf (AC1018:
      attributes of every vertical alignment, radius, diameter and ordinate
      dimensions, hatches bounded by edge paths of each kind, multiline
      texts seen from below and above).
  ezdxf_geometry.py check ORIGINAL WRITTEN [curves] [exploded] [loose=LAYER,...] [skip=LAYER,...]
      every curve of ORIGINAL, sampled at 50 points, lies within 1e-6 of the
      drawing's extent of the curves on the same layer in WRITTEN, and every
      curve there within the same distance of the original's; a hatch's
      curves are its boundary paths (a polyline path with its bulges, an
      edge path edge by edge through ezdxf's exact curves: its path form
      makes Bezier curves of ellipses, 2e-4 of their size off), a
      dimension's and an insert's those of their blocks; where WRITTEN has no HATCH for one, the lines of its pattern
      lie inside the original boundary. Texts on attribute layers keep
      their angle and stand at the middle of their two points (unless
      "curves"); attributes and multiline texts keep their point and
      alignment (multiline texts written as such, unless "curves", also
      their direction and plane; otherwise as they read from above), and
      dimensions written as such (unless "curves" or "exploded") their type,
      block and definition points. The layers named after "loose" are held
      to 1e-5 of the extent (ellipses written as polylines of points in
      versions without ELLIPSE), those after "skip" are not looked at.
      Prints "AUDIT errors=N" and one "FAIL ..." line per fault, then "DONE".

Each entity stands on a layer of its own, so that whatever form the writer
gives it (a polyline for a spline, lines and arcs for a polyline) is compared
with the one it came from. Exit status 77 when ezdxf is missing.
"""
import math
import sys

try:
    import ezdxf
    from ezdxf.entities.boundary_paths import BoundaryPathType, EdgeType
    from ezdxf.lldxf.tagger import ascii_tags_loader
    from ezdxf.math import BSpline, ConstructionEllipse, Vec3, bulge_to_arc
except ImportError:
    sys.exit(77)

MIRROR = (0, 0, -1)
DENSE = 3000  # steps per curve or edge when measuring distances to it


def make(folder):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    n = [0]

    def layer():
        n[0] += 1
        name = "E%d" % n[0]
        doc.layers.add(name)
        return {"layer": name}

    # Seen from below: centres and angles in the mirrored system.
    msp.add_arc((120, 40), 25, 10, 100, dxfattribs=dict(layer(), extrusion=MIRROR))
    msp.add_arc((-300, 80), 60, 200, 30, dxfattribs=dict(layer(), extrusion=MIRROR))
    msp.add_circle((50, -70), 12.5, dxfattribs=dict(layer(), extrusion=MIRROR))
    msp.add_ellipse((200, 150), major_axis=(40, 15, 0), ratio=0.35, start_param=0.3, end_param=4.0,
                    dxfattribs=dict(layer(), extrusion=MIRROR))
    msp.add_ellipse((-200, -150), major_axis=(-10, 30, 0), ratio=0.6, dxfattribs=dict(layer(), extrusion=MIRROR))
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (80, 10, 0, 0, -0.3), (120, 90, 0, 0, 0), (30, 60, 0, 0, 1.2)],
                       format="xyseb", close=True, dxfattribs=dict(layer(), extrusion=MIRROR, elevation=0))
    # Bulges from nearly straight to nearly a full turn.
    y = 300.0
    for b in (1e-6, 1e-5, -0.00103, 0.01, 0.4142135624, -1.0, 2.4142135624, 10.0, -1e3):
        # Chords that keep the radius near 50 once the arc bends more than a half turn.
        c = 300.0 if abs(b) <= 1 else 200.0 * abs(b) / (1 + b * b)
        msp.add_lwpolyline([(-400, y, 0, 0, b), (-400 + c, y + 7, 0, 0, 0), (-390 + c, y + 40)], format="xyseb",
                           dxfattribs=layer())
        y += 45
    # Short arcs: chords from 1e-1 down to 1e-4 of an extent of about 1000.
    x = 300.0
    for size in (100.0, 10.0, 1.0, 0.5, 0.2):
        msp.add_arc((x, -300), size, 20, 70, dxfattribs=layer())
        msp.add_arc((x, -350), size * 0.8, 250, 200, dxfattribs=layer())
        x += 30
    # Control-point splines, degree 2 and 3, uneven knots, with and without weights.
    pts3 = [(0, -400, 0), (40, -330, 0), (90, -420, 0), (150, -380, 0), (190, -300, 0), (260, -360, 0)]
    s = msp.add_open_spline(pts3, degree=3, knots=[0, 0, 0, 0, 0.7, 1.1, 3.0, 3.0, 3.0, 3.0], dxfattribs=layer())
    s = msp.add_rational_spline(pts3, [1, 2.5, 0.5, 1, 3, 1], degree=3,
                                knots=[0, 0, 0, 0, 1, 1.5, 4, 4, 4, 4], dxfattribs=layer())
    pts2 = [(-300, -400, 0), (-250, -300, 0), (-180, -420, 0), (-120, -330, 0), (-60, -390, 0)]
    msp.add_open_spline(pts2, degree=2, knots=[0, 0, 0, 0.2, 1.7, 2.0, 2.0, 2.0], dxfattribs=layer())
    msp.add_rational_spline(pts2, [1, 0.4, 2, 1.5, 1], degree=2, knots=[0, 0, 0, 1, 1.3, 5, 5, 5],
                            dxfattribs=layer())
    # Attributes aligned between two points (3: aligned, 5: fit) whose angle is not their points'.
    block = doc.blocks.new("TAG")
    block.add_line((0, 0), (10, 0), dxfattribs={"layer": "0"})
    for align, name in ((3, "A3"), (5, "A5")):
        doc.layers.add(name)
        d = block.add_attdef(name, (0, 0), dxfattribs={"layer": name, "height": 2.5, "rotation": 30})
        d.dxf.halign = align
        d.dxf.align_point = (20, 5)
        d.dxf.text = "V" + name
    ref = msp.add_blockref("TAG", (500, 500), dxfattribs={"layer": "INS"})
    for align, name in ((3, "A3"), (5, "A5")):
        a = ref.add_attrib(name, "X" + name, (500, 500), dxfattribs={"layer": name, "height": 2.5, "rotation": 30})
        a.dxf.halign = align
        a.dxf.align_point = (520, 505)
    doc.saveas(folder + "/fixture.dxf")

    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    doc.layers.add("P1")
    doc.layers.add("P2")
    doc.layers.add("P3")
    p = msp.add_polyline2d([(0, 0), (100, 20), (140, 90), (40, 70)], close=True,
                           dxfattribs={"layer": "P1", "extrusion": MIRROR})
    for v, b in zip(p.vertices, (0.5, -0.2, 1e-6, 3.0)):
        v.dxf.bulge = b
    p = msp.add_polyline2d([(200, 0), (300, 5), (310, 60)], dxfattribs={"layer": "P2"})
    for v, b in zip(p.vertices, (-0.00103, 10.0, 0)):
        v.dxf.bulge = b
    blk = doc.blocks.new("MARK")
    blk.add_arc((10, 0), 5, 0, 120, dxfattribs={"layer": "P3"})
    blk.add_line((0, 0), (20, 10), dxfattribs={"layer": "P3"})
    msp.add_blockref("MARK", (-50, 40), dxfattribs={"layer": "P3", "rotation": 25, "extrusion": MIRROR})
    doc.saveas(folder + "/fixture12.dxf")
    make_architect(folder)


# Attribute alignments (horizontal, vertical) on layers "V<h><v>"; the
# texts are "X<h><v>".
ALIGNMENTS = ((1, 0), (0, 1), (1, 1), (0, 2), (1, 2), (2, 2), (0, 3), (2, 3))


def make_architect(folder):
    """architect.dxf (AC1018): attributes of every vertical alignment,
    radius, diameter and ordinate dimensions, hatches bounded by edge paths
    of each kind, multiline texts seen from below."""
    doc = ezdxf.new("R2004")
    msp = doc.modelspace()
    for name in ("FRAME", "DR", "DD", "DOX", "DOY", "M1", "M2", "M3", "HS") + tuple(
            "H%d" % i for i in range(1, 7)) + tuple("V%d%d" % a for a in ALIGNMENTS):
        doc.layers.add(name)
    # A frame that sets the drawing's extent (about 1000).
    msp.add_lwpolyline([(-500, -500), (500, -500), (500, 500), (-500, 500)], close=True,
                       dxfattribs={"layer": "FRAME"})
    # Grid bubbles: one attribute definition per alignment, placed by an insert.
    bubble = doc.blocks.new("BUBBLE")
    bubble.add_circle((0, 0), 40, dxfattribs={"layer": "0"})
    ref = msp.add_blockref("BUBBLE", (100, 300), dxfattribs={"layer": "FRAME"})
    for i, (h, v) in enumerate(ALIGNMENTS):
        name = "V%d%d" % (h, v)
        at = (-30 + 8 * i, -20 + 5 * i)
        d = bubble.add_attdef(name, at, dxfattribs={"layer": name, "height": 5, "rotation": 20})
        d.dxf.halign, d.dxf.valign, d.dxf.align_point = h, v, at
        d.dxf.text = "D" + name[1:]
        a = ref.add_attrib(name, "X" + name[1:], (100 + at[0], 300 + at[1]),
                           dxfattribs={"layer": name, "height": 5, "rotation": 20})
        a.dxf.halign, a.dxf.valign, a.dxf.align_point = h, v, (100 + at[0], 300 + at[1])
    # Dimensions of a radius, a diameter and two ordinates.
    msp.add_radius_dim(center=(-300, 200), radius=60, angle=35, dxfattribs={"layer": "DR"}).render()
    msp.add_diameter_dim(center=(-300, -100), radius=45, angle=200, dxfattribs={"layer": "DD"}).render()
    msp.add_ordinate_x_dim(feature_location=(200, -200), offset=(0, -60), origin=(150, -300),
                           dxfattribs={"layer": "DOX"}).render()
    msp.add_ordinate_y_dim(feature_location=(250, -150), offset=(80, 0), origin=(150, -300),
                           dxfattribs={"layer": "DOY"}).render()
    # Hatches bounded by edges: lines; lines and arcs both ways; an
    # elliptic arc; a spline; a full circle; a full ellipse.
    def hatch(layer, solid=False):
        h = msp.add_hatch(color=256, dxfattribs={"layer": layer})
        if not solid:
            h.set_pattern_fill("ANSI31", scale=4.0)
        return h.paths.add_edge_path()

    e = hatch("H1")
    for a, b in (((0, 0), (120, 0)), ((120, 0), (120, 70)), ((120, 70), (0, 70)), ((0, 70), (0, 0))):
        e.add_line(a, b)
    e = hatch("H2")
    e.add_line((-200, 0), (-100, 0))
    e.add_arc((-100, 40), 40, -90, 90, ccw=True)
    e.add_line((-100, 80), (-200, 80))
    e.add_arc((-200, 40), 40, 270, 90, ccw=False)  # clockwise: bulges into the slot
    e = hatch("H3")
    e.add_ellipse((250, 100), major_axis=(80, 20), ratio=0.4, start_angle=0, end_angle=180)
    e.add_line((250 - 80, 100 - 20), (250 + 80, 100 + 20))
    e = hatch("H4")
    e.add_spline(control_points=[(-400, -300), (-350, -200), (-280, -380), (-220, -260)],
                 knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
    e.add_line((-220, -260), (-400, -300))
    e = hatch("H5")
    e.add_arc((350, 350), 45, 0, 360)
    e = hatch("H6", solid=True)
    e.add_ellipse((-350, 400), major_axis=(0, 50), ratio=0.5, start_angle=0, end_angle=360)
    e = hatch("HS", solid=True)
    e.add_line((0, -400), (80, -400))
    e.add_arc((80, -360), 40, 270, 90)
    e.add_line((80, -320), (0, -320))
    e.add_line((0, -320), (0, -400))
    # Multiline texts: seen from below with a direction, from below turned,
    # and from above.
    msp.add_mtext("M1", dxfattribs={"layer": "M1", "char_height": 6, "insert": (-100, -250),
                                    "attachment_point": 7, "extrusion": MIRROR, "text_direction": (-1, 0, 0)})
    msp.add_mtext("M2", dxfattribs={"layer": "M2", "char_height": 6, "insert": (-50, -150),
                                    "attachment_point": 3, "extrusion": MIRROR,
                                    "text_direction": (math.cos(2.5), math.sin(2.5), 0)})
    msp.add_mtext("M3", dxfattribs={"layer": "M3", "char_height": 6, "insert": (0, -100), "attachment_point": 5,
                                    "text_direction": (math.cos(0.5), math.sin(0.5), 0)})
    doc.saveas(folder + "/architect.dxf")


def steps(n, sweep):
    """Steps for an arc: n for a full turn when n is large (a dense outline),
    n itself when it is small (the samples along a curve)."""
    return n if n < 100 else max(64, int(math.ceil(n * abs(sweep) / (2 * math.pi))))


def arc_points(ocs, cx, cy, z, r, a0, a1, n):
    """n + 1 world points of the arc from a0 to a1 (radians) about (cx, cy) in `ocs`."""
    return [tuple(ocs.to_wcs(Vec3(cx + r * math.cos(a0 + (a1 - a0) * k / n),
                                  cy + r * math.sin(a0 + (a1 - a0) * k / n), z)))[:2] for k in range(n + 1)]


def bulge_points(ocs, z, points, closed, n):
    """World points of a 2-D polyline given as (x, y, bulge) in `ocs`; n per edge."""
    out = []
    count = len(points)
    for i in range(count if closed else count - 1):
        x0, y0, b = points[i]
        x1, y1, _ = points[(i + 1) % count]
        if b == 0:
            edge = [tuple(ocs.to_wcs(Vec3(x0, y0, z)))[:2], tuple(ocs.to_wcs(Vec3(x1, y1, z)))[:2]]
        else:
            c, a0, a1, r = bulge_to_arc((x0, y0), (x1, y1), b)
            while a1 < a0:
                a1 += 2 * math.pi
            edge = arc_points(ocs, c.x, c.y, z, r, a0, a1, steps(n, a1 - a0))
            if b < 0:
                edge = edge[::-1]
        out += edge if not out else edge[1:]
    return out


def curves(entity, n):
    """The world polylines of a curve entity, n steps for each curve or edge
    (exact points on the curve), or [] for entities that are no curves."""
    kind = entity.dxftype()
    if kind in ("INSERT", "DIMENSION"):
        out = []
        for e in entity.virtual_entities():
            out += curves(e, n)
        return out
    if kind == "HATCH":
        return hatch_outlines(entity, n)
    if kind == "LINE":
        a, b = entity.dxf.start, entity.dxf.end
        return [[(a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n) for k in range(n + 1)]]
    if kind in ("ARC", "CIRCLE"):
        c = entity.dxf.center
        a0, a1 = 0.0, 2 * math.pi
        if kind == "ARC":
            a0, a1 = math.radians(entity.dxf.start_angle), math.radians(entity.dxf.end_angle)
            while a1 <= a0:
                a1 += 2 * math.pi
        return [arc_points(entity.ocs(), c.x, c.y, c.z, entity.dxf.radius, a0, a1, steps(n, a1 - a0))]
    if kind == "ELLIPSE":
        e = entity.construction_tool()
        t0, t1 = e.start_param, e.end_param
        while t1 <= t0 + 1e-12:
            t1 += 2 * math.pi
        return [[(p.x, p.y) for p in e.vertices([t0 + (t1 - t0) * k / n for k in range(n + 1)])]]
    if kind == "LWPOLYLINE":
        pts = [(x, y, b) for x, y, b in entity.get_points("xyb")]
        return [bulge_points(entity.ocs(), entity.dxf.elevation, pts, entity.closed, n)]
    if kind == "POLYLINE":
        pts = [(v.dxf.location.x, v.dxf.location.y, v.dxf.bulge) for v in entity.vertices]
        return [bulge_points(entity.ocs(), entity.dxf.elevation.z, pts, entity.is_closed, n)]
    if kind == "SPLINE":
        return [[(p.x, p.y) for p in entity.construction_tool().approximate(n)]]
    return []


def hatch_outlines(entity, n):
    """The boundary paths of a hatch as polylines of exact points: a
    polyline path as a 2-D polyline, an edge path edge by edge, n steps for
    each curve or edge."""
    out = []
    ocs, z = entity.ocs(), entity.dxf.elevation.z
    for boundary in entity.paths:
        if boundary.type == BoundaryPathType.POLYLINE:
            points = [(v[0], v[1], v[2] if len(v) > 2 else 0.0) for v in boundary.vertices]
            out.append(bulge_points(ocs, z, points, True, n))
            continue
        for edge in boundary.edges:
            if edge.type == EdgeType.LINE:
                a, b = edge.start, edge.end
                out.append([(a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n) for k in range(n + 1)])
                continue
            if edge.type == EdgeType.ARC:
                e = ConstructionEllipse.from_arc(center=(edge.center.x, edge.center.y, z), radius=edge.radius,
                                                 start_angle=edge.start_angle, end_angle=edge.end_angle)
            elif edge.type == EdgeType.ELLIPSE:
                e = edge.construction_tool()
            else:
                curve = BSpline(control_points=[(p.x, p.y, z) for p in edge.control_points], order=edge.degree + 1,
                                knots=edge.knot_values, weights=edge.weights or None)
                out.append([(p.x, p.y) for p in curve.approximate(n)])
                continue
            t0, t1 = e.start_param, e.end_param
            while t1 <= t0 + 1e-12:
                t1 += 2 * math.pi
            m = steps(n, t1 - t0)
            out.append([(p.x, p.y) for p in e.vertices([t0 + (t1 - t0) * k / m for k in range(m + 1)])])
    return out


def inside(q, lines, tol):
    """q inside one of the closed outlines, or within tol of one."""
    for line in lines:
        crossings = 0
        for a, b in zip(line, line[1:]):
            if (a[1] > q[1]) != (b[1] > q[1]):
                x = a[0] + (q[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
                crossings += x > q[0]
        if crossings % 2:
            return True
    return distance(q, chunks(lines)) <= tol


def readable_frame(e):
    """(insert, direction, attachment) of a text as it reads from above: a
    text seen from below runs the other way with left and right swapped. A
    TEXT gives the attachment of its alignment: top, middle, or the bottom
    row for both baseline and bottom. A multiline text has no baseline
    attachment and a plan drawing's text anchors only on three rows, the
    bottom one being the baseline, so that a text through either keeps its
    row but not whether it stood on its baseline or its bottom; written as a
    text or an attribute, check_text compares the alignment itself."""
    if e.dxftype() == "MTEXT":
        d = Vec3(e.get_text_direction()).normalize()
        at = Vec3(e.dxf.insert)
        attach = e.dxf.get("attachment_point", 1)
        if Vec3(e.dxf.extrusion).z < 0:
            d = -d
            attach += 2 - 2 * ((attach - 1) % 3)
    else:
        r = math.radians(e.dxf.get("rotation", 0.0))
        d = Vec3(math.cos(r), math.sin(r), 0)
        h, v = e.dxf.get("halign", 0), e.dxf.get("valign", 0)
        at = Vec3(e.dxf.align_point) if (h, v) != (0, 0) else Vec3(e.dxf.insert)
        attach = {3: 1, 2: 4, 1: 7, 0: 7}[v] + h
    return at, d, attach


def raw_valigns(path):
    """Group 74 of every ATTRIB of the file by its text, read tag by tag (a
    reader of entities looks for it only after the attribute's subclass marker)."""
    found, kind, text, valign = {}, None, None, None
    with open(path, "rt", encoding="cp1252", errors="replace") as stream:
        for tag in ascii_tags_loader(stream):
            if tag.code == 0:
                if kind == "ATTRIB" and text is not None and valign is not None:
                    found[text] = valign
                kind, text, valign = tag.value, None, None
            elif kind == "ATTRIB" and tag.code == 1:
                text = tag.value
            elif kind == "ATTRIB" and tag.code == 74:
                valign = int(tag.value)
    return found


def texts_of(doc):
    """Every TEXT, ATTRIB and MTEXT, those that inserts place included."""
    out = []
    for e in doc.modelspace():
        if e.dxftype() in ("TEXT", "ATTRIB", "MTEXT"):
            out.append(e)
        elif e.dxftype() == "INSERT":
            out += list(e.attribs)
            out += [v for v in e.virtual_entities() if v.dxftype() in ("TEXT", "MTEXT")]
    return out


def text_of(e):
    return e.text if e.dxftype() == "MTEXT" else e.dxf.text


def check_text(name, want, got, valigns, exact, tol):
    """An attribute or multiline text of the original against the one text
    of the same value in the written file: an attribute written as an
    attribute or a text keeps its alignment and point; a multiline text
    written as one (`exact`) its point, direction, attachment and plane;
    otherwise each keeps its point, direction and attachment as it reads
    from above."""
    value = text_of(want).replace("D", "X", 1) if want.dxftype() == "ATTRIB" else text_of(want)
    same = [g for g in got if text_of(g) == value]
    if len(same) != 1:
        print("FAIL %s texts=%d" % (name, len(same)))
        return
    g = same[0]
    if exact and want.dxftype() == "ATTRIB" and g.dxftype() in ("ATTRIB", "TEXT"):
        h = g.dxf.get("halign", 0)
        v = valigns.get(value, g.dxf.get("valign", 0)) if g.dxftype() == "ATTRIB" else g.dxf.get("valign", 0)
        if (h, v) != (want.dxf.halign, want.dxf.valign):
            print("FAIL %s alignment=%d,%d want %d,%d" % (name, h, v, want.dxf.halign, want.dxf.valign))
        at = Vec3(g.dxf.align_point) if (h, v) != (0, 0) else Vec3(g.dxf.insert)
        mine = Vec3(want.dxf.align_point) if (want.dxf.halign, want.dxf.valign) != (0, 0) else Vec3(want.dxf.insert)
        if at.distance(mine) > tol:
            print("FAIL %s at=%r want %r" % (name, at, mine))
        return
    if exact and want.dxftype() == "MTEXT" and g.dxftype() == "MTEXT":
        mine, theirs = [(Vec3(e.dxf.insert), Vec3(e.get_text_direction()).normalize(), e.dxf.attachment_point,
                         Vec3(e.dxf.extrusion).normalize()) for e in (want, g)]
        if not mine[3].isclose(theirs[3], abs_tol=1e-9):
            print("FAIL %s plane=%r want %r" % (name, theirs[3], mine[3]))
    else:
        mine, theirs = readable_frame(want), readable_frame(g)
    if mine[0].distance(theirs[0]) > tol:
        print("FAIL %s at=%r want %r" % (name, theirs[0], mine[0]))
    if not mine[1].isclose(theirs[1], abs_tol=1e-6):
        print("FAIL %s direction=%r want %r" % (name, theirs[1], mine[1]))
    if mine[2] != theirs[2]:
        print("FAIL %s attachment=%r want %r" % (name, theirs[2], mine[2]))


def check_dimension(name, want, written, tol):
    """A DIMENSION written as one: its type, block and definition points."""
    got = [e for e in written if e.dxftype() == "DIMENSION"]
    if len(got) != 1:
        print("FAIL %s dimensions=%d" % (name, len(got)))
        return
    g = got[0]
    if (g.dxf.dimtype & ~(32 | 128)) != (want.dxf.dimtype & ~(32 | 128)):
        print("FAIL %s type=%d want %d" % (name, g.dxf.dimtype, want.dxf.dimtype))
    if g.dxf.geometry.upper() != want.dxf.geometry.upper():
        print("FAIL %s block=%s want %s" % (name, g.dxf.geometry, want.dxf.geometry))
    points = ("defpoint", "text_midpoint") + (("defpoint2", "defpoint3") if want.dxf.dimtype & 15 == 6
                                               else ("defpoint4",))
    for p in points:
        if Vec3(g.dxf.get(p, (0, 0, 0))).distance(Vec3(want.dxf.get(p))) > tol:
            print("FAIL %s %s=%r want %r" % (name, p, g.dxf.get(p), want.dxf.get(p)))


def chunks(lines, size=40):
    """The polylines cut into runs of points with their bounding boxes."""
    out = []
    for line in lines:
        for i in range(0, max(1, len(line) - 1), size):
            run = line[i:i + size + 1]
            xs = [p[0] for p in run]
            ys = [p[1] for p in run]
            out.append((min(xs), min(ys), max(xs), max(ys), run))
    return out


def distance(q, runs):
    best = float("inf")
    near = sorted((math.hypot(max(x0 - q[0], 0.0, q[0] - x1), max(y0 - q[1], 0.0, q[1] - y1)), run)
                  for x0, y0, x1, y1, run in runs)
    for gap, run in near:
        if gap >= best:
            break
        if len(run) == 1:
            best = min(best, math.hypot(q[0] - run[0][0], q[1] - run[0][1]))
        for a, b in zip(run, run[1:]):
            ex, ey = b[0] - a[0], b[1] - a[1]
            dd = ex * ex + ey * ey
            u = ((q[0] - a[0]) * ex + (q[1] - a[1]) * ey) / dd if dd > 0 else 0.0
            u = max(0.0, min(1.0, u))
            best = min(best, math.hypot(q[0] - a[0] - u * ex, q[1] - a[1] - u * ey))
    return best


def by_layer(doc):
    layers = {}
    for e in doc.modelspace():
        layers.setdefault(e.dxf.layer.upper(), []).append(e)
        if e.dxftype() == "INSERT":
            for a in e.attribs:
                layers.setdefault(a.dxf.layer.upper(), []).append(a)
    return layers


def texts(entities):
    out = []
    for e in entities:
        if e.dxftype() in ("TEXT", "ATTRIB"):
            out.append(e)
        elif e.dxftype() == "INSERT":
            out += list(e.attribs)
    return out


def check(original, written, curves_only, loose, exploded, skip):
    a = ezdxf.readfile(original)
    b = ezdxf.readfile(written)
    auditor = b.audit()
    print("AUDIT errors=%d" % len(auditor.errors))
    for err in auditor.errors:
        print("AUDIT %s" % (err,))
    mine, theirs = by_layer(a), by_layer(b)
    valigns = raw_valigns(written)
    written_texts = texts_of(b)
    xs, ys = [], []
    for entities in mine.values():
        for e in entities:
            for line in curves(e, 49):
                for p in line:
                    xs.append(p[0])
                    ys.append(p[1])
    extent = max(max(xs) - min(xs), max(ys) - min(ys))
    tol = 1e-6 * extent
    for name, entities in sorted(mine.items()):
        if name in skip:
            continue
        if name in ("A3", "A5"):
            if curves_only:
                continue
            want = [e for e in entities if e.dxftype() == "ATTRIB"]
            # The attribute, or the text an exploded insert made of it.
            got = [t for t in texts(list(b.modelspace())) if t.dxf.text == "X" + name]
            if len(got) != len(want):
                print("FAIL %s texts=%d want %d" % (name, len(got), len(want)))
                continue
            for w, g in zip(want, got):
                mid = (Vec3(w.dxf.insert) + Vec3(w.dxf.align_point)) / 2
                if g.dxf.halign in (3, 5):
                    at = (Vec3(g.dxf.insert) + Vec3(g.dxf.align_point)) / 2
                else:
                    at = Vec3(g.dxf.align_point) if g.dxf.halign != 0 else Vec3(g.dxf.insert)
                if abs(g.dxf.rotation - w.dxf.rotation) > 1e-6:
                    print("FAIL %s rotation=%r want %r" % (name, g.dxf.rotation, w.dxf.rotation))
                if math.hypot(at.x - mid.x, at.y - mid.y) > tol:
                    print("FAIL %s at=%r want %r" % (name, at, mid))
            continue
        if name in ("INS", "0"):
            continue
        for e in entities:
            if e.dxftype() in ("ATTRIB", "MTEXT"):
                check_text(name, e, written_texts, valigns, not curves_only, tol)
            elif e.dxftype() == "DIMENSION" and not curves_only and not exploded:
                check_dimension(name, e, theirs.get(name, []), tol)
        mine_lines = []
        for e in entities:
            mine_lines += curves(e, DENSE)
        if not mine_lines:
            continue
        their_lines = []
        for e in theirs.get(name, []):
            their_lines += curves(e, DENSE)
        if not their_lines:
            print("FAIL %s missing" % name)
            continue
        if any(e.dxftype() == "HATCH" for e in entities) and not any(
                e.dxftype() == "HATCH" for e in theirs.get(name, [])):
            # A version without HATCH draws the pattern's lines: they stay
            # inside the boundary, within the arc steps of the clipping.
            for e in theirs.get(name, []):
                for line in curves(e, 4):
                    for q in line:
                        if not inside(q, mine_lines, 1e-3 * extent):
                            print("FAIL %s pattern line at %r outside" % (name, q))
            continue
        mine_runs, their_runs = chunks(mine_lines), chunks(their_lines)
        worst = 0.0
        for e in entities:
            for line in curves(e, 49):
                for q in line:
                    worst = max(worst, distance(q, their_runs))
        back = 0.0
        for e in theirs.get(name, []):
            for line in curves(e, 49):
                for q in line:
                    back = max(back, distance(q, mine_runs))
        limit = 1e-5 * extent if name in loose else tol
        if worst > limit or back > limit:
            print("FAIL %s off=%.3g back=%.3g tol=%.3g" % (name, worst, back, limit))
    print("DONE")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        options = sys.argv[4:]
        loose, skip = set(), set()
        for o in options:
            if o.startswith("loose="):
                loose = set(o[6:].split(","))
            if o.startswith("skip="):
                skip = set(o[5:].split(","))
        check(sys.argv[2], sys.argv[3], "curves" in options, loose, "exploded" in options, skip)
