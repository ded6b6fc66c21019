#include "svgplot/LabelPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Crowds of labels, each wanted where another already is or where the area
// ends: none may end up over another, over an obstacle or outside.
TEST(PlaceLabels, PutsEveryLabelWhereItOverlapsNoOtherInsideTheArea)
{
    const LabelBox area{80, 100, 690, 310};
    auto label = [](double x, double y, double width) {
        return WantedLabel{{x, y, width, 14}, x - 6};
    };
    struct Case
    {
        const char* name;
        std::vector<WantedLabel> wanted;
        std::vector<LabelBox> obstacles;
    };
    const Case cases[] = {
        {"all at one spot",
         {label(300, 200, 60), label(300, 200, 60), label(300, 200, 90), label(300, 200, 40),
          label(300, 200, 60), label(300, 200, 60)},
         {}},
        {"a chain, each half over the one before",
         {label(100, 300, 80), label(140, 305, 80), label(180, 310, 80), label(220, 315, 80)},
         {}},
        {"at the bottom edge and past the right edge",
         {label(700, 400, 90), label(740, 398, 90), label(90, 405, 60)},
         {}},
        {"on top of the dots they belong to",
         {label(200, 150, 50), label(203, 152, 50)},
         {{197, 146, 7, 7}, {200, 149, 7, 7}, {200, 164, 7, 7}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<LabelBox> placed = PlaceLabels(c.wanted, c.obstacles, area);
        ASSERT_EQ(placed.size(), c.wanted.size());
        for (std::size_t i = 0; i < placed.size(); ++i)
        {
            const LabelBox& box = placed[i];
            EXPECT_EQ(box.width, c.wanted[i].box.width);
            EXPECT_GE(box.x, area.x);
            EXPECT_GE(box.y, area.y);
            EXPECT_LE(box.x + box.width, area.x + area.width);
            EXPECT_LE(box.y + box.height, area.y + area.height);
            for (std::size_t j = 0; j < i; ++j)
            {
                EXPECT_FALSE(Overlap(box, placed[j])) << "labels " << j << " and " << i;
            }
            for (const LabelBox& obstacle : c.obstacles)
            {
                EXPECT_FALSE(Overlap(box, obstacle)) << "label " << i;
            }
        }
    }

    // A label with room stays where it was wanted; the next goes to the
    // other side of its point when that has room, and else a line away.
    const std::vector<LabelBox> placed =
        PlaceLabels({label(300, 200, 60), label(310, 200, 60), label(305, 200, 60)}, {}, area);
    EXPECT_EQ(placed[0].x, 300);
    EXPECT_EQ(placed[0].y, 200);
    EXPECT_EQ(placed[1].x, 2 * (310 - 6) - 310 - 60);
    EXPECT_EQ(placed[1].y, 200);
    EXPECT_EQ(placed[2].x, 305);
    EXPECT_EQ(placed[2].y, 214);
}

} // namespace
