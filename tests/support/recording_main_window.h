// A main window that writes down what the shell asked of it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/main_window_port.h"

namespace zeti_test {

struct RecordingMainWindow final : zeti::MainWindowPort {
  std::map<int, bool> enabled, checked;
  std::map<int, std::string> texts;
  std::vector<std::string> messages;                // the message field, in order
  std::map<zeti::StatusField, std::string> fields;  // the latest text of every field
  std::pair<int, int> page_size{0, 0};
  bool closed = false;

  void menu_enable(int command, bool on) override { enabled[command] = on; }
  void menu_check(int command, bool on) override { checked[command] = on; }
  void menu_text(int command, std::string_view text) override {
    texts[command] = std::string(text);
  }
  void status_text(zeti::StatusField field, std::string_view text) override {
    if (field == zeti::StatusField::Message) messages.emplace_back(text);
    fields[field] = std::string(text);
  }
  void resize_page_window(int width, int height) override { page_size = {width, height}; }
  void close() override { closed = true; }
  std::string caption;  // cp1252
  void set_caption(std::string_view text) override { caption = std::string(text); }
  std::map<int, bool> lamps;  // lamp items 12204-12209
  void status_lamp(int item, bool lit) override { lamps[item] = lit; }
  std::vector<int> relayouts;  // tool windows laid out anew inside, by kind
  void tool_window_relayout(int kind) override { relayouts.push_back(kind); }
  std::map<int, bool> toolbar_enabled, toolbar_checked;  // toolbar buttons by command
  void toolbar_enable(int command, bool on) override { toolbar_enabled[command] = on; }
  void toolbar_check(int command, bool on) override { toolbar_checked[command] = on; }
  // The clipboard: the text and the picture's size put there last.
  std::string clipboard_text;
  std::pair<int, int> clipboard_image{0, 0};
  int selection_changes = 0;
  bool clipboard_put(std::string_view text, const zeti::RgbaImage* image) override {
    clipboard_text = std::string(text);
    clipboard_image = image ? std::pair{image->width, image->height} : std::pair{0, 0};
    return true;
  }
  void selection_changed() override { ++selection_changes; }
  std::string texts_of(zeti::StatusField field) const {
    auto it = fields.find(field);
    return it == fields.end() ? std::string() : it->second;
  }
};

}  // namespace zeti_test
