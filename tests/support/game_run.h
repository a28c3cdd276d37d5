#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"

// The real quelon binary, started in a working folder of its own that sees the run folder's
// data, level and property folders, with a per-user folder of its own, OpenAL Soft's null
// device and its output streams caught.
class GameRun {
public:
    struct Setup {
        // Added to (or, mapped to nothing, removed from) the inherited environment.
        std::map<std::string, std::optional<std::string>> environment;
        // Files written into the working folder before the start, such as "keyconfig".
        std::map<std::string, std::string> workingFiles;
        // Level files that replace the run folder's, by name ("1_1.bin"); the others are copied.
        std::map<std::string, std::string> levelFiles;
        // Another build of the game to run; the game itself when empty.
        std::string program;
    };

    GameRun();
    explicit GameRun(const Setup& setup);

    ChildProcess& process() { return *process_; }
    const TempFolder& userData() const { return userData_; }
    const TempFolder& workingFolder() const { return working_; }
    std::string errors() const;
    std::string output() const;

private:
    TempFolder userData_;
    TempFolder working_;
    TempFolder streams_;
    std::unique_ptr<ChildProcess> process_;
};
