/*
 * Turns a host and port into socket addresses without making the caller wait for a name server.
 * Starting a lookup creates a fresh shared record and first tries the text as a numeric address on
 * the caller's thread; only if that fails does a detached worker get the record. Polling moves the
 * finished list out and empties the handle. The handle and the worker each hold a share of the
 * record, so either may let go first.
 */
#include "transport/tcp_lookup.h"

#include <netdb.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace zeti {

struct TcpLookupShared {
  std::string host, service;
  TcpResolver resolve = nullptr;
  std::vector<TcpAddress> addresses;  // written by the worker before `done`
  std::atomic<bool> done{false};
};

namespace {

bool resolve_into(TcpResolver resolve, const std::string& host, const std::string& service,
                  int flags, std::vector<TcpAddress>& out) {
  addrinfo hints{};
  // Both IPv4 and IPv6 addresses are wanted, and the stream type avoids a separate entry for each
  // socket type.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags | AI_NUMERICSERV;
  addrinfo* list = nullptr;
  if (resolve(host.c_str(), service.c_str(), &hints, &list) != 0) return false;
  for (const addrinfo* a = list; a; a = a->ai_next) {
    // A longer address would overrun the fixed storage in the copy below.
    if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    TcpAddress address;
    address.family = a->ai_family;
    address.socktype = a->ai_socktype;
    address.protocol = a->ai_protocol;
    std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
    address.length = a->ai_addrlen;
    out.push_back(address);
  }
  freeaddrinfo(list);
  return !out.empty();
}

}  // namespace

void tcp_lookup_start(TcpLookup& lookup, const std::string& host, uint16_t port,
                      TcpResolver resolve) {
  // A worker still running for an earlier lookup keeps writing to its own record, so its late
  // result cannot reach the new one.
  tcp_lookup_abandon(lookup);
  auto shared = std::make_shared<TcpLookupShared>();
  shared->host = host;
  shared->service = std::to_string(port);
  shared->resolve = resolve ? resolve : ::getaddrinfo;
  // A numeric address needs no name server: the system's resolver answers it at once.
  if (resolve_into(::getaddrinfo, host, shared->service, AI_NUMERICHOST, shared->addresses)) {
    shared->done = true;
  } else {
    std::thread([shared] {
      resolve_into(shared->resolve, shared->host, shared->service, 0, shared->addresses);
      // The release store pairs with the acquire load in tcp_lookup_poll: whoever sees the flag
      // set also sees the complete address list.
      shared->done.store(true, std::memory_order_release);
    }).detach();
  }
  lookup.shared = std::move(shared);
}

TcpLookupState tcp_lookup_poll(TcpLookup& lookup, std::vector<TcpAddress>& addresses) {
  if (!lookup.shared) return TcpLookupState::Idle;
  if (!lookup.shared->done.load(std::memory_order_acquire)) return TcpLookupState::Pending;
  // The worker no longer touches the list once the flag is set, so it can be moved without a lock.
  // The caller's old contents are replaced, also when nothing was found.
  addresses = std::move(lookup.shared->addresses);
  lookup.shared.reset();
  return addresses.empty() ? TcpLookupState::NotFound : TcpLookupState::Found;
}

void tcp_lookup_abandon(TcpLookup& lookup) {
  lookup.shared.reset();  // the worker keeps its own share until it ends
}

}  // namespace zeti
