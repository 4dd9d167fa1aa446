#pragma once

#include <cstddef>
#include <vector>

namespace nexar::test {

// The test binary's global operator new and delete count live blocks and, while a recording
// runs, note every freed address in order.
std::ptrdiff_t liveAllocations();

class FreeRecording {
public:
    FreeRecording();
    ~FreeRecording();
    // The addresses freed since the recording began, in order.
    std::vector<const void*> freed() const;
};

} // namespace nexar::test
