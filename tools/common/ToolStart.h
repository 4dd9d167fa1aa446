#pragma once

#include <string>

namespace nexar::tools {

// Gives the process a runtime folder where XDG_RUNTIME_DIR is unset (as for root, cron or a
// service), so Qt has one and says nothing about it: a folder of this user's alone (0700) under
// the temporary folder. Call before Qt starts.
void providePrivateRuntimeDir();

// The product's version, one for every tool and the module.
const char* productVersion();

// What --version prints: the program's name and the product's version.
std::string versionLine(const char* program);

} // namespace nexar::tools
