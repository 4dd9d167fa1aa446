// The error dialog on the ERP stand-in: the database's wording, the accounting road, the
// technical copy, errors in a row and failures of the dialog's own statements.
#include "ModalScript.h"
#include "errors/TF_Erro.h"
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/db/Database.h"
#include "platform/report/Generator.h"
#include "platform/report/TextDump.h"
#include "support/ErpFixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <sqlite3.h>

using namespace nexar;
using namespace nexar::errors;

namespace {

const QString kGeneral = QStringLiteral("Não foi possível concluir a operação. Use \"Copiar "
                                        "informações técnicas\" e envie o texto ao suporte.");
const QString kCtb =
    QStringLiteral("ORA-20100: CTB_ONLINE - lançamento contábil não gerado\nORA-06512: at line 3");

class TranslateTest : public test::ErpFixture {
protected:
    void SetUp() override {
        ErpFixture::SetUp();
        database_.attach(db::ConnectionKind::Embedded, host_);
        sqlite3_trace_v2(host_, SQLITE_TRACE_STMT, &TranslateTest::trace, &statements_);
    }
    void TearDown() override {
        sqlite3_trace_v2(host_, 0, nullptr, nullptr);
        database_.detach();
        ErpFixture::TearDown();
    }
    static int trace(unsigned, void* context, void*, void* sql) {
        const QString text = QString::fromUtf8(static_cast<const char*>(sql));
        // the column limits the driver puts in place read and name every table: not a step
        if (text.contains(QLatin1String("NEXAR$LIMIT$")) ||
            text.contains(QLatin1String("table_info"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("foreign_key_list"), Qt::CaseInsensitive))
            return 0;
        static_cast<QStringList*>(context)->append(text);
        return 0;
    }
    bool ran(const QString& fragment) const {
        for (const QString& s : statements_)
            if (s.contains(fragment, Qt::CaseInsensitive))
                return true;
        return false;
    }
    void translate(const QString& message) { dialog_.Translate(nullptr, Exception(message)); }
    // A step that reads the message window and closes it with OK.
    test::ModalScript::Step readMessage(QStringList* shown) {
        return [this, shown](QWidget* window) {
            EXPECT_EQ(window, &dialog_);
            *shown << dialog_.Memo1->toPlainText();
            dialog_.SpeedButton1->click();
        };
    }
    int rows(const char* table) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(host_, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table).toUtf8(),
                           -1, &stmt, nullptr);
        const int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return n;
    }

    db::Database database_{QStringLiteral("Data_Base")};
    TF_Erro dialog_;
    QStringList statements_;
};

