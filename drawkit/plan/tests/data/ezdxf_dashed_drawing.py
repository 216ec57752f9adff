"""ezdxf_dashed_drawing.py PATH VERSION LTSCALE WIDTH HEIGHT: writes with
ezdxf a drawing of DXF version VERSION (R12, R2000) whose $LTSCALE is
LTSCALE and whose limits run from (0, 0) to (WIDTH, HEIGHT), holding the
line types DASHED (5, -2) and CENTER2 (6, -2, 2, -2) and a LINE in each,
across the limits at a tenth (DASHED) and a fifth (CENTER2) of their height.
Exit status 77 when ezdxf is missing.
"""
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)


def main(path, version, ltscale, width, height):
    doc = ezdxf.new(version)
    doc.header["$LTSCALE"] = ltscale
    doc.header["$LIMMIN"] = (0.0, 0.0)
    doc.header["$LIMMAX"] = (width, height)
    msp = doc.modelspace()
    if version != "R12":
        # ezdxf writes the model space layout's limits into the header.
        msp.dxf_layout.dxf.limmin = (0.0, 0.0)
        msp.dxf_layout.dxf.limmax = (width, height)
    doc.linetypes.add("DASHED", [7.0, 5.0, -2.0], description="__ __")
    doc.linetypes.add("CENTER2", [12.0, 6.0, -2.0, 2.0, -2.0], description="__ . __")
    for name, y in (("DASHED", height / 10), ("CENTER2", height / 5)):
        msp.add_line((0.0, y), (width, y), dxfattribs={"linetype": name})
    doc.saveas(path)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]))
