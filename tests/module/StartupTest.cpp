#include "module/Startup.h"
#include "datamodule/DataModuleLibrary.h"
#include "errors/TF_Erro.h"
#include "lookup/LookupInstances.h"
#include "lookup/PesquisaGlobal5.h"
#include "module/LoadFailure.h"
#include "module/ModuleApplication.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtTranslations.h"
#include "reports/shipping/TF_RExpedicaoV2.h"
#include "support/ErpFixture.h"
#include "testing/RecordingMessageService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <sqlite3.h>

using namespace nexar;

namespace {

double fixedLocalClock = 0;
double fixedClock() {
    return fixedLocalClock;
}

class StartupTest : public test::ErpFixture {
protected:
    void SetUp() override {
        ErpFixture::SetUp();
        module::InicializaModulo();
    }
    void TearDown() override {
        module::setLocalClock(nullptr);
        module::releaseModule();
        ErpFixture::TearDown();
    }
    db::Database& database() { return datamodule::DataModule_Library->Database1; }
    ui::Language language() {
        return datamodule::DataModule_Library->siLangDispatcher_Main.language();
    }
    // Server clock ahead of (positive) or behind the workstation by about that many seconds.
    void skewServerClock(int seconds) {
        fixedLocalClock = datetime::roundToSeconds(datetime::now());
        module::setLocalClock(&fixedClock);
        rawExec(QStringLiteral("INSERT OR REPLACE INTO temp.\"NEXAR$SESSION\" VALUES "
                               "('CLOCK_OFFSET', %1)")
                    .arg(seconds / 86400.0, 0, 'g', 17));
    }
    ui::RecordingMessageService messages_;
};

TEST_F(StartupTest, LanguageComesFromTheHostsParameters) {
    const struct {
        const char* value; // nullptr: no LANGUAGE row
        ui::Language expected;
    } cases[] = {{"2", ui::Language::Spanish},
                 {"3", ui::Language::English},
                 {"1", ui::Language::Portuguese},
                 {"abc", ui::Language::Portuguese},
                 {nullptr, ui::Language::Portuguese}};
    for (const auto& c : cases) {
        datamodule::DataModule_Library->siLangDispatcher_Main.setLanguage(ui::Language::English);
        QList<QPair<QString, QString>> rows{{"*BDE*USER NAME", "GERENTE"}};
        if (c.value)
            rows.append(qMakePair(QStringLiteral("*BDE*LANGUAGE"), QString::fromLatin1(c.value)));
        writeHostParams(rows);
        module::bindHost(connection());
        EXPECT_EQ(language(), c.expected) << (c.value ? c.value : "(none)");
    }
}

// Qt's own buttons and dialogs speak the host's language while the module is loaded.
TEST_F(StartupTest, QtsOwnTextsFollowTheHostsLanguage) {
    const QString dir = ui::QtTranslations::defaultDirectory();
    if (!QFile::exists(dir + QStringLiteral("/qtbase_pt_BR.qm")) ||
        !QFile::exists(dir + QStringLiteral("/qtbase_es.qm")))
        GTEST_SKIP() << "Qt's translations are not installed in " << dir.toStdString()
                     << " (Debian package qt6-translations-l10n)";
    auto closeText = [] {
        QDialogButtonBox box(QDialogButtonBox::Close);
        return box.button(QDialogButtonBox::Close)->text();
    };
    // The print dialog's buttons, as the user sees them.
    auto printDialogTexts = [] {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        QStringList texts;
        if (auto* box = dialog.findChild<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
        return texts;
    };
    const struct {
        const char* language;
        const char* close;
        const char* printOptions;
    } cases[] = {{"2", "Cerrar", "&Opciones >>"},
                 {"1", "Fechar", "&Opções >>"},
                 {"3", "Close", "&Options >>"},
                 {"2", "Cerrar", "&Opciones >>"}};
    for (const auto& c : cases) {
        writeHostParams({{"*BDE*LANGUAGE", QString::fromLatin1(c.language)}});
        module::bindHost(connection());
        EXPECT_EQ(closeText(), QLatin1String(c.close)) << c.language;
        EXPECT_TRUE(printDialogTexts().contains(QString::fromUtf8(c.printOptions)))
            << c.language << ": " << printDialogTexts().join(", ").toStdString();
    }
    module::releaseModule();
    EXPECT_EQ(closeText(), QStringLiteral("Close")) << "the module takes its texts away with it";
}

TEST_F(StartupTest, TakesOverAndRemovesTheHostsParameters) {
    writeHostParams({{"*BDE*USER NAME", "GERENTE"}, {"*BDE*LANGUAGE", "3"}});
    module::bindHost(connection());
    EXPECT_EQ(database().params(), QStringList({"USER NAME=GERENTE", "LANGUAGE=3"}));
    EXPECT_EQ(sessionRowCount(), 0);
    EXPECT_TRUE(database().isAttached());

    module::bindHost(connection());
    EXPECT_TRUE(database().params().isEmpty());
    EXPECT_EQ(language(), ui::Language::Portuguese);
}

TEST_F(StartupTest, NullOrUnknownConnectionIsAClearError) {
    EXPECT_THROW(module::bindHost(nullptr), EDatabaseError);
    int bogus = 0;
    NexarDbConnection unknown{sizeof(NexarDbConnection), 42, &bogus};
    EXPECT_THROW(module::bindHost(&unknown), EDatabaseError);
}

TEST(ClockCheck, ExactlyThreeHoursPasses) {
    const double local = 45366.5;
    const struct {
        int seconds;
        bool differ;
    } cases[] = {{0, false},    {10800, false}, {-10800, false},
                 {10801, true}, {-10801, true}, {86400, true}};
    for (const auto& c : cases)
        EXPECT_EQ(module::clocksDiffer(local + c.seconds / 86400.0, local), c.differ) << c.seconds;
}

TEST_F(StartupTest, ModalCallWithFarApartClocksWarnsAndNeverShowsTheWindow) {
    // A minute of margin: the server's clock keeps running between the two readings. The exact
    // three-hour boundary is the ClockCheck table's. The warning's title is the message
    // dialogs' own in the host's language.
    const struct {
        int seconds;
        const char* language;
        const char* title;
    } cases[] = {{10860, "1", "Warning"}, {-10860, "2", "Advertencia"}, {10860, "3", "Warning"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        writeHostParams({{"*BDE*USER NAME", "GERENTE"}, {"*BDE*LANGUAGE", c.language}});
        module::bindHost(connection());
        skewServerClock(c.seconds);
        messages_.clear();
        QPointer<QDialog> window =
            new shipping::TF_RExpedicaoV2(module::ModuleApplication::instance().handle());
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = window && window->isVisible();
            if (window)
                window->reject();
        });
        module::Exibe(window, true);
        EXPECT_TRUE(window.isNull()) << "destroyed before returning";
        ASSERT_EQ(messages_.boxes().size(), 1);
        EXPECT_EQ(messages_.boxes()[0].text,
                  "Data/hora do servidor é muito diferente do computador local.");
        EXPECT_EQ(messages_.boxes()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(messages_.boxes()[0].icon, ui::MessageIcon::Warning);
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown);
    }
}

TEST_F(StartupTest, ModalCallWithinThreeHoursShowsTheWindowUntilClosed) {
    module::bindHost(connection());
    skewServerClock(10740);
    QPointer<QDialog> window =
        new shipping::TF_RExpedicaoV2(module::ModuleApplication::instance().handle());
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = window && window->isVisible();
        window->reject();
    });
    module::Exibe(window, true);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(messages_.boxes().isEmpty());
}

