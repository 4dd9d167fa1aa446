#include "support/TempDir.h"

#include <stdexcept>

namespace nexar::test {

TempDir::TempDir() {
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

} // namespace nexar::test
