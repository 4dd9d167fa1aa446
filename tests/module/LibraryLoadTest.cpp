#include "include/nexar_module.h"
#include "support/ErpFixture.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <dlfcn.h>
#include <sqlite3.h>

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

class LibraryLoadTest : public nexar::test::ErpFixture {};

int visibleReportWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Relatório de Expedição"))
            ++n;
    return n;
}

TEST_F(LibraryLoadTest, DrivesTheThreeExportsAsTheHostDoes) {
    void* library = dlopen(NEXAR_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
    auto open = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_RExpedicaoV2"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
    ASSERT_TRUE(dbSync && open && libExit);
    EXPECT_EQ(dlsym(library, "InicializaModulo"), nullptr) << "only the three exports are visible";

    writeHostParams({{"*BDE*LANGUAGE", "3"}});
    int ignored = 0;
    dbSync(&ignored, connection(), &ignored);
    EXPECT_EQ(sessionRowCount(), 0);

    open(&ignored, 0);
    open(&ignored, 0);
    EXPECT_EQ(visibleReportWindows(), 2);

    bool sawModal = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            sawModal = true;
            modal->close();
        }
    });
    open(&ignored, 1);
    EXPECT_TRUE(sawModal);

    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    libExit();

    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(host_, "SELECT count(*) FROM \"NEXAR_FIS.EMPRESA\"", -1, &stmt, nullptr),
        SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
    sqlite3_finalize(stmt);
}

TEST_F(LibraryLoadTest, FailuresReachTheHostAsAFailedCall) {
    void* library = dlopen(NEXAR_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
    EXPECT_THROW(dbSync(nullptr, nullptr, nullptr), std::exception);
    libExit();
}

} // namespace
