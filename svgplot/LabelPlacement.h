#pragma once

#include <string>
#include <vector>

// Where the labels of a chart go so that none is drawn over another. Boxes
// are in the picture's pixels, y downwards.

struct LabelBox
{
    double x; // left
    double y; // top
    double width;
    double height;
};

bool Overlap(const LabelBox& a, const LabelBox& b);

// The box a line of text takes at this font size, its left end at x and its
// base line at baseline: wide enough for words and numbers in any
// sans-serif font (capitals and a few wide letters may need more).
LabelBox TextBox(const std::string& text, double fontSize, double x, double baseline);

// Puts each wanted box, in order, where it overlaps neither a box placed
// before it nor an obstacle, inside area: where it was wanted if it can,
// else moved up or down by whole label heights, on its own side of anchorX or
// mirrored to the other side, whichever is nearest. A box that finds no room
// anywhere stays where it was wanted.
struct WantedLabel
{
    LabelBox box;
    double anchorX; // the point the label belongs to; mirroring flips the box about it
};
std::vector<LabelBox> PlaceLabels(const std::vector<WantedLabel>& wanted,
                                  const std::vector<LabelBox>& obstacles, const LabelBox& area);
