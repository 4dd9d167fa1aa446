// Loads the report module the way the ERP does and drives its three exports.
#include "sampledb/HostSession.h"
#include "tools/demo-host/HostConnection.h"

#include "include/nexar_module.h"
#include "platform/core/Exception.h"
#include "sampledb/SampleDb.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>

using namespace nexar;

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void closeWindowsAfter(int ms) {
    QTimer::singleShot(ms, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                say(QStringLiteral("closing \"%1\"").arg(w->windowTitle()));
                w->close();
            }
        QCoreApplication::quit();
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Demo ERP host for the shipping report module"));
    cli.addHelpOption();
    cli.addOptions({
        {"db", "Embedded ERP database file (made when missing).", "path",
         QDir::current().filePath(QStringLiteral("nexar-demo.db"))},
        {"odbc",
         "Connect through ODBC instead: a data source name, or a connection string "
         "(a SQLite data source loads libnexar_oracle_sqlite.so with LoadExt=).",
         "source"},
        {"scale", "Scale of a new database: tiny, small or bench.", "scale", "small"},
        {"user", "Database user of the session.", "user", "GERENTE"},
        {"company", "Current company of the session.", "code", "1"},
        {"language", "Interface language: 1 Portuguese, 2 Spanish, 3 English.", "n", "1"},
        {"modeless", "Open the report window without blocking."},
        {"smoke", "Close every window after this many milliseconds.", "ms"},
        {"library", "The module library to load.", "path", QStringLiteral(NEXAR_MODULE_PATH)},
    });
    cli.process(app);

    const QString path = cli.value("db");
    const bool odbc = cli.isSet("odbc");
    try {
        if (!odbc && !QFileInfo::exists(path)) {
            const auto scale = sampledb::scaleFromName(cli.value("scale"));
            if (!scale)
                throw Exception(QStringLiteral("Unknown scale %1").arg(cli.value("scale")));
            const auto counts = sampledb::create(path, *scale);
            say(QStringLiteral("created %1: %2 orders, %3 boxes")
                    .arg(path)
                    .arg(counts.orders)
                    .arg(counts.boxes));
        }
        const QString source = odbc ? demohost::withoutPassword(cli.value("odbc")) : path;
        const demohost::HostConnection host =
            odbc ? demohost::HostConnection::odbc(cli.value("odbc"))
                 : demohost::HostConnection::embedded(path);
        say(QStringLiteral("opened %1 as the host's connection").arg(source));

        sampledb::HostLogin login{cli.value("user"), cli.value("company").toInt(),
                                  cli.value("language").toInt(), source};
        const QStringList params = sampledb::prepareHostSession(host.native(), login);
        say(QStringLiteral("host session: user %1, company %2; parameters left: %3")
                .arg(login.user)
                .arg(login.company)
                .arg(params.join(QStringLiteral(", "))));

        void* library = dlopen(cli.value("library").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            throw Exception(QStringLiteral("Cannot load the module: %1")
                                .arg(QString::fromLocal8Bit(dlerror())));
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
        auto open = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_RExpedicaoV2"));
        auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
        if (!dbSync || !open || !libExit)
            throw Exception(QStringLiteral("The module lacks one of its exports"));
        say(QStringLiteral("loaded %1").arg(cli.value("library")));

        NexarDbConnection connection = host.native();
        dbSync(nullptr, &connection, nullptr);
        say(QStringLiteral("DBSync done"));

        const bool modal = !cli.isSet("modeless");
        if (cli.isSet("smoke"))
            closeWindowsAfter(cli.value("smoke").toInt());
        open(nullptr, modal ? 1 : 0);
        say(QStringLiteral("Ex_F_RExpedicaoV2(%1) returned").arg(modal ? "modal" : "modeless"));
        if (!modal)
            app.exec();

        libExit();
        say(QStringLiteral("LibExit done; host connection still usable: %1 companies")
                .arg(host.companies()));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo host: %s\n", e.what());
        return 1;
    }
}
