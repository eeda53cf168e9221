// Laying the page out in the page window: the font whose cells fill the client area
// best, the page centred in it, the pixel rows sized to the page.
#pragma once

namespace zeti {

struct PageRenderer;

struct DisplayGeometry {
  int client_width = 0, client_height = 0;
  // The page rectangle inside the client area, right and bottom inclusive. Negative
  // or beyond the client area when the window is too small even for the 1 x 1 font.
  int left = 0, top = 0, right = -1, bottom = -1;
  int page_width = 0, page_height = 0;  // (last column + 1) x cell width, rows likewise
};

// The 1:1 size: 40 x 24 cells of 12 x 10 pixels with a 12-pixel margin all round.
constexpr int kOneToOneWidth = 504;
constexpr int kOneToOneHeight = 264;

// Lays the page out for a client area of width x height: chooses the font (or keeps
// PageRenderer::forced_font), centres the page, and when the font or the page
// rectangle changed re-sizes the pixel rows, invalidates the whole window and draws
// every cell anew. A new font also renews the flash list and shows its cell size in
// the status line ("%02dx%02d"); a new number of columns is shown to the window.
void relayout(PageRenderer& r, int client_width, int client_height);

}  // namespace zeti
