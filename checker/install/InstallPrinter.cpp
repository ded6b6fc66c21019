/*
 * Writes the install check's result as text: the place first, then the rows in the order given.
 * PrintInstall puts out a bold heading when the topic differs from the row before, and PrintRow
 * turns a row's level into a coloured label, then lists its paths and fix lines. Nothing is sorted
 * here, so rows of one topic must stand side by side to share a heading.
 */
#include "checker/install/InstallPrinter.h"

#include "checker/system/FilePath.h"

#include <iterator>
#include <string_view>

namespace
{

struct LevelLook
{
    std::string_view label;
    std::string_view colour;
};

// One row for each InstallLevel, in the enum's order.
constexpr LevelLook levelLooks[] = {
    {"ok:", Colour::Green},
    {"note:", Colour::Cyan},
    {"fails:", Colour::Red},
};
// PrintRow indexes the table without a check, so a level put in before Fails without its row stops
// the build here.
static_assert(std::size(levelLooks) == static_cast<std::size_t>(InstallLevel::Fails) + 1);

void PrintRow(std::ostream& out, const InstallRow& row, const TerminalStyle& style)
{
    const LevelLook& look = levelLooks[static_cast<std::size_t>(row.level)];
    out << "  " << style.Paint(std::string(look.label), look.colour) << " " << row.headline << "\n";
    for (const std::filesystem::path& path : row.paths)
    {
        out << "    " << Utf8Of(path) << "\n";
    }
    for (std::size_t i = 0; i < row.fix.size(); ++i)
    {
        // Both strings are seven characters wide, so later lines stand under the first.
        out << (i == 0 ? "  fix: " : "       ") << row.fix[i] << "\n";
    }
}

} // namespace

void PrintInstall(std::ostream& out, const InstallPlace& place, const std::vector<InstallRow>& rows,
                  const TerminalStyle& style)
{
    out << (place.modFolder ? "The install: Vantrel as a mod of Mod Organizer 2 in\n"
                            : "The install: Vantrel in the game in\n")
        << "  " << Utf8Of(place.modFolder.value_or(place.gameFolder)) << "\n";
    std::string_view topic;
    for (const InstallRow& row : rows)
    {
        if (row.topic != topic)
        {
            topic = row.topic;
            out << style.Paint(row.topic + ":", Colour::Bold) << "\n";
        }
        PrintRow(out, row, style);
    }
}
