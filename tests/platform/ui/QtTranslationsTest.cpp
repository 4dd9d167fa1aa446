#include "platform/ui/QtTranslations.h"
#include "support/TempDir.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace nexar::ui;

namespace {

QString closeButtonText() {
    QDialogButtonBox box(QDialogButtonBox::Close);
    return box.button(QDialogButtonBox::Close)->text();
}

bool qtTranslationsInstalled() {
    const QString dir = QtTranslations::defaultDirectory();
    for (Language l : {Language::Portuguese, Language::Spanish})
        if (!QFile::exists(dir + QLatin1Char('/') + QtTranslations::fileFor(l) + ".qm"))
            return false;
    return true;
}

TEST(QtTranslations, StandardButtonsFollowTheDispatcher) {
    if (!qtTranslationsInstalled())
        GTEST_SKIP() << "Qt's translations are not installed in "
                     << QtTranslations::defaultDirectory().toStdString()
                     << " (Debian package qt6-translations-l10n)";
    const QString english = closeButtonText();
    LanguageDispatcher dispatcher;
    {
        QtTranslations texts(dispatcher);
        const struct {
            Language language;
            const char* expected;
        } cases[] = {{Language::Portuguese, "Fechar"},
                     {Language::Spanish, "Cerrar"},
                     {Language::English, "Close"},
                     {Language::Spanish, "Cerrar"}};
        for (const auto& c : cases) {
            dispatcher.setLanguage(c.language);
            EXPECT_EQ(closeButtonText(), QLatin1String(c.expected)) << static_cast<int>(c.language);
        }
    }
    EXPECT_EQ(closeButtonText(), english) << "the texts leave the application with the object";
}

TEST(QtTranslations, MissingFilesLeaveQtsEnglish) {
    nexar::test::TempDir empty;
    const QString english = closeButtonText();
    LanguageDispatcher dispatcher;
    QtTranslations texts(dispatcher, nullptr, empty.path());
    for (Language l : {Language::Portuguese, Language::Spanish}) {
        dispatcher.setLanguage(l);
        EXPECT_FALSE(texts.isInstalled());
        EXPECT_EQ(closeButtonText(), english);
    }
}

} // namespace
