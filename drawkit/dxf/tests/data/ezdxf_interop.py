#!/usr/bin/python3
"""DXF files of an independent library (ezdxf) for the DXF interoperability tests.

    ezdxf_interop.py write R12|R2000 F  write a drawing with every entity kind the reader knows
    ezdxf_interop.py dump F             read F (Shift-JIS), audit it, list its values
    ezdxf_interop.py all D              write theirs-R12.dxf and theirs-R2000.dxf into D, then
                                        list every .dxf file of D, each after a line "FILE name"
    ezdxf_interop.py texts F            read F in the code page its header names, as a reader on
                                        any system does: that code page, then each TEXT's text
                                        with its \\U+XXXX codes decoded, one a line (UTF-8)
    ezdxf_interop.py ellipses F         the parameter span of each ELLIPSE that ezdxf places when
                                        it breaks up the model space's inserts, one a line

Every command exits with 77 when ezdxf cannot be imported.

The listing has one line per table entry, block and entity in the form that
test_ezdxf.cpp makes of the same file read by our reader, so that the two
readings can be compared line by line.
"""

import math
import os
import sys

try:
    import ezdxf
except ImportError:  # the test is skipped
    ezdxf = None


def num(v):
    if abs(v) < 5e-5:
        v = 0.0
    return "%.4f" % v


def pt2(p):
    return num(p[0]) + "," + num(p[1])


def pt3(p):
    return num(p[0]) + "," + num(p[1]) + "," + num(p[2] if len(p) > 2 else 0.0)


def deg(a):
    a = math.fmod(a, 360.0)
    if a < 0:
        a += 360.0
    if a > 360.0 - 5e-9:
        a = 0.0
    return num(a)


def head(e):
    color = e.dxf.get("color", 256)
    ltype = e.dxf.get("linetype", "")
    return "%s L=%s LT=%s C=%d" % (e.dxftype(), e.dxf.get("layer", ""), ltype.upper(), color)


def polyline_points(points):
    """(x, y, bulge) rows; consecutive equal points count once, as our POLYLINE reader keeps them."""
    out = []
    for x, y, b in points:
        if out and abs(out[-1][0] - x) <= 1e-4 and abs(out[-1][1] - y) <= 1e-4:
            continue
        out.append((x, y, b))
    return out


def rows(points):
    return " ".join("%s,%s" % (pt2((x, y)), num(b if abs(b) > 1e-4 else 0.0)) for x, y, b in points)


def text_line(e):
    halign = e.dxf.get("halign", 0)
    valign = e.dxf.get("valign", 0)
    at = e.dxf.insert if halign == 0 and valign == 0 else e.dxf.get("align_point", e.dxf.insert)
    s = "%s '%s' at=%s h=%s rot=%s style=%s just=%d,%d" % (
        head(e), e.dxf.text, pt2(at), num(e.dxf.get("height", 0.0)), deg(e.dxf.get("rotation", 0.0)),
        e.dxf.get("style", "").upper(), halign, valign)
    if e.dxftype() in ("ATTRIB", "ATTDEF"):
        s += " tag=" + e.dxf.tag
    return s


