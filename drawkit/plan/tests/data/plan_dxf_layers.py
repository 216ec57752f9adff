"""Counts the model-space entities of DXF files by layer as ezdxf reads them.

For each path given: a line "path <path>", a line "total=<n>
audit=<errors> missing=<entities whose layer the LAYER table lacks>" and
then one line "<layer> <count>" per layer, sorted by name. Exits with 77
when ezdxf cannot be imported.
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
        table = {layer.dxf.name for layer in doc.layers}
        counts = {}
        missing = 0
        for entity in msp:
            layer = entity.dxf.layer
            counts[layer] = counts.get(layer, 0) + 1
            if layer not in table:
                missing += 1
        print(f"path {path}")
        print(f"total={len(msp)} audit={len(auditor.errors)} missing={missing}")
        for layer in sorted(counts):
            print(f"{layer} {counts[layer]}")


if __name__ == "__main__":
    main(sys.argv[1:])
