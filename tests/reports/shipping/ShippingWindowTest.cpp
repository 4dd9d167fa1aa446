// The shipping report window on the offscreen platform, over a copy of the tiny fixture.
#include "CorpusSession.h"
#include "forms/NumEdit.h"
#include "forms/Preview.h"
#include "lookup/LookupInstances.h"
#include "lookup/PesquisaGlobal5.h"
#include "platform/core/Exception.h"
#include "platform/report/Viewer.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "reports/shipping/ShippingLayouts.h"
#include "reports/shipping/TF_RExpedicaoLinhas.h"
#include "reports/shipping/TF_RExpedicaoV2.h"
#include "support/ActiveWindow.h"
#include "support/DropDown.h"
#include "support/RawSql.h"
#include "testing/RecordingMessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace nexar::test {
namespace {

using shipping::TF_RExpedicaoV2;

class ShippingWindowTest : public ::testing::Test {
protected:
    // Company 1 is set in the session before the window is built, which DefaultsAtShow then reads
    // back. The global search form exists before the window does, and TearDown removes the two in
    // the reverse order.
    void SetUp() override {
        session_ = std::make_unique<CorpusSession>();
        session_->exec({QStringLiteral("BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:empresa); END;")},
                       {num(QStringLiteral("empresa"), 1)});
        // Every exception reaching the UI handler is recorded as text. Most tests require the list
        // to stay empty, and the database-error test expects exactly one entry.
        ui::setExceptionHandler(
            [this](QObject*, const std::exception& e) { handled_ << QString::fromUtf8(e.what()); });
        lookup::F_PesquisaGlobal5 = new lookup::TF_PesquisaGlobal5;
        window_ = std::make_unique<TF_RExpedicaoV2>();
        showActive(window_.get());
    }
    void TearDown() override {
        window_.reset();
        delete lookup::F_PesquisaGlobal5;
        lookup::F_PesquisaGlobal5 = nullptr;
        ui::setExceptionHandler({});
    }

    // Runs body on the next modal window other than the report window, once it is shown.
    void onNextModal(std::function<void(QWidget*)> body) {
        // The poll is scheduled before the call that opens the modal, because that call only
        // returns once the modal closes. The timer is a child of the window, and it gives up after
        // 400 ticks of 10 ms each.
        auto* poll = new QTimer(window_.get());
        // The lambda is not mutable, so the counter lives behind a shared pointer that the
        // lambda's copy can still increment.
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, window_.get(), [=, this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != window_.get() && modal->isVisible()) {
                // The timer is stopped so it fires no more, and its deletion is deferred because
                // this code is running inside its own timeout.
                poll->deleteLater();
                poll->stop();
                // Activating the modal and waiting for it makes sure the keys and clicks in body
                // reach it.
                modal->activateWindow();
                (void)QTest::qWaitForWindowActive(modal);
                body(modal);
            } else if (++*tries > 400) {
                poll->deleteLater();
                poll->stop();
            }
        });
        poll->start(10);
    }

    void check(QCheckBox* box, bool on) {
        // Clicks only when the state has to change, so the box toggles through a real mouse click
        // and the window's handlers run. The point 6 px from the left edge lands on the indicator.
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    // Selecting all first makes the typed digits replace the old value. The Tab leaves the field,
    // which is where the window looks the code up and fills its label. The ASSERT only returns
    // from this helper.
    void typeCode(forms::TNumEdit* edit, const QString& code) {
        ASSERT_TRUE(focusOn(edit));
        edit->selectAll();
        QTest::keyClicks(edit, code);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    void view() { window_->B_Visualiza->click(); }

    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& m : messages_.boxes())
            texts << m.text;
        return texts;
    }

    std::unique_ptr<CorpusSession> session_;
    ui::RecordingMessageService messages_;
    QStringList handled_;
    std::unique_ptr<TF_RExpedicaoV2> window_;
};

