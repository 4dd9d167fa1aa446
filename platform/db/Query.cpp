#include "platform/db/Query.h"

#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace nexar::db {

Query::Query(const QString& databaseName) : databaseName_(databaseName) {}

Query::Query(Database& database) : databaseName_(database.alias()), given_(&database) {
    database.bindQuery(this);
}

Query::~Query() {
    close();
    if (given_)
        given_->unbindQuery(this);
}

void Query::setDatabaseName(const QString& name) {
    close();
    if (given_)
        given_->unbindQuery(this);
    given_ = nullptr;
    givenGone_ = false;
    databaseName_ = name;
}

Database& Query::target() const {
    if (given_)
        return *given_;
    if (givenGone_)
        throw EDatabaseError(QStringLiteral("The query's database is gone"));
    return Database::resolve(databaseName_);
}

void Query::setSql(const QStringList& lines) {
    close();
    sql_ = lines;
}

void Query::addSql(const QString& line) {
    close();
    sql_ << line;
}

void Query::clearSql() {
    close();
    sql_.clear();
}

void Query::run(bool keepCursor) {
    close();
    Database& db = target();
    std::unique_ptr<Cursor> cursor = db.connection().execute(sqlText(), params_);
    if (!keepCursor) {
        rows_.reset(0);
        rows_.appendRow();
        current_ = static_cast<std::size_t>(cursor->rowsAffected());
        return;
    }
    database_ = &db;
    db.registerQuery(this);
    cursor_ = std::move(cursor);
    const QList<ColumnInfo>& columns = cursor_->columns();
    rows_.reset(static_cast<int>(columns.size()));
    for (int i = 0; i < columns.size(); ++i)
        fields_.push_back(std::make_unique<Field>(this, i, columns[i]));
    active_ = true;
    exhausted_ = false;
    current_ = 0;
    bof_ = true;
    eof_ = !fetchOne();
}

void Query::open() {
    run(true);
    if (fields_.empty()) {
        close();
        throw EDatabaseError(QStringLiteral("The statement returned no result set"));
    }
}

qint64 Query::exec() {
    run(false);
    const auto changed = static_cast<qint64>(current_);
    current_ = 0;
    rows_.reset(0);
    return changed;
}

void Query::close() {
    if (database_)
        database_->unregisterQuery(this);
    database_ = nullptr;
    cursor_.reset();
    fields_.clear();
    discarded_ = 0;
    rows_.reset(0);
    active_ = false;
    exhausted_ = true;
    eof_ = bof_ = true;
    current_ = 0;
}

