"""Counts the model-space entities of DXF files as ezdxf reads them.

For each path given: a line "<path> total=<n> audit=<errors>" and then one
line "<TYPE> <count>" per entity type, sorted by type. Exits with 77 when
ezdxf cannot be imported.
"""
import sys

try:
    import ezdxf
except ImportError as error:  # the caller skips
    print(error)
    sys.exit(77)


def main(paths):
    for path in paths:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        msp = doc.modelspace()
        counts = {}
        for entity in msp:
            counts[entity.dxftype()] = counts.get(entity.dxftype(), 0) + 1
        print(f"{path} total={len(msp)} audit={len(auditor.errors)}")
        for kind in sorted(counts):
            print(f"{kind} {counts[kind]}")
        for error in auditor.errors:
            print(f"audit: {error.message}")


if __name__ == "__main__":
    main(sys.argv[1:])
