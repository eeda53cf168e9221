// The viewer's window onto a picture: its client size, the zoom steps, grey scale and
// mirroring, the scaling tables and the view as an image.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/png_file.h"
#include "picture/picture.h"

namespace zeti {

// The zoom steps of the viewer's menu, in per cent of the picture size.
constexpr std::array<int, 8> kZoomSteps = {25, 50, 75, 100, 125, 150, 175, 200};

struct PictureView {
  int width = 0, height = 0;  // client area
  bool grey = false, mirror_x = false, mirror_y = false;
  bool one_to_one = false;  // client size equals the picture size
  // For every window column the picture column times the bytes per pixel, for every
  // window row the picture row.
  std::vector<int> columns, rows;
};

// A new client size (the picture's, mirror or grey changed): one to one and the
// scaling tables recomputed.
void view_resize(PictureView& v, const Picture& p, int width, int height);
// Zoom to `percent` of the picture size.
void view_zoom(PictureView& v, const Picture& p, int percent);

// The window rows that show picture rows top..bottom, as [first, last], mirrored and
// scaled as displayed (the rectangle to repaint after a reader wrote those rows);
// false when no window row shows them.
bool view_window_rows(const PictureView& v, int top, int bottom, int& first, int& last);

// The display colours of the palette slots (grey applied), red, green, blue.
std::array<uint8_t, 768> view_palette(const Picture& p, const PictureView& v);

// The client area as shown: every window pixel from its picture pixel through the
// tables; a band never written shows zeros. With the picture's coverage on, pixels no
// reader wrote get alpha 0. Grey scale greys true-colour pixels as well.
void view_compose(const Picture& p, const PictureView& v, RgbaImage& out);

// "ZView: GIF89a 320x200x256 [255] 1.00:1.00", or "... 320x200 TrueColor 1.00:1.00".
std::string view_caption(const Picture& p, const PictureView& v);

}  // namespace zeti
