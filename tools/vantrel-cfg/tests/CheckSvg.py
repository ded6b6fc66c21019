#!/usr/bin/env python3
"""Checks a picture from 'vantrel-cfg preview --svg': well-formed XML, both
curves present with points, both labelled, and the legend naming the settings.

usage: CheckSvg.py PICTURE.svg EXPECTED-LEGEND-TEXT
"""
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"


def fail(path, message):
    print(f"{path}: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    path, legend = sys.argv[1], sys.argv[2]
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        fail(path, f"not a well-formed picture: {error}")
    if root.tag != SVG + "svg":
        fail(path, f"the root element is {root.tag}, not svg")
    texts = [element.text or "" for element in root.iter(SVG + "text")]
    for curve in ("player", "defaults"):
        group = root.find(f".//{SVG}g[@id='{curve}']")
        if group is None:
            fail(path, f"no curve '{curve}'")
        line = group.find(SVG + "polyline")
        points = line.get("points", "").split() if line is not None else []
        if len(points) < 10:
            fail(path, f"the curve '{curve}' has {len(points)} points")
        for point in points:
            x, y = (float(part) for part in point.split(","))
            if not (0.0 <= x <= float(root.get("width")) and 0.0 <= y <= float(root.get("height"))):
                fail(path, f"the curve '{curve}' leaves the picture at {point}")
    for label in ("your settings", "defaults"):
        if label not in texts:
            fail(path, f"no label '{label}'")
    if not any(legend in text for text in texts):
        fail(path, f"the legend does not say '{legend}'")


if __name__ == "__main__":
    main()
