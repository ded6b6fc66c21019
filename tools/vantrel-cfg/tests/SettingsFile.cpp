/*
 * Creates a uniquely named settings file in the temporary directory and deletes it when the object
 * is destroyed.
 */
#include "tools/vantrel-cfg/tests/SettingsFile.h"

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>

SettingsFile::SettingsFile(std::string_view bytes)
{
    // Unique across test programs of other build folders running at once.
    static const unsigned run = std::random_device{}();
    // Atomic, so objects made on several threads still get different numbers.
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("vantrel-cfg-test-" + std::to_string(run) + "-" + std::to_string(counter++) + ".cfg");
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        throw std::runtime_error("cannot write " + path.string());
    }
}

SettingsFile::~SettingsFile()
{
    // The overload taking an error code reports failure without throwing, as a destructor must not
    // throw.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}
