#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The headers of a Windows program file (the PE format), read from its bytes
// alone: what machine it is built for, whether it is a DLL, and where in the
// file the tables of its data directories lie. Every offset and size in a
// file is untrusted: whatever does not lie whole inside the bytes is not
// read.

enum class PeMachine
{
    I386,  // the 32-bit edition's processor: the plug-in's own
    Amd64, // the 64-bit edition's
    Other,
};

struct PeSection
{
    std::string name; // ".text"; Steam's DRM adds ".bind" to a game's exe
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawOffset = 0; // where its bytes start in the file
    std::uint32_t rawSize = 0;
};

struct PeDataDirectory
{
    std::uint32_t address = 0; // relative to the image's base
    std::uint32_t size = 0;
};

struct PeImage
{
    // Other too when the COFF header's machine and the optional header's
    // width disagree (a 32-bit header on an AMD64 file): no loader takes it.
    PeMachine machine = PeMachine::Other;
    bool dll = false;
    std::vector<PeSection> sections;
    // As many as the optional header holds, at most the format's 16.
    std::vector<PeDataDirectory> directories;
};

// The data directory of the export table.
inline constexpr std::size_t peExportDirectory = 0;

// The headers, or nothing when the bytes hold no whole DOS header, PE
// signature, COFF header, optional header and section table, or more
// sections than Windows loads.
std::optional<PeImage> ReadPeImage(std::string_view bytes);

// The bytes of the file that an address of the loaded image holds, from
// there to the end of its section's data in the file; nothing when no
// section's data in the file holds that address.
std::optional<std::string_view> BytesAtAddress(std::string_view bytes, const PeImage& image,
                                               std::uint32_t address);

// The names the export table lists, in its order; none when it has no export
// table or the table does not lie whole in the file.
std::vector<std::string> ExportedNames(std::string_view bytes, const PeImage& image);
