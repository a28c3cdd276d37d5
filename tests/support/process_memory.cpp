/*
 * Looks up one field of a process's status file: "VmRSS:   5120 kB" gives 5120, as strtol skips
 * the padding and stops at the unit. A missing file or field gives 0.
 */
#include "support/process_memory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long statusKilobytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + field.size(), nullptr, 10);
    return 0;
}

}  // namespace

long residentKilobytes(pid_t pid)
{
    return statusKilobytes(pid, "VmRSS:");
}

long peakResidentKilobytes(pid_t pid)
{
    return statusKilobytes(pid, "VmHWM:");
}
