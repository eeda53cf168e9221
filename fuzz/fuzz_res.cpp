// The resource file reader and everything it parses out of an accepted file:
// dialog templates, string tables, bitmaps, menus and the listing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "download/bitmap.h"
#include "download/dialog_template.h"
#include "download/menu_template.h"
#include "download/resource_file.h"
#include "download/resource_listing.h"
#include "download/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  // Every parser also runs on the raw input, accepted by the walk or not.
  zeti::DialogTemplate dlg;
  if (zeti::dialog_template_parse(bytes, dlg)) {
    std::vector<uint8_t> again;
    zeti::dialog_template_write(dlg, again);
  }
  zeti::MenuTemplate menu;
  zeti::menu_template_parse(bytes, menu);
  zeti::DibInfo dib;
  if (zeti::dib_parse(bytes, dib) && dib.colour_count)
    zeti::dib_colour(bytes, dib, dib.colour_count - 1);

  zeti::ResourceFile file;
  if (!zeti::res_load(file, bytes)) return 0;
  zeti::res_listing(file, "fuzz.res");
  for (const zeti::ResourceEntry& e : zeti::res_entries(file)) {
    if (e.named_type || e.named_name) continue;
    zeti::ResourceEntry found;
    zeti::find_resource(file, e.type, e.number, found);
    std::span<const uint8_t> d = zeti::res_data(file, e);
    if (e.type == zeti::kResDialog) zeti::dialog_template_parse(d, dlg);
    if (e.type == zeti::kResBitmap) zeti::dib_parse(d, dib);
    if (e.type == zeti::kResMenu) zeti::menu_template_parse(d, menu);
  }
  std::string s;
  for (uint16_t n : {0, 1, 15, 16, 17, 255, 4095, 65535}) zeti::res_string(file, n, s);
  return 0;
}
