// nexar-screenshots: pictures of the module's windows for the README, taken in-process on Qt's
// offscreen platform as a person would see them: the report window with a load list typed in,
// the preview of the analytic report, and the error window.
//   nexar-screenshots ERP_DATABASE LOAD_LIST OUTPUT_FOLDER
#include "errors/TF_Erro.h"
#include "forms/NumEdit.h"
#include "forms/Preview.h"
#include "include/nexar_module.h"
#include "module/ModuleApplication.h"
#include "module/Startup.h"
#include "platform/core/Exception.h"
#include "platform/report/Viewer.h"
#include "reports/shipping/TF_RExpedicaoV2.h"
#include "sampledb/HostSession.h"
#include "tools/common/ToolStart.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace nexar;

namespace {

bool save(QWidget* window, const QString& file) {
    const bool saved = window->grab().save(file, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(file));
    return saved;
}

// Runs body on the next modal window that ready() accepts, once it is shown; the caller then
// starts what opens it (a modal window runs its own loop).
void onNextModal(std::function<bool(QWidget*)> ready, std::function<void(QWidget*)> body) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && ready(modal)) {
            poll->stop();
            poll->deleteLater();
            QTest::qWait(300); // let every pending paint land
            body(modal);
        } else if (++*tries > 1000) {
            poll->stop();
            poll->deleteLater();
            std::fprintf(stderr, "nexar-screenshots: the window did not come\n");
            if (modal) // another window (an error) holds the run: let it go
                modal->close();
        }
    });
    poll->start(20);
}

} // namespace

int main(int argc, char** argv) {
    tools::providePrivateRuntimeDir();
    if (argc != 4) {
        std::fprintf(stderr, "usage: nexar-screenshots ERP_DATABASE LOAD_LIST OUTPUT_FOLDER\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QString loadList = QString::fromLocal8Bit(argv[2]);
    const QDir out(QString::fromLocal8Bit(argv[3]));
    bool ok = true;
    try {
        sqlite3* handle = sampledb::openErpDatabase(database);
        sampledb::prepareHostSession(handle, {QStringLiteral("GERENTE"), 1, 1, database});
        NexarDbConnection connection{sizeof(NexarDbConnection), NEXAR_DB_EMBEDDED, handle};
        module::bindHost(&connection);

        auto* window =
            new shipping::TF_RExpedicaoV2(module::ModuleApplication::instance().handle());
        module::Exibe(window, false);
        (void)QTest::qWaitForWindowExposed(window);
        window->activateWindow();
        window->nEdit1->setFocus();
        window->nEdit1->selectAll();
        QTest::keyClicks(window->nEdit1, loadList);
        QTest::keyClick(window->nEdit1, Qt::Key_Tab);
        QTest::qWait(300);
        ok &= save(window, out.filePath(QStringLiteral("report-window.png")));

        onNextModal(
            [](QWidget* w) {
                auto* preview = qobject_cast<forms::TF_Preview*>(w);
                return preview && preview->ppViewer1->pageCount() > 0;
            },
            [&](QWidget* w) {
                ok &= save(w, out.filePath(QStringLiteral("preview-analytic.png")));
                w->close();
            });
        window->B_Visualiza->click();

        onNextModal([](QWidget* w) { return w == errors::F_Erro; },
                    [&](QWidget* w) {
                        ok &= save(w, out.filePath(QStringLiteral("error-window.png")));
                        errors::F_Erro->SpeedButton1Click();
                    });
        errors::F_Erro->Translate(
            nullptr, EDatabaseError(QStringLiteral("ORA-00942: table or view does not exist")));
        window->close();
        delete window;
        module::releaseModule();
        sqlite3_close(handle);
    } catch (const Exception& e) {
        std::fprintf(stderr, "nexar-screenshots: %s\n", qPrintable(e.message()));
        return 1;
    }
    return ok ? 0 : 1;
}
