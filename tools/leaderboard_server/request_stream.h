#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

// One connection's request as the server reads it: the head must come whole before a deadline
// and within a size and a line count, the body (the exchange sends none) within a small bound.
// The library parses the head from what was read, then reads the body through the same stream.
class RequestStream : public httplib::Stream {
public:
    enum class Head { complete, tooLarge, late, closed };

    static constexpr std::size_t kMaxHeadBytes = 16 * 1024;
    static constexpr int kMaxHeaderLines = 100;

    using Clock = std::chrono::steady_clock;
    // Reading ends at the first deadline, writing at the second.
    RequestStream(socket_t socket, Clock::time_point readDeadline, Clock::time_point writeDeadline,
                  std::size_t maxBodyBytes);

    // Reads up to the blank line that ends the head.
    Head readHead();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

private:
    // Waits until the socket can be read, or written, or the deadline has passed.
    bool wait(short event, Clock::time_point deadline) const;

    socket_t socket_;
    Clock::time_point readDeadline_;
    Clock::time_point writeDeadline_;
    std::size_t bodyLeft_;
    // The head and whatever came with it, handed to the library before anything else.
    std::string head_;
    std::size_t handedOut_ = 0;
    int headLines_ = 0;
};
