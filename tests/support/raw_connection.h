#pragma once

#include <string>

// A connection of the test's own to a port of 127.0.0.1, for requests that no HTTP library
// would send: it sends what it is given as fast as the server takes it, or a byte at a time.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Stops early once the server answers or closes the connection.
    void send(const std::string& bytes);
    // One byte if the connection takes it at once.
    void sendByte(char byte);
    // What the server sends until it closes the connection, or until the seconds have passed.
    std::string answer(double seconds = 10.0);

private:
    int socket_ = -1;
};

// The status code of an answer's first line; 0 when it has none.
int statusOf(const std::string& answer);

// One request over a connection of its own: its answer.
std::string rawExchange(int port, const std::string& request);
