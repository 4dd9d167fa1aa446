#include "forms/SpreadsheetLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace nexar::forms {

namespace {

bool openWithDesktop(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openWithCalc(const QString& path) {
    // An absolute path never reads as an option; no shell is involved.
    return QProcess::startDetached(QStringLiteral("libreoffice"),
                                   {QStringLiteral("--calc"), QFileInfo(path).absoluteFilePath()});
}

SpreadsheetLaunchers& installed() {
    static SpreadsheetLaunchers launchers{&openWithDesktop, &openWithCalc};
    return launchers;
}

} // namespace

const SpreadsheetLaunchers& spreadsheetLaunchers() {
    return installed();
}

void setSpreadsheetLaunchers(SpreadsheetLaunchers launchers) {
    installed().desktop = launchers.desktop ? std::move(launchers.desktop) : &openWithDesktop;
    installed().calc = launchers.calc ? std::move(launchers.calc) : &openWithCalc;
}

} // namespace nexar::forms
