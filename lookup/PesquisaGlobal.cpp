/*
 * Implements the lookup dialog whose statement the caller writes into Query directly. The
 * constructor builds a search row with a word box, a search button and three mode radio buttons,
 * plus two popup menus. It wires the button, F3, Return and header clicks. When WordSearch is set,
 * the word is turned into a LIKE pattern and bound to :WordSearch before each reopen. Open runs
 * the modal loop, records every column of the current row for GetResults, and closes the query on
 * every exit through a scope guard.
 */
#include "lookup/PesquisaGlobal.h"

#include "lookup/LookupSql.h"
#include "lookup/StatementSort.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace nexar::lookup {

namespace {

QRadioButton* modeOption(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QLatin1String(name));
    radio->setToolTip(hint);
    return radio;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : LookupDialogBase(QStringLiteral("DBGrid1"), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    DBGrid1 = grid();
    setModel(new ui::QueryTableModel(Query));
    toolbar()->addStretch(1);
    buildSearchRow();
    body()->addWidget(DBGrid1, 1);
    buildMenus();
    ui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this](bool) { search(); });
    ui::connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                       [this](int column) { sortByColumn(column); });
    resize(426, 336);
    // Centres the dialog on the primary screen's available area; with no primary screen the
    // position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TF_PesquisaGlobal::buildSearchRow() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    // The filter lets eventFilter turn Return in the word box into Localizar1 instead of accepting
    // the dialog.
    Word_Search->installEventFilter(this);
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 =
        modeOption(Panel1, "RadioButton1", QStringLiteral("Conteúdo"),
                   QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2 =
        modeOption(Panel1, "RadioButton2", QStringLiteral("Iniciado por"),
                   QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 =
        modeOption(Panel1, "RadioButton3", QStringLiteral("Finalizado por"),
                   QStringLiteral("Considera o final do campo para executar a pesquisa"));
    // Conteúdo is the default, and bindWord treats "neither of the other two checked" as a
    // contains pattern.
    RadioButton1->setChecked(true);

    auto* modes = new QVBoxLayout;
    modes->setSpacing(0);
    modes->addWidget(Label1);
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        modes->addWidget(radio);
    row->addWidget(Word_Search, 1);
    row->addWidget(B_Pesquisa);
    row->addLayout(modes);
    body()->addWidget(Panel1);
}

void TF_PesquisaGlobal::buildMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = addMenuAction(PopupMenu1, QStringLiteral("Pesquisar1"),
                               QStringLiteral("&Pesquisar"), QKeySequence(Qt::Key_F3));
    OK1 = addMenuAction(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"),
                        QKeySequence(Qt::Key_Return));
    Cancela1 = addMenuAction(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                             QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = addMenuAction(PopupMenu2, QStringLiteral("Localizar1"),
                               QStringLiteral("&Localizar"), QKeySequence(Qt::Key_Return));

    // The grid's menu: its F3 works while the grid has the focus.
    DBGrid1->addAction(Pesquisar1);
    Pesquisar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, [this](bool) { search(); });
    ui::connectGuarded(OK1, &QAction::triggered, this, [this](bool) { accept(); });
    ui::connectGuarded(Cancela1, &QAction::triggered, this, [this](bool) { reject(); });
    // Searches and then moves the focus to the grid. enterAccepts then answers true, so the next
    // Return accepts the chosen row.
    ui::connectGuarded(Localizar1, &QAction::triggered, this, [this](bool) {
        search();
        DBGrid1->setFocus(Qt::OtherFocusReason);
    });
    setPopupMenu(DBGrid1, PopupMenu1);
    setPopupMenu(Word_Search, PopupMenu2);
}

bool TF_PesquisaGlobal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both the main Return key and keypad Enter search. Returning true consumes the key so it
        // does not go on to the dialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Localizar1->trigger();
            return true;
        }
    }
    return LookupDialogBase::eventFilter(watched, event);
}

bool TF_PesquisaGlobal::enterAccepts() const {
    // Return accepts only from the grid; in the word box the event filter turns it into a search.
    return DBGrid1->hasFocus();
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    LookupDialogBase::showEvent(event);
    ui::runGuarded(this, [this] {
        Pesquisar1->setEnabled(WordSearch);
        // The word is cleared before bindWord, so the first open binds the bare pattern, for
        // example "%%" under Conteúdo, which matches any non-null text.
        Word_Search->clear();
        // Without WordSearch the search row is hidden and Pesquisar1 disabled, so the statement is
        // just reopened.
        Panel1->setVisible(WordSearch);
        if (WordSearch) {
            Word_Search->setFocus(Qt::OtherFocusReason);
            bindWord();
        } else {
            DBGrid1->setFocus(Qt::OtherFocusReason);
        }
        reopen();
    });
}

void TF_PesquisaGlobal::bindWord() {
    // The word is upper-cased and trimmed before the wildcards are added. For example, " ab "
    // under "Iniciado por" becomes "AB%" and under "Finalizado por" becomes "%AB".
    const QString x = trimBlanks(format::upperAscii(Word_Search->text()));
    QString pattern;
    if (RadioButton2->isChecked())
        pattern = x + QLatin1Char('%');
    else if (RadioButton3->isChecked())
        pattern = QLatin1Char('%') + x;
    else
        pattern = QLatin1Char('%') + x + QLatin1Char('%');
    Query.paramByName(QStringLiteral("WordSearch")).setText(pattern);
}

void TF_PesquisaGlobal::search() {
    // This does nothing when WordSearch is false, in line with Pesquisar1 being disabled then.
    if (!WordSearch)
        return;
    ui::WaitCursor wait;
    bindWord();
    reopen();
}

void TF_PesquisaGlobal::sortByColumn(int column) {
    // Ignores clicks while the query is closed and sections outside the field range.
    if (!Query.isActive() || column < 0 || column >= Query.fieldCount())
        return;
    ui::WaitCursor wait;
    const QStringList previous = Query.sql();
    // The sorted text is derived from the current statement, and the current one is kept so it can
    // be restored on failure.
    const QString sorted = resortStatement(previous, Query.field(column).name());
    try {
        reopen([&] {
            Query.setSql({sorted});
            Query.open();
        });
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        ui::showMessage(this, windowTitle(), QStringLiteral("Erro no filtro!"),
                        ui::MessageIcon::Critical);
        // After the message, the previous statement is reopened so the grid keeps showing rows.
        reopen([&] {
            Query.setSql(previous);
            Query.open();
        });
    }
}

Variant TF_PesquisaGlobal::Open() {
    // The guard closes the query on cancel as well as after the row's values have been read.
    const auto closeAtEnd = qScopeGuard([this] { closeQuery(); });
    if (exec() != Accepted)
        return {};
    // ResultField is 1-based; ResultField 1 reads column 0.
    const Variant result = currentValue(ResultField - 1);
    QList<Variant> row;
    for (int i = 0; i < Query.fieldCount(); ++i)
        row << currentValue(i);
    // results_ changes only on OK, so a cancel leaves the previously accepted row for GetResults.
    results_ = row;
    return result;
}

Variant TF_PesquisaGlobal::GetResults(int column) const {
    // The valid range is 1 to the number of columns kept; before any accepted Open every column
    // throws. The message shows the 0-based index, so GetResults(0) reports "(-1)".
    if (column < 1 || column > results_.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(column - 1));
    return results_.at(column - 1);
}

} // namespace nexar::lookup
