#pragma once

#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/oracle/translator/Translator.h"

#include <QList>
#include <memory>
#include <vector>

namespace nexar::db {

// Raises EDatabaseError with the driver's words when rc is a failure; a secret the driver echoes
// is masked (see SecretMask.h).
void checkOdbc(short rc, short handleType, void* handle, const QString& secret = {});

// One ODBC statement run with its '?' markers bound in order; rows come on demand.
class OdbcCursor : public Cursor {
public:
    struct Reading {
        // SQLite through ODBC: dates travel as REAL day counts, as the embedded database keeps
        // them, in both directions.
        bool datesAsDays = false;
        // Result names and types as Oracle gives them, when the text was translated.
        std::shared_ptr<const oracle::Translation> translation;
    };

    explicit OdbcCursor(void* dbc);
    ~OdbcCursor() override;
    OdbcCursor(const OdbcCursor&) = delete;
    OdbcCursor& operator=(const OdbcCursor&) = delete;

    void run(const QString& sql, std::vector<Variant> values, Reading reading);
    void run(const QString& sql, std::vector<Variant> values) { run(sql, std::move(values), {}); }

    const QList<ColumnInfo>& columns() const override { return columns_; }
    qint64 rowsAffected() const override { return affected_; }
    bool fetch(RowStore& store) override;

private:
    struct Bound;
    void bind(unsigned short index, const Variant& value, Bound& slot);
    void describe();

    void* stmt_ = nullptr;
    QList<ColumnInfo> columns_;
    std::vector<Variant> values_;
    std::vector<Bound> bound_;
    Reading reading_;
    qint64 affected_ = 0;
    bool done_ = false;
};

} // namespace nexar::db
