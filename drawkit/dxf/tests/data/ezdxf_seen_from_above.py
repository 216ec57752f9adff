"""What another reader sees from above, with ezdxf.

  ezdxf_seen_from_above.py ORIGINAL WRITTEN...
      ezdxf breaks every entity of the model space of each file into the
      primitives it draws (a text its box, measured with ezdxf's own font; a
      curve its points; a mesh its faces; a hatch its boundary; a block
      reference what it places), in world coordinates, and looks at them
      from above (z left out). Every point along the original's outlines
      lies near a WRITTEN file's outlines, and every point along those near
      the original's: within ezdxf's flattening of curves into segments
      (0.01 off the curve at most) and 1e-6 of the extent. Prints one
      "FAIL ..." line per file that differs and, last, "DONE".

Exit status 77 when ezdxf is missing.
"""
import math
import sys

try:
    import ezdxf
    from ezdxf import disassemble
except ImportError:
    sys.exit(77)

STEPS = 16  # points along each segment of an outline
FLATTENING = 0.01  # the most a segment of a curve's outline lies off the curve


def segments(path):
    """The outlines of the file's model space seen from above, as segments."""
    doc = ezdxf.readfile(path)
    out = []
    parts = disassemble.recursive_decompose(doc.modelspace())
    for primitive in disassemble.to_primitives(parts):
        if primitive.is_empty:
            continue
        primitive.max_flattening_distance = FLATTENING
        mesh = primitive.mesh
        if mesh is not None:
            for face in mesh.faces:
                ring = [mesh.vertices[i] for i in face]
                out += [(ring[k], ring[(k + 1) % len(ring)]) for k in range(len(ring))]
            continue
        points = list(primitive.vertices())
        if len(points) == 1:
            out.append((points[0], points[0]))
        out += [(points[k], points[k + 1]) for k in range(len(points) - 1)]
    return [((a.x, a.y), (b.x, b.y)) for a, b in out]


def along(segs):
    for (ax, ay), (bx, by) in segs:
        for k in range(STEPS + 1):
            t = k / STEPS
            yield ax + (bx - ax) * t, ay + (by - ay) * t


def distance(q, segs):
    best = math.inf
    for (ax, ay), (bx, by) in segs:
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0.0 if length == 0 else max(0.0, min(1.0, ((q[0] - ax) * dx + (q[1] - ay) * dy) / length))
        best = min(best, math.hypot(q[0] - ax - t * dx, q[1] - ay - t * dy))
    return best


def extent(segs):
    xs = [p[0] for s in segs for p in s]
    ys = [p[1] for s in segs for p in s]
    return max(max(xs) - min(xs), max(ys) - min(ys), 1.0)


def check(original, written):
    mine = segments(original)
    if not mine:
        print("FAIL %s: nothing seen" % original)
    tol = FLATTENING + 1e-6 * (extent(mine) if mine else 1.0)
    for path in written:
        theirs = segments(path)
        if not theirs:
            print("FAIL %s: nothing seen" % path)
            continue
        off = max(distance(q, theirs) for q in along(mine)) if mine else 0.0
        back = max(distance(q, mine) for q in along(theirs)) if mine else 0.0
        if off > tol or back > tol:
            print("FAIL %s: off=%.3g back=%.3g" % (path, off, back))
    print("DONE")


if __name__ == "__main__":
    check(sys.argv[1], sys.argv[2:])
