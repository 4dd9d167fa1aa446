// The workbook writers: cells typed by column or by what their text reads as, read back from the
// saved file; failures leave an earlier file alone.
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/workbook/RowSource.h"
#include "platform/workbook/TextWorkbook.h"
#include "platform/workbook/TypedWorkbook.h"
#include "platform/workbook/XlsxFile.h"
#include "support/TempDir.h"
#include "support/XlsxContents.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::workbook;
using test::XlsxCell;

namespace {

// Rows held in memory; a row index set in failAt raises when reached.
class TestRows : public RowSource {
public:
    TestRows(std::vector<Column> columns, std::vector<std::vector<Variant>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    std::vector<Column> columns() const override { return columns_; }
    bool first() override { return moveTo(0); }
    bool next() override { return moveTo(current_ + 1); }
    Variant value(int column) const override {
        return rows_[current_][static_cast<std::size_t>(column)];
    }
    QString displayText(int column) const override {
        const Variant v = value(column);
        return v.type() == Variant::Type::Number
                   ? format::formatFloat(QStringLiteral("#,0.00"), v.toDouble())
                   : v.toString();
    }

    std::size_t failAt = SIZE_MAX;

private:
    bool moveTo(std::size_t row) {
        if (row == failAt)
            throw EDatabaseError(QStringLiteral("ORA-03113: end-of-file on communication channel"));
        current_ = row;
        return row < rows_.size();
    }

    std::vector<Column> columns_;
    std::vector<std::vector<Variant>> rows_;
    std::size_t current_ = 0;
};

// Portuguese separators and the module's short date for one test.
class PortugueseSettings {
public:
    PortugueseSettings() : saved_(format::settings()) {
        format::Settings s = saved_;
        s.decimalSeparator = QLatin1Char(',');
        s.thousandSeparator = QLatin1Char('.');
        s.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        format::setSettings(s);
    }
    ~PortugueseSettings() { format::setSettings(saved_); }

private:
    format::Settings saved_;
};

// Computed on use: the date constants of the core library may not exist yet at static start-up.
double march15() {
    return datetime::fromParts(2024, 3, 15);
}
double march15At() {
    return datetime::fromParts(2024, 3, 15, 14, 30);
}

TestRows mixedRows() {
    return TestRows({{"PESO", ColumnKind::Float},
                     {"CAIXAS", ColumnKind::Integer},
                     {"DATA", ColumnKind::Date},
                     {"MOVIMENTO", ColumnKind::DateTime},
                     {"CLIENTE", ColumnKind::Text},
                     {"VALOR", ColumnKind::Text}},
                    {{Variant(1234.5), Variant(12.0), Variant::dateTime(march15()),
                      Variant::dateTime(march15At()), Variant("Açougue Bom Preço"), Variant(12.5)},
                     {Variant(), Variant(), Variant(), Variant(), Variant(), Variant("12,5")}});
}

class WorkbookTest : public ::testing::Test {
protected:
    QString file(const QString& name) { return dir_.file(name); }
    QStringList folderEntries() {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    test::TempDir dir_;
    PortugueseSettings portuguese_;
};

TEST_F(WorkbookTest, TypedCellsFollowTheColumnKind) {
    TestRows rows = mixedRows();
    const QString path = file(QStringLiteral("rel.xlsx"));
    EXPECT_EQ(writeTypedWorkbook(rows, path), 2);

    EXPECT_EQ(test::xlsxSheetNames(path), QStringList({"Relatório", "Sheet2"}));
    const auto cells = test::xlsxCells(path);
    const auto n = [](const QString& v, bool styled = false) { return XlsxCell{"n", v, styled}; };
    const auto t = [](const QString& v) { return XlsxCell{"inlineStr", v, false}; };
    const QMap<QString, XlsxCell> expected{
        {"A1", t("PESO")},
        {"B1", t("CAIXAS")},
        {"C1", t("DATA")},
        {"D1", t("MOVIMENTO")},
        {"E1", t("CLIENTE")},
        {"F1", t("VALOR")},
        {"A2", n("1234.5")},
        {"B2", n("12")},
        {"C2", n(QString::number(march15(), 'g', 17), true)},
        {"D2", n(QString::number(march15At(), 'g', 17), true)},
        {"E2", t("Açougue Bom Preço")},
        {"F2", t("12,50")}, // the text as the column displays it
        // nulls: 0 for numbers and dates (day zero), nothing for texts
        {"A3", n("0")},
        {"B3", n("0")},
        {"C3", n("0", true)},
        {"D3", n("0", true)},
        {"F3", t("12,5")},
    };
    ASSERT_EQ(cells.keys(), expected.keys());
    for (const QString& ref : expected.keys()) {
        const XlsxCell& c = cells[ref];
        EXPECT_EQ(c.type, expected[ref].type) << ref.toStdString();
        EXPECT_EQ(c.styled, expected[ref].styled) << ref.toStdString();
        if (c.type == u"n")
            EXPECT_NEAR(c.value.toDouble(), expected[ref].value.toDouble(), 1e-9)
                << ref.toStdString();
        else
            EXPECT_EQ(c.value, expected[ref].value) << ref.toStdString();
    }
    EXPECT_TRUE(test::xlsxCells(path, 2).isEmpty());
}

TEST_F(WorkbookTest, TextRulesReadNumbersAndDatesUnderTheUsersSettings) {
    const struct {
        Variant value;
        XlsxCell cell;
    } cases[] = {
        {Variant("12,5"), {"n", "12.5", false}},
        {Variant(-3.25), {"n", "-3.25", false}},
        {Variant("15/03/2024"), {"n", QString::number(march15(), 'g', 17), true}},
        {Variant("15/03/2024 14:30"), {"n", QString::number(march15At(), 'g', 17), true}},
        {Variant("12.5"), {"inlineStr", "12.5", false}}, // not a number with a decimal comma
        {Variant("Cortes Resfriados"), {"inlineStr", "Cortes Resfriados", false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        TestRows rows({{"X", ColumnKind::Text}}, {{c.value}});
        const QString path = file(QStringLiteral("texto.xlsx"));
        writeWorkbookFromText(rows, path, 0);
        const XlsxCell cell = test::xlsxCells(path).value("A2");
        EXPECT_EQ(cell.type, c.cell.type);
        EXPECT_EQ(cell.styled, c.cell.styled);
        if (cell.type == u"n") // the file keeps 16 significant digits
            EXPECT_NEAR(cell.value.toDouble(), c.cell.value.toDouble(), 1e-9);
        else
            EXPECT_EQ(cell.value, c.cell.value);
    }
}

TEST_F(WorkbookTest, TextRulesHeaderComesWithTheFirstRecordAndColumnsCanBeLimited) {
    const auto columns = std::vector<Column>{{"CODIGO", ColumnKind::Float},
                                             {"NOME_DO_CLIENTE_COMPLETO", ColumnKind::Text},
                                             {"UF", ColumnKind::Text},
                                             {"CIDADE", ColumnKind::Text}};
    {
        TestRows empty(columns, {});
        const QString path = file(QStringLiteral("vazio.xlsx"));
        EXPECT_EQ(writeWorkbookFromText(empty, path, 0), 0);
        EXPECT_TRUE(test::xlsxCells(path).isEmpty());
        EXPECT_EQ(test::xlsxSheetNames(path), QStringList({"Sheet1"}));
    }
    const struct {
        int columnCount;
        QStringList header;
    } cases[] = {
        {0, {"A1", "B1", "C1", "D1"}}, {3, {"A1", "B1", "C1"}}, {9, {"A1", "B1", "C1", "D1"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columnCount);
        TestRows rows(columns, {{Variant(1.0), Variant("Ana"), Variant("SP"),
                                 Variant("Uma cidade de nome bem comprido")}});
        const QString path = file(QStringLiteral("colunas.xlsx"));
        writeWorkbookFromText(rows, path, c.columnCount);
        QStringList header;
        for (const QString& ref : test::xlsxCells(path).keys())
            if (ref.endsWith(QLatin1Char('1')))
                header << ref;
        EXPECT_EQ(header, c.header);
    }
    // Widths: the default, the name's length + 3, the longest value's length + 10.
    TestRows rows(columns, {{Variant(1.0), Variant("Ana"), Variant("SP"),
                             Variant("Uma cidade de nome bem comprido")}});
    const QString path = file(QStringLiteral("larguras.xlsx"));
    writeWorkbookFromText(rows, path, 0);
    const QMap<int, double> widths = test::xlsxColumnWidths(path);
    const double padding = 0.71; // what the file adds to a width in characters
    EXPECT_NEAR(widths.value(1), 8.43 + padding, 0.01);
    EXPECT_NEAR(widths.value(2), 24 + 3 + padding, 0.01);
    EXPECT_NEAR(widths.value(3), 8.43 + padding, 0.01);
    EXPECT_NEAR(widths.value(4), 31 + 10 + padding, 0.01);
}

TEST_F(WorkbookTest, DatesThatCarryATimeShowIt) {
    // An Oracle DATE column holds times as well: none of them may be hidden by a date format.
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "from text");
        TestRows rows({{"MOVIMENTACAO", ColumnKind::Date}},
                      {{Variant::dateTime(march15())}, {Variant::dateTime(march15At())}});
        const QString path = file(QStringLiteral("datas.xlsx"));
        if (typed)
            writeTypedWorkbook(rows, path);
        else
            writeWorkbookFromText(rows, path, 0);
        EXPECT_EQ(test::xlsxNumberFormat(path, QStringLiteral("A2")), QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(test::xlsxNumberFormat(path, QStringLiteral("A3")),
                  QStringLiteral("dd/mm/yyyy hh:mm:ss"));
        EXPECT_NEAR(test::xlsxCells(path)[QStringLiteral("A3")].value.toDouble(), march15At(),
                    1e-9);
    }
}

TEST_F(WorkbookTest, TextsLoseOnlyWhatXmlForbids) {
    const QString nul = QStringLiteral("antes") + QChar(0) + QStringLiteral("depois");
    const QString nonCharacters = QString::fromUtf16(u"a\uFFFEb\uFFFFc");
    const QString replaced = QString(QChar(QChar::ReplacementCharacter));
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "from text");
        TestRows rows({{QStringLiteral("NOME") + QChar(0xFFFF), ColumnKind::Text}},
                      {{Variant(nul)}, {Variant(nonCharacters)}, {Variant("sino\x07")}});
        const QString path = file(QStringLiteral("textos.xlsx"));
        if (typed)
            writeTypedWorkbook(rows, path);
        else
            writeWorkbookFromText(rows, path, 0);
        EXPECT_EQ(test::xlsxXmlError(path, QStringLiteral("xl/worksheets/sheet1.xml")), QString());
        const auto cells = test::xlsxCells(path);
        EXPECT_EQ(cells[QStringLiteral("A1")].value, QStringLiteral("NOME") + replaced);
        EXPECT_EQ(cells[QStringLiteral("A2")].value, QStringLiteral("antes") + replaced + "depois");
        EXPECT_EQ(cells[QStringLiteral("A3")].value, "a" + replaced + "b" + replaced + "c");
        // other control characters are the writer's to escape, and come back as they were
        EXPECT_TRUE(cells[QStringLiteral("A4")].value.startsWith(QStringLiteral("sino")));
    }
}

TEST_F(WorkbookTest, LongNamesAndInterruptionsLeaveNoTemporaryFiles) {
    // A name near the file system's limit of 255 bytes still leaves room for the temporary one.
    const QString longName = QString(245, QLatin1Char('r')) + QStringLiteral(".xlsx");
    TestRows rows = mixedRows();
    EXPECT_EQ(writeTypedWorkbook(rows, file(longName)), 2);
    EXPECT_EQ(folderEntries(), QStringList({longName}));

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString cut = file(QStringLiteral("cortado.xlsx"));
    EXPECT_EXIT(
        {
            XlsxFile workbook(cut);
            workbook.addSheet();
            workbook.writeText(0, 0, 0, QStringLiteral("meio"));
            std::raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(folderEntries(), QStringList({longName})) << "the temporary went with the signal";
}

TEST_F(WorkbookTest, TypedWorkbookOfAnEmptyDatasetHasItsHeaderOnly) {
    TestRows rows({{"A", ColumnKind::Float}, {"B", ColumnKind::Text}}, {});
    const QString path = file(QStringLiteral("vazio.xlsx"));
    EXPECT_EQ(writeTypedWorkbook(rows, path), 0);
    EXPECT_EQ(test::xlsxCells(path).keys(), QStringList({"A1", "B1"}));
}

TEST_F(WorkbookTest, AFailureLeavesTheEarlierFileAndNoLeftovers) {
    const QString path = file(QStringLiteral("rel.xlsx"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier export");
    }
    const struct {
        const char* what;
        std::function<void()> write;
        const char* message;
    } cases[] = {
        {"reading fails midway",
         [&] {
             TestRows rows = mixedRows();
             rows.failAt = 1;
             writeTypedWorkbook(rows, path);
         },
         "ORA-03113"},
        {"a text longer than a cell holds",
         [&] {
             TestRows rows({{"T", ColumnKind::Text}},
                           {{Variant(QString(40000, QLatin1Char('x')))}});
             writeWorkbookFromText(rows, path, 0);
         },
         "longer than a cell holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.write();
            ADD_FAILURE() << "no failure";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.what();
        }
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("earlier export"));
        EXPECT_EQ(folderEntries(), QStringList({"rel.xlsx"}));
    }
}

TEST_F(WorkbookTest, UnusableTargetsAreClearErrors) {
    TestRows rows = mixedRows();
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {QString(), "No file name"},
        {dir_.path(), "is a folder"},
        {dir_.path() + QStringLiteral("/missing/rel.xlsx"), "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            writeTypedWorkbook(rows, c.path);
            ADD_FAILURE() << "no failure";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.what();
        }
    }
}

} // namespace
