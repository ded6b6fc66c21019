#include "settings/SettingsPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const std::wstring fallback = L"Data/SKSE/Plugins/Vantrel.cfg";

// The path GlideSettingsPathBeside writes for modulePath, in a buffer of
// capacity characters followed by guard characters that must stay untouched;
// "(null)" when it writes none.
std::wstring PathBeside(const wchar_t* modulePath, std::size_t length, std::size_t capacity)
{
    constexpr wchar_t guard = L'#';
    std::vector<wchar_t> buffer(capacity + 8, guard);
    const wchar_t* path = GlideSettingsPathBeside(modulePath, length, buffer.data(), capacity);
    for (std::size_t i = capacity; i < buffer.size(); ++i)
    {
        EXPECT_EQ(buffer[i], guard) << "written past the capacity at " << i;
    }
    if (path == nullptr)
    {
        return L"(null)";
    }
    EXPECT_EQ(path, buffer.data());
    return path;
}

std::wstring PathBeside(const std::wstring& modulePath)
{
    return PathBeside(modulePath.c_str(), modulePath.size(), longestModulePath);
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
    {
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

// The folder is the module's own, the name is the settings file's (whatever
// the DLL is called), and every character of the folder is kept as it was.
TEST(SettingsPath, IsTheSettingsFileBesideTheModule)
{
    struct Case
    {
        std::wstring module;
        std::wstring settings;
    };
    const Case cases[] = {
        {L"C:\\Games\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.dll",
         L"C:\\Games\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.cfg"},
        {L"D:\\Jeux \u00C9p\u00E9es\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.dll",
         L"D:\\Jeux \u00C9p\u00E9es\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.cfg"},
        {L"E:\\\u30B2\u30FC\u30E0\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.dll",
         L"E:\\\u30B2\u30FC\u30E0\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.cfg"},
        {L"C:\\Skyrim\\Data\\SKSE\\Plugins\\Glide Mod.DLL",
         L"C:\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.cfg"},
        {L"\\\\?\\C:\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.dll",
         L"\\\\?\\C:\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.cfg"},
        {L"\\\\server\\games\\Skyrim\\Vantrel.dll", L"\\\\server\\games\\Skyrim\\Vantrel.cfg"},
        {L"C:/Skyrim/Data/SKSE/Plugins/Vantrel.dll", L"C:/Skyrim/Data/SKSE/Plugins/Vantrel.cfg"},
        {L"C:\\Skyrim/Data\\Vantrel.dll", L"C:\\Skyrim/Data\\Vantrel.cfg"},
        {L"C:\\Vantrel.dll", L"C:\\Vantrel.cfg"},
        {L"C:\\Skyrim.v2\\Plugins\\Vantrel", L"C:\\Skyrim.v2\\Plugins\\Vantrel.cfg"},
        // No folder to take: the path from the current directory.
        {L"Vantrel.dll", fallback},
        {L"C:Vantrel.dll", fallback},
        {L"", fallback},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Narrow(c.module));
        EXPECT_EQ(PathBeside(c.module), c.settings);
    }
}

// The module's path ends at its length: a separator after it is not seen, and
// no NUL is needed. A null path is one that could not be had.
TEST(SettingsPath, ReadsTheModulePathOnlyToItsLength)
{
    const std::wstring longer = L"C:\\Plugins\\Vantrel.dll\\Other\\Name";
    EXPECT_EQ(PathBeside(longer.c_str(), std::wstring(L"C:\\Plugins\\Vantrel.dll").size(),
                         longestModulePath),
              L"C:\\Plugins\\Vantrel.cfg");
    EXPECT_EQ(PathBeside(longer.c_str(), 0, longestModulePath), fallback);
    EXPECT_EQ(PathBeside(nullptr, 0, longestModulePath), fallback);
    EXPECT_EQ(PathBeside(nullptr, 40, longestModulePath), fallback);
}

// A path beside the module that would not fit with its NUL is not cut short:
// the fallback takes its place, and without room for that, nothing is
// written. A module path at the longest Windows hands out still fits when
// its file name is no shorter than the settings file's.
TEST(SettingsPath, FallsBackWhenThePathBesideTheModuleDoesNotFit)
{
    const std::wstring module = L"C:\\Games\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.dll";
    const std::wstring beside = L"C:\\Games\\Skyrim\\Data\\SKSE\\Plugins\\Vantrel.cfg";
    ASSERT_GT(beside.size(), fallback.size());
    struct Case
    {
        std::size_t capacity;
        std::wstring path;
    };
    const Case cases[] = {
        {beside.size() + 1, beside},
        {beside.size(), fallback},
        {fallback.size() + 1, fallback},
        {fallback.size(), L"(null)"},
        {1, L"(null)"},
        {0, L"(null)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(PathBeside(module.c_str(), module.size(), c.capacity), c.path);
    }

    const std::wstring folder = L"\\\\?\\C:\\" + std::wstring(longestModulePath - 40, L'a') + L"\\";
    const std::wstring longest = folder + std::wstring(longestModulePath - 1 - folder.size(), L'b');
    ASSERT_EQ(longest.size(), longestModulePath - 1);
    EXPECT_EQ(PathBeside(longest), folder + L"Vantrel.cfg");
    const std::wstring deepest = longest.substr(0, longest.size() - 3) + L"\\ab";
    EXPECT_EQ(PathBeside(deepest), fallback);
}

// The plug-in turns its module's path into the settings path in one buffer.
TEST(SettingsPath, CanBeWrittenOverTheModulePath)
{
    const std::wstring module = L"D:\\Jeux \u00C9p\u00E9es\\Data\\SKSE\\Plugins\\Vantrel.dll";
    std::vector<wchar_t> buffer(module.begin(), module.end());
    buffer.resize(module.size() + 4, L'#');
    ASSERT_EQ(GlideSettingsPathBeside(buffer.data(), module.size(), buffer.data(), buffer.size()),
              buffer.data());
    EXPECT_EQ(std::wstring(buffer.data()),
              L"D:\\Jeux \u00C9p\u00E9es\\Data\\SKSE\\Plugins\\Vantrel.cfg");
}

} // namespace
