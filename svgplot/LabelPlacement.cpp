/*
 * Finds room for chart labels greedily: each label is settled in the order given and then becomes
 * an obstacle for those after it. Earlier labels thus have first choice and are never moved again.
 */
#include "svgplot/LabelPlacement.h"

#include <algorithm>

bool Overlap(const LabelBox& a, const LabelBox& b)
{
    // The comparisons are strict, so boxes that only share an edge do not overlap. A label 14 high
    // at y 200 and another at y 214 can therefore stack.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

LabelBox TextBox(const std::string& text, double fontSize, double x, double baseline)
{
    // Letters, not bytes: a continuation byte of UTF-8 adds no width.
    const auto letters =
        std::count_if(text.begin(), text.end(),
                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    // At size 12, ten letters take a box 66 wide and 14.4 high, whose top is 10.8 above the base
    // line.
    return {x, baseline - 0.9 * fontSize, 0.55 * fontSize * static_cast<double>(letters),
            1.2 * fontSize};
}

std::vector<LabelBox> PlaceLabels(const std::vector<WantedLabel>& wanted,
                                  const std::vector<LabelBox>& obstacles, const LabelBox& area)
{
    std::vector<LabelBox> placed;
    auto fits = [&](const LabelBox& box)
    {
        const bool inside = box.x >= area.x && box.y >= area.y &&
                            box.x + box.width <= area.x + area.width &&
                            box.y + box.height <= area.y + area.height;
        auto hits = [&](const LabelBox& other) { return Overlap(box, other); };
        return inside && std::none_of(placed.begin(), placed.end(), hits) &&
               std::none_of(obstacles.begin(), obstacles.end(), hits);
    };
    for (const WantedLabel& label : wanted)
    {
        const LabelBox& box = label.box;
        // With the anchor at 304, a box at 310 of width 60 is mirrored to 608 - 310 - 60 = 238. It
        // ends at 298, so the gap of 6 to the anchor is kept.
        const LabelBox mirrored{2 * label.anchorX - box.x - box.width, box.y, box.width,
                                box.height};
        // Enough whole steps to cross the area from one edge to the other. The division needs a
        // box height above zero.
        const int shifts = static_cast<int>(area.height / box.height) + 1;
        LabelBox chosen = box;
        bool found = false;
        for (int shift = 0; shift <= shifts && !found; ++shift)
        {
            for (const int sign : {1, -1})
            {
                for (const LabelBox& side : {box, mirrored})
                {
                    const LabelBox candidate{side.x, side.y + sign * shift * box.height, side.width,
                                             side.height};
                    // The two inner loops run on after a hit, so found must be tested here to keep
                    // the first fit. At each distance down comes before up, and the wanted side
                    // before the mirrored one.
                    if (!found && fits(candidate))
                    {
                        chosen = candidate;
                        found = true;
                    }
                }
            }
        }
        // Added even when nothing fitted, so the result has one box per wanted label, at the same
        // index.
        placed.push_back(chosen);
    }
    return placed;
}
