"""Writes a drawing with ezdxf, as another program would, for the DxfFromEzdxf test: ezdxf_write.py OUT.dxf"""
import sys

import ezdxf

E, N = 512000.0, 4830000.0


def main(path):
    doc = ezdxf.new("R2018")
    doc.layers.add("CONFINI", color=1)
    block = doc.blocks.new("ALBERO", base_point=(0, 0))
    block.add_circle((0, 0), 1.5)
    block.add_attdef("NOME", (0, 2), dxfattribs={"height": 0.5})
    msp = doc.modelspace()
    msp.add_line((E, N, 1), (E + 10, N + 5, 2), dxfattribs={"layer": "CONFINI"})
    msp.add_circle((E + 1, N + 2), 3.5)
    msp.add_arc((E, N), 4.0, 30, 120)
    msp.add_lwpolyline([(E, N, 0, 0, 0.5), (E + 10, N, 0, 0, 0), (E + 10, N + 10, 0, 0, 0)], format="xyseb", close=True)
    msp.add_text("Città", dxfattribs={"height": 2.0}).set_placement((E, N + 20), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
    ref = msp.add_blockref("ALBERO", (E + 30, N + 30), dxfattribs={"rotation": 90})
    ref.add_auto_attribs({"NOME": "Quercia"})
    msp.add_ellipse((E + 40, N), major_axis=(4, 0), ratio=0.5)
    msp.add_solid([(E, N), (E + 2, N), (E, N + 2), (E + 2, N + 2)])
    msp.add_point((E + 5, N + 5, 12.5))
    hatch = msp.add_hatch(color=3)
    hatch.set_pattern_fill("ANSI31", scale=2.0)
    hatch.paths.add_polyline_path([(E, N), (E + 10, N), (E + 10, N + 10), (E, N + 10)], is_closed=True)
    edges = hatch.paths.add_edge_path()
    edges.add_line((E + 2, N + 2), (E + 4, N + 2))
    edges.add_arc((E + 4, N + 3), 1.0, -90, 90)
    edges.add_line((E + 4, N + 4), (E + 2, N + 4))
    edges.add_arc((E + 2, N + 3), 1.0, 90, 270)
    dim = msp.add_linear_dim(base=(E, N - 5), p1=(E, N), p2=(E + 30, N))
    dim.render()
    doc.saveas(path)


if __name__ == "__main__":
    main(sys.argv[1])
