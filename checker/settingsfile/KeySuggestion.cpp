#include "checker/settingsfile/KeySuggestion.h"

#include "checker/text/TextHelpers.h"

#include <algorithm>
#include <vector>

namespace
{

// Exact, case or typo, without looking for a separator. No two keys differ
// only in case, so a distance of 0 is one key, in its case or another.
KeySuggestion SuggestKeyName(std::string_view name)
{
    KeySuggestion best;
    std::size_t bestDistance = maxTypoEdits + 1;
    for (std::size_t i = 0; i < settingKeyNames.size(); ++i)
    {
        const std::size_t distance = EditDistanceIgnoringCase(name, settingKeyNames[i]);
        if (distance == 0)
        {
            return {name == settingKeyNames[i] ? KeyHint::Exact : KeyHint::Case,
                    static_cast<SettingKey>(i),
                    {}};
        }
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = {KeyHint::Typo, static_cast<SettingKey>(i), {}};
        }
    }
    return best;
}

} // namespace

std::size_t EditDistanceIgnoringCase(std::string_view a, std::string_view b)
{
    // Optimal string alignment: three rows of the classic table are enough.
    std::vector<std::size_t> previous2(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
    {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const bool same = LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]);
            current[j] =
                std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && LowerAscii(a[i - 1]) == LowerAscii(b[j - 2]) &&
                LowerAscii(a[i - 2]) == LowerAscii(b[j - 1]))
            {
                current[j] = std::min(current[j], previous2[j - 2] + 1);
            }
        }
        std::swap(previous2, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

KeySuggestion SuggestKey(std::string_view token)
{
    KeySuggestion whole = SuggestKeyName(token);
    if (whole.hint == KeyHint::Exact || whole.hint == KeyHint::Case)
    {
        return whole;
    }
    // "Forward_Speed=2" is nearer to a key than any typo: the separator says
    // where the key ends.
    const std::size_t separator = token.find_first_of("=:");
    if (separator != std::string_view::npos && separator > 0)
    {
        const KeySuggestion left = SuggestKeyName(token.substr(0, separator));
        if (left.hint != KeyHint::None)
        {
            return {KeyHint::Separator, left.key, token.substr(separator + 1)};
        }
    }
    return whole;
}
