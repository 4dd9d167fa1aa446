#include "forms/Preview.h"

#include "forms/NumEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WindowShortcuts.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace nexar::forms {

namespace {

constexpr int kBigStep = 10; // Page Up/Down scroll ten line increments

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
    ppViewer1 = named(new report::Viewer(this), "ppViewer1");
    ppViewer1->setStatusTexts({QStringLiteral("Gerando o relatório..."),
                               QStringLiteral("Página %1 - %2 registros"), QStringLiteral(" de %1"),
                               QStringLiteral("%1 página(s)"),
                               QStringLiteral("Gerando... %1 páginas")});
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
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);
    buildMenu();
    ui::giveWindowShortcutsPriority(this);

    ui::connectGuarded(ppViewer1, &report::Viewer::pageChanged, this,
                       [this](int) { ppViewer1PageChange(); });
    ui::connectGuarded(ppViewer1, &report::Viewer::statusChanged, this,
                       [this](const QString&) { ppViewer1StatusChange(); });
    NumEdit1->OnEnter = [this](TNumEdit*) { NumEdit1Enter(); };
    NumEdit1->OnExit = [this](TNumEdit*) { NumEdit1Exit(); };
    NumEdit1->installEventFilter(this);
}

TF_Preview::~TF_Preview() {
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
    PopupMenu1->addSeparator();
    Sair1 = item("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    ui::connectGuarded(Imprime1, &QAction::triggered, this, [this](bool) { B_Imprime->click(); });
    ui::connectGuarded(Irparapgina1, &QAction::triggered, this,
                       [this](bool) { Irparapgina1Click(); });
    ui::connectGuarded(Zoom1, &QAction::triggered, this, [this](bool) { Zoom1Click(); });
    ui::connectGuarded(Sair1, &QAction::triggered, this, [this](bool) { B_Sair->click(); });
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
    ppViewer1->setZoomMode(report::Viewer::ZoomMode::PageWidth);
}

int TF_Preview::Execute(report::Report& report, const report::DataSources& sources) {
    Attach(report, sources);
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::runGuarded(this, [this] { FormShow(); });
}

void TF_Preview::FormShow() {
    Executed = false;
    // The viewer is already at page width: select the item without applying it.
    const QSignalBlocker block(cbZoom);
    cbZoom->setCurrentIndex(0);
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
    ppViewer1->stop();
    QDialog::done(result);
}

void TF_Preview::NumEdit1Enter() {
    if (Executed)
        return;
    Executed = true;
    ppViewer1->render();
}

void TF_Preview::NumEdit1Exit() {
    ppViewer1->gotoPage(static_cast<int>(NumEdit1->GetValue()));
}

bool TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    const bool onlyCtrl = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        return true;
    case Qt::Key_PageUp:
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
        return false;
    }
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool taken = false;
        ui::runGuarded(this, [&] { taken = NumEdit1KeyDown(key->key(), key->modifiers()); });
        return taken;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::ppViewer1PageChange() {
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
    if (text == QStringLiteral("Largura da Página"))
        ppViewer1->setZoomMode(report::Viewer::ZoomMode::PageWidth);
    else if (text == QStringLiteral("Página Inteira"))
        ppViewer1->setZoomMode(report::Viewer::ZoomMode::WholePage);
    else if (text == QStringLiteral("Tamanho Normal"))
        ppViewer1->setZoomPercentage(100);
    else
        ppViewer1->setZoomPercentage(QStringView(text).chopped(1).toInt());
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick() {
    ppViewer1->print();
}

void TF_Preview::B_SairClick() {
    close();
}

void TF_Preview::Irparapgina1Click() {
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click() {
    cbZoom->setFocus(Qt::ShortcutFocusReason);
}

} // namespace nexar::forms
