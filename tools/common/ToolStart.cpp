#include "tools/common/ToolStart.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace nexar::tools {

namespace {

std::string temporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp");
}

// A folder another user made, or a link, is never taken for ours.
bool isOurPrivateFolder(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(path.c_str(), 0700) == 0;
}

} // namespace

void providePrivateRuntimeDir() {
    const char* current = std::getenv("XDG_RUNTIME_DIR");
    if (current && *current)
        return;
    // One folder per user, kept between runs, so runs leave nothing behind.
    std::string path = temporaryFolder() + "/nexar-runtime-" + std::to_string(::geteuid());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    if (!isOurPrivateFolder(path)) {
        std::string fresh = temporaryFolder() + "/nexar-runtime-XXXXXX";
        if (!::mkdtemp(fresh.data()))
            return;
        path = fresh;
    }
    ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}

const char* productVersion() {
    return NEXAR_VERSION;
}

std::string versionLine(const char* program) {
    return std::string(program) + " " + productVersion();
}

} // namespace nexar::tools