def entity(e):
    t = e.dxftype()
    if t == "LINE":
        return "%s %s %s" % (head(e), pt3(e.dxf.start), pt3(e.dxf.end))
    if t == "POINT":
        return "%s %s" % (head(e), pt3(e.dxf.location))
    if t in ("SOLID", "3DFACE"):
        s = head(e) + " " + " ".join(pt3(e.dxf.get("vtx%d" % i)) for i in range(4))
        if t == "3DFACE":
            s += " E=%d" % e.dxf.get("invisible", 0)
        return s
    if t in ("TEXT", "ATTRIB", "ATTDEF"):
        return text_line(e)
    if t == "MTEXT":
        # No style: ours carries it before the subclass marker, where ezdxf does not look.
        return "%s '%s' at=%s h=%s attach=%d" % (
            head(e), e.text, pt2(e.dxf.insert), num(e.dxf.char_height), e.dxf.get("attachment_point", 1))
    if t == "CIRCLE":
        return "%s c=%s r=%s" % (head(e), pt2(e.dxf.center), num(e.dxf.radius))
    if t == "ARC":
        return "%s c=%s r=%s a=%s..%s" % (head(e), pt2(e.dxf.center), num(e.dxf.radius),
                                          deg(e.dxf.start_angle), deg(e.dxf.end_angle))
    if t == "ELLIPSE":
        s, f = e.dxf.start_param, e.dxf.end_param
        sweep = abs(f - s)
        closed = sweep < 1e-8 or abs(sweep - 2 * math.pi) < 1e-8
        params = "closed" if closed else "%s..%s" % (deg(math.degrees(s)), deg(math.degrees(f)))
        return "%s c=%s major=%s ratio=%s t=%s" % (head(e), pt2(e.dxf.center), pt2(e.dxf.major_axis),
                                                   num(e.dxf.ratio), params)
    if t == "POLYLINE":
        pts = polyline_points([(v.dxf.location[0], v.dxf.location[1], v.dxf.get("bulge", 0.0)) for v in e.vertices])
        return "%s closed=%d n=%d %s width=%s" % (head(e), 1 if e.is_closed else 0, len(pts), rows(pts),
                                                  num(e.dxf.get("default_start_width", 0.0)))
    if t == "LWPOLYLINE":
        pts = [(x, y, b) for x, y, _, _, b in e.get_points("xyseb")]
        return "%s closed=%d n=%d %s width=%s" % (head(e), 1 if e.closed else 0, len(pts), rows(pts),
                                                  num(e.dxf.get("const_width", 0.0)))
    if t == "SPLINE":
        return "%s closed=%d fit=%s" % (head(e), 1 if e.closed else 0, " ".join(pt3(p) for p in e.fit_points))
    if t == "HATCH":
        s = "%s name=%s solid=%d paths=%d" % (head(e), e.dxf.pattern_name, e.dxf.solid_fill, len(e.paths))
        for path in e.paths:
            if path.type == ezdxf.entities.BoundaryPathType.POLYLINE:
                pts = [(v[0], v[1], v[2] if len(v) > 2 else 0.0) for v in path.vertices]
                s += " [%s]" % rows(pts)
            else:
                s += " [edges]"
        if not e.dxf.solid_fill and e.pattern:
            for line in e.pattern.lines:
                s += " {%s %s %s %s}" % (deg(line.angle), pt2(line.base_point), pt2(line.offset),
                                         " ".join(num(d) for d in line.dash_length_items))
        return s
    if t == "DIMENSION":
        return "%s type=%d block=%s 10=%s 11=%s 13=%s 14=%s rot=%s text='%s' style=%s" % (
            head(e), e.dxf.dimtype & 0xF, e.dxf.get("geometry", ""), pt2(e.dxf.defpoint), pt2(e.dxf.text_midpoint),
            pt2(e.dxf.get("defpoint2", (0, 0))), pt2(e.dxf.get("defpoint3", (0, 0))), deg(e.dxf.get("angle", 0.0)),
            e.dxf.get("text", ""), e.dxf.get("dimstyle", "").upper())
    if t == "INSERT":
        s = "%s name=%s at=%s k=%s,%s,%s rot=%s grid=%dx%d" % (
            head(e), e.dxf.name.upper(), pt2(e.dxf.insert), num(e.dxf.get("xscale", 1.0)),
            num(e.dxf.get("yscale", 1.0)), num(e.dxf.get("zscale", 1.0)), deg(e.dxf.get("rotation", 0.0)),
            e.dxf.get("column_count", 1), e.dxf.get("row_count", 1))
        for a in e.attribs:
            s += "\n  " + text_line(a)
        return s
    return "OTHER " + t


