#include "module/LoadFailure.h"

#include <exception>

namespace nexar::module {

namespace {

std::exception_ptr loadFailure;

} // namespace

void runAtLoad(void (*work)()) noexcept {
    try {
        work();
    } catch (...) {
        loadFailure = std::current_exception();
    }
}

void rethrowLoadFailure() {
    if (!loadFailure)
        return;
    const std::exception_ptr failure = loadFailure;
    loadFailure = nullptr;
    std::rethrow_exception(failure);
}

} // namespace nexar::module
