/*
 * Lays out text by screen columns rather than bytes, which differ once escape codes or characters
 * of several bytes come in. PrintWrapped first splits the text into words, then places them one by
 * one while tracking the column reached. Paths that must stay whole go through PrintPathLine
 * instead, which picks between two layouts and never breaks the path.
 */
#include "checker/report/ScreenLines.h"

#include "checker/text/VisibleText.h"

#include <algorithm>
#include <vector>

namespace
{

// A player's quoted text cut to columns, "..." before its closing quote;
// its length in bytes, when shown, follows it as words of its own.
std::string CutQuoted(std::string_view word, std::size_t columns)
{
    constexpr std::string_view cutMark = "...\"";
    std::string cut;
    for (std::size_t i = 0; i < word.size() && Columns(cut) + 1 + cutMark.size() <= columns;)
    {
        // A whole character at a time.
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are taken along with its
        // first byte.
        while (i + length < word.size() &&
               (static_cast<unsigned char>(word[i + length]) & 0xC0) == 0x80)
        {
            ++length;
        }
        cut += word.substr(i, length);
        i += length;
    }
    // Dots already at the end make way for those of the mark, so that six never stand in a row.
    if (cut.ends_with("..."))
    {
        cut.resize(cut.size() - 3);
    }
    return cut + std::string(cutMark);
}

} // namespace

void PrintWrapped(std::ostream& out, std::string_view prefix, std::string_view shownPrefix,
                  std::string_view text, std::string_view next, bool cutQuoted)
{
    std::vector<std::string_view> words;
    bool quoted = false;
    std::size_t start = 0;
    // Runs one step past the end so that the last word is stored too, even if its quote was never
    // closed.
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        if (i == text.size() || (text[i] == ' ' && !quoted))
        {
            if (i > start)
            {
                words.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
        else if (text[i] == '"')
        {
            quoted = !quoted;
        }
    }
    out << shownPrefix;
    std::size_t column = Columns(prefix);
    bool lineEmpty = true;
    for (std::string_view word : words)
    {
        std::string cut;
        if (cutQuoted && word.starts_with('"') && Columns(word) > screenWidth - Columns(next))
        {
            // On a line still empty the prefix may reach further than next, and the wider of the
            // two counts: after 11 columns, 68 are left.
            cut = CutQuoted(word, screenWidth - std::max(Columns(next), lineEmpty ? column : 0));
            word = cut;
        }
        const std::size_t width = Columns(word);
        // A word too wide for any line stays on the empty line it is on, as a break would gain
        // nothing.
        if (!lineEmpty && column + 1 + width > screenWidth)
        {
            out << "\n" << next;
            column = Columns(next);
            lineEmpty = true;
        }
        out << (lineEmpty ? "" : " ") << word;
        column += (lineEmpty ? 0 : 1) + width;
        lineEmpty = false;
    }
    out << "\n";
}

void PrintPathLine(std::ostream& out, std::string_view before, std::string_view path,
                   std::string_view after, std::string_view instead)
{
    if (Columns(before) + Columns(path) + Columns(after) <= screenWidth)
    {
        out << before << path << after << "\n";
    }
    else
    {
        out << instead << "\n" << path << "\n";
    }
}

void PrintError(std::ostream& err, std::string_view message)
{
    PrintWrapped(err, "vantrel-cfg: ", "vantrel-cfg: ", message, "  ", false);
}
