/*
 * Feeds a settings file, read through the C library, to the line splitter, which applies it line
 * by line over the caller's settings.
 */
#include "settings/MallocMemory.h"
#include "settings/SettingsApply.h"
#include "settings/SettingsFile.h"

#include <cstdio>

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

bool ReadGlideSettingsFile(const char* path, GlideSettings& settings) noexcept
{
    if (path == nullptr)
    {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
    {
        return false;
    }
    StdioSource source(file);
    MallocMemory memory;
    // The result is dropped: a read error midway keeps the lines already applied, and the function
    // still returns true.
    ApplySettingsFrom(source, memory, settings);
    std::fclose(file);
    return true;
}

bool ReadPluginSettingsFile(GlideSettings& settings) noexcept
{
    return ReadGlideSettingsFile(glideSettingsPath, settings);
}
