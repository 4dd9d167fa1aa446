#include "platform/ui/LanguageDispatcher.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace nexar::ui;

TEST(LanguageDispatcher, HostNumbersSelectTheLanguage) {
    const struct {
        int number;
        Language language;
    } cases[] = {{1, Language::Portuguese}, {2, Language::Spanish},    {3, Language::English},
                 {0, Language::Portuguese}, {4, Language::Portuguese}, {-2, Language::Portuguese}};
    for (const auto& c : cases)
        EXPECT_EQ(languageFromNumber(c.number), c.language) << c.number;
}

TEST(LanguageDispatcher, SwitchingReappliesEveryWindowsTable) {
    LanguageDispatcher dispatcher;
    QWidget first, second;
    auto* sair = new QPushButton(&first);
    auto* titulo = new QLabel(&second);
    auto* table1 = new TranslationTable(&first, &dispatcher);
    table1->addProperty(sair, "text", {"&Sair", "&Salir", "&Exit"});
    table1->addProperty(sair, "toolTip", {"Fecha a janela", "", "Closes the window"});
    auto* table2 = new TranslationTable(&second, &dispatcher);
    table2->addSetter(titulo, [titulo](const QString& t) { titulo->setText(t); },
                      {"Visualizar", "Visualizar", "Preview"});
    EXPECT_EQ(sair->text(), "&Sair");

    dispatcher.setLanguage(Language::English);
    EXPECT_EQ(sair->text(), "&Exit");
    EXPECT_EQ(titulo->text(), "Preview");

    dispatcher.setLanguageNumber(2);
    EXPECT_EQ(sair->text(), "&Salir");
    EXPECT_EQ(sair->toolTip(), "Fecha a janela")
        << "a missing translation falls back to Portuguese";
}
