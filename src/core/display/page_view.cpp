#include "display/page_view.h"

#include "display/font_load.h"
#include "display/page_layout.h"

namespace zeti {

std::unique_ptr<PageView> page_view_new() {
  return std::make_unique<PageView>();
}

bool page_view_start(PageView& view, const std::string& font_dir, int width, int height,
                     int forced_font, PageWindowPort* window) {
  PageRenderer& r = view.renderer;
  page_renderer_attach(r, view.decoder, window);
  r.forced_font = forced_font;
  if (forced_font >= 0) r.fonts.selected = forced_font;
  fonts_start(r.fonts, font_dir);
  decoder_init(view.decoder, &r);
  relayout(r, width, height);
  // The message is that of the last load, which may be the layout's own.
  return r.fonts.message.empty();
}

}  // namespace zeti
