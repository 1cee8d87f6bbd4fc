#!/usr/bin/env python3
"""Writes the mixed benchmark drawing as an R12 DXF file.

usage: write_bench_dxf.py FEATURES OUT.dxf

The same drawing as BuildBenchDocument (BenchDocument.h) with polylines: in every ten features six
lines, then a circle, an arc, a text and a polyline of four vertices, on eight layers
B0 to B7, feature i on layer i % 8.
"""
import sys


def write(features, path):
    out = []
    add = out.append

    def group(code, value):
        add("%d\n%s\n" % (code, value))

    group(0, "SECTION")
    group(2, "HEADER")
    group(9, "$ACADVER")
    group(1, "AC1009")
    group(9, "$INSUNITS")
    group(70, 4)
    group(0, "ENDSEC")
    group(0, "SECTION")
    group(2, "TABLES")
    group(0, "TABLE")
    group(2, "LAYER")
    group(70, 9)
    for name in ["0"] + ["B%d" % i for i in range(8)]:
        group(0, "LAYER")
        group(2, name)
        group(70, 0)
        group(62, 7)
        group(6, "CONTINUOUS")
    group(0, "ENDTAB")
    group(0, "ENDSEC")
    group(0, "SECTION")
    group(2, "ENTITIES")
    for i in range(features):
        x = (i % 1000) * 0.4
        y = (i // 1000) * 0.3
        layer = "B%d" % (i % 8)
        kind = i % 10
        if kind == 6:
            add("0\nCIRCLE\n8\n%s\n10\n%.6f\n20\n%.6f\n40\n0.1\n" % (layer, x, y))
        elif kind == 7:
            add("0\nARC\n8\n%s\n10\n%.6f\n20\n%.6f\n40\n0.1\n50\n10.0\n51\n120.0\n" % (layer, x, y))
        elif kind == 8:
            add("0\nTEXT\n8\n%s\n10\n%.6f\n20\n%.6f\n40\n5.0\n1\nKV2 text\n" % (layer, x, y))
        elif kind == 9:
            add("0\nPOLYLINE\n8\n%s\n66\n1\n10\n0.0\n20\n0.0\n70\n0\n" % layer)
            for dx, dy in ((0.0, 0.0), (0.1, 0.1), (0.2, 0.0), (0.3, 0.1)):
                add("0\nVERTEX\n8\n%s\n10\n%.6f\n20\n%.6f\n" % (layer, x + dx, y + dy))
            add("0\nSEQEND\n8\n%s\n" % layer)
        else:
            add("0\nLINE\n8\n%s\n10\n%.6f\n20\n%.6f\n11\n%.6f\n21\n%.6f\n" % (layer, x, y, x + 0.3, y + 0.2))
    group(0, "ENDSEC")
    group(0, "EOF")
    with open(path, "w", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        sys.exit(2)
    write(int(sys.argv[1]), sys.argv[2])