void Query::requireActive() const {
    if (!active_)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

bool Query::fetchOne() {
    if (exhausted_)
        return false;
    if (uniDirectional_ && rows_.rowCount() >= kForwardWindow) {
        // the last row stays: it is the current one until this fetch succeeds
        discarded_ += rows_.rowCount() - 1;
        current_ -= std::min(current_, rows_.rowCount() - 1);
        rows_.keepOnlyLastRow();
    }
    if (cursor_->fetch(rows_))
        return true;
    exhausted_ = true;
    cursor_.reset(); // releases the driver statement as soon as the rows are all in
    return false;
}

bool Query::ensureRow(std::size_t row) {
    if (row < discarded_)
        throw EDatabaseError(QStringLiteral("Operation not allowed on a unidirectional dataset"));
    while (discarded_ + rows_.rowCount() <= row)
        if (!fetchOne())
            return false;
    return true;
}

int Query::fetchMore(int count) {
    requireActive();
    int got = 0;
    while (got < count && fetchOne())
        ++got;
    return got;
}

bool Query::isEmpty() const {
    return !active_ || rows_.rowCount() == 0;
}

void Query::requireBidirectional(const char* operation) const {
    if (uniDirectional_ && discarded_ > 0)
        throw EDatabaseError(QStringLiteral("%1 is not allowed on a unidirectional dataset")
                                 .arg(QLatin1String(operation)));
}

void Query::first() {
    requireActive();
    requireBidirectional("First");
    current_ = 0;
    bof_ = true;
    eof_ = rows_.rowCount() == 0;
}

void Query::next() {
    requireActive();
    if (eof_)
        return;
    bof_ = false;
    const std::size_t target = discarded_ + current_ + 1;
    if (ensureRow(target))
        current_ = target - discarded_;
    else
        eof_ = true;
}

void Query::prior() {
    requireActive();
    if (uniDirectional_)
        throw EDatabaseError(QStringLiteral("Prior is not allowed on a unidirectional dataset"));
    if (rows_.rowCount() == 0)
        return;
    eof_ = false;
    if (current_ == 0)
        bof_ = true;
    else
        --current_;
}

void Query::last() {
    requireActive();
    requireBidirectional("Last");
    while (fetchOne()) {
    }
    bof_ = false;
    eof_ = true;
    current_ = rows_.rowCount() ? rows_.rowCount() - 1 : 0;
}

int Query::recNo() const {
    return active_ && rows_.rowCount() ? static_cast<int>(discarded_ + current_) + 1 : 0;
}

void Query::moveTo(int recNo) {
    requireActive();
    if (recNo < 1 || !ensureRow(static_cast<std::size_t>(recNo - 1)))
        throw EDatabaseError(QStringLiteral("Row %1 is past the end of the dataset").arg(recNo));
    current_ = static_cast<std::size_t>(recNo - 1) - discarded_;
    bof_ = eof_ = false;
}

Query::Bookmark Query::bookmark() const {
    if (!active_ || rows_.rowCount() == 0)
        return {};
    return {current_, true};
}

void Query::gotoBookmark(const Bookmark& bookmark) {
    requireActive();
    if (uniDirectional_)
        throw EDatabaseError(
            QStringLiteral("Bookmarks are not allowed on a unidirectional dataset"));
    if (!bookmark.valid || bookmark.row >= rows_.rowCount())
        throw EDatabaseError(QStringLiteral("Bookmark not found"));
    current_ = bookmark.row;
    bof_ = eof_ = false;
}

int Query::recordCount() {
    requireActive();
    requireBidirectional("RecordCount");
    while (fetchOne()) {
    }
    return static_cast<int>(rows_.rowCount());
}

Field& Query::field(int index) {
    requireActive();
    if (index < 0 || index >= fieldCount())
        throw EDatabaseError(QStringLiteral("Field index %1 out of range").arg(index));
    return *fields_[index];
}

Field* Query::findField(const QString& name) {
    for (auto& f : fields_)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field& Query::fieldByName(const QString& name) {
    requireActive();
    if (Field* f = findField(name))
        return *f;
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const auto& f : fields_)
        names << f->name();
    return names;
}

const RowStore::Cell* Query::currentCell(int column) const {
    if (!active_ || rows_.rowCount() == 0)
        return nullptr;
    return &rows_.cell(current_, column);
}

Variant Query::currentValue(int column) const {
    requireActive();
    if (rows_.rowCount() == 0)
        return {};
    return rows_.value(current_, column);
}

Variant Query::valueAt(int row, int column) {
    requireActive();
    if (row < 0 || column < 0 || column >= fieldCount() ||
        !ensureRow(static_cast<std::size_t>(row)))
        throw EDatabaseError(QStringLiteral("Row %1 is past the end of the dataset").arg(row + 1));
    return rows_.value(static_cast<std::size_t>(row) - discarded_, column);
}

void Query::setDisplayFormat(const QString& fieldName, const QString& format) {
    displayFormats_.insert(fieldName.toUpper(), format);
}

QString Query::displayFormat(const QString& fieldName) const {
    return displayFormats_.value(fieldName.toUpper());
}

Variant Field::value() const {
    return query_->currentValue(index_);
}

double Field::asFloat() const {
    // Numbers skip the Variant: full scans read them once per row.
    if (const RowStore::Cell* cell = query_->currentCell(index_)) {
        if (cell->kind == RowStore::Kind::Number || cell->kind == RowStore::Kind::DateTime)
            return cell->number;
        if (cell->kind == RowStore::Kind::Null)
            return 0.0;
    }
    return value().toDouble();
}

QString Field::displayFormat() const {
    return query_->displayFormat(info_.name);
}

void Field::setDisplayFormat(const QString& format) {
    query_->setDisplayFormat(info_.name, format);
}

QString Field::displayText() const {
    return format::formatValue(value(), displayFormat());
}

} // namespace nexar::db
