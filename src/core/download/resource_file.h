// Win16 resource files (".RES"): loading with the acceptance walk, listing the
// entries and looking one up by type and number.
//
// Each entry: type, name, memory flags (2 bytes), data size (4 bytes), data. A type
// or name is either 0xFF and a little-endian 16-bit number, or a NUL-terminated
// string. The file is kept in memory followed by 13 zero bytes; it is accepted when
// the walk over its entries ends exactly on a zero double word with every entry
// lying wholly inside the file. Entries with a string type or name are walked over
// but never found by number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeti {

// Numeric resource types.
enum : uint16_t {
  kResCursor = 1,
  kResBitmap = 2,
  kResIcon = 3,
  kResMenu = 4,
  kResDialog = 5,
  kResString = 6,
  kResGroupCursor = 12,
  kResGroupIcon = 14,
};

constexpr size_t kResPadding = 13;

struct ResourceFile {
  std::vector<uint8_t> image;  // the file followed by kResPadding zero bytes
  size_t size = 0;             // bytes of the file
};

struct ResourceEntry {
  size_t offset = 0;  // of the entry's first byte in the image
  bool named_type = false;
  uint16_t type = 0;  // when !named_type
  std::string type_name;
  bool named_name = false;
  uint16_t number = 0;  // when !named_name
  std::string name;
  uint16_t flags = 0;
  uint32_t size = 0;
  size_t data_offset = 0;
  size_t next_offset = 0;  // where the following entry begins
};

// Takes a copy of the bytes; false (and an empty file) when the walk rejects them.
bool res_load(ResourceFile& file, std::span<const uint8_t> bytes);
bool res_load_file(ResourceFile& file, const std::string& path);
void res_close(ResourceFile& file);

// Reads the entry header at `offset` of an accepted file; false at the end marker.
bool res_entry_at(const ResourceFile& file, size_t offset, ResourceEntry& entry);
std::vector<ResourceEntry> res_entries(const ResourceFile& file);

// The first entry of numeric type `type` and numeric number `number` (0 matches any).
bool find_resource(const ResourceFile& file, uint16_t type, uint16_t number, ResourceEntry& entry);
std::span<const uint8_t> res_data(const ResourceFile& file, const ResourceEntry& entry);
std::span<uint8_t> res_data_mutable(ResourceFile& file, const ResourceEntry& entry);

// Appends one entry with numeric type and number, as the resource compiler writes it.
void res_append_entry(std::vector<uint8_t>& out, uint16_t type, uint16_t number, uint16_t flags,
                      std::span<const uint8_t> data);

}  // namespace zeti
