// A small videotex centre on loopback for whole-session tests: it sends its start
// page when the terminal connects, page 1 for INI 1 TER, and notes when the terminal
// hangs up. Polled from the test's loop; no threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zeti_test {

struct LoopbackCentre {
  int listener = -1, client = -1;
  uint16_t port = 0;
  std::string received;  // every byte the terminal sent
  bool closed = false;   // the terminal hung up
  bool answered = false;
  // What the centre does: on connect (greeting) and after each read (answer). The
  // defaults send the start page, and page 1 for INI 1 TER.
  std::function<void(LoopbackCentre&)> greeting, answer;

  LoopbackCentre();
  ~LoopbackCentre();
  LoopbackCentre(const LoopbackCentre&) = delete;
  LoopbackCentre& operator=(const LoopbackCentre&) = delete;
  // A page: CS, the title in row 0, DCT.
  void send_page(const std::string& title);
  void send(const std::string& bytes);
  void poll();
};

}  // namespace zeti_test
