"""plan_dxf_line_types.py FILE...: the line type each LINE of a drawing is
drawn in, as ezdxf's drawing frontend draws the model space: inserts broken
up, layer "0" taken as the insert's, BYLAYER as the line type of the layer
an entity is drawn on and BYBLOCK as the insert's (continuous outside any
insert). For each file a line "FILE <path>", then a line "<y> <line type>"
for each LINE by the height of its start, rounded, where the line type is
its upper-case name, or "solid" when it has no dashes, followed by the on
and off lengths of the dashes ezdxf draws it with, in drawing units. Exit
status 77 when ezdxf is missing.
"""
import sys

try:
    import ezdxf
    import ezdxf.recover
    from ezdxf.addons.drawing.config import Configuration
    from ezdxf.addons.drawing.frontend import Frontend
    from ezdxf.addons.drawing.properties import RenderContext
except ImportError:
    sys.exit(77)


class NoBackend:
    """Draws nothing: the frontend is asked for the properties only."""

    def __getattr__(self, name):
        return lambda *args, **kwargs: None


class Lines(Frontend):
    def __init__(self, doc):
        super().__init__(RenderContext(doc), NoBackend(), config=Configuration.defaults())
        self.drawn = []

    def draw_entity(self, entity, properties):
        if entity.dxftype() == "LINE":
            dashed = any(abs(v) > 1e-9 for v in properties.linetype_pattern)
            name = properties.linetype_name.upper() if dashed else "solid"
            # The pattern at the entity's and the drawing's line-type scale.
            dashes = [v * properties.linetype_scale for v in properties.linetype_pattern] if dashed else []
            self.drawn.append((round(entity.dxf.start.y), name, dashes))
        elif entity.dxftype() in ("INSERT", "DIMENSION"):
            super().draw_entity(entity, properties)


def main(paths):
    for path in paths:
        doc, _ = ezdxf.recover.readfile(path)
        lines = Lines(doc)
        lines.draw_layout(doc.modelspace(), finalize=False)
        print("FILE %s" % path)
        for y, name, dashes in sorted(lines.drawn):
            print(" ".join(["%d %s" % (y, name)] + ["%.9g" % d for d in dashes]))


if __name__ == "__main__":
    main(sys.argv[1:])
