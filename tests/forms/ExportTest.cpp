// The export routines of the print form base and the export dialog: questions, messages, the
// files they write and the files they leave alone.
#include "LocaleFixture.h"
#include "forms/PrintForm5.h"
#include "forms/PrintForm5Texts.h"
#include "forms/RelatorioExportar.h"
#include "forms/SpreadsheetLauncher.h"
#include "platform/core/Exception.h"
#include "platform/core/OutputFile.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Generator.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/MemoryDataset.h"
#include "platform/report/PrinterOutput.h"
#include "platform/ui/Guard.h"
#include "support/ActiveWindow.h"
#include "support/RawSql.h"
#include "support/TempDir.h"
#include "support/XlsxContents.h"
#include "testing/RecordingMessageService.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::forms;

namespace {

const char* kLayout = R"({
  "name": "lista", "page": {"width": 210, "height": 297, "margin": 10},
  "detail": {"name": "detail", "height": 5, "elements": [
     {"kind": "field", "name": "code", "column": "CODE", "left": 0, "top": 0.5, "width": 30}]}
})";

const QString kQuestionTitle = QStringLiteral(".:: Processo Concluído ::.");
const QString kQuestion = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");
const QString kOverwrite =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kExported = QStringLiteral("Relatório exportado com sucesso");
const QString kWriteFailed = QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta "
                                            "instalado o programa: Office ou OpenOffice.");
const QString kNoApplication =
    QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se "
                   "algum destes softwares estão instalado!");
const QString kNoPath =
    QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString db = dir_.file(QStringLiteral("erp.db"));
        test::rawExec(db,
                      QStringLiteral("CREATE TABLE PRODUTO (CODIGO NUMBER, NOME VARCHAR2(40), "
                                     "PESO VARCHAR2(10), CADASTRO DATE);"
                                     "INSERT INTO PRODUTO VALUES (1, 'Picanha', '12,5', 45366);"
                                     "INSERT INTO PRODUTO VALUES (2, 'Fraldinha', NULL, NULL);"));
        database_.setParams({QStringLiteral("SERVER NAME=") + db});
        query_.setSql({QStringLiteral("select codigo, nome, peso, cadastro from produto"),
                       QStringLiteral("order by codigo")});
        query_.open();
        ui::setExceptionHandler([this](QObject*, const std::exception& e) {
            failures_ << QString::fromUtf8(e.what());
        });
        setSpreadsheetLaunchers({[this](const QString& p) {
                                     opened_ << QStringLiteral("desktop ") + p;
                                     return desktopWorks_;
                                 },
                                 [this](const QString& p) {
                                     opened_ << QStringLiteral("calc ") + p;
                                     return calcWorks_;
                                 }});
        layout_ = report::parseLayout(kLayout, QStringLiteral("lista.json"));
        data_.addRow({Variant("A-1")});
        applyMessageDialogTexts(ui::Language::Portuguese);
    }
    void TearDown() override {
        setSpreadsheetLaunchers({});
        ui::setExceptionHandler({});
    }

    QString file(const QString& name) { return dir_.file(name); }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList boxTexts() const {
        QStringList texts;
        for (const auto& box : messages_.boxes())
            texts << box.text;
        return texts;
    }
    report::DataSources sources() { return {&data_, {}}; }

    test::LocaleAndBeeps portuguese_{"pt_BR"};
    test::TempDir dir_;
    db::Database database_{QStringLiteral("Data_Base")};
    db::Query query_{QStringLiteral("Data_Base")};
    ui::RecordingMessageService messages_;
    TF_Print_Form5 form_;
    std::unique_ptr<report::Report> layout_;
    report::MemoryDataset data_{QStringList{"CODE"}};
    QStringList failures_;
    QStringList opened_;
    bool desktopWorks_ = true;
    bool calcWorks_ = true;
};

TEST_F(ExportTest, TypedExportWritesTheDatasetAndOffersToOpenIt) {
    const QString path = file(QStringLiteral("produtos")); // no extension is added
    messages_.answerNextBox(ui::No);
    form_.exportar_excel2(query_, path);

    ASSERT_EQ(messages_.boxes().size(), 1);
    EXPECT_EQ(messages_.boxes()[0].title, kQuestionTitle);
    EXPECT_EQ(messages_.boxes()[0].text, kQuestion);
    EXPECT_EQ(messages_.boxes()[0].buttons, ui::Yes | ui::No);
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(query_.eof());

    const auto cells = test::xlsxCells(path);
    EXPECT_EQ(cells.value("A1").value, "CODIGO");
    EXPECT_EQ(cells.value("D1").value, "CADASTRO");
    EXPECT_EQ(cells.value("A2"), (test::XlsxCell{"n", "1", false}));
    EXPECT_EQ(cells.value("C2"), (test::XlsxCell{"inlineStr", "12,5", false})); // a text stays text
    EXPECT_EQ(cells.value("D2"), (test::XlsxCell{"n", "45366", true}));
    EXPECT_EQ(cells.value("D3"), (test::XlsxCell{"n", "0", true}));
    EXPECT_FALSE(cells.contains("C3"));
}

