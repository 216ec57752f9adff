"""Counts the model-space entities of DXF files as ezdxf reads them.

For each path given: a line "<path> total=<n> audit=<errors> missing=<m>"
(m: the entities on a layer the LAYER table lacks), one line "<TYPE>
<count>" per entity type, sorted by type, and one line "layer <name>
<count>" per layer, sorted by name. Exits with 77 when ezdxf cannot be
imported.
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
        layers = {}
        missing = 0
        for entity in msp:
            counts[entity.dxftype()] = counts.get(entity.dxftype(), 0) + 1
            layer = entity.dxf.layer
            layers[layer] = layers.get(layer, 0) + 1
            if layer not in table:
                missing += 1
        print(f"{path} total={len(msp)} audit={len(auditor.errors)} missing={missing}")
        for kind in sorted(counts):
            print(f"{kind} {counts[kind]}")
        for layer in sorted(layers):
            print(f"layer {layer} {layers[layer]}")
        for error in auditor.errors:
            print(f"audit: {error.message}")


if __name__ == "__main__":
    main(sys.argv[1:])
