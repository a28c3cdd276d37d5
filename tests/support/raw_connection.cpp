/*
 * Speaks raw bytes over a loopback TCP socket. send() pushes a request until it is taken or the
 * server reacts, answer() then collects the reply, and statusOf() reads the code from its first
 * line. A failed connect is not reported here; it shows as an empty answer and status 0.
 */
#include "support/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

RawConnection::RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

RawConnection::~RawConnection()
{
    close(socket_);
}

void RawConnection::send(const std::string& bytes)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        pollfd ready{socket_, POLLIN | POLLOUT, 0};
        // Input is watched along with room to write, so an early answer ends the sending and stays
        // unread for answer(). Ten seconds without either also end it.
        if (poll(&ready, 1, 10000) <= 0 || (ready.revents & (POLLIN | POLLERR | POLLHUP)) != 0)
            return;
        // May take less than offered, hence the loop: 150000 bytes need at least three calls, of
        // 65536, 65536 and 18928.
        const ssize_t taken = ::send(socket_, bytes.data() + sent, std::min<std::size_t>(bytes.size() - sent, 65536),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
        if (taken > 0)
            sent += static_cast<std::size_t>(taken);
    }
}

void RawConnection::sendByte(char byte)
{
    ::send(socket_, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::string RawConnection::answer(double seconds)
{
    using Clock = std::chrono::steady_clock;
    // One deadline for the whole answer: each poll waits only for what is left, so a trickling
    // server cannot extend it.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::string answer;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd readable{socket_, POLLIN, 0};
        if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0)
            return answer;
        const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
        if (got <= 0)
            return answer;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
}

int statusOf(const std::string& answer)
{
    if (answer.rfind("HTTP/1.1 ", 0) != 0)
        return 0;
    // The prefix is nine characters long, so "HTTP/1.1 404 Not Found" is parsed from "404" on.
    return std::atoi(answer.c_str() + 9);
}

std::string rawExchange(int port, const std::string& request)
{
    RawConnection connection(port);
    connection.send(request);
    return connection.answer();
}
