#include "bounded_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "log_line.h"
#include "request_stream.h"

namespace {

using Clock = RequestStream::Clock;

constexpr auto kHeadTime = std::chrono::seconds(2);
constexpr auto kWriteTime = std::chrono::seconds(2);
constexpr int kListenBacklog = 1024;
// After the reply, what the client still sends is read and dropped for a moment, so that
// closing on unread bytes does not reset the connection before the client reads the reply.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr std::size_t kMaxLingerBytes = 256 * 1024;

void refuse(RequestStream& stream, const std::string& statusLine, const std::string& why)
{
    const std::string reply = "HTTP/1.1 " + statusLine + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    stream.write(reply.data(), reply.size());
    logLine("refused " + why + ": " + statusLine.substr(0, 3));
}

// Every reply is a few hundred bytes and goes whole: ranges, many of which would multiply it,
// are ignored.
void ignoreRanges(httplib::Request& request)
{
    request.ranges.clear();
}

void closeAfterLinger(socket_t socket)
{
    shutdown(socket, SHUT_WR);
    const auto until = Clock::now() + kLingerTime;
    char dropped[4096];
    for (std::size_t read = 0; read < kMaxLingerBytes;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd waiting{socket, POLLIN, 0};
        if (left <= 0 || poll(&waiting, 1, static_cast<int>(left)) <= 0)
            break;
        const ssize_t got = recv(socket, dropped, sizeof dropped, 0);
        if (got <= 0)
            break;
        read += static_cast<std::size_t>(got);
    }
    close(socket);
}

// A body in chunks brings no length to hold against the bound: it is refused unread.
httplib::Server::HandlerResponse refuseChunkedBodies(const httplib::Request& request, httplib::Response& response)
{
    if (!request.has_header("Transfer-Encoding"))
        return httplib::Server::HandlerResponse::Unhandled;
    response.status = 413;
    return httplib::Server::HandlerResponse::Handled;
}

}  // namespace

BoundedServer::BoundedServer()
{
    new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    set_payload_max_length(kMaxPayloadBytes);
    set_pre_routing_handler(refuseChunkedBodies);
}

bool BoundedServer::bind(const std::string& address, int port)
{
    // Listening again on a listening socket only deepens its queue.
    return bind_to_port(address, port) && ::listen(svr_sock_, kListenBacklog) == 0;
}

bool BoundedServer::process_and_close_socket(socket_t socket)
{
    const auto start = Clock::now();
    RequestStream stream(socket, start + kHeadTime, start + kHeadTime + kWriteTime, kMaxPayloadBytes);
    bool served = false;
    switch (stream.readHead()) {
    case RequestStream::Head::complete: {
        bool closed = false;
        served = process_request(stream, true, closed, ignoreRanges);
        break;
    }
    case RequestStream::Head::tooLarge:
        refuse(stream, "431 Request Header Fields Too Large", "a request head over 16 KB or 100 header lines");
        break;
    case RequestStream::Head::late:
        refuse(stream, "408 Request Timeout", "a request head not whole within 2 s");
        break;
    case RequestStream::Head::closed:
        break;
    }
    closeAfterLinger(socket);
    return served;
}
