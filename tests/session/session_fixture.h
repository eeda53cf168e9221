// A session against a scripted line: the fake records every send call, the remote
// (modem or centre) answers through `on_send` by queueing received bytes, and
// tick() delivers them to the decoder before each macro tick, as the pump would.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "decoder/decoder.h"
#include "session/macro_files.h"
#include "session/macro_tick.h"
#include "session/session.h"
#include "support/temp_dir.h"

namespace zeti_test {

struct SendCall {
  enum Kind { Text, Raw } kind;
  bool translate;
  std::string bytes;
  bool operator==(const SendCall&) const = default;
};

struct FakeLine : zeti::MacroLine {
  std::vector<SendCall> calls;
  uint16_t word = 0x6020;  // idle, DSR
  uint8_t driver = 1;
  uint8_t dxj = 1;
  int hang_ups = 0;
  std::function<void(std::string_view)> on_send;  // the remote end

  void send_text(std::string_view bytes, bool translate) override {
    calls.push_back({SendCall::Text, translate, std::string(bytes)});
    if (on_send) on_send(bytes);
  }
  void send_raw(std::string_view bytes) override {
    calls.push_back({SendCall::Raw, false, std::string(bytes)});
    if (on_send) on_send(bytes);
  }
  uint16_t status() const override { return word; }
  void set_online() override { word |= zeti::kLineDcd; }
  bool hang_up() override {
    ++hang_ups;
    word &= uint16_t(~zeti::kLineDcd);
    return true;
  }
  uint8_t driver_number() const override { return driver; }
  uint8_t datexj() const override { return dxj; }

  std::string all_sent() const {
    std::string out;
    for (const SendCall& c : calls) out += c.bytes;
    return out;
  }
};

struct RecordingPort : zeti::CommandPort {
  std::vector<int> commands;
  std::vector<std::string> messages;
  std::function<void(int)> on_command;
  void run_command(int command) override {
    commands.push_back(command);
    if (on_command) on_command(command);
  }
  void status_message(std::string_view text) override { messages.emplace_back(text); }
};

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    zeti::decoder_init(decoder, nullptr);
    s.home = dir.path();
    s.decoder = &decoder;
    s.line = &line;
    s.port = &port;
    EXPECT_TRUE(zeti::macro_directory_create(s));
  }

  std::string macro_path(std::string_view name) const { return zeti::macro_file_path(s, name); }
  void write_macro(std::string_view name, std::string_view text) {
    ASSERT_TRUE(write_file(macro_path(name), text));
  }
  // Writes the macro and starts it; the first tick opens it.
  void run_macro(std::string_view name, std::string_view text) {
    write_macro(name, text);
    ASSERT_TRUE(zeti::macro_start(s, name));
  }
  void receive(std::string_view bytes) {
    incoming.insert(incoming.end(), bytes.begin(), bytes.end());
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      while (!incoming.empty()) {
        zeti::decode_byte(decoder, uint8_t(incoming.front()));
        incoming.pop_front();
      }
      zeti::macro_tick(s);
    }
  }
  // Ticks until the macro chain has ended (at most `limit` ticks); the ticks taken.
  int run_to_end(int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      tick();
      if (!zeti::macro_running(s)) return i;
    }
    return -1;
  }

  TempDir dir;
  zeti::Decoder decoder;
  FakeLine line;
  RecordingPort port;
  zeti::Session s;
  std::deque<char> incoming;
};

}  // namespace zeti_test
