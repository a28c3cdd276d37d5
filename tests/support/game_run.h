#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"

// The real quelon binary started in the run folder, with a per-user folder of its own,
// OpenAL Soft's null device and its output streams caught.
class GameRun {
public:
    using Environment = std::map<std::string, std::optional<std::string>>;

    explicit GameRun(const Environment& extra = {});

    ChildProcess& process() { return *process_; }
    const TempFolder& userData() const { return userData_; }
    std::string errors() const;
    std::string output() const;

private:
    TempFolder userData_;
    TempFolder streams_;
    std::unique_ptr<ChildProcess> process_;
};
