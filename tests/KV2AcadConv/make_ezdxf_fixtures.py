# Writes the fixtures of DXF files as other programs write them, with ezdxf 0.18:
#   /usr/bin/python3 tests/KV2AcadConv/make_ezdxf_fixtures.py [folder]
import sys
import ezdxf

folder = sys.argv[1] if len(sys.argv) > 1 else "tests/data/dxf-corpus"

# A spline given by its fit points only.
doc = ezdxf.new("R2000")
doc.modelspace().add_spline(fit_points=[(0, 0), (10, 10), (20, 0), (30, 10)])
doc.saveas(f"{folder}/ezdxf-spline-fit-points.dxf")

# One block of a BYBLOCK line and a red circle, inserted green and blue on a yellow layer.
doc = ezdxf.new("R12")
doc.layers.new("YELLOW", dxfattribs={"color": 2})
block = doc.blocks.new("MARK")
block.add_line((0, 0), (5, 0), dxfattribs={"color": 0})
block.add_circle((0, 0), 1, dxfattribs={"color": 1})
msp = doc.modelspace()
msp.add_blockref("MARK", (0, 0), dxfattribs={"layer": "YELLOW", "color": 3})
msp.add_blockref("MARK", (10, 0), dxfattribs={"layer": "YELLOW", "color": 5})
msp.add_blockref("MARK", (20, 0), dxfattribs={"layer": "YELLOW"})
doc.saveas(f"{folder}/ezdxf-byblock-colours.dxf")

# A polyline of constant width 1.0.
doc = ezdxf.new("R2000")
doc.modelspace().add_lwpolyline([(0, 0), (10, 0), (10, 5)], dxfattribs={"const_width": 1.0})
doc.saveas(f"{folder}/ezdxf-lwpolyline-width.dxf")
