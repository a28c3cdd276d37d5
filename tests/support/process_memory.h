#pragma once

#include <sys/types.h>

// A process's memory as /proc tells it, in kilobytes; 0 once the process is gone.
long residentKilobytes(pid_t pid);
// The most it has been resident so far.
long peakResidentKilobytes(pid_t pid);
