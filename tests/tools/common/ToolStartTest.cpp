// The runtime folder a tool gives Qt where XDG_RUNTIME_DIR is unset: private, and never one that
// another user could have laid in the temporary folder.
#include "tools/common/ToolStart.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nexar::test {
namespace {

struct RuntimeEnvironment {
    explicit RuntimeEnvironment(const QString& tmp)
        : savedTmp(qgetenv("TMPDIR")), savedRuntime(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("TMPDIR", tmp.toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~RuntimeEnvironment() {
        qputenv("TMPDIR", savedTmp);
        if (savedRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }
    QByteArray savedTmp, savedRuntime;
};

bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}

TEST(ToolStart, GivesAPrivateRuntimeFolderWhereNoneIsSet) {
    TempDir tmp;
    const QString usual = tmp.file(QStringLiteral("nexar-runtime-%1").arg(::geteuid()));
    TempDir elsewhere;
    const struct {
        const char* what;
        std::function<void()> lay; // what lies at the usual place beforehand
        bool usualTaken;
    } cases[] = {
        {"nothing", [] {}, true},
        {"our folder, too open",
         [&] {
             QDir().mkdir(usual);
             QFile::setPermissions(usual, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
         },
         true},
        {"a link to another folder", [&] { QFile::link(elsewhere.path(), usual); }, false},
        {"a file",
         [&] {
             QFile f(usual);
             (void)f.open(QIODevice::WriteOnly);
         },
         false},
    };
    for (const auto& c : cases) {
        QFile::remove(usual);
        QDir(usual).removeRecursively();
        c.lay();
        const RuntimeEnvironment env(tmp.path());
        tools::providePrivateRuntimeDir();
        const QByteArray given = qgetenv("XDG_RUNTIME_DIR");
        EXPECT_TRUE(isPrivateFolder(given)) << c.what << ": " << given.constData();
        EXPECT_EQ(given == usual.toUtf8(), c.usualTaken) << c.what << ": " << given.constData();
        EXPECT_TRUE(given.startsWith(tmp.path().toUtf8())) << c.what;
    }
}

TEST(ToolStart, KeepsARuntimeFolderAlreadySet) {
    TempDir tmp;
    const RuntimeEnvironment env(tmp.path());
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    tools::providePrivateRuntimeDir();
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/4242"));
}

} // namespace
} // namespace nexar::test
