#pragma once

#include <QDir>
#include <QProcess>
#include <QString>

// A small tmpfs mounted for one test, so that a run fills the disk; unmounted when done.
class SmallDisk {
public:
    SmallDisk(const QString& mountPoint, qint64 bytes) : path_(mountPoint) {
        QDir().mkpath(path_);
        mounted_ = QProcess::execute(QStringLiteral("mount"),
                                     {"-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(bytes),
                                      "nexar-full-disk", path_}) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {path_});
    }
    bool mounted() const { return mounted_; }

private:
    QString path_;
    bool mounted_ = false;
};
