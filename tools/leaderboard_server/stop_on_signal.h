#pragma once

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <thread>

// Stops the server on SIGINT or SIGTERM. The signals are blocked in every thread and taken by
// a watcher thread, so stop() runs on an ordinary thread rather than in a signal handler.
// Build it before any other thread starts, so that they inherit the blocked signals.
class StopOnSignal {
public:
    explicit StopOnSignal(httplib::Server& server);
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    void watch();

    httplib::Server& server_;
    sigset_t signals_;
    std::atomic<bool> finished_{false};
    std::thread watcher_;
};