TEST_F(ShippingWindowTest, DefaultsAtShow) {
    TF_RExpedicaoV2& w = *window_;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Relatório de Expedição"));
    EXPECT_TRUE(w.cbRomaneio->isChecked());
    for (QCheckBox* box :
         {w.cbRegiao, w.cbPedido, w.cbAgente, w.cbCliente, w.cbProduto, w.cbLinhas, w.cbCaixa,
          w.cbOp, w.cbProducao, w.CbEtiqueta, w.cbMovimento, w.cbFaturamento, w.cbUnidadeFabril})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_TRUE(w.nEdit1->isEnabled());
    EXPECT_FALSE(w.nEdit2->isEnabled());
    EXPECT_FALSE(w.B_Pedido->isEnabled());
    EXPECT_FALSE(w.sEdit1->isEnabled());
    EXPECT_EQ(w.cxDateProducaoInicial->date(), QDate::currentDate());
    EXPECT_EQ(w.cxDateMovimentoFinal->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_TRUE(w.rbAnalitico->isChecked());
    EXPECT_TRUE(w.rbQuebraLinha->isChecked());
    EXPECT_FALSE(w.rdgQuebra->isVisible());
    EXPECT_EQ(w.EdtNomeRelatorio->text(), QStringLiteral("Conferência de Expedição - Analítico"));
    // Mode "R" goes with the "Região" caption. An empty mode goes with "Equipe", as the company
    // tests show.
    EXPECT_EQ(w.Filtro_Digitacao_Pedido, QStringLiteral("R"));
    EXPECT_EQ(w.cbRegiao->text(), QStringLiteral("Região"));
    EXPECT_EQ(w.filterState().empresa, 1);
    EXPECT_TRUE(w.DBLookupComboBox1->currentText().startsWith(QStringLiteral("( 01) ")))
        << w.DBLookupComboBox1->currentText().toStdString();
    EXPECT_TRUE(handled_.isEmpty()) << handled_.join("; ").toStdString();
}

// Holds a name for the trace, the change to make on a fresh window, the one message box expected,
// and the object name of the widget that should end up with focus.
struct CheckCase {
    const char* name;
    std::function<void(TF_RExpedicaoV2&)> set;
    const char* message;
    const char* focus;
};

// Every caption fits its control at the window's size, in each language of the tool bar.
TEST_F(ShippingWindowTest, CaptionsFitAtTheDesignedSize) {
    for (auto language : {ui::Language::Portuguese, ui::Language::Spanish, ui::Language::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        // Events are processed after the language change so the new captions are applied before
        // sizes are compared. The size must stay 502x620 in every language.
        ui::LanguageDispatcher::main().setLanguage(language);
        QApplication::processEvents();
        EXPECT_EQ(window_->size(), QSize(502, 620));
        // Hidden buttons and buttons without a caption are skipped, since only shown text has to
        // fit.
        for (QAbstractButton* b : window_->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(window_.get()) || b->text().isEmpty())
                continue;
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
            EXPECT_GE(b->height(), b->sizeHint().height()) << b->objectName().toStdString();
        }
        for (QDateTimeEdit* d : window_->findChildren<QDateTimeEdit*>())
            EXPECT_GE(d->width(), d->sizeHint().width()) << d->objectName().toStdString();
    }
    // Puts Portuguese back so later tests find their captions in it.
    ui::LanguageDispatcher::main().setLanguage(ui::Language::Portuguese);
}

TEST_F(ShippingWindowTest, ChecksStopTheRunWithTheirMessageAndFocus) {
    const QDate d = QDate(2024, 3, 10);
    const QList<CheckCase> cases = {
        {"only the region",
         [](TF_RExpedicaoV2& w) {
             w.cbRomaneio->setChecked(false);
             w.cbRegiao->setChecked(true);
         },
         "É Necessário escolher uma das opções!!!", "cbRomaneio"},
        {"production range reversed",
         [d](TF_RExpedicaoV2& w) {
             w.cbProducao->setChecked(true);
             w.cxDateProducaoInicial->setDate(d);
             w.cxDateProducaoFinal->setDate(d.addDays(-1));
         },
         "Data de Produção Inválida!!!", "cxDateProducaoInicial"},
        {"packing range reversed, production off",
         [d](TF_RExpedicaoV2& w) {
             w.CbEtiqueta->setChecked(true);
             w.cxDateEtiquetaInicial->setDate(d);
             w.cxDateEtiquetaFinal->setDate(d.addDays(-1));
         },
         "Data de Produção Inválida!!!", "cxDateEtiquetaInicial"},
        {"movement range reversed by a minute",
         [d](TF_RExpedicaoV2& w) {
             w.cbMovimento->setChecked(true);
             w.cxDateMovimentoInicial->setDateTime(QDateTime(d, QTime(8, 1)));
             w.cxDateMovimentoFinal->setDateTime(QDateTime(d, QTime(8, 0)));
         },
         "Data de Movimentação Inválida!!!", "cxDateMovimentoInicial"},
        {"invoicing range reversed",
         [d](TF_RExpedicaoV2& w) {
             w.cbFaturamento->setChecked(true);
             w.cxDateFaturamentoInicial->setDate(d);
             w.cxDateFaturamentoFinal->setDate(d.addDays(-1));
         },
         "Data de Faturamento Inválida!!!", "cxDateFaturamentoInicial"},
        {"only a production order 0",
         [](TF_RExpedicaoV2& w) {
             w.cbRomaneio->setChecked(false);
             w.cbOp->setChecked(true);
         },
         "É Necessário escolher mais uma das opções ou informar um número de Ordem de "
         "Produção!!!",
         "cbOp"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly shown window, so state from the previous case cannot carry
        // over.
        window_ = std::make_unique<TF_RExpedicaoV2>();
        showActive(window_.get());
        c.set(*window_);
        // The boxes were set directly, not clicked, so HabilitaFiltros is called to bring the
        // edits' enabled state into line with them.
        window_->HabilitaFiltros();
        // Clearing first means only the boxes raised by this run are compared.
        messages_.clear();
        view();
        ASSERT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(messages_.boxes().first().buttons, ui::Ok);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
        // The query must still be closed, which shows the check stopped the run before any query
        // was made.
        EXPECT_FALSE(window_->Q_Expedicao->isActive());
    }
    EXPECT_TRUE(handled_.isEmpty()) << handled_.join("; ").toStdString();
}

TEST_F(ShippingWindowTest, EqualDatesPassAndUnknownCodesEndInTheEmptyReportMessage) {
    TF_RExpedicaoV2& w = *window_;
    // The production range opens on today at both ends, so equal dates pass the check. The unknown
    // load list then leaves the query open but empty.
    check(w.cbProducao, true);
    typeCode(w.nEdit1, QStringLiteral("987654"));
    // An unknown code leaves the label empty.
    EXPECT_EQ(w.Label1->text(), QString());
    view();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Não há nada para Imprimir!!!")});
    EXPECT_TRUE(w.Q_Expedicao->isActive());
    EXPECT_TRUE(handled_.isEmpty()) << handled_.join("; ").toStdString();
}

TEST_F(ShippingWindowTest, ViewOpensThePreviewOfTheRowsAndReleasesIt) {
    TF_RExpedicaoV2& w = *window_;
    typeCode(w.nEdit1, QStringLiteral("100"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("ABC1D23 - 14/03/2024"));
    bool previewed = false;
    int pages = 0;
    QString status;
    // body runs inside the preview's modal loop. It waits up to 5 s for the first page and then
    // closes the preview so that view() returns.
    onNextModal([&](QWidget* modal) {
        auto* preview = qobject_cast<forms::TF_Preview*>(modal);
        previewed = preview != nullptr;
        if (preview) {
            // The first page shows while the preview is open.
            (void)QTest::qWaitFor([&] { return preview->ppViewer1->pageCount() > 0; }, 5000);
            pages = preview->ppViewer1->pageCount();
            status = preview->L_Status->text();
        }
        modal->close();
    });
    view();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(w.Report, &w.layouts().ppAnalitico());
    EXPECT_GE(pages, 1) << status.toStdString() << " / " << handled_.join("; ").toStdString();
    EXPECT_TRUE(messages_.boxes().isEmpty());
    // Four rows are expected from the fixture for load list 100.
    EXPECT_EQ(w.Q_Expedicao->recordCount(), 4);
    EXPECT_TRUE(w.Q_ResumoAbate->isActive());
    EXPECT_EQ(w.Q_Expedicao->displayFormat(QStringLiteral("PESO")), QStringLiteral("0.000"));
    // No preview child is left under the window once it has closed.
    EXPECT_TRUE(w.findChildren<forms::TF_Preview*>().isEmpty());
    EXPECT_TRUE(handled_.isEmpty()) << handled_.join("; ").toStdString();
    w.close();
    // Closing the window also closes the main query.
    EXPECT_FALSE(w.Q_Expedicao->isActive());
}

TEST_F(ShippingWindowTest, BadLineListStopsBeforeAnyQuery) {
    TF_RExpedicaoV2& w = *window_;
    check(w.cbLinhas, true);
    // "x" is not a line code. The message quotes the bad item, focus goes back to the field, and
    // no query is opened.
    w.sEdit1->setText(QStringLiteral("3, x"));
    view();
    ASSERT_EQ(messages_.boxes().size(), 1);
    EXPECT_TRUE(messageTexts().first().contains(QStringLiteral("\"x\"")));
    EXPECT_EQ(QApplication::focusWidget(), w.sEdit1);
    EXPECT_FALSE(w.Q_Expedicao->isActive());
}

TEST_F(ShippingWindowTest, SyntheticClearsTheBoxNumber) {
    TF_RExpedicaoV2& w = *window_;
    check(w.cbCaixa, true);
    w.sEdit4->setText(QStringLiteral("2403120000003012"));
    // Clicking synthetic with a box number filled in unchecks the box filter, clears it and
    // disables it, and also shows the break choice.
    QTest::mouseClick(w.rbSintetico, Qt::LeftButton, {}, QPoint(6, w.rbSintetico->height() / 2));
    EXPECT_FALSE(w.cbCaixa->isChecked());
    EXPECT_TRUE(w.sEdit4->text().isEmpty());
    EXPECT_FALSE(w.sEdit4->isEnabled());
    EXPECT_TRUE(w.rdgQuebra->isVisible());
    EXPECT_EQ(w.EdtNomeRelatorio->text(), QStringLiteral("Conferência de Expedição - Sintético"));
    EXPECT_TRUE(w.TextoSQL.contains(QStringLiteral("/*DETALHES*/")));
}

TEST_F(ShippingWindowTest, ProductionOrderForcesTheAnalyticKind) {
    TF_RExpedicaoV2& w = *window_;
    QTest::mouseClick(w.rbSintetico, Qt::LeftButton, {}, QPoint(6, w.rbSintetico->height() / 2));
    ASSERT_TRUE(w.rdgQuebra->isVisible());
    // A production order forces the analytic kind and disables the kind choice until it is
    // unchecked again.
    check(w.cbOp, true);
    EXPECT_TRUE(w.rbAnalitico->isChecked());
    EXPECT_FALSE(w.rdgQuebra->isVisible());
    EXPECT_EQ(w.EdtNomeRelatorio->text(), QStringLiteral("Conferência de Expedição - Analítico"));
    EXPECT_FALSE(w.rgTipoImpressaoNovo->isEnabled());
    check(w.cbOp, false);
    EXPECT_TRUE(w.rgTipoImpressaoNovo->isEnabled());
}

// The mode follows the company picked in the open list, by mouse and by keyboard.
TEST_F(ShippingWindowTest, CompanyChosenInTheListSetsRegionOrTeam) {
    TF_RExpedicaoV2& w = *window_;
    const struct {
        double company;
        const char* caption;
        const char* mode;
    } cases[] = {{2, "Equipe", ""}, {3, "Região", "R"}, {1, "Região", "R"}, {2, "Equipe", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        const int row = w.DBLookupComboBox1->findData(c.company);
        ASSERT_GE(row, 0);
        ASSERT_TRUE(clickDropDownRow(w.DBLookupComboBox1, row));
        // A zero wait lets queued selection handlers run before the checks.
        QTest::qWait(0);
        EXPECT_EQ(w.cbRegiao->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w.filterState().empresa, c.company);
        EXPECT_EQ(w.filterState().filtroDigitacaoPedido, QString::fromUtf8(c.mode));
    }
}

TEST_F(ShippingWindowTest, CompanyChosenByKeysSetsRegionOrTeam) {
    TF_RExpedicaoV2& w = *window_;
    const int team = w.DBLookupComboBox1->findData(2.0);
    ASSERT_GE(team, 0);
    ASSERT_EQ(w.cbRegiao->text(), QStringLiteral("Região"));
    // In the open list: arrows to the row, Enter.
    ASSERT_TRUE(openDropDown(w.DBLookupComboBox1));
    // Only one of the two loops runs, depending on whether the current row is above or below the
    // Team row.
    for (int i = w.DBLookupComboBox1->currentIndex(); i < team; ++i)
        keyToFocus(Qt::Key_Down);
    for (int i = w.DBLookupComboBox1->currentIndex(); i > team; --i)
        keyToFocus(Qt::Key_Up);
    keyToFocus(Qt::Key_Return);
    QTest::qWait(0);
    EXPECT_EQ(w.filterState().empresa, 2);
    EXPECT_EQ(w.cbRegiao->text(), QStringLiteral("Equipe"));
    // On the closed list: an arrow alone moves to the next company.
    ASSERT_TRUE(focusOn(w.DBLookupComboBox1));
    // Uses the row after Team, or the one before it when Team is the last item.
    const int next = team + 1 < w.DBLookupComboBox1->count() ? team + 1 : team - 1;
    keyToFocus(next > team ? Qt::Key_Down : Qt::Key_Up);
    QTest::qWait(0);
    const double company = w.DBLookupComboBox1->itemData(next).toDouble();
    EXPECT_EQ(w.filterState().empresa, company);
    EXPECT_EQ(w.cbRegiao->text(), QStringLiteral("Região"));
}

TEST_F(ShippingWindowTest, F3SearchesTheLoadListsAndFillsTheChosenOne) {
    TF_RExpedicaoV2& w = *window_;
    ASSERT_TRUE(focusOn(w.nEdit1));
    // F3 in the load-list field opens the search. The first row of its grid is chosen with Enter,
    // which should fill in load list 100.
    onNextModal([](QWidget* modal) {
        auto* grid = modal->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QTest::keyClick(w.nEdit1, Qt::Key_F3);
    EXPECT_EQ(w.nEdit1->GetValue(), 100);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("ABC1D23 - 14/03/2024"));
    EXPECT_TRUE(handled_.isEmpty()) << handled_.join("; ").toStdString();
}

TEST_F(ShippingWindowTest, CancelledSearchChangesNothing) {
    TF_RExpedicaoV2& w = *window_;
    typeCode(w.nEdit1, QStringLiteral("100"));
    // Escape closes the search without choosing, so the typed code and its label are kept.
    onNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    w.B_Romaneio->click();
    EXPECT_EQ(w.nEdit1->GetValue(), 100);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("ABC1D23 - 14/03/2024"));
}

TEST_F(ShippingWindowTest, ProductLineDialogWritesCodesInDescriptionOrder) {
    TF_RExpedicaoV2& w = *window_;
    check(w.cbLinhas, true);
    w.sEdit1->setText(QStringLiteral("7"));
    // Lines 12 and 3, listed by description with 3 first.
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<shipping::TF_RExpedicaoLinhas*>(modal);
        ASSERT_TRUE(dialog);
        QTableView* grid = dialog->DBGrid1;
        // The grid lays its rows out after the dialog shows.
        ASSERT_TRUE(QTest::qWaitFor([grid] {
            return grid->model()->rowCount() >= 3 &&
                   grid->visualRect(grid->model()->index(1, 1)).height() > 0;
        }));
        // The column widths checked are 40, 200 and 40.
        const int widths[] = {grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(2)};
        EXPECT_EQ(widths[0], 40);
        EXPECT_EQ(widths[1], 200);
        EXPECT_EQ(widths[2], 40);
        // A click on the second line, then a Ctrl+click on the first, as the user picks them.
        auto cell = [grid](int row) {
            return grid->visualRect(grid->model()->index(row, 1)).center();
        };
        // Row 1 is clicked first and row 0 second, yet the result is "3,12". The codes are written
        // in grid order, not in the order they were clicked.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(0));
        dialog->SpeedButton2->click();
    });
    w.B_Linhas->click();
    EXPECT_EQ(w.sEdit1->text(), QStringLiteral("3,12"));
    // The window's pointer to the dialog is cleared once the dialog closes.
    EXPECT_EQ(w.F_RExpedicaoLinhas, nullptr);

    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<shipping::TF_RExpedicaoLinhas*>(modal);
        dialog->SpeedButton1->click();
        dialog->SpeedButton2->click();
    });
    w.B_Linhas->click();
    // The second pick ends as "3,12,7".
    EXPECT_EQ(w.sEdit1->text(), QStringLiteral("3,12,7"));

    onNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    w.B_Linhas->click();
    EXPECT_EQ(w.sEdit1->text(), QStringLiteral("3,12,7"));
    EXPECT_TRUE(handled_.isEmpty()) << handled_.join("; ").toStdString();
}

