"""Geometry fixtures and their check, with ezdxf.

  ezdxf_geometry.py make DIR
      writes DIR/fixture.dxf (AC1015: arcs, circles, ellipses and lightweight
      polylines seen from below, bulges from 1e-6 to 1e3, short arcs,
      control-point splines, attributes aligned between two points) and
      DIR/fixture12.dxf (AC1009: 2-D polylines with bulges, seen from below,
      and an insert seen from below).
  ezdxf_geometry.py check ORIGINAL WRITTEN [curves] [loose=LAYER,...]
      every curve of ORIGINAL, sampled at 50 points, lies within 1e-6 of the
      drawing's extent of the curves on the same layer in WRITTEN, and every
      curve there within the same distance of the original's; texts on
      attribute layers (unless "curves") keep their angle and stand at the
      middle of their two points. The layers named after "loose" are held
      to 1e-5 of the extent (ellipses written as polylines of points in
      versions without ELLIPSE). Prints "AUDIT errors=N" and one "FAIL ..."
      line per fault, then "DONE".

Each entity stands on a layer of its own, so that whatever form the writer
gives it (a polyline for a spline, lines and arcs for a polyline) is compared
with the one it came from. Exit status 77 when ezdxf is missing.
"""
import math
import sys

try:
    import ezdxf
    from ezdxf.math import Vec3, bulge_to_arc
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
    if kind == "INSERT":
        out = []
        for e in entity.virtual_entities():
            out += curves(e, n)
        return out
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


def check(original, written, curves_only, loose):
    a = ezdxf.readfile(original)
    b = ezdxf.readfile(written)
    auditor = b.audit()
    print("AUDIT errors=%d" % len(auditor.errors))
    for err in auditor.errors:
        print("AUDIT %s" % (err,))
    mine, theirs = by_layer(a), by_layer(b)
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
        loose = set()
        for o in options:
            if o.startswith("loose="):
                loose = set(o[6:].split(","))
        check(sys.argv[2], sys.argv[3], "curves" in options, loose)
