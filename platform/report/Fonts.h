#pragma once

namespace nexar::report {

// Windows and layouts ask for "Arial" and "MS Sans Serif", which Linux does not have. They are
// mapped once, on purpose, to Liberation Sans (metric-compatible with Arial, installed by the
// set-up), so text measures the same on every machine instead of whatever fontconfig picks.
// Safe to call any number of times, from any window or run.
void installFontSubstitutions();

} // namespace nexar::report