// Opened from the host's hidden helper window at the screen's corner, the window still stands
// in the middle of the screen, and its border does not resize.
TEST_F(ShippingWindowTest, OpensCentredOnTheScreenWithAFixedSize) {
    QWidget helper;
    // The parent sits at the screen's corner, but the window is still expected to centre on the
    // available area, within 8 px horizontally and 16 px vertically. A window taller than the
    // screen is expected to align to the top instead.
    helper.setGeometry(0, 0, 10, 10);
    TF_RExpedicaoV2 window(&helper);
    showActive(&window);
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_NEAR(frame.center().x(), area.center().x(), 8);
    if (frame.height() <= area.height())
        EXPECT_NEAR(frame.center().y(), area.center().y(), 16);
    else
        EXPECT_EQ(frame.top(), area.top());
    // Equal minimum and maximum sizes keep the border from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_GE(window.width(), 502);
    EXPECT_GE(window.height(), 620);
}

// Screen and tab order: the production order comes right after the box number.
TEST_F(ShippingWindowTest, ProductionOrderRowFollowsTheBoxRow) {
    TF_RExpedicaoV2& w = *window_;
    // Both filters are checked so that their edits are enabled and take part in the tab chain.
    check(w.cbCaixa, true);
    check(w.cbOp, true);
    ASSERT_TRUE(focusOn(w.sEdit4));
    keyToFocus(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.cbOp);
    keyToFocus(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.nEdit7);
    keyToFocus(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.cbProducao);
    EXPECT_LT(w.cbCaixa->y(), w.cbOp->y());
    EXPECT_LT(w.cbOp->y(), w.cbProducao->y());
}

TEST_F(ShippingWindowTest, DatabaseErrorInAHandlerReachesTheHandlerAndTheWindowStays) {
    TF_RExpedicaoV2& w = *window_;
    // Open cursors would hold the file locked against the change.
    w.Q_Empresa->close();
    w.Q_Permissao->close();
    rawExec(session_->path(), QStringLiteral("DROP TABLE \"NEXAR_VEN.PRODUTO\""));
    check(w.cbProduto, true);
    typeCode(w.nEdit3, QStringLiteral("205"));
    ASSERT_EQ(handled_.size(), 1);
    // The error text reaches the handler, which records the database's "table does not exist"
    // code, and the window stays shown.
    EXPECT_TRUE(handled_.first().contains(QStringLiteral("ORA-00942")))
        << handled_.first().toStdString();
    EXPECT_TRUE(w.isVisible());
    // The window goes on working.
    check(w.cbProduto, false);
    EXPECT_FALSE(w.nEdit3->isEnabled());
}

} // namespace
} // namespace nexar::test
