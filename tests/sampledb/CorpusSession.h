#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/TempDir.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace nexar::test {

// A statement's lines: the module's own text where it holds one, else the text kept under
// tests/sampledb/corpus for statements other parts of the module build in code.
QStringList corpusLines(const QString& relativePath);
// The line named name in a "name<TAB>line" file of the corpus.
QString corpusFilterLine(const QString& relativePath, const QString& name);

struct Bind {
    enum class Kind { Number, Text, Date, DateTime };
    QString name;
    Kind kind = Kind::Number;
    double number = 0;
    QString text;
};
Bind num(const QString& name, double value);
Bind text(const QString& name, const QString& value);
Bind date(const QString& name, int y, int m, int d);
Bind dateTime(const QString& name, int y, int m, int d, int h, int mi, int s = 0);

// A result as text: null "<null>", numbers shortest ("19.1"), dates "dd/MM/yyyy" or
// "dd/MM/yyyy hh:mm:ss", blobs "<blob N>".
struct Result {
    QStringList columns;
    QList<QStringList> rows;
    // The rows reduced to the named columns, in that order.
    QList<QStringList> project(const QStringList& names) const;
};

// Every row of an open query, from the first.
Result readResult(db::Query& query);

// A private copy of the tiny database and a connection to it, as the module has it after the
// host's login: session user set and the national-language settings applied.
class CorpusSession {
public:
    explicit CorpusSession(const QString& user = QStringLiteral("GERENTE"));
    ~CorpusSession();

    Result select(const QStringList& sql, const QList<Bind>& binds = {});
    qint64 exec(const QStringList& sql, const QList<Bind>& binds = {});
    db::Database& database() { return *database_; }
    const QString& path() const { return path_; }

    // The tiny database all sessions copy, made once per test program.
    static QString fixturePath();

private:
    void prepare(db::Query& query, const QStringList& sql, const QList<Bind>& binds);

    TempDir dir_;
    QString path_;
    std::unique_ptr<db::Database> database_;
};

} // namespace nexar::test
