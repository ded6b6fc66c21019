#include "settings/SettingsFileStdio.h"
#include "settings/MallocMemory.h"
#include "settings/PluginSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPath.h"

// The settings file over the C library's files, for the builds that hold no
// plug-in module: the tests' and the tools'.

namespace
{

class StdioSource
{
  public:
    explicit StdioSource(std::FILE* file) noexcept : file(file) {}

    SourceRead Read(char* into, std::size_t capacity) noexcept
    {
        const std::size_t size = std::fread(into, 1, capacity, file);
        // A short count means end of file or an error; ferror tells them apart.
        return {size, size < capacity && std::ferror(file) != 0};
    }

  private:
    std::FILE* file;
};

} // namespace

bool ReadOpenedSettingsFile(std::FILE* file, GlideSettings& settings) noexcept
{
    if (file == nullptr)
    {
        return false;
    }
    StdioSource source(file);
    MallocMemory memory;
    ApplySettingsFrom(source, memory, settings);
    std::fclose(file);
    return true;
}

void LoadGlideSettings() noexcept
{
    // A file that cannot be opened leaves the defaults, silently.
    ReadOpenedSettingsFile(std::fopen(glideSettingsPath, "rb"), glideSettings);
}
