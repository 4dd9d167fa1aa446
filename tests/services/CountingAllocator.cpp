#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::ptrdiff_t> live{0};
// A fixed buffer: the recording itself must not allocate.
constexpr std::size_t kCapacity = 4096;
const void* freedAddresses[kCapacity];
std::atomic<std::size_t> freedCount{0};
std::atomic<bool> recording{false};

void* allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    ++live;
    return p;
}

void release(void* p) noexcept {
    if (!p)
        return;
    --live;
    if (recording) {
        const std::size_t i = freedCount++;
        if (i < kCapacity)
            freedAddresses[i] = p;
    }
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

namespace nexar::test {

std::ptrdiff_t liveAllocations() {
    return live;
}

FreeRecording::FreeRecording() {
    freedCount = 0;
    recording = true;
}

FreeRecording::~FreeRecording() {
    recording = false;
}

std::vector<const void*> FreeRecording::freed() const {
    const bool was = recording.exchange(false);
    std::vector<const void*> out(freedAddresses,
                                 freedAddresses + std::min<std::size_t>(freedCount, kCapacity));
    recording = was;
    return out;
}

} // namespace nexar::test
