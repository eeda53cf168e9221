/*
 * Fills a dialog from the JPEG settings, keeps the colour count's field and spinner in step, and
 * stores the values on OK. The field's text is the working count: a scroll action parses it,
 * changes it and rewrites both text and thumb, while typing moves only the thumb. The settings
 * stay untouched until OK, so Cancel has nothing to undo.
 */
#include "picture/jpeg_options_dialog.h"

#include <algorithm>
#include <string>

#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

// The colour count typed: its digits up to the first other character, at most 256;
// none keeps `old`.
uint16_t parse_colours(const std::string& text, uint16_t old) {
  unsigned value = 0;
  size_t digits = 0;
  for (char c : text) {
    if (c == ' ' && digits == 0) continue;
    if (c < '0' || c > '9') break;
    // Capping at each digit rules out overflow however long the text is: "999" goes 9, 99, 256,
    // and further digits leave it at 256.
    value = std::min(value * 10 + unsigned(c - '0'), 256u);
    ++digits;
  }
  // Tests the digits seen, not the value, so a typed "0" gives 0 instead of `old`.
  return digits ? static_cast<uint16_t>(value) : old;
}

constexpr int kMaxColours = 256;
constexpr int kColourPage = 16;

// The scroll bar beside the count is a spinner: up means more colours, so the thumb
// sits at the top for the most.
void show_colours(Dialog& dlg, int colours) {
  dlg.set_scroll(kJpegColourScroll, 0, kMaxColours, kMaxColours - colours);
}

// The count after a scroll action on the spinner, within 0..256.
int scrolled_colours(int colours, const DialogEvent& e) {
  switch (e.notification) {
    case kScrollLineUp: colours += 1; break;
    case kScrollLineDown: colours -= 1; break;
    case kScrollPageUp: colours += kColourPage; break;
    case kScrollPageDown: colours -= kColourPage; break;
    case kScrollThumbPosition:
    // Inverse of show_colours: a thumb at 240 means 256 - 240 = 16 colours.
    case kScrollThumbTrack: colours = kMaxColours - e.x; break;
    case kScrollTop: colours = kMaxColours; break;
    case kScrollBottom: colours = 0; break;
    default: break;
  }
  // A page up from 250 gives 266, which is held to 256.
  return std::clamp(colours, 0, kMaxColours);
}

}  // namespace

DialogProc jpeg_options_proc(JpegSettings& s) {
  // Captured by reference: the settings must outlive the returned procedure.
  return [&s](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      set_check(dlg, kJpegQuantize, s.quantize);
      dlg.edit_limit(kJpegColours, 3);
      set_item_text(dlg, kJpegColours, "%u", unsigned{s.colours});
      show_colours(dlg, s.colours);
      set_check(dlg, kJpegOnePass, s.passes != 2);
      set_check(dlg, kJpegTwoPasses, s.passes == 2);
      set_check(dlg, kJpegDithering, s.dithering);
      set_check(dlg, kJpegBlockSmoothing, s.block_smoothing);
      set_check(dlg, kJpegPixelSmoothing, s.pixel_smoothing);
      return true;
    }
    if (e.kind == DialogEvent::Scroll && e.item == kJpegColourScroll) {
      // With no digits in the field the step starts from the stored count: 16 stored, line up,
      // gives 17.
      const int colours =
          scrolled_colours(parse_colours(dlg.item_text(kJpegColours), s.colours), e);
      set_item_text(dlg, kJpegColours, "%d", colours);
      show_colours(dlg, colours);
      return true;
    }
    if (e.kind == DialogEvent::Command && e.item == kJpegColours &&
        e.notification == kNotifyEditChange) {
      show_colours(dlg, parse_colours(dlg.item_text(kJpegColours), s.colours));
      return true;
    }
    if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
    if (e.item == kIdCancel) {
      dlg.end(kIdCancel);
      return true;
    }
    if (e.item != kIdOk) return false;
    s.quantize = static_cast<uint8_t>(get_check(dlg, kJpegQuantize));
    s.colours = parse_colours(dlg.item_text(kJpegColours), s.colours);
    // The two-pass button is not read; anything but one pass is stored as 2.
    s.passes = get_check(dlg, kJpegOnePass) ? 1 : 2;
    s.dithering = static_cast<uint8_t>(get_check(dlg, kJpegDithering));
    s.block_smoothing = static_cast<uint8_t>(get_check(dlg, kJpegBlockSmoothing));
    s.pixel_smoothing = static_cast<uint8_t>(get_check(dlg, kJpegPixelSmoothing));
    dlg.end(kIdOk);
    return true;
  };
}

int jpeg_options_run(DialogHost& host, const ResourceFile& resources, JpegSettings& settings) {
  return dialog_run(host, resources, kJpegDialog, jpeg_options_proc(settings));
}

}  // namespace zeti
