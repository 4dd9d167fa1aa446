#include "reports/shipping/StatementTexts.h"

#include "platform/core/Exception.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

static void initShippingSqlResources() {
    Q_INIT_RESOURCE(shipping_sql);
}

namespace nexar::shipping {

namespace {

QString resourcePath(const QString& path) {
    return QStringLiteral(":/shipping/sql/") + path;
}

// Texts are fixed for the life of the process, so one cache serves every window and run.
const QStringList& cachedLines(const QString& path) {
    static QMutex mutex;
    static QHash<QString, QStringList> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    initShippingSqlResources();
    QFile file(resourcePath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The module holds no statement \"%1\".").arg(path));
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return *cache.insert(path, text.split(QLatin1Char('\n')));
}

} // namespace

QStringList statementLines(const QString& path) {
    return cachedLines(path);
}

QString statementText(const QString& path) {
    return cachedLines(path).join(QLatin1Char('\n'));
}

QString namedLine(const QString& path, const QString& name) {
    for (const QString& line : cachedLines(path)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0 && QStringView(line).left(tab) == name)
            return line.mid(tab + 1);
    }
    throw Exception(QStringLiteral("No line \"%1\" in \"%2\".").arg(name, path));
}

bool hasStatement(const QString& path) {
    initShippingSqlResources();
    return QFile::exists(resourcePath(path));
}

QStringList statementFiles(const QString& folder) {
    initShippingSqlResources();
    return QDir(resourcePath(folder)).entryList(QDir::Files, QDir::Name);
}

} // namespace nexar::shipping
