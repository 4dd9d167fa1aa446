#pragma once

#include <QString>
#include <QTemporaryDir>

namespace nexar::test {

// A scratch folder removed with the test.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace nexar::test
