#include "CorpusSession.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/SqliteConnection.h"
#include "reports/shipping/StatementTexts.h"
#include "sampledb/SampleDb.h"

#include <QFile>
#include <cmath>

namespace nexar::test {

namespace {

QString cellText(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Null:
        return QStringLiteral("<null>");
    case Variant::Type::Number:
        return QString::number(v.toDouble(), 'g', 12);
    case Variant::Type::DateTime: {
        const double days = v.toDateTime();
        const QDateTime dt = datetime::toDateTime(days);
        return std::abs(days - std::floor(days)) < 1e-9
                   ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                   : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case Variant::Type::Text:
        return v.toString();
    case Variant::Type::Blob:
        return QStringLiteral("<blob %1>").arg(v.toBlob().size());
    }
    return {};
}

} // namespace

QStringList corpusLines(const QString& relativePath) {
    // The shipping report's own texts, as compiled into the module; the rest are kept here.
    if (shipping::hasStatement(relativePath))
        return shipping::statementLines(relativePath);
    QFile file(QStringLiteral(NEXAR_CORPUS_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("missing corpus file %1").arg(relativePath));
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QString corpusFilterLine(const QString& relativePath, const QString& name) {
    if (shipping::hasStatement(relativePath))
        return shipping::namedLine(relativePath, name);
    for (const QString& line : corpusLines(relativePath)) {
        if (line.startsWith(name + QLatin1Char('\t')))
            return line.mid(name.size() + 1);
    }
    throw Exception(QStringLiteral("no line %1 in %2").arg(name, relativePath));
}

Bind num(const QString& name, double value) {
    return {name, Bind::Kind::Number, value, {}};
}
Bind text(const QString& name, const QString& value) {
    return {name, Bind::Kind::Text, 0, value};
}
Bind date(const QString& name, int y, int m, int d) {
    return {name, Bind::Kind::Date, datetime::fromParts(y, m, d), {}};
}
Bind dateTime(const QString& name, int y, int m, int d, int h, int mi, int s) {
    return {name, Bind::Kind::DateTime, datetime::fromParts(y, m, d, h, mi, s), {}};
}

QList<QStringList> Result::project(const QStringList& names) const {
    QList<int> index;
    for (const QString& n : names) {
        const qsizetype i = columns.indexOf(n);
        if (i < 0)
            throw Exception(QStringLiteral("no column %1 in %2").arg(n, columns.join(',')));
        index << static_cast<int>(i);
    }
    QList<QStringList> out;
    for (const QStringList& row : rows) {
        QStringList r;
        for (int i : index)
            r << row[i];
        out << r;
    }
    return out;
}

QString CorpusSession::fixturePath() {
    static TempDir dir;
    static const QString path = [] {
        const QString p = dir.file(QStringLiteral("tiny.db"));
        sampledb::create(p, sampledb::Scale::Tiny);
        return p;
    }();
    return path;
}

CorpusSession::CorpusSession(const QString& user) : path_(dir_.file(QStringLiteral("erp.db"))) {
    if (!QFile::copy(fixturePath(), path_))
        throw Exception(QStringLiteral("cannot copy the fixture"));
    // Under the alias the module's own lookups reach, as the host's data module registers it.
    database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database_->setParams({QStringLiteral("SERVER NAME=") + path_});
    database_->open();
    if (auto* embedded = dynamic_cast<db::SqliteConnection*>(&database_->connection()))
        embedded->setSessionUser(user);
    exec(corpusLines(QStringLiteral("statements/SetNlsParameters.sql")));
}

CorpusSession::~CorpusSession() = default;

void CorpusSession::prepare(db::Query& query, const QStringList& sql, const QList<Bind>& binds) {
    query.setSql(sql);
    for (const Bind& b : binds) {
        db::Param& p = query.paramByName(b.name);
        switch (b.kind) {
        case Bind::Kind::Number:
            p.setFloat(b.number);
            break;
        case Bind::Kind::Text:
            p.setText(b.text);
            break;
        case Bind::Kind::Date:
            p.setDate(b.number);
            break;
        case Bind::Kind::DateTime:
            p.setDateTime(b.number);
            break;
        }
    }
}

Result readResult(db::Query& query) {
    Result result;
    result.columns = query.fieldNames();
    for (query.first(); !query.eof(); query.next()) {
        QStringList row;
        for (int c = 0; c < query.fieldCount(); ++c)
            row << cellText(query.field(c).value());
        result.rows << row;
    }
    return result;
}

Result CorpusSession::select(const QStringList& sql, const QList<Bind>& binds) {
    db::Query query{*database_};
    prepare(query, sql, binds);
    query.open();
    return readResult(query);
}

qint64 CorpusSession::exec(const QStringList& sql, const QList<Bind>& binds) {
    db::Query query{*database_};
    prepare(query, sql, binds);
    return query.exec();
}

} // namespace nexar::test
