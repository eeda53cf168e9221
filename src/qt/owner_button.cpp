/*
 * Paints a button from its stored caption and style bits each time Qt asks for it. A picture, when
 * set, replaces everything else; otherwise the caption is parsed into a face and its kind selects
 * the drawing. Bitmap faces and pictures leave the function early, while the other faces get a
 * grey veil at the end when the button is disabled.
 */
#include "owner_button.h"

#include <QPainter>
#include <QStyleOptionButton>

#include "decoder/cp437.h"
#include "decoder/glyph_tables.h"
#include "download/zrip_provider.h"
#include "platform/dialog_host.h"
#include "qt_text.h"
#include "resource_bitmap.h"
#include "toolkit_style.h"
#include "ui/button_face.h"
#include "ui/ui_palette.h"

namespace zeti_qt {

namespace {

QColor palette_colour(int index) {
  // An index outside the 16 palette entries gives the button grey instead of reading past the
  // table.
  if (index < 0 || index > 15) return QColor(192, 192, 192);
  const zeti::UiColour c = zeti::ui_palette[size_t(index)];
  return QColor(c.r, c.g, c.b);
}

// Glyph codes shown through their page-text character.
QString glyph_text(const std::vector<zeti::GlyphCode>& glyphs) {
  // A code beyond the table becomes a space, so the number of characters stays that of the glyphs.
  std::string utf8;
  for (zeti::GlyphCode g : glyphs)
    zeti::append_cp437_as_utf8(utf8, g < zeti::kGlyphText.size() ? zeti::kGlyphText[g] : ' ');
  return QString::fromStdString(utf8);
}

}  // namespace

void OwnerButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!picture_.isNull()) {
    const zeti::ItemRect r =
        zeti::zrip_bitmap_place(width(), height(), picture_.width(), picture_.height());
    p.drawImage(QRect(r.x, r.y, r.cx, r.cy), picture_);
    return;
  }
  const QRect r = rect().adjusted(0, 0, -1, -1);
  const zeti::ButtonFace face = zeti::button_face_parse(caption_, style_);
  // The button may look pressed without the mouse: the checked bit of the style counts as well.
  const bool pressed = isDown() || (style_ & zeti::kCheckedBit);
  p.fillRect(rect(), QColor(192, 192, 192));
  Qt::Alignment align =
      Qt::AlignVCenter | (face.align == zeti::ButtonAlign::Left    ? Qt::AlignLeft
                          : face.align == zeti::ButtonAlign::Right ? Qt::AlignRight
                                                                   : Qt::AlignHCenter);
  switch (face.kind) {
    case zeti::ButtonFaceKind::Progress: {
      QRect bar = r.adjusted(1, 1, -1, -1);
      // The bar grows from the left: 200 pixels of room at 25 percent give a width of 50.
      bar.setWidth(static_cast<int>(bar.width() * face.percent / 100.0));
      p.fillRect(bar, QColor(0, 0, 128));
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignCenter, from_cp1252(face.text));
      draw_frame_3d(p, r, true);
      break;
    }
    case zeti::ButtonFaceKind::Frame: draw_frame_3d(p, r, pressed); break;
    case zeti::ButtonFaceKind::SingleGlyph:
    case zeti::ButtonFaceKind::GlyphText: {
      const bool sunken = face.sunken || pressed;
      if (sunken) p.fillRect(r, QColor(255, 255, 255));
      const std::vector<zeti::GlyphCode> glyphs = face.kind == zeti::ButtonFaceKind::SingleGlyph
                                                      ? std::vector<zeti::GlyphCode>{face.glyph}
                                                      : face.glyphs;
      if (atlas_ && !atlas_->isNull()) {
        // The glyphs side by side, centred in the button.
        const int g = kAtlasGlyph, width = g * static_cast<int>(glyphs.size());
        int x = (r.width() - width) / 2 + 1, y = (r.height() - g) / 2 + 1;
        for (zeti::GlyphCode glyph : glyphs) {
          // The atlas has 32 glyphs a row, so glyph 70 is taken from column 6 of row 2. Codes from
          // 640 on draw nothing, but x still advances and leaves their place empty.
          if (glyph < 640)
            p.drawImage(QPoint(x, y), *atlas_, QRect(glyph % 32 * g, glyph / 32 * g, g, g));
          x += g;
        }
      } else {
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, glyph_text(glyphs));
      }
      draw_frame_3d(p, r, sunken);
      break;
    }
    case zeti::ButtonFaceKind::Bitmap: {
      // Column 1 while checked, row 0 while disabled; one pixel further while pressed.
      const bool down = isDown();
      if (framed_) draw_frame_3d(p, r, down);
      if (!grid_.isNull()) {
        const QRect part =
            grid_rect(grid_, (style_ & zeti::kCheckedBit) ? 1 : 0, isEnabled() ? 1 : 0);
        const int inset = framed_ ? 1 : 0;
        p.drawImage(QPoint(inset + (down ? 1 : 0), inset + (down ? 1 : 0)), grid_, part);
      }
      return;  // the image shows the disabled state itself
    }
    case zeti::ButtonFaceKind::PlainText:
    case zeti::ButtonFaceKind::ColouredText: {
      // Grey needs no fill here, as the whole button was painted grey above.
      if (face.bg != zeti::kUiGrey) p.fillRect(r, palette_colour(face.bg));
      p.setPen(palette_colour(face.fg));
      QStringList lines;
      for (const std::string& line : face.lines) lines << from_cp1252(line);
      p.drawText(r.adjusted(2, 0, -2, 0), align, lines.join('\n'));
      if (pressed) draw_frame_3d(p, r, true);
      break;
    }
  }
  // Half-transparent grey over the finished face dims its text and colours together.
  if (!isEnabled()) p.fillRect(rect(), QColor(192, 192, 192, 128));
}

}  // namespace zeti_qt
