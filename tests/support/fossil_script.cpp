/*
 * Plays the driver's side of a serial line from public fields that a test sets beforehand. Bytes
 * queued by receive() wait in to_read until read() takes them from the front, while write()
 * appends to written and then lets on_write react, which may queue a reply.
 */
#include "support/fossil_script.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "transport/bih.h"

namespace zeti_test {

namespace {

std::string call(const char* name, int port, const char* more = "") {
  return std::string(name) + " " + std::to_string(port) + more;
}

}  // namespace

void FossilScript::receive(std::string_view message) {
  to_read += message;
  // Only the size goes into the ring; the bytes themselves stay in to_read, so messages queued
  // back to back merge there.
  if (recorder) zeti::message_ring_put(*recorder, static_cast<uint16_t>(message.size()));
}

uint16_t FossilScript::initialise(int port) {
  calls.push_back(call("init", port));
  return present && port < ports ? zeti::kFossilSignature : 0;
}

void FossilScript::information(int port, uint8_t* record, uint16_t size) {
  calls.push_back(call("info", port));
  uint8_t r[zeti::kFossilInfoSize] = {zeti::kFossilInfoSize, 0, fossil_revision, driver_revision};
  // Sizes are stored low byte first: 1200 is 0x04B0, so r[12] gets B0 and r[13] gets 04.
  r[8] = static_cast<uint8_t>(receive_size);
  r[9] = static_cast<uint8_t>(receive_size >> 8);
  r[12] = static_cast<uint8_t>(transmit_size);
  r[13] = static_cast<uint8_t>(transmit_size >> 8);
  r[18] = reported_parameters;
  // A caller asking for less than the whole record gets just its beginning.
  std::memcpy(record, r, std::min<size_t>(size, sizeof r));
}

std::string FossilScript::identification(int) {
  return text;
}

uint16_t FossilScript::isdn_query(int port) {
  calls.push_back(call("isdn", port));
  return isdn ? zeti::kFossilIsdnSignature : 0;
}

void FossilScript::set_line(int port, uint8_t parameters) {
  char hex[8];
  std::snprintf(hex, sizeof hex, " %02X", parameters);
  calls.push_back(call("line", port, hex));
}

void FossilScript::install_recorder(int port, zeti::MessageSizeRing* ring) {
  calls.push_back(call("recorder", port, ring ? " on" : " off"));
  recorder = ring;
}

uint16_t FossilScript::status(int) {
  ++polls;
  uint16_t s = static_cast<uint16_t>(modem | zeti::kStatusIdle);
  if (!to_read.empty()) s |= zeti::kStatusDataReady;
  return s;
}

uint16_t FossilScript::read(int, uint8_t* to, uint16_t count) {
  read_requests.push_back(count);
  // The smallest of bytes queued, read_max and count wins; an empty queue gives 0.
  const size_t n = std::min({to_read.size(), read_max, static_cast<size_t>(count)});
  std::memcpy(to, to_read.data(), n);
  to_read.erase(0, n);
  return static_cast<uint16_t>(n);
}

uint16_t FossilScript::write(int port, const uint8_t* from, uint16_t count) {
  size_t n = count;
  if (!accept.empty()) {
    // Each write uses up one entry: with accept = {3}, a write of 10 takes 3 and the next takes
    // all 10.
    n = std::min(n, accept.front());
    accept.erase(accept.begin());
  }
  // Logs the count offered, not the count taken.
  calls.push_back(call("write", port, (" " + std::to_string(count)).c_str()));
  const std::string_view taken(reinterpret_cast<const char*>(from), n);
  written += taken;
  if (on_write) on_write(*this, taken);
  return static_cast<uint16_t>(n);
}

void FossilScript::set_dtr(int port, bool high) {
  calls.push_back(call("dtr", port, high ? " high" : " low"));
}

void FossilScript::release(int port) {
  calls.push_back(call("release", port));
}

}  // namespace zeti_test
