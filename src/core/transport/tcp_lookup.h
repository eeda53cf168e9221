// A host name looked up without blocking the window thread: the system's resolver
// may wait many seconds for a name server, so it runs on a worker thread of its own,
// and the driver polls the lookup from its tick until it is done. A lookup that is no
// longer wanted is abandoned; its thread ends on its own and frees what it found.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct addrinfo;

namespace zeti {

// The resolver's signature (that of getaddrinfo); tests put in their own.
using TcpResolver = int (*)(const char* host, const char* service, const addrinfo* hints,
                            addrinfo** result);

// One address to connect to.
struct TcpAddress {
  int family = 0, socktype = 0, protocol = 0;
  sockaddr_storage address{};
  socklen_t length = 0;
};

enum class TcpLookupState : uint8_t { Idle, Pending, Found, NotFound };

struct TcpLookupShared;  // between the worker thread and the driver

struct TcpLookup {
  std::shared_ptr<TcpLookupShared> shared;
};

// A numeric address is taken at once (no name server is asked; the next poll has
// it); a name starts the worker thread with `resolve` (null: getaddrinfo).
void tcp_lookup_start(TcpLookup& lookup, const std::string& host, uint16_t port,
                      TcpResolver resolve);
// Pending until the worker is done; then Found (with the addresses) or NotFound, once:
// the lookup is Idle afterwards.
TcpLookupState tcp_lookup_poll(TcpLookup& lookup, std::vector<TcpAddress>& addresses);
// Gives a pending lookup up; Idle afterwards.
void tcp_lookup_abandon(TcpLookup& lookup);

}  // namespace zeti
