#pragma once

#include <httplib.h>

#include <string>

// The library's server under bounds of our own, so that no peer holds it for long: more
// workers than a crowd of slow or idle connections can hold, one request per connection, its
// head whole within two seconds, 16 KB and 100 header lines, its body within 1 KB, its reply
// written within two seconds more. The library alone bounds neither the count of header lines
// nor the time a head may take.
class BoundedServer : public httplib::Server {
public:
    static constexpr int kWorkers = 256;
    static constexpr std::size_t kMaxPayloadBytes = 1024;

    BoundedServer();

    // Binds and listens, with a queue of waiting connections deeper than the library's.
    bool bind(const std::string& address, int port);

protected:
    bool process_and_close_socket(socket_t socket) override;
};
