#include "stop_on_signal.h"

StopOnSignal::StopOnSignal(httplib::Server& server) : server_(server)
{
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    watcher_ = std::thread(&StopOnSignal::watch, this);
}

StopOnSignal::~StopOnSignal()
{
    finished_ = true;
    watcher_.join();
}

void StopOnSignal::watch()
{
    // The wait is short so that the watcher also ends when the server stops on its own.
    const timespec pause{0, 50'000'000};
    bool signalled = false;
    while (!finished_) {
        if (sigtimedwait(&signals_, nullptr, &pause) > 0)
            signalled = true;
        // stop() acts on a running server only: a signal that comes before it runs waits.
        if (signalled && server_.is_running()) {
            server_.stop();
            return;
        }
    }
}
