/*
 * Tests for the print-form window, using a subclass that binds both toolbar buttons to one handler
 * and spins a nested event loop during each run, so a test can click again while a run is still on
 * the stack. Each test routes exceptions that reach the UI handler into errors and shows the
 * window active. Teardown restores the handler and the Portuguese language. The tests check that a
 * re-entrant click is dropped silently, that a throwing run or a throwing field exit still lets
 * the next click through, that Return moves focus, that texts follow the language, and that Exit
 * closes the window.
 */
#include "forms/PrintForm5.h"
#include "forms/NumEdit.h"
#include "forms/PrintForm5Texts.h"
#include "platform/core/Exception.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/QtMessageService.h"
#include "support/ActiveWindow.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::forms;

namespace {

// A report window as the shipping form builds it: both buttons bound to one handler that tells
// them apart by the sender, and a run that spins the event loop like a modal preview does.
class ReportWindow : public TF_Print_Form5 {
public:
    ReportWindow() {
        auto* layout = static_cast<QVBoxLayout*>(this->layout());
        // The fields first, code and second are placed one after another, which is the order
        // EnterMovesToTheNextField walks with Return.
        layout->insertWidget(2, first);
        layout->insertWidget(3, code);
        layout->insertWidget(4, second);
        setClickHandler(B_Visualiza, [this](QObject* s) { B_ImprimeClick(s); });
        setClickHandler(B_Imprime, [this](QObject* s) { B_ImprimeClick(s); });
    }
    // The sender is recorded before the failure check, so a failing run still adds to senders: one
    // failed click and one good click give a size of 2.
    void B_ImprimeClick(QObject* sender) override {
        TF_Print_Form5::B_ImprimeClick(sender);
        senders << sender->objectName();
        if (fail)
            throw Exception(QStringLiteral("falhou"));
        // The zero-delay timer fires inside this loop, so any click it makes lands while this
        // handler has not yet returned; it then quits the loop to end the run.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            if (clickAgainDuringRun)
                clickAgainDuringRun->click();
            loop.quit();
        });
        loop.exec();
    }

    QLineEdit* first = new QLineEdit(this);
    TNumEdit* code = new TNumEdit(this);
    QLineEdit* second = new QLineEdit(this);
    QStringList senders;
    // When set, this button is clicked from inside the running handler; null means a plain run.
    QToolButton* clickAgainDuringRun = nullptr;
    bool fail = false;
};

class PrintForm5Test : public ::testing::Test {
protected:
    void SetUp() override {
        // Exceptions reaching the UI handler are collected instead of shown, so tests compare
        // their messages.
        ui::setExceptionHandler([this](QObject*, const std::exception& e) { errors << e.what(); });
        test::showActive(&window);
    }
    void TearDown() override {
        ui::setExceptionHandler({});
        // The language is global and ToolBarTextsFollowTheLanguage changes it, so the next test
        // gets Portuguese back.
        ui::LanguageDispatcher::main().setLanguage(ui::Language::Portuguese);
    }
    QStringList errors;
    ReportWindow window;
};

// For each button, the click made during the run must leave senders holding only that button's
// name, and nothing is reported as an error. A later click without a re-click must run again,
// making senders size 2.
TEST_F(PrintForm5Test, SecondClickDuringARunDoesNothingAndTheNextRunsAgain) {
    for (QToolButton* button : {window.B_Visualiza, window.B_Imprime}) {
        window.senders.clear();
        window.clickAgainDuringRun = button;
        button->click();
        EXPECT_EQ(window.senders, QStringList{button->objectName()});
        EXPECT_FALSE(window.BotaoClicado);
        window.clickAgainDuringRun = nullptr;
        button->click();
        EXPECT_EQ(window.senders.size(), 2);
    }
    EXPECT_TRUE(errors.isEmpty()) << "the refused click is silent";
}

// The run throws after recording its sender, so the first click leaves one sender and the error
// "falhou". A second, non-failing click must still run, giving 2.
TEST_F(PrintForm5Test, AFailedRunReleasesTheGuard) {
    window.fail = true;
    window.B_Visualiza->click();
    EXPECT_EQ(errors, QStringList{"falhou"});
    EXPECT_FALSE(window.BotaoClicado);
    window.fail = false;
    window.B_Visualiza->click();
    EXPECT_EQ(window.senders.size(), 2);
}

// A throwing OnExit on the focused field must stop the click before the handler runs, so senders
// stays empty. Once the exit succeeds, the run happens once and focus is left on no widget.
TEST_F(PrintForm5Test, TheFocusedFieldsExitRunsFirstAndItsFailureEndsTheClick) {
    QStringList order;
    window.code->OnExit = [&](TNumEdit*) {
        order << "exit";
        throw Exception(QStringLiteral("código inválido"));
    };
    ASSERT_TRUE(test::focusOn(window.code));
    window.B_Visualiza->click();
    EXPECT_EQ(order, QStringList{"exit"});
    EXPECT_TRUE(window.senders.isEmpty());
    EXPECT_EQ(errors, QStringList{"código inválido"});

    window.code->OnExit = [&](TNumEdit*) { order << "exit"; };
    ASSERT_TRUE(test::focusOn(window.code));
    window.B_Visualiza->click();
    EXPECT_EQ(window.senders.size(), 1);
    EXPECT_EQ(window.focusWidget(), nullptr);
}

TEST_F(PrintForm5Test, EnterMovesToTheNextField) {
    ASSERT_TRUE(test::focusOn(window.first));
    QTest::keyClick(window.first, Qt::Key_Return);
    EXPECT_TRUE(window.code->hasFocus());
    QTest::keyClick(window.code, Qt::Key_Return);
    EXPECT_TRUE(window.second->hasFocus());
}

// The Portuguese row expects the message captions Yes and Warning to stay the same as in English.
TEST_F(PrintForm5Test, ToolBarTextsFollowTheLanguage) {
    EXPECT_FALSE(window.B_Exportar->isVisible());
    EXPECT_FALSE(window.B_Envia->isVisible());
    struct Case {
        ui::Language language;
        const char* title;
        const char* view;
        const char* viewHint;
        const char* print;
        const char* exit;
        const char* exitHint;
        const char* yes;
        const char* warning;
    };
    const Case cases[] = {
        {ui::Language::Spanish, "Reporte", "&Ver", "Vea el informe en video", "&Imprime", "&Salir",
         "Cierre la ventana", "&Sí", "Advertencia"},
        {ui::Language::English, "Report", "&View", "View the report on video", "&Print", "E&xit",
         "Close the window", "&Yes", "Warning"},
        {ui::Language::Portuguese, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo",
         "&Imprime", "&Sair", "Fechar a janela", "&Yes", "Warning"},
    };
    for (const Case& c : cases) {
        ui::LanguageDispatcher::main().setLanguage(c.language);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window.B_Visualiza->text(), QString::fromUtf8(c.view));
        EXPECT_EQ(window.B_Visualiza->toolTip(), QString::fromUtf8(c.viewHint));
        EXPECT_EQ(window.B_Imprime->text(), QString::fromUtf8(c.print));
        EXPECT_EQ(window.B_Sair->text(), QString::fromUtf8(c.exit));
        EXPECT_EQ(window.B_Sair->toolTip(), QString::fromUtf8(c.exitHint));
        EXPECT_EQ(ui::QtMessageService::buttonCaption(ui::Yes), QString::fromUtf8(c.yes));
        EXPECT_EQ(currentMessageDialogTexts().warning, QString::fromUtf8(c.warning));
    }
}

TEST_F(PrintForm5Test, ExitButtonClosesTheWindow) {
    window.B_Sair->click();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
