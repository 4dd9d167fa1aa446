#pragma once

#include "platform/core/OutputFile.h"

#include <QString>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace nexar::workbook {

enum class CellFormat { General, Date, DateTime };

// An Office Open XML workbook being written row by row. Everything goes to a temporary file;
// only commit() puts it under the target's name (output::OutputFile: "-" for standard output,
// devices written into, never an open database), so a failed, abandoned or interrupted export
// leaves an earlier file of that name as it was. Every failure raises nexar::Exception naming
// the file and the cause.
class XlsxFile {
public:
    // Rows must be written in ascending order, each row's cells left to right; memory then stays
    // flat whatever the number of rows.
    explicit XlsxFile(const QString& path);
    ~XlsxFile();
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    // Answers the sheet's index, counted from 0 in the order added.
    int addSheet(const QString& name = {});

    void writeNumber(int sheet, int row, int column, double value,
                     CellFormat format = CellFormat::General);
    // Empty text leaves the cell empty.
    void writeText(int sheet, int row, int column, const QString& text);
    // Width in characters, as spreadsheet applications count it.
    void setColumnWidth(int sheet, int column, double width);

    // Closes the workbook and moves it over the target.
    void commit();

    const QString& path() const { return path_; }

    // What a worksheet holds at most.
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr int kMaxTextLength = 32767;

private:
    [[noreturn]] void fail(const QString& what, int code) const;
    lxw_worksheet* sheetAt(int sheet) const;
    void checkCell(int row, int column) const;
    void discard() noexcept;

    QString path_;
    std::unique_ptr<output::OutputFile> output_;
    lxw_workbook* workbook_ = nullptr;
    std::vector<lxw_worksheet*> sheets_;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
};

} // namespace nexar::workbook
