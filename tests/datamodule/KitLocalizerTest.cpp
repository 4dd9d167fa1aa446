#include "datamodule/KitLocalizer.h"
#include "datamodule/DataModuleLibrary.h"
#include "platform/ui/QtMessageService.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace nexar;
using namespace nexar::datamodule;

namespace {

QString writeFile(const test::TempDir& dir, const QByteArray& content) {
    const QString path = dir.file("traducaodevexpress.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

TEST(KitLocalizer, PicksTheSecondLanguageOfTheFile) {
    test::TempDir dir;
    const QString path = writeFile(
        dir, "[English]\ncxSMsgDlgYes=Yes\n[Portugues (Brasil)]\n"
             "cxSMsgDlgYes=Sim\ncxSMsgDlgNo=N\xc3\xa3o\n[Espanol]\ncxSMsgDlgYes=S\xc3\xad\n");
    TDataModule_Library module(nullptr, ModuleSettings{});
    module.DataModuleCreate(path);
    EXPECT_TRUE(module.cxLocalizer.isActive());
    EXPECT_EQ(module.cxLocalizer.selectedLanguage(), 1);
    EXPECT_EQ(kitText("cxSMsgDlgNo"), "Não");
    EXPECT_EQ(ui::QtMessageService::buttonCaption(ui::Yes), "Sim");
}

TEST(KitLocalizer, SingleLanguageFileIsClampedAndLatin1IsRead) {
    test::TempDir dir;
    const QString path = writeFile(dir, "[Portugues]\ncxSDateToday=Hoje\ncxSMsgDlgNo=N\xe3o\n");
    KitLocalizer localizer;
    ASSERT_TRUE(localizer.load(path));
    localizer.selectLanguage(1);
    EXPECT_EQ(localizer.selectedLanguage(), 0);
    EXPECT_EQ(localizer.text("cxSMsgDlgNo"), "Não");
}

TEST(KitLocalizer, MissingFileIsNoError) {
    TDataModule_Library module(nullptr, ModuleSettings{});
    EXPECT_NO_THROW(module.DataModuleCreate("/nonexistent/traducaodevexpress.ini"));
    EXPECT_FALSE(module.cxLocalizer.isActive());
}

} // namespace
