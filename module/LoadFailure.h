#pragma once

namespace nexar::module {

// Work done while the library loads cannot fail the load itself, and an exception leaving a
// library constructor would end the host's process: a failure is kept instead and reaches the
// host as the failure of its next call.
void runAtLoad(void (*work)()) noexcept;

// Raises what failed during the load, once; does nothing when the load went well.
void rethrowLoadFailure();

} // namespace nexar::module
