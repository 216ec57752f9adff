"""Lists the texts and block names of DXF files as ezdxf reads them.

For each path given: a line "<path>", then one line per TEXT, MTEXT and
DIMENSION with its text ("<TYPE> <text>") and per INSERT with its block's
name ("INSERT <name>"), of model space and of every block, and one per line
type with a description ("LTYPE <description>"), sorted. Exits with 77 when
ezdxf cannot be imported.
"""
import sys

try:
    import ezdxf
except ImportError as error:  # the caller skips
    print(error)
    sys.exit(77)


def line_of(entity):
    kind = entity.dxftype()
    if kind in ("TEXT", "MTEXT", "DIMENSION"):
        return f"{kind} {entity.dxf.get('text', '')}"
    if kind == "INSERT":
        return f"INSERT {entity.dxf.name}"
    return None


def main(paths):
    for path in paths:
        doc = ezdxf.readfile(path)
        lines = [f"LTYPE {linetype.dxf.description}" for linetype in doc.linetypes if linetype.dxf.description]
        layouts = [doc.modelspace()] + [block for block in doc.blocks if not block.is_any_layout]
        for layout in layouts:
            for entity in layout:
                line = line_of(entity)
                if line is not None:
                    lines.append(line)
        print(path)
        for line in sorted(lines):
            print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
