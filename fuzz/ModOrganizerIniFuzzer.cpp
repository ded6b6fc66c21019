#include "checker/install/ModOrganizer.h"
#include "checker/install/QtIni.h"
#include "checker/text/VisibleText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Reads each input as one value of ModOrganizer.ini and as a whole
// ModOrganizer.ini. Whatever the bytes, the text is valid UTF-8 no longer
// than three bytes for each byte read (one Qt character at most per byte,
// U+FFFD the widest), and every folder is from the ini's own absolute
// folder, so absolute too.

namespace
{

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "Mod Organizer 2 ini fault: %s\n", what);
    std::abort();
}

bool IsValidUtf8(std::string_view text)
{
    while (!text.empty())
    {
        const auto character = Utf8At(text);
        if (!character)
        {
            return false;
        }
        text.remove_prefix(character->second);
    }
    return true;
}

void CheckFolder(const std::filesystem::path& folder)
{
    if (!folder.is_absolute())
    {
        Fail("a folder is not absolute");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = IniValueText(bytes);
    if (!IsValidUtf8(text))
    {
        Fail("a value's text is not UTF-8");
    }
    if (text.size() > 3 * bytes.size())
    {
        Fail("a value's text grew more than three times");
    }

    const ModOrganizerIni ini = ReadModOrganizerIni(bytes, "/instance/MO2");
    if (!IsValidUtf8(ini.profile) || ini.profile.empty())
    {
        Fail("the profile is empty or not UTF-8");
    }
    if (ini.gameFolder)
    {
        CheckFolder(*ini.gameFolder);
    }
    for (const std::filesystem::path* folder :
         {&ini.baseFolder, &ini.modsFolder, &ini.overwriteFolder, &ini.profilesFolder,
          &ini.downloadsFolder})
    {
        CheckFolder(*folder);
    }
    return 0;
}
