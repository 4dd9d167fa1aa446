/*
 * Builds the report preview window: a tool bar with exit, print, paging and zoom controls, the
 * report viewer, a find bar that starts hidden, a status strip and a popup menu whose actions
 * double as window shortcuts. Execute attaches a report at page width, maximizes the window and
 * runs it modally. Rendering starts on the first entry into the page box NumEdit1 after each show,
 * or from a zero-delay timer, with Executed letting it start once. The page box is where the focus
 * returns after most actions; eventFilter takes its Enter and navigation keys to move the viewer,
 * and the viewer's page changes are written back into it. The find bar drives a PageSearch on the
 * viewer whose changes rebuild the match counter.
 */
#include "forms/Preview.h"

#include "forms/NumEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/WindowShortcuts.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace nexar::forms {

namespace {

// Page Up and Page Down in the page box scroll ten single steps of the vertical scroll bar within
// a page.
constexpr int kBigStep = 10; // Page Up/Down scroll ten line increments

using Texts = ui::TranslationTable::Texts;
// The find bar's words, in the languages of the report windows' tool bars.
enum FindText { CountOf, NotFound };
// Rows are indexed by FindText, so the enum and the rows keep the same order; in CountOf, %1 is
// the match's place and %2 the total.
const Texts kFindTexts[] = {
    {QStringLiteral("%1 de %2"), QStringLiteral("%1 de %2"), QStringLiteral("%1 of %2")},
    {QStringLiteral("Não encontrado"), QStringLiteral("No encontrado"),
     QStringLiteral("Not found")},
};

// Sets the object name and returns the same widget, so creation and naming fit in one expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, QStyle::StandardPixmap icon) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFixedSize(65, 50);
    // Tool bar buttons take no focus, so clicking them leaves the keyboard focus in the page box.
    b->setFocusPolicy(Qt::NoFocus);
    QFont font = b->font();
    font.setBold(true);
    b->setFont(font);
    QPalette palette = b->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    b->setPalette(palette);
    return b;
}

QToolButton* pageButton(QWidget* parent, const char* name, const QString& hint,
                        Qt::ArrowType arrow) {
    auto* b = named(new QToolButton(parent), name);
    b->setToolTip(hint);
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    b->setFixedSize(25, 25);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QFrame* panel(QWidget* parent, const char* name, int width, int height) {
    auto* p = named(new QFrame(parent), name);
    p->setFixedSize(width, height);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return p;
}

QLabel* caption(QWidget* parent, const char* name, const QString& text) {
    auto* l = named(new QLabel(text, parent), name);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(palette);
    return l;
}

} // namespace

// ZoomChange recognises the first three items by their text and reads the others as percentages,
// so both must change together.
const QStringList& TF_Preview::ZoomItems() {
    static const QStringList items = {QStringLiteral("Largura da Página"),
                                      QStringLiteral("Página Inteira"),
                                      QStringLiteral("Tamanho Normal"),
                                      QStringLiteral("10%"),
                                      QStringLiteral("25%"),
                                      QStringLiteral("50%"),
                                      QStringLiteral("75%"),
                                      QStringLiteral("100%"),
                                      QStringLiteral("150%")};
    return items;
}

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    resize(979, 692);
    buildToolBar();
    // The viewer is created after the tool bar and before the find bar and the menu, which both
    // use it.
    ppViewer1 = named(new report::Viewer(this), "ppViewer1");
    ppViewer1->setStatusTexts({QStringLiteral("Gerando o relatório..."),
                               QStringLiteral("Página %1 - %2 registros"), QStringLiteral(" de %1"),
                               QStringLiteral("%1 página(s)"),
                               QStringLiteral("Gerando... %1 páginas")});
    // The viewer takes no focus, so paging and scrolling keys keep reaching the page box and its
    // event filter.
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFixedHeight(15);
    L_Status = named(new QLabel(QStringLiteral("..."), Panel1), "L_Status");
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    statusLayout->addWidget(L_Status);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    // The viewer is the only stretching item; tool bar, find bar and status strip keep their
    // heights.
    layout->addWidget(ppViewer1, 1);
    buildFindBar();
    layout->addWidget(FindBar);
    layout->addWidget(Panel1);
    buildMenu();
    ui::giveWindowShortcutsPriority(this);

    ui::connectGuarded(ppViewer1, &report::Viewer::pageChanged, this,
                       [this](int) { ppViewer1PageChange(); });
    ui::connectGuarded(ppViewer1, &report::Viewer::statusChanged, this,
                       [this](const QString&) { ppViewer1StatusChange(); });
    // Entering the page box starts rendering once per show; leaving it goes to the typed page.
    NumEdit1->OnEnter = [this](TNumEdit*) { NumEdit1Enter(); };
    NumEdit1->OnExit = [this](TNumEdit*) { NumEdit1Exit(); };
    // Keys reach eventFilter before the page box, so Enter and navigation keys are taken before
    // its key filter could refuse them.
    NumEdit1->installEventFilter(this);
}

