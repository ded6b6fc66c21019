#!/usr/bin/env python3
"""Checks a picture from 'vantrel-cfg preview --svg': well-formed XML, its
curves present with points inside the picture, the player's labelled, and the
legend naming the settings.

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
    curves = list(root.iter(SVG + "polyline"))
    if not curves:
        fail(path, "no curve")
    for number, line in enumerate(curves, 1):
        points = line.get("points", "").split()
        if len(points) < 10:
            fail(path, f"curve {number} has {len(points)} points")
        for point in points:
            x, y = (float(part) for part in point.split(","))
            if not (0.0 <= x <= float(root.get("width")) and 0.0 <= y <= float(root.get("height"))):
                fail(path, f"curve {number} leaves the picture at {point}")
    if "your settings" not in texts:
        fail(path, "no label 'your settings'")
    if not any(legend in text for text in texts):
        fail(path, f"the legend does not say '{legend}'")


if __name__ == "__main__":
    main()
