#include "lookup/WordSearchDialog.h"

#include "lookup/SingleMatch.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace nexar::lookup {

namespace {

template <typename W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

WordSearchDialog::WordSearchDialog(const WordSearchSetup& setup, const QString& gridName,
                                   QWidget* parent)
    : LookupDialogBase(gridName, parent) {
    searchButton_ =
        addToolButton(setup.searchButtonName, setup.searchButtonCaption, setup.searchButtonHint);
    toolbar()->addStretch(1);
    buildSearchRow(setup);
    buildMenus(setup);

    ui::connectGuarded(searchButton_, &QToolButton::clicked, this, [this](bool) { runSearch(); });
    if (setup.buttonFollowsText) {
        searchButton_->setEnabled(false);
        connect(Word_Search, &QLineEdit::textChanged, this,
                [this](const QString& text) { searchButton_->setEnabled(!text.isEmpty()); });
    }
    if (setup.sortsOnTitleClick)
        ui::connectGuarded(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this,
                           [this](int column) { sortByColumn(column); });
}

void WordSearchDialog::buildSearchRow(const WordSearchSetup& setup) {
    Panel1 = named(new QWidget(this), QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = named(new QComboBox(Panel1), QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(140);
    ComboBox2 = named(new QComboBox(Panel1), QStringLiteral("ComboBox2"));
    ComboBox2->addItems(setup.operators);
    Word_Search = named(new QLineEdit(Panel1), QStringLiteral("Word_Search"));
    Word_Search->installEventFilter(this);

    auto* cases = new QVBoxLayout;
    cases->setSpacing(0);
    RadioMaiuscula = named(new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1),
                           QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = named(new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1),
                           QStringLiteral("RadioMinuscula"));
    RadioIdentico = named(new QRadioButton(QStringLiteral("&Idêntico"), Panel1),
                          QStringLiteral("RadioIdentico"));
    RadioMaiuscula->setChecked(true);
    for (QRadioButton* radio : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        cases->addWidget(radio);

    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    row->addWidget(Word_Search, 1);
    row->addLayout(cases);
    body()->addWidget(Panel1);
    body()->addWidget(grid(), 1);
}

void WordSearchDialog::buildMenus(const WordSearchSetup& setup) {
    PopupMenu1 = named(new QMenu(this), QStringLiteral("PopupMenu1"));
    Localizar1 = addMenuAction(PopupMenu1, QStringLiteral("Localizar1"), setup.searchButtonCaption,
                               QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = addMenuAction(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"),
                        QKeySequence(Qt::Key_Return));
    Cancela1 = addMenuAction(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                             QKeySequence(Qt::Key_Escape));
    PopupMenu2 = named(new QMenu(this), QStringLiteral("PopupMenu2"));
    Localizar2 = addMenuAction(PopupMenu2, QStringLiteral("Localizar2"), setup.boxSearchCaption,
                               QKeySequence(Qt::Key_Return));

    // F3 works anywhere in the window; Enter and Esc are read by the window's key handling,
    // since the search box's Enter must win over the window's.
    QDialog::addAction(Localizar1);
    Localizar1->setShortcutContext(Qt::WindowShortcut);
    ui::connectGuarded(Localizar1, &QAction::triggered, this, [this](bool) { runSearch(); });
    ui::connectGuarded(OK1, &QAction::triggered, this, [this](bool) { accept(); });
    ui::connectGuarded(Cancela1, &QAction::triggered, this, [this](bool) { reject(); });
    ui::connectGuarded(Localizar2, &QAction::triggered, this, [this](bool) {
        runSearch();
        grid()->setFocus(Qt::OtherFocusReason);
    });
    setPopupMenu(this, PopupMenu1);
    setPopupMenu(grid(), PopupMenu1);
    setPopupMenu(Word_Search, PopupMenu2);
}

bool WordSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Localizar2->trigger();
            return true;
        }
    }
    return LookupDialogBase::eventFilter(watched, event);
}

CaseMode WordSearchDialog::caseMode() const {
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    if (RadioIdentico->isChecked())
        return CaseMode::Identical;
    return CaseMode::Upper;
}

QString WordSearchDialog::whereLine() const {
    return searchLine(caseMode(), ComboBox1->currentText(), ComboBox2->currentText(),
                      Word_Search->text());
}

void WordSearchDialog::setSearchRowVisible(bool visible) {
    searchButton_->setVisible(visible);
    Panel1->setVisible(visible);
    Localizar1->setEnabled(visible);
}

void WordSearchDialog::setSearchColumns(const QStringList& names) {
    ComboBox1->clear();
    ComboBox1->addItems(names);
}

void WordSearchDialog::selectSearchColumn(int index) {
    ComboBox1->setCurrentIndex(index >= 0 && index < ComboBox1->count() ? index : -1);
}

void WordSearchDialog::removeSearchColumn(int index) {
    const bool wasCurrent = ComboBox1->currentIndex() == index;
    ComboBox1->removeItem(index);
    if (wasCurrent)
        ComboBox1->setCurrentIndex(-1);
}

void WordSearchDialog::selectOperator(int index) {
    ComboBox2->setCurrentIndex(index >= 0 && index < ComboBox2->count() ? index : -1);
}

void WordSearchDialog::focusForOpening(bool searchBox) {
    if (searchBox && !Panel1->isHidden()) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        Word_Search->selectAll();
    } else {
        grid()->setFocus(Qt::OtherFocusReason);
    }
}

void WordSearchDialog::runSearch() {
    if (!canSearch())
        return;
    ui::WaitCursor wait;
    search();
}

void WordSearchDialog::search() {
    QStringList lines = Query.sql();
    putWhereLine(lines, whereLine());
    reopen([&] {
        Query.setSql(lines);
        Query.open();
    });
    afterSearch();
}

void WordSearchDialog::acceptSingleMatch() {
    const int rows = rowsUpToTwo(Query);
    model().showFetchedRows();
    if (rows == 1)
        accept();
    else if (rows == 2)
        goToRow(0);
}

void WordSearchDialog::sortByColumn(int column) {
    if (!Query.isActive() || column < 0 || column >= Query.fieldCount())
        return;
    ui::WaitCursor wait;
    QStringList lines = Query.sql();
    putOrderLine(lines, Query.field(column).name());
    reopen([&] {
        Query.setSql(lines);
        Query.open();
    });
}

} // namespace nexar::lookup