void TF_Preview::buildFindBar() {
    FindBar = named(new QFrame(this), "FindBar");
    FindBar->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    L_Find = caption(FindBar, "L_Find", QString());
    E_Find = named(new QLineEdit(FindBar), "E_Find");
    E_Find->setFixedWidth(240);
    auto findButton = [this](const char* name, Qt::ArrowType arrow) {
        auto* b = named(new QToolButton(FindBar), name);
        b->setArrowType(arrow);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    B_FindPrevious = findButton("B_FindPrevious", Qt::UpArrow);
    B_FindNext = findButton("B_FindNext", Qt::DownArrow);
    L_FindCount = named(new QLabel(FindBar), "L_FindCount");
    L_FindCount->setMinimumWidth(110);
    B_FindClose = named(new QToolButton(FindBar), "B_FindClose");
    B_FindClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    B_FindClose->setAutoRaise(true);
    B_FindClose->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(FindBar);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(L_Find);
    row->addWidget(E_Find);
    row->addWidget(B_FindPrevious);
    row->addWidget(B_FindNext);
    row->addWidget(L_FindCount);
    row->addStretch();
    row->addWidget(B_FindClose);
    // The bar starts hidden; Localizar1Click shows it and CloseFindBar hides it again.
    FindBar->hide();

    // The table is a child of the find bar and keeps the listed properties in the current
    // language.
    auto* t = new ui::TranslationTable(FindBar);
    t->addProperty(
        L_Find, "text",
        {QStringLiteral("Localizar:"), QStringLiteral("Buscar:"), QStringLiteral("Find:")});
    t->addProperty(E_Find, "toolTip",
                   {QStringLiteral("Texto a localizar no relatório"),
                    QStringLiteral("Texto a buscar en el informe"),
                    QStringLiteral("Text to find in the report")});
    t->addProperty(
        B_FindPrevious, "text",
        {QStringLiteral("Anterior"), QStringLiteral("Anterior"), QStringLiteral("Previous")});
    t->addProperty(B_FindPrevious, "toolTip",
                   {QStringLiteral("Ocorrência anterior (Shift+F3)"),
                    QStringLiteral("Coincidencia anterior (Mayús+F3)"),
                    QStringLiteral("Previous match (Shift+F3)")});
    t->addProperty(
        B_FindNext, "text",
        {QStringLiteral("Próxima"), QStringLiteral("Siguiente"), QStringLiteral("Next")});
    t->addProperty(B_FindNext, "toolTip",
                   {QStringLiteral("Próxima ocorrência (F3)"),
                    QStringLiteral("Siguiente coincidencia (F3)"),
                    QStringLiteral("Next match (F3)")});
    t->addProperty(B_FindClose, "toolTip",
                   {QStringLiteral("Fechar a busca (Esc)"),
                    QStringLiteral("Cerrar la búsqueda (Esc)"),
                    QStringLiteral("Close find (Esc)")});

    // The search works on the viewer's pages, so the viewer must exist before this call.
    Search = new report::PageSearch(ppViewer1);
    // The counter's words follow a language switch too.
    t->addSetter(
        L_FindCount, [this](const QString&) { ShowFindCount(); }, Texts{"", "", ""});
    ui::connectGuarded(Search, &report::PageSearch::changed, this, [this] { ShowFindCount(); });
    // Every edit of the box restarts the search with the new text.
    ui::connectGuarded(E_Find, &QLineEdit::textChanged, this,
                       [this](const QString& text) { Search->setText(text); });
    ui::connectGuarded(B_FindNext, &QToolButton::clicked, this, [this](bool) { FindNext(); });
    ui::connectGuarded(B_FindPrevious, &QToolButton::clicked, this,
                       [this](bool) { FindPrevious(); });
    ui::connectGuarded(B_FindClose, &QToolButton::clicked, this, [this](bool) { CloseFindBar(); });
    // Enter and Shift+Enter in the box are handled in eventFilter.
    E_Find->installEventFilter(this);
}

QString TF_Preview::findText(int index) const {
    // Picks the row's entry for the main dispatcher's current language.
    return ui::TranslationTable::pick(kFindTexts[index], ui::LanguageDispatcher::main().language());
}

TF_Preview::~TF_Preview() {
    // The viewer is stopped before the window's children are destroyed; done stops it as well when
    // the dialog ends.
    ppViewer1->stop();
}

void TF_Preview::buildToolBar() {
    ToolBar1 = named(new QFrame(this), "ToolBar1");
    ToolBar1->setFixedHeight(55);
    ToolBar1->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    B_Sair = toolButton(ToolBar1, "B_Sair", QStringLiteral("&Sair"),
                        QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton);
    B_Imprime =
        toolButton(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                   QStringLiteral("Imprimir o relatório"), QStyle::SP_FileDialogDetailedView);
    ToolButton7 = named(new QFrame(ToolBar1), "ToolButton7");
    ToolButton7->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    Panel4 = named(new QFrame(ToolBar1), "Panel4");
    Panel4->setFixedSize(543, 50);

    Panel2 = panel(Panel4, "Panel2", 155, 49);
    Label2 = caption(Panel2, "Label2", QStringLiteral("Paginação"));
    SpeedButton3 =
        pageButton(Panel2, "SpeedButton3", QStringLiteral("Primeira página"), Qt::UpArrow);
    SpeedButton4 =
        pageButton(Panel2, "SpeedButton4", QStringLiteral("Página anterior"), Qt::LeftArrow);
    NumEdit1 = named(new TNumEdit(Panel2), "NumEdit1");
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setFixedSize(34, 24);
    // The page box shows whole page numbers, centred, starting at 1.
    NumEdit1->SetAlignment(Qt::AlignHCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    QFont editFont = NumEdit1->font();
    editFont.setBold(true);
    editFont.setPointSize(10);
    NumEdit1->setFont(editFont);
    NumEdit1->SetValue(1);
    SpeedButton5 =
        pageButton(Panel2, "SpeedButton5", QStringLiteral("Próxima página"), Qt::RightArrow);
    SpeedButton6 =
        pageButton(Panel2, "SpeedButton6", QStringLiteral("Última página"), Qt::DownArrow);
    auto* paging = new QVBoxLayout(Panel2);
    paging->setContentsMargins(3, 1, 3, 1);
    paging->setSpacing(1);
    paging->addWidget(Label2);
    auto* pagingRow = new QHBoxLayout;
    pagingRow->setSpacing(1);
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                       static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                       static_cast<QWidget*>(SpeedButton6)})
        pagingRow->addWidget(w);
    paging->addLayout(pagingRow);

    Panel3 = panel(Panel4, "Panel3", 138, 49);
    // The list is as wide as its longest item in the window's font, and the panel grows with it.
    Panel3->setMinimumWidth(138);
    Panel3->setMaximumWidth(QWIDGETSIZE_MAX);
    Panel3->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Label3 = caption(Panel3, "Label3", QStringLiteral("Zoom"));
    cbZoom = named(new QComboBox(Panel3), "cbZoom");
    cbZoom->setToolTip(QStringLiteral("Zoom"));
    cbZoom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbZoom->setMinimumWidth(124);
    cbZoom->addItems(ZoomItems());
    auto* zoom = new QVBoxLayout(Panel3);
    zoom->setContentsMargins(3, 1, 3, 1);
    zoom->setSpacing(1);
    zoom->addWidget(Label3);
    zoom->addWidget(cbZoom);

    auto* panels = new QHBoxLayout(Panel4);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->addWidget(Panel2);
    panels->addWidget(Panel3);
    panels->addStretch();

    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(B_Sair);
    bar->addWidget(B_Imprime);
    bar->addWidget(ToolButton7);
    bar->addWidget(Panel4);
    bar->addStretch();

    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(); });
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this](bool) { B_ImprimeClick(); });
    ui::connectGuarded(SpeedButton3, &QToolButton::clicked, this,
                       [this](bool) { SpeedButton3Click(); });
    ui::connectGuarded(SpeedButton4, &QToolButton::clicked, this,
                       [this](bool) { SpeedButton4Click(); });
    ui::connectGuarded(SpeedButton5, &QToolButton::clicked, this,
                       [this](bool) { SpeedButton5Click(); });
    ui::connectGuarded(SpeedButton6, &QToolButton::clicked, this,
                       [this](bool) { SpeedButton6Click(); });
    // activated comes only from the user's choice, including the current item chosen again, so the
    // zoom is reapplied then too.
    ui::connectGuarded(cbZoom, &QComboBox::activated, this, [this](int) { ZoomChange(); });
}

