// An owner-drawn button: paints the face its caption describes (progress bar,
// coloured text, frame, glyphs as text) instead of a standard button.
#pragma once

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

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  uint32_t style_;
  std::string caption_;
};

}  // namespace zeti_qt
