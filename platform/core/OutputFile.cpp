/*
 * Writes output through a temporary file that reaches the target only when commit succeeds.
 * resolve checks the target first. It refuses empty names, folders, unwritable files, and any file
 * registered by a live ProtectedFile (matched by device and inode, or by canonical path) or named
 * as one of its SQLite companions. It also chooses how commit finishes: rename over a regular or
 * new file, copy into an existing non-regular file, or copy to standard output. Callers write
 * through device() and then call commit once; destroying an OutputFile that was not committed
 * deletes the temporary.
 */
#include "platform/core/OutputFile.h"

#include "platform/core/RemoveOnInterrupt.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace nexar::output {

namespace {

// Names SQLite gives the files beside a database; writing one would corrupt the database too.
const struct {
    const char* suffix;
    const char* what;
} kCompanions[] = {
    {"-journal", "journal"}, {"-wal", "write-ahead log"}, {"-shm", "shared-memory index"}};

// An entry of the registry that ProtectedFile adds to and removes from. gMutex guards gProtected
// and gNextId.
struct Protected {
    int id;
    dev_t device;
    ino_t inode;
    QString path; // canonical
};

QMutex gMutex;
std::vector<Protected> gProtected;
int gNextId = 1;

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the target may not be written when it is a protected file, by identity or by the name of
// a companion; empty when it is none.
QString protectedMatch(const struct stat* file, const QString& canonicalPath) {
    // Matching by device and inode catches other names and hard links of the same file. The path
    // comparison covers targets that do not exist yet, where file is null. Companions are matched
    // only by name.
    const QMutexLocker lock(&gMutex);
    for (const Protected& p : gProtected) {
        const QString database = QDir::toNativeSeparators(p.path);
        if ((file && file->st_dev == p.device && file->st_ino == p.inode) ||
            (!canonicalPath.isEmpty() && canonicalPath == p.path))
            return QStringLiteral("it is the database file %1").arg(database);
        if (canonicalPath.isEmpty())
            continue;
        for (const auto& companion : kCompanions)
            if (canonicalPath == p.path + QLatin1String(companion.suffix))
                return QStringLiteral("it is the %1 of the database file %2")
                    .arg(QLatin1String(companion.what), database);
    }
    return {};
}

[[noreturn]] void refuseProtected(const QString& path, const QString& why) {
    throw ETargetRefused(QStringLiteral("Refusing to write to %1: %2.").arg(path, why));
}

// The file a chain of links ends at, for a link whose end is not there yet.
QString endOfLinks(const QString& path) {
    QFileInfo info(path);
    // Follows links one at a time, so a dangling link resolves to the file it would create. A
    // chain of more than 40 links is refused with ELOOP.
    for (int hops = 0; info.isSymLink(); ++hops) {
        if (hops == 40)
            throw ETargetRefused(
                QStringLiteral("Cannot write %1: %2").arg(path, systemError(ELOOP)));
        info = QFileInfo(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

enum class Kind { Replace, Direct, StandardOutput };

struct Target {
    Kind kind = Kind::Replace;
    QString path; // the file that is replaced or written into
    bool exists = false;
    mode_t mode = 0;
};

Target resolve(const QString& path) {
    if (path.trimmed().isEmpty())
        throw ETargetRefused(QStringLiteral("No file name was given for the output."));
    if (path == kStandardOutput) {
        struct stat out {};
        // Standard output is checked with fstat, so a redirection into a protected database is
        // refused as well.
        if (::fstat(STDOUT_FILENO, &out) == 0)
            if (const QString why = protectedMatch(&out, {}); !why.isEmpty())
                refuseProtected(QStringLiteral("standard output"), why);
        return {Kind::StandardOutput, path, true, 0};
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat file {};
    if (::stat(name.constData(), &file) == 0) {
        if (S_ISDIR(file.st_mode))
            throw ETargetRefused(QStringLiteral("%1 is a folder, not a file.").arg(path));
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (const QString why = protectedMatch(&file, canonical); !why.isEmpty())
            refuseProtected(path, why);
        // Devices, pipes and other non-regular files are written into in place, because renaming
        // over them would replace the special file itself.
        if (!S_ISREG(file.st_mode))
            return {Kind::Direct, path, true, file.st_mode};
        // Permission is checked now, so a failure shows before any output is produced.
        if (::access(name.constData(), W_OK) != 0)
            throw ETargetRefused(
                QStringLiteral("Cannot write %1: %2").arg(path, systemError(errno)));
        // The canonical path is the rename target, so a symbolic link keeps pointing to the
        // replaced file.
        return {Kind::Replace, canonical, true, file.st_mode};
    }
    // Any stat error other than a missing file, such as no permission on a folder, is reported as
    // it is.
    if (errno != ENOENT)
        throw ETargetRefused(QStringLiteral("Cannot write %1: %2").arg(path, systemError(errno)));
    const QFileInfo target(endOfLinks(path));
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        throw ETargetRefused(QStringLiteral("Cannot write %1: the folder %2 does not exist.")
                                 .arg(path, QDir::toNativeSeparators(target.absolutePath())));
    // A new file is named by its canonical folder plus its final name, so a relative or linked
    // path is compared with the registry in the same form.
    const QString canonical = folder.canonicalFilePath() + QLatin1Char('/') + target.fileName();
    if (const QString why = protectedMatch(nullptr, canonical); !why.isEmpty())
        refuseProtected(path, why);
    return {Kind::Replace, canonical, false, 0};
}

mode_t newFileMode() {
    // The umask can only be read by setting it, so the second call restores it. A mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes everything, whatever a pipe or a terminal takes at a time.
bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        // Short writes advance through the data and EINTR is retried. Any other error returns
        // false with errno still set for the caller's message.
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

ProtectedFile::ProtectedFile(const QString& path) {
    struct stat file {};
    // A path that does not exist registers nothing, and the destructor then skips the removal
    // because id_ is 0. Ids start at 1.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &file) != 0)
        return;
    const QMutexLocker lock(&gMutex);
    id_ = gNextId++;
    gProtected.push_back({id_, file.st_dev, file.st_ino, QFileInfo(path).canonicalFilePath()});
}

ProtectedFile::~ProtectedFile() {
    if (id_ == 0)
        return;
    const QMutexLocker lock(&gMutex);
    std::erase_if(gProtected, [this](const Protected& p) { return p.id == id_; });
}

void checkTarget(const QString& path) {
    resolve(path);
}

struct OutputFile::Private {
    QString given;
    Target target;
    QTemporaryFile temporary;
    std::unique_ptr<RemoveOnInterrupt> cleanup;
    bool committed = false;

    // Copies the finished temporary into a target that stays what it is.
    void copyInto(int fd, const QString& name) {
        QFile done(temporary.fileName());
        if (!done.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot read back the output for %1: %2")
                                .arg(name, done.errorString()));
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const qint64 n = done.read(buffer.data(), static_cast<qint64>(buffer.size()));
            if (n < 0)
                throw Exception(QStringLiteral("Cannot read back the output for %1: %2")
                                    .arg(name, done.errorString()));
            if (n == 0)
                break;
            if (!writeAll(fd, buffer.data(), n))
                throw Exception(
                    QStringLiteral("Cannot write %1: %2").arg(name, systemError(errno)));
        }
    }
};

OutputFile::OutputFile(const QString& path) : d(std::make_unique<Private>()) {
    d->given = path;
    d->target = resolve(path);
    // Short names: a target's own name may already take all the folder allows.
    const QString folder = d->target.kind == Kind::Replace
                               ? QFileInfo(d->target.path).absolutePath()
                               : QDir::tempPath();
    // A replaced target gets its temporary in its own folder, so the rename stays within one file
    // system. The other kinds use the system temp folder.
    d->temporary.setFileTemplate(folder + QStringLiteral("/.nexar-XXXXXX"));
    if (!d->temporary.open())
        throw Exception(QStringLiteral("Cannot write in the folder %1: %2")
                            .arg(QDir::toNativeSeparators(folder), d->temporary.errorString()));
    // The temporary's name goes to RemoveOnInterrupt, and the destructor resets that object after
    // deleting any uncommitted file.
    d->cleanup = std::make_unique<RemoveOnInterrupt>(QStringList{d->temporary.fileName()});
}

OutputFile::~OutputFile() {
    // After a successful commit, the temporary has been renamed with auto-removal off, or it has
    // already been deleted.
    if (!d->committed)
        d->temporary.remove();
    d->cleanup.reset();
}

QFile& OutputFile::device() {
    return d->temporary;
}

QString OutputFile::workPath() const {
    return d->temporary.fileName();
}

bool OutputFile::toStandardOutput() const {
    return d->target.kind == Kind::StandardOutput;
}

QString OutputFile::displayName() const {
    if (toStandardOutput())
        return QStringLiteral("standard output");
    return QDir::toNativeSeparators(QFileInfo(d->given).absoluteFilePath());
}

void OutputFile::commit() {
    // A second commit throws. Flush errors are reported before the file is closed.
    if (d->committed)
        throw Exception(QStringLiteral("%1 was already written.").arg(displayName()));
    if (!d->temporary.flush())
        throw Exception(
            QStringLiteral("Cannot write %1: %2").arg(displayName(), d->temporary.errorString()));
    d->temporary.close();
    const QString name = displayName();
    switch (d->target.kind) {
    case Kind::Replace: {
        const QByteArray work = QFile::encodeName(d->temporary.fileName());
        // An existing file keeps its permission bits, including the special ones in 07777, and a
        // new file gets the umask default. The chmod comes before the rename, so the target never
        // appears with the temporary's own mode.
        const mode_t mode = d->target.exists ? (d->target.mode & 07777) : newFileMode();
        // rename() replaces an earlier file in one step: readers see the old or the new one.
        if (::chmod(work.constData(), mode) != 0 ||
            std::rename(work.constData(), QFile::encodeName(d->target.path).constData()) != 0)
            throw Exception(QStringLiteral("Cannot write %1: %2").arg(name, systemError(errno)));
        d->temporary.setAutoRemove(false);
        break;
    }
    case Kind::StandardOutput:
        // Flushing stdout first puts output already buffered there ahead of the copied bytes.
        std::fflush(stdout);
        d->copyInto(STDOUT_FILENO, name);
        d->temporary.remove();
        break;
    case Kind::Direct: {
        // Opened without O_CREAT or O_TRUNC, so the existing device or pipe receives the bytes as
        // it is. O_NOCTTY keeps a terminal from becoming the controlling one.
        const int fd =
            ::open(QFile::encodeName(d->target.path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            throw Exception(QStringLiteral("Cannot write %1: %2").arg(name, systemError(errno)));
        try {
            d->copyInto(fd, name);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0)
            throw Exception(QStringLiteral("Cannot write %1: %2").arg(name, systemError(errno)));
        d->temporary.remove();
        break;
    }
    }
    // Set only after every step has succeeded, so a failed commit still leaves the temporary for
    // the destructor to delete.
    d->committed = true;
}

} // namespace nexar::output
