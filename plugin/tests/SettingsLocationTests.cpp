#include "settings/ModulePath.h"
#include "settings/PluginSettings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace
{

// This test program's own path, as Windows gives it for the process's
// program.
std::wstring ProgramPath()
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::wstring ModulePath(const void* address, std::size_t capacity = 32768)
{
    std::wstring path(capacity + 1, L'#');
    const std::size_t length = ModulePathOf(address, path.data(), capacity);
    if (length != 0)
    {
        EXPECT_EQ(path[length], L'\0');
    }
    path.resize(length);
    return path;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
    {
        c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
    }
    return text;
}

int FunctionOfThisProgram()
{
    return 7;
}

// The module is the one whose image holds the address, not the process's
// program: code in a system DLL names that DLL.
TEST(ModulePath, IsThePathOfTheModuleHoldingTheAddress)
{
    const std::wstring program = ProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(ModulePath(reinterpret_cast<const void*>(&FunctionOfThisProgram)), program);

    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    ASSERT_NE(kernel32, nullptr);
    const void* inKernel32 = reinterpret_cast<const void*>(GetProcAddress(kernel32, "CreateFileW"));
    const std::wstring kernel32Path = Lower(ModulePath(inKernel32));
    EXPECT_TRUE(kernel32Path.ends_with(L"\\kernel32.dll")) << fs::path(kernel32Path).string();
}

// A path cut short is no path: Windows XP leaves it without a NUL, and a
// folder taken from it would be another folder.
TEST(ModulePath, CannotBeHadWhenItDoesNotFitOrNoModuleHoldsTheAddress)
{
    const void* address = reinterpret_cast<const void*>(&FunctionOfThisProgram);
    const std::wstring program = ProgramPath();
    const std::size_t length = program.size();
    EXPECT_EQ(ModulePath(address, length + 1), program);
    EXPECT_EQ(ModulePath(address, length), L"");
    EXPECT_EQ(ModulePath(address, length - 1), L"");
    EXPECT_EQ(ModulePath(address, 1), L"");
    EXPECT_EQ(ModulePath(address, 0), L"");

    void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ModulePath(page), L"");
    VirtualFree(page, 0, MEM_RELEASE);
    int onTheStack = 0;
    EXPECT_EQ(ModulePath(&onTheStack), L"");
}

void Write(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out) << "could not write " << path.string();
}

// LoadGlideSettings run in this program as in the DLL: the module that holds
// it is the program, so its settings file lies beside the program. The
// current directory holds another file where the game's own folder would, and
// a third lies beside the program, as a stale copy would.
class SettingsLocation : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        besideProgram = fs::path(ProgramPath()).parent_path() / L"Vantrel.cfg";
        ASSERT_FALSE(fs::exists(besideProgram))
            << besideProgram.string() << " was left by an earlier run; it is removed now";
        std::random_device random;
        currentFolder =
            fs::temp_directory_path() / ("vantrel-location-" + std::to_string(random()));
        ASSERT_TRUE(fs::create_directory(currentFolder));
        previousFolder = fs::current_path();
        fs::current_path(currentFolder);
        saved = glideSettings;
        glideSettings = GlideSettings{};
    }

    void TearDown() override
    {
        glideSettings = saved;
        std::error_code ignored;
        fs::current_path(previousFolder, ignored);
        fs::remove(besideProgram, ignored);
        fs::remove_all(currentFolder, ignored);
    }

    fs::path besideProgram;
    fs::path currentFolder;
    fs::path previousFolder;
    GlideSettings saved;
};

// The current directory plays no part while the module's path can be had:
// the file beside the module wins, and without it the defaults stay even
// though the current directory holds a settings file.
TEST_F(SettingsLocation, LoadGlideSettingsReadsTheFileBesideItsModule)
{
    Write(currentFolder / "Data/SKSE/Plugins/Vantrel.cfg", "Forward_Speed 9\nLiftUp_Speed 9\n");

    const GlideSettings defaults;
    LoadGlideSettings();
    EXPECT_EQ(glideSettings.Forward_Speed, defaults.Forward_Speed);
    EXPECT_EQ(glideSettings.LiftUp_Speed, defaults.LiftUp_Speed);

    Write(besideProgram, "Forward_Speed 2\r\nFalling_Speed 3\r\n");
    LoadGlideSettings();
    EXPECT_EQ(glideSettings.Forward_Speed, 2.0f);
    EXPECT_EQ(glideSettings.Falling_Speed, 3.0f);
    EXPECT_EQ(glideSettings.LiftUp_Speed, defaults.LiftUp_Speed);
    EXPECT_EQ(glideSettings.LiftDown_Speed, defaults.LiftDown_Speed);
}

// Read without being locked: a writer and another reader keep their access
// while the plug-in reads, and the file is never created.
TEST_F(SettingsLocation, LoadGlideSettingsSharesTheFileAndNeverCreatesIt)
{
    LoadGlideSettings();
    EXPECT_FALSE(fs::exists(besideProgram));

    Write(besideProgram, "LiftDown_Speed 4\n");
    const HANDLE writer = CreateFileW(besideProgram.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    LoadGlideSettings();
    CloseHandle(writer);
    EXPECT_EQ(glideSettings.LiftDown_Speed, 4.0f);
}

} // namespace
