/*
 * Escapes raw bytes into printable ASCII in one pass, and quotes the result after cutting long
 * input. Both functions count bytes, not characters, so one UTF-8 letter becomes several escapes.
 */
#include "tools/vantrel-cfg/VisibleText.h"

std::string VisibleText(std::string_view bytes)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(bytes.size());
    for (const char c : bytes)
    {
        // Where char is signed, 0xEF would be negative and the shift below would index outside
        // hexDigits; unsigned it gives 14 and 15, hence \xEF.
        const auto byte = static_cast<unsigned char>(c);
        switch (byte)
        {
        case '\t':
            shown += "\\t";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\v':
            shown += "\\v";
            break;
        case '\f':
            shown += "\\f";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\\':
            shown += "\\\\";
            break;
        default:
            if (byte >= 0x20 && byte < 0x7F)
            {
                shown += c;
            }
            else
            {
                shown += "\\x";
                shown += hexDigits[byte >> 4];
                shown += hexDigits[byte & 0x0F];
            }
        }
    }
    return shown;
}

std::string Quoted(std::string_view bytes)
{
    // The limit applies before escaping, so the shown text can be up to four times as long.
    if (bytes.size() <= maxQuotedBytes)
    {
        return "\"" + VisibleText(bytes) + "\"";
    }
    return "\"" + VisibleText(bytes.substr(0, maxQuotedBytes)) + "...\" (" +
           std::to_string(bytes.size()) + " bytes)";
}