TEST_F(TranslateTest, TheWindowShowsTheDatabasesWording) {
    const struct {
        const char* raw;
        QString shown;
    } cases[] = {
        {"ORA-00001: unique constraint (NEXAR_VEN.PK_PEDIDO) violated",
         QStringLiteral("Registro já cadastrado. Verifique os dados informados.")},
        // the accounting marker only in lower case takes the message road
        {"ORA-20100: ctb_online - lançamento contábil não gerado", kGeneral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        statements_.clear();
        QStringList shown;
        test::ModalScript script;
        script.then(readMessage(&shown));
        translate(QString::fromUtf8(c.raw));
        EXPECT_EQ(shown, QStringList({c.shown}));
        EXPECT_EQ(dialog_.sMensagemTecnica, QString::fromUtf8(c.raw));
        EXPECT_FALSE(ran(QStringLiteral("INCONSISTENCIA")));
        EXPECT_TRUE(script.done());
        EXPECT_FALSE(dialog_.isVisible());
    }
}

TEST_F(TranslateTest, TheWindowIsBorderlessWithItsControlsInPlace) {
    EXPECT_EQ(dialog_.size(), QSize(479, 208));
    EXPECT_TRUE(dialog_.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Mensagem"));
    EXPECT_EQ(dialog_.Memo1->geometry(), QRect(159, 71, 305, 90));
    EXPECT_EQ(dialog_.SpeedButton1->geometry(), QRect(270, 169, 100, 25));
    EXPECT_EQ(dialog_.Image2->geometry(), QRect(164, 14, 53, 57));
    EXPECT_TRUE(dialog_.Memo1->isReadOnly());
    EXPECT_EQ(dialog_.SpeedButton1->focusPolicy(), Qt::NoFocus);
}

TEST_F(TranslateTest, EnterInTheTextClosesTheWindow) {
    bool closed = false;
    test::ModalScript script;
    script.then([&](QWidget*) {
        QTest::keyClick(dialog_.Memo1, Qt::Key_Return);
        closed = !dialog_.isVisible();
    });
    translate(QStringLiteral("ORA-00942: table or view does not exist"));
    EXPECT_TRUE(closed);
}

TEST_F(TranslateTest, EmptyWordingShowsAnEmptyWindowAndTheCopyHoldsBothHeaders) {
    rawExec(QStringLiteral("UPDATE \"NEXAR.MENSAGEM_ERRO\" SET MENSAGEM = '' "
                           "WHERE CODIGO_ERRO = '*'"));
    QStringList shown;
    QString copied;
    test::ModalScript script;
    script.then([&](QWidget*) {
        shown << dialog_.Memo1->toPlainText();
        dialog_.Copiarinformaestcnicas1->trigger();
        copied = QApplication::clipboard()->text();
        dialog_.Fechar1->trigger();
    });
    translate(QStringLiteral("Access violation at address 0040A1B2"));
    EXPECT_EQ(shown, QStringList({QString()}));
    EXPECT_EQ(copied, QStringLiteral("****** Mensagem Exibida ******\r\n\r\n\r\n"
                                     "****** Mensagem Técnica ******\r\n"
                                     "Access violation at address 0040A1B2\r\n"));
}

TEST_F(TranslateTest, TechnicalCopyHoldsTheShownLines) {
    const struct {
        QString shown;
        QString technical;
        QString copy;
    } cases[] = {
        {QStringLiteral("Registro já cadastrado."), QStringLiteral("ORA-00001: x"),
         QStringLiteral("****** Mensagem Exibida ******\r\nRegistro já cadastrado.\r\n\r\n\r\n"
                        "****** Mensagem Técnica ******\r\nORA-00001: x\r\n")},
        {QStringLiteral("linha 1\nlinha 2"), QStringLiteral("ORA-1\nORA-2"),
         QStringLiteral("****** Mensagem Exibida ******\r\nlinha 1\r\nlinha 2\r\n\r\n\r\n"
                        "****** Mensagem Técnica ******\r\nORA-1\nORA-2\r\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(informacoesTecnicas(c.shown, c.technical), c.copy);
}

TEST_F(TranslateTest, TwoErrorsInARowEachReplaceTheLast) {
    QStringList shown;
    test::ModalScript script;
    script.then(readMessage(&shown));
    script.then(readMessage(&shown));
    translate(QStringLiteral("ORA-00001: unique constraint violated"));
    translate(QStringLiteral("ORA-00942: table or view does not exist"));
    EXPECT_EQ(shown, QStringList({"Registro já cadastrado. Verifique os dados informados.",
                                  "Tabela ou visão inexistente, ou usuário sem acesso a ela."}));
    EXPECT_EQ(dialog_.sMensagemTecnica, QStringLiteral("ORA-00942: table or view does not exist"));
}

TEST_F(TranslateTest, AnErrorWhileTheWindowShowsComesAfterIt) {
    QStringList shown;
    test::ModalScript script;
    script.then([&](QWidget*) {
        // e.g. a timer of the host failing while the user reads the first message
        translate(QStringLiteral("ORA-00942: table or view does not exist"));
        shown << dialog_.Memo1->toPlainText();
        dialog_.SpeedButton1->click();
    });
    script.then(readMessage(&shown));
    translate(QStringLiteral("ORA-00001: unique constraint violated"));
    EXPECT_EQ(shown, QStringList({"Registro já cadastrado. Verifique os dados informados.",
                                  "Tabela ou visão inexistente, ou usuário sem acesso a ela."}));
    EXPECT_TRUE(script.unexpected().isEmpty());
}

TEST_F(TranslateTest, AnErrorInTheListingShowsOnTopOfItAndASecondAccountingErrorWaits) {
    QStringList seen;
    test::ModalScript script;
    script.then([&](QWidget* listing) {
        seen << listing->objectName();
        translate(kCtb); // waits for this run to end
        translate(QStringLiteral("ORA-00942: table or view does not exist")); // e.g. printing
        seen << QStringLiteral("listing still open: %1").arg(listing->isVisible());
        listing->close();
    });
    script.then([&](QWidget* window) {
        seen << window->objectName() + QStringLiteral(": ") + dialog_.Memo1->toPlainText();
        dialog_.SpeedButton1->click();
    });
    translate(kCtb);
    // The waiting accounting error found nothing left: the first run's reset emptied it all.
    EXPECT_EQ(seen,
              QStringList({"F_ProcessarContabilizacaoInconsistencia",
                           "F_Erro: Tabela ou visão inexistente, ou usuário sem acesso a ela.",
                           "listing still open: 1"}));
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.unexpected().isEmpty());
}

TEST_F(TranslateTest, WithoutTheErrorPackageTheRawMessageIsShown) {
    rawExec(QStringLiteral("DELETE FROM \"NEXAR$ROUTINES\" WHERE NAME = "
                           "'NEXAR.PKG_ERRO.MENSAGEM_ERRO'"));
    QStringList shown;
    test::ModalScript script;
    script.then(readMessage(&shown));
    const QString raw = QStringLiteral("ORA-00001: unique constraint violated");
    translate(raw);
    EXPECT_EQ(shown, QStringList({raw}));
    EXPECT_TRUE(dialog_.sMensagemTecnica.startsWith(raw + QStringLiteral("\r\n")));
    EXPECT_GT(dialog_.sMensagemTecnica.size(), raw.size() + 2) << "the failure is kept";
}

TEST_F(TranslateTest, AccountingErrorWithoutInconsistenciesShowsNothingAndResets) {
    rawExec(QStringLiteral("DELETE FROM \"NEXAR_FIS.INCONSISTENCIA_PENDENTE\""));
    test::ModalScript script;
    translate(kCtb);
    EXPECT_TRUE(script.unexpected().isEmpty());
    EXPECT_FALSE(ran(QStringLiteral("MENSAGEM_ERRO")));
    EXPECT_TRUE(ran(QStringLiteral("DELETE FROM \"NEXAR_FIS.INCONSISTENCIA_CONTABILIZACAO\"")));
    EXPECT_TRUE(ran(QStringLiteral("DELETE FROM \"NEXAR_FIS.INCONSISTENCIA_PENDENTE\"")));
    EXPECT_TRUE(dialog_.sMensagemTecnica.isEmpty());
}

TEST_F(TranslateTest, AccountingErrorListsTheInconsistenciesThenClearsThem) {
    QStringList titles, cells;
    QString footer;
    QRect footerBox, companyColumn;
    test::ModalScript script;
    script.then([&](QWidget* window) {
        auto* list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(window);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
        const QTableView* grid = list->cxGrid1DBTableView1;
        const QAbstractItemModel* model = grid->model();
        for (int visual = 0; visual < model->columnCount(); ++visual) {
            const int column = grid->horizontalHeader()->logicalIndex(visual);
            if (grid->isColumnHidden(column))
                continue;
            titles << model->headerData(column, Qt::Horizontal).toString();
            cells << model->index(0, column).data().toString();
        }
        footer = list->cxGrid1DBTableView1Footer->text();
        // The count stands under the company column, in window coordinates.
        QLabel* label = list->cxGrid1DBTableView1Footer;
        footerBox = QRect(label->mapTo(list, QPoint(0, 0)), label->size());
        const int company = grid->horizontalHeader()->logicalIndex(0);
        companyColumn =
            QRect(grid->viewport()->mapTo(list, QPoint(grid->columnViewportPosition(company), 0)),
                  QSize(grid->columnWidth(company), grid->viewport()->height()));
        list->B_Sair->click();
    });
    translate(kCtb);
    EXPECT_EQ(footerBox.left(), companyColumn.left());
    EXPECT_EQ(footerBox.width(), companyColumn.width());
    EXPECT_GT(footerBox.top(), companyColumn.bottom());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(titles,
              QStringList({"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(cells, QStringList({"1", "15/03/2024", "5001", "Nota Fiscal de Saída", "90001",
                                  "Conta contábil não parametrizada para o CFOP 5101 na "
                                  "empresa 1."}));
    EXPECT_EQ(footer, QStringLiteral("Total:1"));
    EXPECT_EQ(rows("NEXAR_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(rows("NEXAR_FIS.INCONSISTENCIA_PENDENTE"), 0);
    EXPECT_FALSE(dialog_.isVisible());
}

TEST_F(TranslateTest, AFailingAccountingPackageShowsTheRawMessageAndStillResets) {
    rawExec(QStringLiteral("DELETE FROM \"NEXAR$ROUTINES\" WHERE NAME = "
                           "'NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA'"));
    QStringList shown;
    test::ModalScript script;
    script.then(readMessage(&shown));
    translate(kCtb);
    EXPECT_EQ(shown, QStringList({kCtb}));
    EXPECT_TRUE(ran(QStringLiteral("DELETE FROM \"NEXAR_FIS.INCONSISTENCIA_CONTABILIZACAO\"")));
    EXPECT_TRUE(dialog_.sMensagemTecnica.startsWith(kCtb + QStringLiteral("\r\n")));
}

TEST_F(TranslateTest, InconsistencyReportPrintsTheServerDateTwice) {
    rawExec(QStringLiteral("INSERT INTO \"NEXAR_FIS.INCONSISTENCIA_CONTABILIZACAO\" SELECT * FROM "
                           "\"NEXAR_FIS.INCONSISTENCIA_PENDENTE\""));
    TF_ProcessarContabilizacaoInconsistencia list;
    ASSERT_TRUE(list.MostraInconsistencias());
    report::Generator generator(*list.Relatorio, list.RelatorioFontes(), datetime::now());
    const QString text = report::dumpReport(generator);
    const QString today = format::formatDateTime(QStringLiteral("dd/mm/yyyy"), datetime::now());
    EXPECT_TRUE(text.contains(QStringLiteral("Período:  %1 a %1").arg(today)))
        << text.toStdString();
    // the module's capitals leave accented letters alone
    EXPECT_TRUE(text.contains(QStringLiteral("Empresa:  FRIGORíFICO BOI NOBRE LTDA")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Relação Inconsistências Contabilização")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pag.: 1")));
}

} // namespace
