#pragma once

// A benchmark runs for minutes: it names each stage as the stage starts and prints its figure as
// it ends, and every line leaves at once, even into a pipe or a file.
#include <cstdarg>
#include <cstdio>

namespace nexar::bench {

// Call first in main: lines go out as they are printed, not when the buffer fills.
inline void printLinesAtOnce() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

// "-- <what> ..." on a line of its own, before a stage that takes a while.
inline void stage(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void stage(const char* format, ...) {
    std::fputs("-- ", stdout);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputs(" ...\n", stdout);
    std::fflush(stdout);
}

} // namespace nexar::bench
