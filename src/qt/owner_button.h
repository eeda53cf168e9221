// An owner-drawn button: paints the face its caption describes (progress bar,
// coloured text, frame, glyphs as text) instead of a standard button.
#pragma once

#include <QImage>
#include <QPushButton>
#include <cstdint>

namespace zeti_qt {

class OwnerButton final : public QPushButton {
  Q_OBJECT
 public:
  OwnerButton(QWidget* parent, uint32_t style) : QPushButton(parent), style_(style) {}
  void set_style_bits(uint32_t style) {
    style_ = style;
    update();
  }
  // The caption with its codes, as cp1252 bytes.
  void set_caption_bytes(const std::string& caption) {
    caption_ = caption;
    update();
  }
  const std::string& caption_bytes() const { return caption_; }
  // The 2 x 2 grid of images of a bitmap button ("B|"); framed unless it is a lamp.
  // Glyph captions ("C|", "e|n", "E|n") are drawn from this atlas when it is set.
  void set_glyph_atlas(const QImage* atlas) { atlas_ = atlas; }
  // A picture drawn instead of any face: stretched to the button when the button is
  // smaller, else centred unscaled.
  void set_picture(const QImage& picture) {
    picture_ = picture;
    update();
  }
  void set_bitmap(const QImage& grid, bool framed) {
    grid_ = grid;
    framed_ = framed;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  uint32_t style_;
  std::string caption_;
  QImage grid_;
  QImage picture_;
  const QImage* atlas_ = nullptr;
  bool framed_ = true;
};

}  // namespace zeti_qt