TEST_F(ExportTest, OpeningTriesTheDesktopThenCalcThenWarns) {
    const struct {
        bool desktop, calc;
        QStringList opened;
        bool warned;
    } cases[] = {
        {true, true, {"desktop"}, false},
        {false, true, {"desktop", "calc"}, false},
        {false, false, {"desktop", "calc"}, true},
    };
    const QString path = file(QStringLiteral("rel.xlsx"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktop << c.calc);
        desktopWorks_ = c.desktop;
        calcWorks_ = c.calc;
        opened_.clear();
        messages_.clear();
        messages_.answerNextBox(ui::Yes);
        query_.first();
        form_.exportar_excel2(query_, path);
        QStringList expected;
        for (const QString& how : c.opened)
            expected << how + QLatin1Char(' ') + path;
        EXPECT_EQ(opened_, expected);
        ASSERT_EQ(messages_.boxes().size(), c.warned ? 2 : 1);
        if (c.warned) {
            EXPECT_EQ(messages_.boxes()[1].title, QStringLiteral(".:: Advertência ::."));
            EXPECT_EQ(messages_.boxes()[1].text, kNoApplication);
            EXPECT_EQ(messages_.boxes()[1].icon, ui::MessageIcon::Warning);
        }
    }
    EXPECT_TRUE(failures_.isEmpty());
}

TEST_F(ExportTest, AFailedTypedExportIsReportedAndKeepsTheEarlierFile) {
    const QString path = file(QStringLiteral("rel.xlsx"));
    write(path, "earlier export");
    query_.close(); // reading a closed dataset fails
    form_.exportar_excel2(query_, path);
    EXPECT_EQ(boxTexts(), QStringList({kWriteFailed}));
    EXPECT_EQ(messages_.boxes()[0].icon, ui::MessageIcon::Information);
    EXPECT_EQ(contents(path), QByteArray("earlier export"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"erp.db", "rel.xlsx"}));
    EXPECT_TRUE(failures_.isEmpty());
}

TEST_F(ExportTest, TextExportReadsNumbersAndReportsSuccess) {
    const QString path = file(QStringLiteral("texto.xlsx"));
    form_.exportar_excel(query_, path, 3);
    EXPECT_EQ(boxTexts(), QStringList({kExported}));
    const auto cells = test::xlsxCells(path);
    EXPECT_EQ(cells.value("C2"), (test::XlsxCell{"n", "12.5", false})); // the number read
    EXPECT_FALSE(cells.contains("D1"));
    EXPECT_FALSE(cells.contains("D2"));
}

TEST_F(ExportTest, TextExportOfAnEmptyDatasetWritesNoCellButSucceeds) {
    query_.setSql({QStringLiteral("select codigo, nome from produto where codigo < 0")});
    query_.open();
    const QString path = file(QStringLiteral("vazio.xlsx"));
    form_.exportar_excel(query_, path, 0);
    EXPECT_EQ(boxTexts(), QStringList({kExported}));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(test::xlsxCells(path).isEmpty());
}

TEST_F(ExportTest, OverwriteQuestionGuardsExistingFiles) {
    const QString path = file(QStringLiteral("rel.bin"));
    const struct {
        const char* what;
        std::function<void()> exportTo;
    } routines[] = {
        {"exportar_excel", [&] { form_.exportar_excel(query_, path, 0); }},
        {"exportar_pdf", [&] { form_.exportar_pdf(*layout_, sources(), path); }},
    };
    for (const auto& r : routines) {
        SCOPED_TRACE(r.what);
        write(path, "keep me");
        messages_.clear();
        messages_.answerNextBox(ui::No);
        query_.first();
        r.exportTo();
        ASSERT_EQ(boxTexts(), QStringList({kOverwrite}));
        EXPECT_EQ(messages_.boxes()[0].buttons, ui::Yes | ui::No);
        EXPECT_EQ(messages_.boxes()[0].icon, ui::MessageIcon::Warning);
        EXPECT_EQ(contents(path), QByteArray("keep me"));

        messages_.clear();
        messages_.answerNextBox(ui::Yes);
        query_.first();
        r.exportTo();
        EXPECT_EQ(boxTexts(), QStringList({kOverwrite, kExported}));
        EXPECT_NE(contents(path), QByteArray("keep me"));
    }
}

TEST_F(ExportTest, PdfExportRendersTheReport) {
    const QString path = file(QStringLiteral("rel.pdf"));
    form_.exportar_pdf(*layout_, sources(), path);
    EXPECT_EQ(boxTexts(), QStringList({kExported}));
    EXPECT_TRUE(contents(path).startsWith("%PDF"));
}

