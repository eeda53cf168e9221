/*
 * Serves one terminal from a non-blocking listener, driven by repeated poll() calls. The first
 * successful accept sends the greeting, later polls collect input and answer it, and a hang-up
 * sets closed, which also stops further accepts.
 */
#include "support/loopback_centre.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zeti_test {

LoopbackCentre::LoopbackCentre() {
  listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port is still 0 here, so the system picks a free port, which getsockname reads back below.
  if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0)
    return;
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
}

LoopbackCentre::~LoopbackCentre() {
  if (client >= 0) close(client);
  if (listener >= 0) close(listener);
}

void LoopbackCentre::send(const std::string& bytes) {
  if (write(client, bytes.data(), bytes.size()) != ssize_t(bytes.size())) closed = true;
}

void LoopbackCentre::send_page(const std::string& title) {
  send("\x0c" + title + "\x1a");
}

void LoopbackCentre::poll() {
  if (client < 0 && !closed) {
    client = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
    if (client >= 0) greeting ? greeting(*this) : send_page("Startseite");
    return;
  }
  if (client < 0) return;
  char buf[256];
  const ssize_t n = read(client, buf, sizeof buf);
  // Zero bytes means the peer closed; a negative result is mostly just nothing to read yet.
  if (n == 0) {
    close(client);
    client = -1;
    closed = true;
    return;
  }
  if (n < 0) return;
  received.append(buf, size_t(n));
  if (answer) {
    answer(*this);
    return;
  }
  // Searching everything received finds a request split over two reads; answered keeps the page
  // from being sent again.
  if (!answered && received.find("\x13"
                                 "1\x1c") != std::string::npos) {
    answered = true;
    send_page("Seite 1");
  }
}

}  // namespace zeti_test
