#include "LocaleFixture.h"
#include "forms/Consult_Form5.h"
#include "forms/NumEdit.h"
#include "support/ActiveWindow.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nexar::forms;
using nexar::test::focusOn;

namespace {

// A window derived the way the module's windows are: controls on the client area, handlers
// that call their ancestor's first.
template <typename Base> class Derived : public Base {
public:
    QLineEdit* sEdit1 = new QLineEdit(this->ClientArea());
    TNumEdit* nEdit1 = new TNumEdit(this->ClientArea());
    QTableView* grid = new QTableView(this->ClientArea());
    QPlainTextEdit* memo = new QPlainTextEdit(this->ClientArea());
    QStandardItemModel model{3, 3};
    int shows = 0;
    int exitClicks = 0;
    QList<QChar> keys;

    Derived() {
        sEdit1->setObjectName(QStringLiteral("sEdit1"));
        nEdit1->setObjectName(QStringLiteral("nEdit1"));
        grid->setModel(&model);
        auto* layout = new QVBoxLayout(this->ClientArea());
        for (QWidget* w : {static_cast<QWidget*>(sEdit1), static_cast<QWidget*>(nEdit1),
                           static_cast<QWidget*>(grid), static_cast<QWidget*>(memo)})
            layout->addWidget(w);
        QObject::connect(this->B_Sair, &QToolButton::clicked, [this] { ++exitClicks; });
    }
    void FormShow() override {
        Base::FormShow();
        ++shows;
    }
    void FormKeyPress(QChar& key) override {
        Base::FormKeyPress(key);
        keys << key;
    }
};

template <typename Window> class BaseForms : public ::testing::Test {
protected:
    nexar::test::LocaleAndBeeps locale{"pt_BR"};
    Window window;

    void SetUp() override { nexar::test::showActive(&window); }
};

using Windows = ::testing::Types<Derived<TF_Single_Form5>, Derived<TF_Consult_Form5>>;
TYPED_TEST_SUITE(BaseForms, Windows);

TYPED_TEST(BaseForms, EscClosesTheWindowThroughSair) {
    ASSERT_TRUE(focusOn(this->window.nEdit1));

    QTest::keyClick(this->window.nEdit1, Qt::Key_Escape);

    EXPECT_FALSE(this->window.isVisible());
    EXPECT_EQ(this->window.exitClicks, 1);
    EXPECT_EQ(this->window.result(), QDialog::Rejected);
    EXPECT_EQ(this->locale.beeps, 0) << "the numeric edit never sees the Esc";
}

TYPED_TEST(BaseForms, TheMenuItemSairClosesThroughTheButton) {
    auto* item = this->window.template findChild<QAction*>(QStringLiteral("Sair1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_Escape));

    item->trigger();

    EXPECT_FALSE(this->window.isVisible());
    EXPECT_EQ(this->window.exitClicks, 1);
}

TYPED_TEST(BaseForms, EscInTheOpenPopupMenuClosesOnlyTheMenu) {
    QMenu* menu = this->window.PopupMenu3;
    menu->popup(this->window.mapToGlobal(QPoint(20, 60)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));

    QTest::keyClick(menu, Qt::Key_Escape);

    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(this->window.isVisible());
    EXPECT_EQ(this->window.exitClicks, 0);
}

TYPED_TEST(BaseForms, EnterMovesThroughTheBoxesAfterTheWindowsHandler) {
    ASSERT_TRUE(focusOn(this->window.sEdit1));

    QTest::keyClick(this->window.sEdit1, Qt::Key_Return);
    EXPECT_TRUE(this->window.nEdit1->hasFocus());
    QTest::keyClick(this->window.nEdit1, Qt::Key_Return);
    EXPECT_TRUE(this->window.grid->hasFocus());

    EXPECT_EQ(this->window.keys, (QList<QChar>{QChar(), QChar()}))
        << "the derived handler sees the key its ancestor swallowed";
    EXPECT_EQ(this->locale.beeps, 0);
}

TYPED_TEST(BaseForms, EnterInTheGridsLastColumnSelectsTheFirst) {
    this->window.grid->setCurrentIndex(this->window.model.index(2, 2));
    ASSERT_TRUE(focusOn(this->window.grid));

    QTest::keyClick(this->window.grid, Qt::Key_Return);

    EXPECT_EQ(this->window.grid->currentIndex(), this->window.model.index(2, 0));
    EXPECT_TRUE(this->window.grid->hasFocus());
    EXPECT_TRUE(this->window.isVisible());
}

TYPED_TEST(BaseForms, TheMemoKeepsTheEnter) {
    ASSERT_TRUE(focusOn(this->window.memo));

    QTest::keyClick(this->window.memo, Qt::Key_Return);

    EXPECT_EQ(this->window.memo->toPlainText(), QStringLiteral("\n"));
    EXPECT_TRUE(this->window.memo->hasFocus());
}

TYPED_TEST(BaseForms, FormShowRunsOnEveryShow) {
    this->window.hide();
    nexar::test::showActive(&this->window);
    EXPECT_EQ(this->window.shows, 2);
}

TYPED_TEST(BaseForms, TheBorderIsResizable) {
    const QSize before = this->window.size();
    this->window.resize(before + QSize(50, 40));
    EXPECT_EQ(this->window.size(), before + QSize(50, 40));
}

struct Component {
    const char* name;
    const char* caption; // nullptr: not a button
    const char* hint;
    bool visible;
};

void checkComponents(QWidget& window, const std::vector<Component>& components) {
    for (const Component& c : components) {
        SCOPED_TRACE(c.name);
        auto* widget = window.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->isVisibleTo(&window), c.visible);
        if (!c.caption)
            continue;
        auto* button = qobject_cast<QToolButton*>(widget);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        if (!c.visible)
            continue;
        // Never below the classic size, and never smaller than its glyph and caption need.
        EXPECT_GE(button->width(), 65);
        EXPECT_GE(button->height(), 26);
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_GE(button->height(), button->sizeHint().height());
    }
}

const std::vector<Component> kStrip = {
    {"Panel_ToolBar", nullptr, nullptr, true}, {"Panel_TopToolBar", nullptr, nullptr, true},
    {"ToolBar1", nullptr, nullptr, true},      {"Panel_Separator_1", nullptr, nullptr, true},
    {"Bevel_Panel", nullptr, nullptr, true},
};

TEST(BaseFormComponents, SingleForm) {
    TF_Single_Form5 window;
    nexar::test::showActive(&window);
    checkComponents(window, kStrip);
    checkComponents(window, {{"B_Sair", "&Sair", "Fechar a tela", true}});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_GE(window.Panel_ToolBar->height(), 37);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(BaseFormComponents, ConsultForm) {
    TF_Consult_Form5 window;
    nexar::test::showActive(&window);
    checkComponents(window, kStrip);
    checkComponents(window,
                    {{"B_Sair", "&Sair", "Fechar a janela", true},
                     {"ToolButton1", nullptr, nullptr, true},
                     {"B_Localiza", "&Localizar", "Localiza um registro", true},
                     {"b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", true},
                     {"b_imprime", "&Imprime", "Imprimir os dados da consulta", true},
                     {"b_grafico", "&Gráfico", "Exibir o gráfico da consulta", false}});
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Left to right after the exit button.
    EXPECT_LT(window.B_Sair->x(), window.ToolButton1->x());
    EXPECT_LT(window.ToolButton1->x(), window.B_Localiza->x());
    EXPECT_LT(window.B_Localiza->x(), window.b_detalhe->x());
    EXPECT_LT(window.b_detalhe->x(), window.b_imprime->x());
}

TEST(BaseFormComponents, TheGlobalFormKeepsItsSize) {
    TF_Global_Form5 window;
    nexar::test::showActive(&window);
    EXPECT_EQ(window.size(), QSize(398, 210));
    window.resize(500, 300);
    EXPECT_EQ(window.size(), QSize(398, 210));
}

TEST(ConsultForm, LocateRunsTheFocusedFieldsExitCheck) {
    nexar::test::LocaleAndBeeps locale("pt_BR");
    Derived<TF_Consult_Form5> window;
    nexar::test::showActive(&window);
    int exits = 0;
    window.nEdit1->OnExit = [&](TNumEdit*) { ++exits; };
    ASSERT_TRUE(focusOn(window.nEdit1));

    QTest::mouseClick(window.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(exits, 1);

    window.nEdit1->SetMinValue(1);
    window.nEdit1->SetMaxValue(9);
    ASSERT_TRUE(focusOn(window.nEdit1));
    QTest::mouseClick(window.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(window.nEdit1->hasFocus()) << "a failing check keeps the focus";
    EXPECT_EQ(locale.beeps, 1);
}

} // namespace
