#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A settings file with the given bytes, written in binary so that every byte
// reaches the reader as written; removed when the fixture goes.
class SettingsFile
{
  public:
    explicit SettingsFile(std::string_view bytes);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    std::string Path() const { return path.string(); }

  private:
    std::filesystem::path path;
};
