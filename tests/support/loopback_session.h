// A shell dialling the loopback centre over TCP/IP: the settings of its home, and the
// timer run until something holds.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "app/zeti.h"
#include "support/loopback_centre.h"

namespace zeti_test {

// ZETI.INI of a home that reaches the centre with the modem dialogue of the scripts.
inline std::string loopback_settings(uint16_t port) {
  return "[LAYER1]\r\nDRIVER=TCP\r\nDATEXJ=TRUE\r\n\r\n[TCP]\r\nHOST=\"127.0.0.1\"\r\nPORT=" +
         std::to_string(port) +
         "\r\n\r\n[MODEM]\r\nINIT1=\"ATZ\",CR\r\nDIALPREFIX=\"ATD\"\r\n"
         "DIALSUFFIX=CR\r\nHANGUPDTR=TRUE\r\n\r\n";
}

// Runs the timer, the centre polled before each tick, until the condition holds;
// false after 10 s.
template <typename Done>
bool run_ticks_until(zeti::Zeti& z, LoopbackCentre& centre, Done done) {
  for (int i = 0; i < 10000 / 5; ++i) {
    centre.poll();
    zeti::zeti_tick(z);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace zeti_test