TEST_F(ExportTest, AFailedPdfGoesOnAndKeepsTheEarlierFile) {
    const QString path = file(QStringLiteral("rel.pdf"));
    write(path, "earlier export");
    layout_->element(QStringLiteral("code")).setColumn(QStringLiteral("NO_SUCH_COLUMN"));
    messages_.answerNextBox(ui::Yes);
    EXPECT_THROW(form_.exportar_pdf(*layout_, sources(), path), Exception);
    EXPECT_EQ(boxTexts(), QStringList({kOverwrite})); // no success reported
    EXPECT_EQ(contents(path), QByteArray("earlier export"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"erp.db", "rel.pdf"}));
}

// The database the window works on is never an export's target, by its name or through a link;
// the refusal comes before any question and says why.
TEST_F(ExportTest, TheOpenDatabaseIsNeverATarget) {
    const QString db = file(QStringLiteral("erp.db"));
    const QString link = file(QStringLiteral("atalho.pdf"));
    ASSERT_TRUE(QFile::link(db, link));
    const QByteArray before = contents(db);
    for (const QString& target : {db, link}) {
        SCOPED_TRACE(target.toStdString());
        form_.exportar_excel2(query_, target);
        ASSERT_FALSE(boxTexts().isEmpty());
        EXPECT_TRUE(boxTexts().last().contains(QStringLiteral("database file")))
            << boxTexts().last().toStdString();
        EXPECT_THROW(form_.exportar_pdf(*layout_, sources(), target), output::ETargetRefused);
        EXPECT_THROW(form_.exportar_excel(query_, target, 0), output::ETargetRefused);
        // the print dialog's "print to file"
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        report::Generator generator(*layout_, sources(), 0);
        EXPECT_THROW(report::printToPrinter(generator, printer), output::ETargetRefused);
    }
    EXPECT_FALSE(boxTexts().contains(kOverwrite)) << "refused before the question";
    EXPECT_EQ(contents(db), before);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

class ExportDialogTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        dialog_.Q_Registro = &query_;
        dialog_.ppRelatorio = layout_.get();
        dialog_.ppFontes = sources();
        test::showActive(&dialog_);
    }
    void save(int format, const QString& path) {
        dialog_.cxComboFormaExportar->setCurrentIndex(format);
        dialog_.caminho->setText(path);
        dialog_.B_Localiza->click();
    }
    TF_RelatorioExportar dialog_;
};

TEST_F(ExportDialogTest, ShowsItsFieldsWithExcelChosen) {
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Exportar"));
    EXPECT_EQ(dialog_.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
    EXPECT_EQ(dialog_.cxComboFormaExportar->count(), 2);
    EXPECT_EQ(dialog_.B_Localiza->text(), QStringLiteral("&Salvar"));
    EXPECT_FALSE(dialog_.b_detalhe->isVisible());
    EXPECT_FALSE(dialog_.b_imprime->isVisible());
}

TEST_F(ExportDialogTest, PdfAlwaysGetsItsExtension) {
    // Typed without an extension, and chosen in the file dialog, which adds "xlsx".
    save(1, file(QStringLiteral("rel")));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("rel.pdf"))));

    messages_.answerNextFileDialog(file(QStringLiteral("outro")));
    dialog_.b_arquivo->click();
    EXPECT_EQ(dialog_.caminho->text(), file(QStringLiteral("outro.xlsx")));
    dialog_.B_Localiza->click();
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("outro.xlsx.pdf"))));
    EXPECT_TRUE(failures_.isEmpty());
}

TEST_F(ExportDialogTest, SavingTwiceAsksBeforeOverwritingThePdf) {
    save(1, file(QStringLiteral("rel")));
    messages_.answerNextBox(ui::No);
    dialog_.B_Localiza->click();
    EXPECT_EQ(boxTexts(), QStringList({kExported, kOverwrite}));
    EXPECT_TRUE(dialog_.isVisible());
}

TEST_F(ExportDialogTest, ExcelWritesUnderTheNameAsTyped) {
    messages_.answerNextBox(ui::No);
    save(0, file(QStringLiteral("planilha")));
    EXPECT_EQ(test::xlsxSheetNames(file(QStringLiteral("planilha"))),
              QStringList({"Relatório", "Sheet2"}));
    EXPECT_EQ(boxTexts(), QStringList({kQuestion}));
}

TEST_F(ExportDialogTest, TheDatabaseIsRefusedWithItsReason) {
    const QString db = file(QStringLiteral("erp.db"));
    const QByteArray before = contents(db);
    save(0, db);
    ASSERT_FALSE(boxTexts().isEmpty());
    EXPECT_TRUE(boxTexts().last().contains(QStringLiteral("database file")));
    EXPECT_EQ(contents(db), before);
}

TEST_F(ExportDialogTest, AnEmptyPathWritesNothing) {
    save(0, QString());
    EXPECT_EQ(boxTexts(), QStringList({kNoPath}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog_.caminho->hasFocus(); }, 1000));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"erp.db"}));
}

} // namespace
