/*
 * Prints where the install is and then its rows, grouped under topic headings, each with its
 * level, paths and fix.
 */
#include "checker/InstallPrinter.h"

#include "checker/FilePath.h"

#include <string_view>

namespace
{

void PrintRow(std::ostream& out, const InstallRow& row, const TerminalStyle& style)
{
    constexpr std::string_view labels[] = {"ok:", "note:", "fails:"};
    constexpr std::string_view colours[] = {Colour::Green, Colour::Cyan, Colour::Red};
    // The level is the index into both arrays, so its values must keep their order: 0 gives a
    // green "ok:", 2 a red "fails:".
    const auto level = static_cast<std::size_t>(row.level);
    out << "  " << style.Paint(std::string(labels[level]), colours[level]) << " " << row.headline
        << "\n";
    for (const std::filesystem::path& path : row.paths)
    {
        out << "    " << Utf8Of(path) << "\n";
    }
    // The later lines are indented by seven spaces, the width of "  fix: ", to line up with the
    // first.
    for (std::size_t i = 0; i < row.fix.size(); ++i)
    {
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
        // A heading appears whenever the topic changes, so rows of one topic must stand together:
        // A, A, B gives two headings, but A, B, A gives three.
        if (row.topic != topic)
        {
            topic = row.topic;
            out << style.Paint(row.topic + ":", Colour::Bold) << "\n";
        }
        PrintRow(out, row, style);
    }
}
