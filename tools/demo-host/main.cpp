// Loads the report module the way the ERP does and drives its three exports.
#include "sampledb/HostSession.h"
#include "tools/demo-host/ErpConnection.h"

#include "HostOptions.h"
#include "WindowsOnScreen.h"

#include "include/nexar_module.h"
#include "platform/core/Exception.h"
#include "sampledb/SampleDb.h"
#include "tools/common/ToolStart.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>
#include <link.h>

using namespace nexar;

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Closes every window after a while, as a user would; the run then ends as it would after that.
void closeWindowsAfter(int ms) {
    QTimer::singleShot(ms, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                say(QStringLiteral("closing \"%1\"").arg(w->windowTitle()));
                w->close();
            }
    });
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Where a library loaded by file name was found.
QString loadedPath(void* library, const QString& asked) {
    link_map* map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        return QDir::cleanPath(QString::fromLocal8Bit(map->l_name));
    return asked;
}

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    const demohost::ParsedOptions parsed = demohost::parseHostOptions(argumentsOf(argc, argv));
    if (!parsed.run) {
        std::FILE* to = parsed.exitCode ? stderr : stdout;
        std::fprintf(to, "%s\n", parsed.message.toLocal8Bit().constData());
        return parsed.exitCode;
    }
    if (!hasDisplay()) {
        std::fprintf(stderr, "demo host: no display; set DISPLAY, or QT_QPA_PLATFORM=offscreen "
                             "with --smoke\n");
        return 1;
    }
    const demohost::HostOptions& o = parsed.options;
    tools::providePrivateRuntimeDir();
    QApplication app(argc, argv);
    const QString& path = o.database;
    const bool odbc = !o.odbc.isEmpty();
    try {
        if (!odbc && !QFileInfo::exists(path)) {
            const auto scale = sampledb::scaleFromName(o.scale);
            if (!scale)
                throw Exception(QStringLiteral("Unknown scale %1").arg(o.scale));
            const auto counts = sampledb::create(path, *scale);
            say(QStringLiteral("created %1: %2 orders, %3 boxes")
                    .arg(path)
                    .arg(counts.orders)
                    .arg(counts.boxes));
        }
        const QString source = odbc ? demohost::withoutPassword(o.odbc) : path;
        const demohost::ErpConnection host =
            odbc ? demohost::ErpConnection::odbc(o.odbc) : demohost::ErpConnection::embedded(path);
        say(QStringLiteral("opened %1 as the host's connection").arg(source));

        sampledb::HostLogin login{o.user, o.company, o.language, source};
        const QStringList params = sampledb::prepareHostSession(host.native(), login);
        say(QStringLiteral("host session: user %1, company %2; parameters left: %3")
                .arg(login.user)
                .arg(login.company)
                .arg(params.join(QStringLiteral(", "))));

        void* library = dlopen(o.library.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            throw Exception(QStringLiteral("Cannot load the module: %1")
                                .arg(QString::fromLocal8Bit(dlerror())));
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
        auto open = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_RExpedicaoV2"));
        auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
        if (!dbSync || !open || !libExit)
            throw Exception(QStringLiteral("The module lacks one of its exports"));
        say(QStringLiteral("loaded %1").arg(loadedPath(library, o.library)));

        NexarDbConnection connection = host.native();
        dbSync(nullptr, &connection, nullptr);
        say(QStringLiteral("DBSync done"));

        const bool modal = !o.modeless;
        if (o.smokeMs >= 0)
            closeWindowsAfter(o.smokeMs);
        open(nullptr, modal ? 1 : 0);
        say(QStringLiteral("Ex_F_RExpedicaoV2(%1) returned").arg(modal ? "modal" : "modeless"));
        if (!modal) {
            demohost::runWhileWindowsShown();
            say(QStringLiteral("the module's last window closed"));
        }

        libExit();
        say(QStringLiteral("LibExit done; host connection still usable: %1 companies")
                .arg(host.companies()));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo host: %s\n", e.what());
        return 1;
    }
}
