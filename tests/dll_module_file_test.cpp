// Ostrel.dll read as a file, the way Windows' loader and Explorer see it: its export table, the
// DLLs it imports and its version resource.

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

using testing::ElementsAre;

// A PE32+ image on disk, with lookups by relative virtual address.
class PeFile {
public:
    // Reads the whole file at once. A missing or short file doesn't throw: reads outside it give
    // zero, so the signature check fails and valid() is false.
    explicit PeFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        const std::uint32_t pe = u32(0x3c);
        valid_ = bytes_.size() > 0x40 && u32(pe) == 0x00004550;  // "PE\0\0"
        if (!valid_) {
            return;
        }
        const std::uint32_t sections = u16(pe + 6);
        // The optional header follows the 4-byte signature and the 20-byte file header, hence 24.
        optional_ = pe + 24;
        // The 112-byte distance to the data directories that directory() uses holds only for the
        // PE32+ layout, so a 32-bit image counts as invalid.
        valid_ = u16(optional_) == 0x20b;  // PE32+
        // The section table starts where the optional header ends, and that header's size is
        // itself stored in the file header.
        const std::uint32_t table = optional_ + u16(pe + 20);
        for (std::uint32_t i = 0; i < sections; ++i) {
            const std::uint32_t at = table + i * 40;
            // Kept are the section's RVA, the larger of its virtual and raw sizes, and the file
            // position of its data.
            sections_.push_back({u32(at + 12), std::max(u32(at + 8), u32(at + 16)), u32(at + 20)});
        }
    }

    bool valid() const { return valid_; }
    // The start of data directory n (0 exports, 1 imports, 2 resources), as an RVA.
    std::uint32_t directory(int n) const { return u32(optional_ + 112 + 8 * n); }
    std::uint32_t directorySize(int n) const { return u32(optional_ + 116 + 8 * n); }

    // Turns an RVA into a file position: with a section at RVA 0x1000 whose data starts at 0x400,
    // RVA 0x1010 gives 0x410. Zero means that no section holds the RVA; it can't be mistaken for a
    // result because the file's own header lies there.
    std::uint32_t offsetOf(std::uint32_t rva) const {
        for (const auto& section : sections_) {
            if (rva >= section.address && rva < section.address + section.size) {
                return rva - section.address + section.raw;
            }
        }
        return 0;
    }
    std::uint16_t u16(std::uint32_t offset) const { return read<std::uint16_t>(offset); }
    std::uint32_t u32(std::uint32_t offset) const { return read<std::uint32_t>(offset); }
    std::string textAt(std::uint32_t rva) const {
        const std::uint32_t offset = offsetOf(rva);
        std::string text;
        for (std::uint32_t i = offset; offset != 0 && i < bytes_.size() && bytes_[i] != 0; ++i) {
            text += bytes_[i];
        }
        return text;
    }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    // Copies with memcpy because fields may be unaligned. A read past the end gives zero, which
    // the table walks below take as an end or an absence.
    template <typename T>
    T read(std::uint32_t offset) const {
        T value{};
        if (offset + sizeof(T) <= bytes_.size()) {
            std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        }
        return value;
    }

    struct Section {
        std::uint32_t address, size, raw;
    };
    std::vector<char> bytes_;
    std::vector<Section> sections_;
    std::uint32_t optional_ = 0;
    bool valid_ = false;
};

// Walks the export directory's name table, an array of RVAs to strings. The linker keeps that
// table sorted by name, so the order of the result is stable enough to compare element by element.
std::vector<std::string> exportedNames(const PeFile& pe) {
    const std::uint32_t table = pe.offsetOf(pe.directory(0));
    std::vector<std::string> names;
    if (table == 0) {
        return names;
    }
    const std::uint32_t count = pe.u32(table + 24);
    const std::uint32_t nameRvas = pe.offsetOf(pe.u32(table + 32));
    for (std::uint32_t i = 0; i < count; ++i) {
        names.push_back(pe.textAt(pe.u32(nameRvas + 4 * i)));
    }
    return names;
}

std::vector<std::string> importedDlls(const PeFile& pe) {
    std::vector<std::string> dlls;
    // Import descriptors are 20 bytes each, with the RVA of the DLL's name at 12. The list ends at
    // a descriptor whose name RVA is zero.
    for (std::uint32_t at = pe.offsetOf(pe.directory(1)); at != 0 && pe.u32(at + 12) != 0;
         at += 20) {
        std::string name = pe.textAt(pe.u32(at + 12));
        // DLL names ignore case on Windows, so they are lowered to match the lower-case allowed
        // set.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        dlls.push_back(name);
    }
    return dlls;
}