TEST_F(StartupTest, ModelessCallsReturnAtOnceWithIndependentWindows) {
    module::bindHost(connection());
    skewServerClock(-86400); // no clock check without a modal window
    auto* first = new shipping::TF_RExpedicaoV2(module::ModuleApplication::instance().handle());
    module::Exibe(first, false);
    auto* second = new shipping::TF_RExpedicaoV2(module::ModuleApplication::instance().handle());
    module::Exibe(second, false);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_NE(first, second);
    EXPECT_TRUE(messages_.boxes().isEmpty());
}

TEST_F(StartupTest, HostConnectionStaysUsableAfterRelease) {
    module::bindHost(connection());
    module::releaseModule();
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(host_, "SELECT count(*) FROM \"NEXAR_FIS.EMPRESA\"", -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
    sqlite3_finalize(stmt);
}

} // namespace

namespace {

TEST(ModuleObjects, StartUpCreatesAndReleaseClearsTheModuleWideObjects) {
    module::InicializaModulo();
    EXPECT_NE(lookup::F_PesquisaGlobal, nullptr);
    EXPECT_NE(lookup::F_PesquisaGlobal2, nullptr);
    EXPECT_NE(lookup::F_PesquisaGlobal5, nullptr);
    EXPECT_NE(lookup::F_PesquisaGlobal5Report, nullptr);
    ASSERT_NE(datamodule::DataModule_Library, nullptr);
    EXPECT_FALSE(datamodule::DataModule_Library->Database1.isConnected());
    QPointer<QDialog> lookup5 = lookup::F_PesquisaGlobal5;
    module::releaseModule();
    EXPECT_EQ(lookup::F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(datamodule::DataModule_Library, nullptr);
    EXPECT_TRUE(lookup5.isNull());
}

} // namespace

TEST_F(StartupTest, FailuresOfModuleWindowsReachTheErrorDialogAndAbortsNever) {
    module::bindHost(connection());
    ASSERT_NE(errors::F_Erro, nullptr);
    QStringList shown;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (errors::F_Erro->isVisible()) {
            shown << errors::F_Erro->Memo1->toPlainText();
            errors::F_Erro->SpeedButton1Click();
        }
    });
    watcher.start(5);
    ui::runGuarded(nullptr, [] { abortSilently(); });
    ui::runGuarded(nullptr, [] {
        throw EDatabaseError(QStringLiteral("ORA-00942: table or view does not exist"));
    });
    EXPECT_EQ(shown, QStringList({"Tabela ou visão inexistente, ou usuário sem acesso a ela."}));
    EXPECT_TRUE(messages_.boxes().isEmpty()) << "no raw message box any more";
}

namespace {

void failingRegistration() {
    throw Exception(QStringLiteral("out of registry space"));
}

TEST(LoadFailure, AFailureDuringTheLoadReachesTheNextCallOnce) {
    module::runAtLoad(&failingRegistration);
    try {
        module::rethrowLoadFailure();
        FAIL() << "the failure was lost";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("out of registry space"));
    }
    EXPECT_NO_THROW(module::rethrowLoadFailure());
    module::runAtLoad([] {});
    EXPECT_NO_THROW(module::rethrowLoadFailure());
}

} // namespace
