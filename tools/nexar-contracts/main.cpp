// nexar-contracts: registers the module's outside SOAP contracts as a library load does and
// lists the registries: counts per unit and per kind of call, or every entry of one unit.
#include "services/ContractUnits.h"
#include "tools/common/ToolStart.h"
#include "tools/nexar-contracts/RegistryListing.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void usage(std::FILE* to) {
    std::fputs("Usage: nexar-contracts [--unit NAME]\n"
               "Registers the module's outside SOAP contracts as a library load does and lists\n"
               "the registry calls per contract unit and per kind of call.\n"
               "\n"
               "Options:\n"
               "  --unit NAME    every entry the unit registered, in registration order\n"
               "  -h, --help     Displays help on commandline options.\n"
               "  -v, --version  Displays version information.\n",
               to);
}

} // namespace

int main(int argc, char** argv) {
    nexar::tools::providePrivateRuntimeDir();
    std::string unit;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--unit") && i + 1 < argc) {
            unit = argv[++i];
        } else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage(stdout);
            return 0;
        } else if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) {
            std::puts(nexar::tools::versionLine("nexar-contracts").c_str());
            return 0;
        } else {
            usage(stderr);
            return 2;
        }
    }
    nexar::services::initializeContractUnits();
    if (unit.empty()) {
        std::fputs(nexar::contracts::countsTable().c_str(), stdout);
        return 0;
    }
    const std::string entries = nexar::contracts::unitEntries(unit);
    if (entries.empty()) {
        std::fprintf(stderr, "nexar-contracts: no contract unit named '%s'\n", unit.c_str());
        return 1;
    }
    std::fputs(entries.c_str(), stdout);
    return 0;
}