def dump(path):
    try:
        doc = ezdxf.readfile(path, encoding="cp932")
    except Exception as e:  # reported as a failure of the file
        return ["AUDIT errors=1", "AUDIT error: %s: %s" % (type(e).__name__, e)]
    auditor = doc.audit()
    out = ["AUDIT errors=%d" % len(auditor.errors)]
    out += ["AUDIT error: %s" % e.message for e in auditor.errors]
    for lt in doc.linetypes:
        out.append("LTYPE %s" % lt.dxf.name.upper())
    for layer in doc.layers:
        name = layer.dxf.name
        if name.upper() == "DEFPOINTS":  # made by ezdxf for dimensions, also on loading
            continue
        color = layer.dxf.get("color", 7)
        out.append("LAYER %s color=%d off=%d LT=%s flags=%d" % (name, abs(color), 1 if color < 0 else 0,
                                                              layer.dxf.get("linetype", "").upper(),
                                                              layer.dxf.get("flags", 0) & 0xBF))
    for st in doc.styles:
        if not st.dxf.name:
            continue
        out.append("STYLE %s font=%s big=%s h=%s width=%s oblique=%s" % (
            st.dxf.name.upper(), st.dxf.get("font", ""), st.dxf.get("bigfont", ""), num(st.dxf.get("height", 0.0)),
            num(st.dxf.get("width", 1.0)), deg(st.dxf.get("oblique", 0.0))))
    for block in doc.blocks:
        name = block.name
        # The space blocks and the arrow blocks ezdxf makes on loading.
        if name.upper() in ("*MODEL_SPACE", "*PAPER_SPACE") or name.startswith("_"):
            continue
        out.append("BLOCK %s base=%s" % (name.upper(), pt2(block.block.dxf.base_point)))
        for e in block:
            out.append("  " + entity(e).replace("\n", "\n  "))
    # Attribute definitions count only in blocks (our reader passes over
    # those that the Jw_cad flavour leaves among the entities).
    for e in doc.modelspace():
        if e.dxftype() != "ATTDEF":
            out.append(entity(e))
    for e in doc.layouts.active_layout():  # the entities with group 67 set
        if e.dxftype() != "ATTDEF":
            out.append("PAPER " + entity(e))
    return out