void TF_Preview::buildMenu() {
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    auto item = [this](const char* name, const QString& text, const QKeySequence& key) {
        QAction* a = PopupMenu1->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // the window's own: the shortcut works wherever the focus is
        return a;
    };
    Imprime1 = item("Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Irparapgina1 = item("Irparapgina1", QStringLiteral("Ir para página ..."),
                        QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Localizar1 =
        item("Localizar1", QStringLiteral("Localizar ..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    PopupMenu1->addSeparator();
    // Esc goes to Sair1Click, which closes the find bar first and the window only when the bar is
    // hidden.
    Sair1 = item("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    // Actions in no menu, added to the window only for their shortcuts.
    auto hidden = [this](const char* name, const QKeySequence& key) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    LocalizarProxima1 = hidden("LocalizarProxima1", QKeySequence(Qt::Key_F3));
    LocalizarAnterior1 = hidden("LocalizarAnterior1", QKeySequence(Qt::SHIFT | Qt::Key_F3));
    ui::connectGuarded(Localizar1, &QAction::triggered, this, [this](bool) { Localizar1Click(); });
    ui::connectGuarded(LocalizarProxima1, &QAction::triggered, this, [this](bool) { FindNext(); });
    ui::connectGuarded(LocalizarAnterior1, &QAction::triggered, this,
                       [this](bool) { FindPrevious(); });
    // Printing from the menu clicks the tool bar button, so both go through B_ImprimeClick.
    ui::connectGuarded(Imprime1, &QAction::triggered, this, [this](bool) { B_Imprime->click(); });
    ui::connectGuarded(Irparapgina1, &QAction::triggered, this,
                       [this](bool) { Irparapgina1Click(); });
    ui::connectGuarded(Zoom1, &QAction::triggered, this, [this](bool) { Zoom1Click(); });
    ui::connectGuarded(Sair1, &QAction::triggered, this, [this](bool) { Sair1Click(); });
    // Right clicks on the window and on the viewer open the same menu, placed at the click in
    // screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    ppViewer1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto popup = [this](QWidget* source) {
        return [this, source](const QPoint& pos) { PopupMenu1->popup(source->mapToGlobal(pos)); };
    };
    connect(this, &QWidget::customContextMenuRequested, this, popup(this));
    connect(ppViewer1, &QWidget::customContextMenuRequested, this, popup(ppViewer1));
}

void TF_Preview::Attach(report::Report& report, const report::DataSources& sources) {
    ppViewer1->setReport(&report, sources);
    // Each attached report starts at page width, which FormShow mirrors by selecting the first
    // zoom item.
    ppViewer1->setZoomMode(report::Viewer::ZoomMode::PageWidth);
}

int TF_Preview::Execute(report::Report& report, const report::DataSources& sources) {
    Attach(report, sources);
    // The window opens maximized and runs modally; the result is exec's.
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs on every show and re-arms the render for that show.
    ui::runGuarded(this, [this] { FormShow(); });
}

void TF_Preview::FormShow() {
    Executed = false;
    // The viewer is already at page width: select the item without applying it.
    const QSignalBlocker block(cbZoom);
    cbZoom->setCurrentIndex(0);
    // Focusing the page box runs its OnEnter, which starts rendering through NumEdit1Enter.
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // Where the window gets no focus (no window manager), the page box's enter never comes.
    QTimer::singleShot(0, this, [this] {
        ui::runGuarded(this, [this] {
            if (!Executed)
                NumEdit1Enter();
        });
    });
}

void TF_Preview::done(int result) {
    // The viewer is stopped before the dialog ends, whichever way it is closed.
    ppViewer1->stop();
    QDialog::done(result);
}

void TF_Preview::NumEdit1Enter() {
    // Executed lets rendering start once per show, whether the page box entry or the timer in
    // FormShow comes first.
    if (Executed)
        return;
    Executed = true;
    ppViewer1->render();
}

void TF_Preview::NumEdit1Exit() {
    // The value is truncated to int; the page box has 0 decimals, so its text 3 goes to page 3.
    ppViewer1->gotoPage(static_cast<int>(NumEdit1->GetValue()));
}

bool TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    // The keypad modifier is ignored, but any other besides Ctrl breaks the match: Ctrl+Home goes
    // to the first page, Ctrl+Shift+Home only scrolls to the top.
    const bool onlyCtrl = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    // Enter goes to the typed page while the focus stays in the box; taken here, it never reaches
    // the box's key filter, which would refuse it with a beep.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        return true;
    case Qt::Key_PageUp:
        // At the top of a page, Page Up moves to the previous page and shows its bottom; on the
        // first page the page number does not change and the view stays put.
        if (v->value() == 0) {
            const int before = ppViewer1->absolutePageNo();
            ppViewer1->priorPage();
            if (ppViewer1->absolutePageNo() != before)
                v->setValue(v->maximum());
        } else {
            v->setValue(v->value() - kBigStep * v->singleStep());
        }
        return true;
    case Qt::Key_PageDown:
        // At the bottom of a page, Page Down moves to the next page and shows its top.
        if (v->value() == v->maximum()) {
            ppViewer1->nextPage();
            v->setValue(0);
        } else {
            v->setValue(v->value() + kBigStep * v->singleStep());
        }
        return true;
    case Qt::Key_End:
        if (onlyCtrl)
            ppViewer1->lastPage();
        else
            v->setValue(v->maximum());
        return true;
    case Qt::Key_Home:
        if (onlyCtrl)
            ppViewer1->firstPage();
        else
            v->setValue(0);
        return true;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        return true;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        return true;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        return true;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        return true;
    default:
        // Other keys go on to the page box.
        return false;
    }
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == E_Find && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Enter is taken in the find box; other keys go on to it.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Shift+Enter searches backwards, as Shift+F3 does.
        const bool back = key->modifiers() & Qt::ShiftModifier;
        ui::runGuarded(this, [&] { back ? FindPrevious() : FindNext(); });
        return true;
    }
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool taken = false;
        // A key not taken here reaches the page box as usual.
        ui::runGuarded(this, [&] { taken = NumEdit1KeyDown(key->key(), key->modifiers()); });
        return taken;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::ppViewer1PageChange() {
    // The page box follows page changes from any source; SetValue selects everything when the box
    // is focused.
    NumEdit1->SetValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange() {
    L_Status->setText(ppViewer1->statusText());
}

void TF_Preview::SpeedButton3Click() {
    ppViewer1->firstPage();
}
void TF_Preview::SpeedButton4Click() {
    ppViewer1->priorPage();
}
void TF_Preview::SpeedButton5Click() {
    ppViewer1->nextPage();
}
void TF_Preview::SpeedButton6Click() {
    ppViewer1->lastPage();
}

void TF_Preview::ZoomChange() {
    const QString text = cbZoom->currentText();
    // 75% is chopped to 75; Tamanho Normal means 100 percent.
    if (text == QStringLiteral("Largura da Página"))
        ppViewer1->setZoomMode(report::Viewer::ZoomMode::PageWidth);
    else if (text == QStringLiteral("Página Inteira"))
        ppViewer1->setZoomMode(report::Viewer::ZoomMode::WholePage);
    else if (text == QStringLiteral("Tamanho Normal"))
        ppViewer1->setZoomPercentage(100);
    else
        ppViewer1->setZoomPercentage(QStringView(text).chopped(1).toInt());
    // The focus returns to the page box so the paging keys work again.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick() {
    ppViewer1->print();
}

void TF_Preview::B_SairClick() {
    close();
}

void TF_Preview::Irparapgina1Click() {
    // The page box's focus-in rewrites and selects its text, ready for a page number.
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click() {
    cbZoom->setFocus(Qt::ShortcutFocusReason);
}

} // namespace nexar::forms

namespace nexar::forms {

void TF_Preview::Localizar1Click() {
    // Whether the bar was hidden is read before show() changes it.
    const bool opening = FindBar->isHidden();
    FindBar->show();
    E_Find->setFocus(Qt::ShortcutFocusReason);
    E_Find->selectAll();
    // Closing ended the search: the text left in the box is looked for again.
    if (opening && Search->text() != E_Find->text())
        Search->setText(E_Find->text());
}

void TF_Preview::FindNext() {
    // While the bar is hidden, F3 and Shift+F3 open it instead of searching.
    if (FindBar->isHidden()) {
        Localizar1Click();
        return;
    }
    Search->next();
}

void TF_Preview::FindPrevious() {
    if (FindBar->isHidden()) {
        Localizar1Click();
        return;
    }
    Search->previous();
}

void TF_Preview::CloseFindBar() {
    FindBar->hide();
    // Clearing the search text ends the search, which Localizar1Click relies on when the bar is
    // opened again.
    Search->setText(QString());
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::Sair1Click() {
    if (FindBar->isVisible())
        CloseFindBar();
    else
        B_Sair->click();
}

void TF_Preview::ShowFindCount() {
    // Without an active search the counter is empty.
    if (!Search->active()) {
        L_FindCount->clear();
        return;
    }
    const bool complete = Search->complete();
    const int count = Search->count();
    // Not found is shown only once every page has been searched.
    if (complete && count == 0) {
        L_FindCount->setText(findText(NotFound));
        return;
    }
    const QLocale locale;
    const int number = Search->currentNumber();
    // The place is only known once the pages before it are searched.
    const QString place = number > 0  ? locale.toString(number)
                          : count > 0 ? QStringLiteral("…")
                                      : QStringLiteral("0");
    // While the search runs, the total carries a plus: 3 matches so far with the place unknown
    // read "… of 3+" in English, and a finished search at the second of 5 reads "2 of 5".
    const QString total = locale.toString(count) + (complete ? QString() : QStringLiteral("+"));
    L_FindCount->setText(findText(CountOf).arg(place, total));
}

} // namespace nexar::forms