// The version resource (type 16), as raw bytes.
std::string versionResource(const PeFile& pe) {
    const std::uint32_t root = pe.offsetOf(pe.directory(2));
    // Follows the first entry with the given id (or the first entry at all) one level down.
    const auto enter = [&](std::uint32_t directory, std::optional<std::uint32_t> id) {
        // Named entries come first and numbered ones after them; both counts together cover the
        // 8-byte entries that start at 16.
        const std::uint32_t entries = pe.u16(directory + 12) + pe.u16(directory + 14);
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::uint32_t entry = directory + 16 + 8 * i;
            if (!id || pe.u32(entry) == *id) {
                // Offsets inside the resource tree count from its root, not from the image. The
                // high bit only marks a subdirectory and is masked off.
                return root + (pe.u32(entry + 4) & 0x7fffffff);
            }
        }
        return std::uint32_t{0};
    };
    if (root == 0) {
        return {};
    }
    // The tree has three levels: type, name, language. The last step lands on the data entry, and
    // a zero from any level ends the descent.
    const std::uint32_t byName = enter(root, 16);
    const std::uint32_t byLanguage = byName ? enter(byName, std::nullopt) : 0;
    const std::uint32_t data = byLanguage ? enter(byLanguage, std::nullopt) : 0;
    if (data == 0) {
        return {};
    }
    // Unlike the tree's offsets, the data entry holds a real RVA, so it goes through offsetOf.
    const std::uint32_t offset = pe.offsetOf(pe.u32(data));
    const std::uint32_t size = pe.u32(data + 4);
    if (offset == 0 || offset + size > pe.bytes().size()) {
        return {};
    }
    return {pe.bytes().data() + offset, size};
}

// Widens ASCII to little-endian UTF-16, the encoding of the version resource's strings, by adding
// a zero byte after each character.
std::string utf16(const std::string& ascii) {
    std::string out;
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The value of a string-table entry: the key, its terminator, padding to 4 bytes, the value.
std::string stringValue(const std::string& resource, const std::string& key) {
    const std::string needle = utf16(key) + std::string(2, '\0');
    std::size_t at = resource.find(needle);
    if (at == std::string::npos) {
        return {};
    }
    // Rounds up to a multiple of 4 from the resource's start: "FileVersion" with its terminator
    // takes 24 bytes, so a key found at 6 ends at 30 and its value starts at 32.
    at = (at + needle.size() + 3) & ~std::size_t{3};
    std::string value;
    for (; at + 1 < resource.size() && (resource[at] != 0 || resource[at + 1] != 0); at += 2) {
        // Keeps the low byte of each UTF-16 unit, which is enough for ASCII values.
        value += resource[at];
    }
    return value;
}

// The module to read: the build's, or a copy of it that OSTREL_DLL names (the one in a package).
std::filesystem::path moduleFile() {
    const char* copy = std::getenv("OSTREL_DLL");
    // An empty variable counts as unset.
    return copy != nullptr && *copy != '\0' ? std::filesystem::path(copy)
                                            : host::defaultModulePath();
}

class ModuleFileTest : public testing::Test {
protected:
    PeFile dll_{moduleFile()};
};

TEST_F(ModuleFileTest, ExportsExactlyTheFactoryTheDeleteFunctionAndTheRecord) {
    ASSERT_TRUE(dll_.valid());
    EXPECT_THAT(exportedNames(dll_), ElementsAre("deleteMe", "exports", "getPlugin"));
}

// Everything but the SDK, which the loader supplies, ships with Windows: the compiler's runtime
// is linked in, so the module loads on a machine without it.
TEST_F(ModuleFileTest, ImportsOnlyWindowsOwnDllsAndTheSdk) {
    const std::set<std::string> allowed = {"kernel32.dll", "user32.dll", "msvcrt.dll",
                                           "pluginsdk.dll"};
    const auto imports = importedDlls(dll_);
    // An unreadable import table would give an empty list, and the loop below would then pass
    // without checking anything.
    ASSERT_FALSE(imports.empty());
    for (const auto& dll : imports) {
        EXPECT_TRUE(allowed.count(dll) != 0) << dll;
    }
    const PeFile sdk(host::defaultModulePath().parent_path() / "pluginsdk.dll");
    for (const auto& dll : importedDlls(sdk)) {
        EXPECT_TRUE(allowed.count(dll) != 0) << "pluginsdk.dll imports " << dll;
    }
}

TEST_F(ModuleFileTest, CarriesVersion1_0_0_132) {
    const std::string resource = versionResource(dll_);
    const auto fixed = resource.find("\xbd\x04\xef\xfe");  // VS_FIXEDFILEINFO's signature
    ASSERT_NE(fixed, std::string::npos);
    std::uint32_t versions[4];
    // Skips the signature and the structure version, 4 bytes each, to reach file version high and
    // low, then product version high and low. Each half packs two 16-bit numbers: 0x00010000 is
    // 1.0 and 0x00000084 is 0.132.
    std::memcpy(versions, resource.data() + fixed + 8, sizeof versions);
    EXPECT_THAT(versions, ElementsAre(0x00010000u, 0x00000084u, 0x00010000u, 0x00000084u))
        << "file and product versions 1.0.0.132";
    // The strings are stored separately from the binary numbers above, so both are checked.
    EXPECT_EQ(stringValue(resource, "FileVersion"), "1.0.0.132");
    EXPECT_EQ(stringValue(resource, "ProductVersion"), "1.0.0.132");
    EXPECT_EQ(stringValue(resource, "OriginalFilename"), "Ostrel.dll");
}

}  // namespace