def write(version, path):
    doc = ezdxf.new(version)
    doc.encoding = "cp932"
    doc.header["$DWGCODEPAGE"] = "ANSI_932"
    doc.linetypes.new("DASHED", dxfattribs={"description": "dashed", "pattern": [7.5, 5.0, -2.5]})
    doc.layers.new("壁", dxfattribs={"color": 3, "linetype": "DASHED"})
    doc.layers.new("NOTE", dxfattribs={"color": 5})
    doc.styles.new("MINCHO", dxfattribs={"font": "txt", "bigfont": "msmincho", "width": 0.9})
    r2000 = version != "R12"

    door = doc.blocks.new("DOOR", base_point=(10, 0))
    door.add_line((10, 0), (20, 0))
    door.add_arc((10, 0), 10, 0, 90)
    door.add_attdef("NO", (12, 2), dxfattribs={"height": 2.5, "prompt": "番号"})

    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (1000, 0, 5), dxfattribs={"layer": "壁", "linetype": "DASHED"})
    msp.add_point((12.5, -7.25, 0), dxfattribs={"layer": "NOTE", "color": 2})
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={"color": 2})
    msp.add_3dface([(0, 0, 1), (4, 0, 1), (4, 3, 2), (0, 3, 2)], dxfattribs={"color": 4, "invisible": 5})
    msp.add_text("通り芯 X1 %%d", dxfattribs={"layer": "NOTE", "style": "MINCHO", "height": 3.5,
                                            "rotation": 30}).set_pos((10, 20), align="MIDDLE_CENTER")
    msp.add_text("left", dxfattribs={"height": 2.5}).set_pos((-10, -20))
    msp.add_arc((500, 500), 250, 350, 10, dxfattribs={"color": 1, "linetype": "DASHED"})
    msp.add_circle((-40, 30), 30, dxfattribs={"layer": "壁"})
    msp.add_polyline2d([(0, 0), (100, 0), (100, 100)], format="xy", dxfattribs={"color": 4})
    poly = msp.add_polyline2d([(200, 0, 0, 0, 1.0), (300, 0, 0, 0, 0.0), (300, 100, 0, 0, 0.0)], format="xyseb",
                              dxfattribs={"layer": "壁"})
    poly.close(True)
    ins = msp.add_blockref("DOOR", (100, 50), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90, "layer": "壁"})
    ins.add_attrib("NO", "D-12", (104, 52), dxfattribs={"height": 2.5})
    msp.add_blockref("DOOR", (-200, 0), dxfattribs={"column_count": 2, "row_count": 3, "column_spacing": 20,
                                                   "row_spacing": 15, "xscale": 2, "yscale": 3})
    msp.add_polyline2d([(0, 400), (40, 400), (40, 440)], dxfattribs={"default_start_width": 0.7,
                                                                  "default_end_width": 0.7})
    dim = msp.add_linear_dim(base=(50, 20), p1=(0, 0), p2=(100, 0), dxfattribs={"layer": "NOTE"})
    dim.render()
    if r2000:
        msp.add_mtext("一行目\\P2nd line", dxfattribs={"layer": "NOTE", "char_height": 5, "insert": (200, 100),
                                                   "attachment_point": 7, "style": "MINCHO", "color": 1})
        msp.add_ellipse((300, -50), major_axis=(34.641016, 20.0), ratio=0.4, dxfattribs={"color": 6})
        msp.add_ellipse((300, 50), major_axis=(40, 0), ratio=0.4, start_param=math.radians(45),
                        end_param=math.pi)
        msp.add_lwpolyline([(0, 0, 0, 0, 0), (100, 0, 0, 0, 0.5), (100, 100, 0, 0, 0)], format="xyseb",
                           close=True, dxfattribs={"layer": "壁"})
        spline = msp.add_spline([(0, 0, 0), (30, 40, 0), (60, 0, 0), (90, 30, 0)], dxfattribs={"color": 3})
        spline.closed = False
        msp.add_open_spline([(0, 100, 0), (10, 120, 0), (20, 100, 0), (30, 120, 0)])  # control points only
        msp.add_lwpolyline([(0, 300), (50, 300)], dxfattribs={"const_width": 0.5})
        msp.add_ellipse((400, 0), major_axis=(0, 30), ratio=0.5, start_param=0.5, end_param=2.5)
        solid = msp.add_hatch(color=256, dxfattribs={"layer": "壁"})
        solid.paths.add_polyline_path([(500, 0), (600, 0), (600, 80), (500, 80)], is_closed=True)
        pattern = msp.add_hatch(color=1)
        pattern.set_pattern_fill("ANSI31", scale=1.0)
        pattern.paths.add_polyline_path([(700, 0), (760, 0), (760, 40), (700, 40)], is_closed=True)
    doc.saveas(path, encoding="cp932")


def texts(path):
    doc = ezdxf.readfile(path)
    out = ["CODEPAGE %s" % doc.header.get("$DWGCODEPAGE", "-")]
    out += ["TEXT %s" % ezdxf.decode_dxf_unicode(e.dxf.text) for e in doc.modelspace().query("TEXT")]
    return out


def ellipses(path):
    from ezdxf.math import ellipse_param_span
    doc = ezdxf.readfile(path)
    out = []
    for insert in doc.modelspace().query("INSERT"):
        for e in insert.virtual_entities():
            if e.dxftype() == "ELLIPSE":
                out.append("ELLIPSE %.10f" % ellipse_param_span(e.dxf.start_param, e.dxf.end_param))
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if ezdxf is None:
        sys.exit(77)
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "dump":
        sys.stdout.write("\n".join(dump(sys.argv[2])) + "\n")
    elif sys.argv[1] == "texts":
        sys.stdout.buffer.write(("\n".join(texts(sys.argv[2])) + "\n").encode("utf-8", "backslashreplace"))
    elif sys.argv[1] == "ellipses":
        sys.stdout.write("\n".join(ellipses(sys.argv[2])) + "\n")
    elif sys.argv[1] == "all":
        folder = sys.argv[2]
        for version in ("R12", "R2000"):
            write(version, os.path.join(folder, "theirs-%s.dxf" % version))
        for name in sorted(os.listdir(folder)):
            if name.endswith(".dxf"):
                sys.stdout.write("FILE %s\n" % name)
                sys.stdout.write("\n".join(dump(os.path.join(folder, name))) + "\n")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
