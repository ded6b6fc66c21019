/*
 * Turns raw bytes into plain ASCII, and cuts and quotes long text before it is shown.
 */
#include "checker/VisibleText.h"

std::string VisibleText(std::string_view bytes)
{
    // The white-space controls and the backslash, each shown as a backslash
    // and the letter below it.
    constexpr std::string_view escaped = "\t\n\v\f\r\\";
    constexpr std::string_view letters = "tnvfr\\";
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    std::string shown;
    for (const char c : bytes)
    {
        // As a signed char, 0xEF would be negative and index outside hexDigits; as unsigned it
        // gives 14 and 15, so \xEF.
        const auto byte = static_cast<unsigned char>(c);
        if (const std::size_t escape = escaped.find(c); escape != std::string_view::npos)
        {
            shown += {'\\', letters[escape]};
        }
        else if (byte >= 0x20 && byte < 0x7F)
        {
            shown += c;
        }
        else
        {
            shown += {'\\', 'x', hexDigits[byte >> 4], hexDigits[byte & 0x0F]};
        }
    }
    return shown;
}

std::string Quoted(std::string_view bytes)
{
    // The limit counts bytes before escaping: 121 NULs give 120 times \x00, 480 characters, and
    // the note (121 bytes).
    if (bytes.size() <= maxQuotedBytes)
    {
        return "\"" + VisibleText(bytes) + "\"";
    }
    return "\"" + VisibleText(bytes.substr(0, maxQuotedBytes)) + "...\" (" +
           std::to_string(bytes.size()) + " bytes)";
}
