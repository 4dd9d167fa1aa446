#include "platform/workbook/XlsxFile.h"

#include "platform/core/Exception.h"

#include <xlsxwriter.h>

namespace nexar::workbook {

namespace {

// What an XML document may not hold (a NUL would also end the text early): each becomes the
// replacement character, and the rest of the text stays. Other control characters are written
// escaped by the writer and come back as they were.
QString withoutForbiddenCharacters(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool forbidden = c == 0 || c == 0xFFFE || c == 0xFFFF;
        if (forbidden && out.isNull())
            out = text.left(i);
        if (!out.isNull())
            out += forbidden ? QChar(QChar::ReplacementCharacter) : text[i];
    }
    return out.isNull() ? text : out;
}

} // namespace

XlsxFile::XlsxFile(const QString& path) : path_(path) {
    if (path.trimmed().isEmpty())
        throw Exception(QStringLiteral("No file name was given for the workbook."));
    output_ = std::make_unique<output::OutputFile>(path);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(output_->workPath());
    workbook_ = workbook_new_opt(name.constData(), &options);
    if (!workbook_)
        throw Exception(QStringLiteral("Cannot create the workbook %1.").arg(path));
    date_ = workbook_add_format(workbook_);
    format_set_num_format(date_, "dd/mm/yyyy");
    dateTime_ = workbook_add_format(workbook_);
    format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm:ss");
}

XlsxFile::~XlsxFile() {
    discard();
}

void XlsxFile::discard() noexcept {
    if (workbook_)
        lxw_workbook_free(workbook_);
    workbook_ = nullptr;
    sheets_.clear();
}

void XlsxFile::fail(const QString& what, int code) const {
    throw Exception(
        QStringLiteral("%1 (%2): %3")
            .arg(what, path_, QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(code)))));
}

int XlsxFile::addSheet(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* sheet =
        workbook_add_worksheet(workbook_, name.isEmpty() ? nullptr : utf8.data());
    if (!sheet)
        throw Exception(QStringLiteral("Cannot add the worksheet \"%1\" to %2.").arg(name, path_));
    sheets_.push_back(sheet);
    return static_cast<int>(sheets_.size()) - 1;
}

lxw_worksheet* XlsxFile::sheetAt(int sheet) const {
    if (sheet < 0 || sheet >= static_cast<int>(sheets_.size()))
        throw Exception(QStringLiteral("No worksheet %1 in %2.").arg(sheet).arg(path_));
    return sheets_[static_cast<std::size_t>(sheet)];
}

void XlsxFile::checkCell(int row, int column) const {
    if (row >= kMaxRows)
        throw Exception(QStringLiteral("More rows than a worksheet holds (%1) for %2.")
                            .arg(kMaxRows)
                            .arg(path_));
    if (column >= kMaxColumns)
        throw Exception(QStringLiteral("More columns than a worksheet holds (%1) for %2.")
                            .arg(kMaxColumns)
                            .arg(path_));
}

void XlsxFile::writeNumber(int sheet, int row, int column, double value, CellFormat format) {
    checkCell(row, column);
    lxw_format* f = format == CellFormat::Date       ? date_
                    : format == CellFormat::DateTime ? dateTime_
                                                     : nullptr;
    const lxw_error error = worksheet_write_number(sheetAt(sheet), static_cast<lxw_row_t>(row),
                                                   static_cast<lxw_col_t>(column), value, f);
    if (error != LXW_NO_ERROR)
        fail(QStringLiteral("Cannot write the cell at row %1, column %2")
                 .arg(row + 1)
                 .arg(column + 1),
             error);
}

void XlsxFile::writeText(int sheet, int row, int column, const QString& text) {
    checkCell(row, column);
    if (text.size() > kMaxTextLength)
        throw Exception(QStringLiteral("The text at row %1, column %2 is longer than a cell holds "
                                       "(%3 characters) for %4.")
                            .arg(row + 1)
                            .arg(column + 1)
                            .arg(kMaxTextLength)
                            .arg(path_));
    if (text.isEmpty())
        return;
    const QByteArray utf8 = withoutForbiddenCharacters(text).toUtf8();
    const lxw_error error =
        worksheet_write_string(sheetAt(sheet), static_cast<lxw_row_t>(row),
                               static_cast<lxw_col_t>(column), utf8.constData(), nullptr);
    if (error != LXW_NO_ERROR)
        fail(QStringLiteral("Cannot write the cell at row %1, column %2")
                 .arg(row + 1)
                 .arg(column + 1),
             error);
}

void XlsxFile::setColumnWidth(int sheet, int column, double width) {
    checkCell(0, column);
    const auto c = static_cast<lxw_col_t>(column);
    const lxw_error error = worksheet_set_column(sheetAt(sheet), c, c, width, nullptr);
    if (error != LXW_NO_ERROR)
        fail(QStringLiteral("Cannot set the width of column %1").arg(column + 1), error);
}

void XlsxFile::commit() {
    if (!workbook_)
        throw Exception(QStringLiteral("The workbook %1 was already closed.").arg(path_));
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;
    const lxw_error error = workbook_close(workbook); // frees it, whatever the outcome
    sheets_.clear();
    if (error != LXW_NO_ERROR)
        fail(QStringLiteral("Cannot save the workbook"), error);
    output_->commit();
}

} // namespace nexar::workbook
