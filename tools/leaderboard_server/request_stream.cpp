/*
 * Takes a request's head off the socket into a buffer, under a deadline, a byte bound and a line
 * bound, then replays that buffer to the library before it touches the socket again. readHead
 * therefore has to run before the library reads. Both it and read draw on one body allowance, and
 * all socket traffic waits on absolute deadlines, so a peer that trickles bytes gains no time.
 */
#include "request_stream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kHeadEnd[] = "\r\n\r\n";
constexpr std::size_t kHeadEndLength = sizeof kHeadEnd - 1;

void describe(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port)
{
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    // Numeric forms only, so no name lookup can stall a worker; on failure ip and port stay as
    // they were.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    ip = host;
    port = std::atoi(service);
}

}  // namespace

RequestStream::RequestStream(socket_t socket, Clock::time_point readDeadline, Clock::time_point writeDeadline,
                             std::size_t maxBodyBytes)
    : socket_(socket), readDeadline_(readDeadline), writeDeadline_(writeDeadline), bodyLeft_(maxBodyBytes)
{
}

RequestStream::Head RequestStream::readHead()
{
    char buffer[4096];
    while (head_.size() < kMaxHeadBytes) {
        if (!wait(POLLIN, readDeadline_))
            return Head::late;
        // Capping the request at the room left keeps head_ from ever passing kMaxHeadBytes.
        const ssize_t got = recv(socket_, buffer, std::min(sizeof buffer, kMaxHeadBytes - head_.size()), 0);
        if (got <= 0)
            return Head::closed;
        const std::size_t before = head_.size();
        head_.append(buffer, static_cast<std::size_t>(got));
        // The search steps back three bytes, as the blank line may be split between two reads:
        // with 100 bytes held before, it starts at 97.
        const std::size_t end = head_.find(kHeadEnd, before < kHeadEndLength ? 0 : before - kHeadEndLength + 1);
        const std::size_t headEnd = end == std::string::npos ? head_.size() : end + kHeadEndLength;
        // The request line and the blank line end in a line feed too.
        headLines_ += static_cast<int>(std::count(head_.begin() + static_cast<std::ptrdiff_t>(before),
                                                  head_.begin() + static_cast<std::ptrdiff_t>(headEnd), '\n'));
        // Counting stops at headEnd, so line feeds in a body that came along do not count.
        if (headLines_ > kMaxHeaderLines + 2)
            return Head::tooLarge;
        if (end != std::string::npos) {
            // Body bytes that came with the head use up the allowance: 300 of them leave 724 of
            // 1024. The min keeps the unsigned count from wrapping.
            bodyLeft_ -= std::min(bodyLeft_, head_.size() - headEnd);
            return Head::complete;
        }
    }
    return Head::tooLarge;
}

bool RequestStream::is_readable() const
{
    // Buffered bytes count as readable even when the socket is silent.
    return handedOut_ < head_.size() || wait(POLLIN, readDeadline_);
}

bool RequestStream::is_writable() const
{
    return wait(POLLOUT, writeDeadline_);
}

ssize_t RequestStream::read(char* ptr, size_t size)
{
    if (handedOut_ < head_.size()) {
        const std::size_t taken = std::min(size, head_.size() - handedOut_);
        std::memcpy(ptr, head_.data() + handedOut_, taken);
        handedOut_ += taken;
        return static_cast<ssize_t>(taken);
    }
    if (bodyLeft_ == 0 || !wait(POLLIN, readDeadline_))
        return -1;
    const ssize_t got = recv(socket_, ptr, std::min(size, bodyLeft_), 0);
    if (got > 0)
        bodyLeft_ -= static_cast<std::size_t>(got);
    return got;
}

ssize_t RequestStream::write(const char* ptr, size_t size)
{
    for (;;) {
        if (!is_writable())
            return -1;
        // Without MSG_DONTWAIT a full send buffer could block past the deadline; without
        // MSG_NOSIGNAL a closed peer would raise SIGPIPE. The count sent may be less than size.
        const ssize_t sent = send(socket_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return sent;
    }
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        describe(address, length, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        describe(address, length, ip, port);
}

socket_t RequestStream::socket() const
{
    return socket_;
}

bool RequestStream::wait(short event, Clock::time_point deadline) const
{
    for (;;) {
        // Recomputed after each interrupted poll, so signals do not prolong the wait; less than a
        // millisecond left counts as passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd waiting{socket_, event, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}
