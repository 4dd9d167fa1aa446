/*
 * Builds the base report window: a white tool bar of speed buttons, a print dialog working on the
 * form's own printer, a translation table and Enter-key navigation. Each button click goes through
 * dispatchClick, which looks up the handler stored for that button at click time and runs it under
 * runGuarded. The constructor binds default handlers; at the first Polish event FormCreate moves
 * the view and print handlers into EventoVisualizaFilho and EventoImprimeFilho and binds
 * ExecutaVisualiza and ExecutaImprime in their place, which call them through runGuardedHandler.
 * That guard first takes the focus off the active control, then calls abortSilently if a command
 * is already running.
 */
#include "forms/PrintForm5.h"

#include "forms/Preview.h"
#include "forms/PrintForm5Texts.h"
#include "forms/SpeedButton.h"
#include "platform/core/Exception.h"
#include "platform/report/Fonts.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace nexar::forms {

namespace {

// Builds the button through makeSpeedButton with two empty texts and the style's standard icon,
// then gives it a 16×16 icon and a bold 11-pixel font. Most captions are bound later in
// buildTexts.
QToolButton* speedButton(QWidget* parent, const char* name, QStyle::StandardPixmap glyph) {
    QToolButton* b = makeSpeedButton(parent, QLatin1String(name), QString(), QString(),
                                     parent->style()->standardIcon(glyph));
    b->setIconSize(QSize(16, 16));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    b->setFont(font);
    return b;
}

QFrame* whiteFrame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    // Without autoFillBackground the Window colour set below is never painted, and the frame shows
    // its parent's background.
    f->setAutoFillBackground(true);
    QPalette palette = f->palette();
    palette.setColor(QPalette::Window, Qt::white);
    f->setPalette(palette);
    return f;
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    report::installFontSubstitutions();
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    resize(481, 199);
    buildToolBar();
    // The dialog edits printer_, so whatever the user picks there, the page range included, stays
    // in printer() for later printing.
    PrintDialog1 = new QPrintDialog(&printer_, this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Must come after buildToolBar, because the table binds properties of the buttons created
    // there.
    buildTexts();
    navigation_ = new ui::EnterNavigation(this);
    // FormKeyPress is virtual, so a derived window's override sees each key first and calls the
    // base for Enter navigation.
    navigation_->setKeyPreview([this](QChar& key) { FormKeyPress(this, key); });

    // These defaults call the virtual click methods. A derived window may rebind them in its
    // constructor, and FormCreate later captures whatever is bound at that point.
    setClickHandler(B_Visualiza, [this](QObject* s) { B_VisualizaClick(s); });
    setClickHandler(B_Imprime, [this](QObject* s) { B_ImprimeClick(s); });
    setClickHandler(B_Sair, [this](QObject* s) { B_SairClick(s); });
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::buildToolBar() {
    Panel_ToolBar = whiteFrame(this, "Panel_ToolBar");
    // Tall enough for the buttons' icon and caption in every language.
    Panel_ToolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Panel_TopToolBar = whiteFrame(Panel_ToolBar, "Panel_TopToolBar");
    // A 5-pixel white strip above the row of buttons.
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar1 = whiteFrame(Panel_ToolBar, "ToolBar1");
    B_Visualiza = speedButton(ToolBar1, "B_Visualiza", QStyle::SP_FileDialogContentsView);
    B_Imprime = speedButton(ToolBar1, "B_Imprime", QStyle::SP_FileDialogDetailedView);
    B_Exportar = speedButton(ToolBar1, "B_Exportar", QStyle::SP_DialogSaveButton);
    B_Exportar->setText(QStringLiteral("E&xportar"));
    B_Exportar->setToolTip(QStringLiteral("Exportar"));
    // Export and send are hidden here; only view, print and exit show by default.
    B_Exportar->setVisible(false);
    B_Envia = speedButton(ToolBar1, "B_Envia", QStyle::SP_ArrowForward);
    B_Envia->setVisible(false);
    B_Sair = speedButton(ToolBar1, "B_Sair", QStyle::SP_DialogCloseButton);
    ToolButton1 = new QFrame(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFixedWidth(8);
    ToolButton1->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    Bevel_Panel = new QFrame(this);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);

    auto* buttons = new QHBoxLayout(ToolBar1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(5);
    // The order added is the left-to-right order. ToolButton1 is an 8-pixel sunken separator after
    // exit, and the stretch keeps the row on the left.
    for (QWidget* w : std::initializer_list<QWidget*>{B_Visualiza, B_Imprime, B_Exportar, B_Envia,
                                                      B_Sair, ToolButton1})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* bar = new QVBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addWidget(Panel_TopToolBar);
    bar->addWidget(ToolBar1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Bevel_Panel);
    layout->addStretch();

    // The handler is looked up on each click, so setClickHandler takes effect without reconnecting
    // the signal.
    for (QToolButton* b : {B_Visualiza, B_Imprime, B_Exportar, B_Envia, B_Sair})
        connect(b, &QToolButton::clicked, this, [this, b] { dispatchClick(b); });
}

void TF_Print_Form5::buildTexts() {
    siLang_F_Print_Form5 = new ui::TranslationTable(this);
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    using T = ui::TranslationTable::Texts;
    auto* t = siLang_F_Print_Form5;
    // Each Texts triple follows the order of the language codes given to the setter below: pt, es,
    // en.
    t->addProperty(this, "windowTitle", T{"Relatorio", "Reporte", "Report"});
    t->addProperty(B_Visualiza, "text", T{"&Visualiza", "&Ver", "&View"});
    t->addProperty(
        B_Visualiza, "toolTip",
        T{"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"});
    t->addProperty(B_Imprime, "text", T{"&Imprime", "&Imprime", "&Print"});
    t->addProperty(B_Imprime, "toolTip",
                   T{"Imprimir o relatório", "Imprimir el informe", "Print the report"});
    t->addProperty(B_Envia, "text", T{"&Envia", "&Envia", "&Send"});
    t->addProperty(B_Envia, "toolTip", T{"Enviar E-mail", "Enviar correo", "Send E-mail"});
    t->addProperty(B_Sair, "text", T{"&Sair", "&Salir", "E&xit"});
    t->addProperty(B_Sair, "toolTip",
                   T{"Fechar a janela", "Cierre la ventana", "Close the window"});
    // The message boxes follow the window's language.
    t->addSetter(
        this, [t](const QString&) { applyMessageDialogTexts(t->language()); }, T{"pt", "es", "en"});
}

void TF_Print_Form5::setClickHandler(QAbstractButton* button, ClickHandler handler) {
    // QHash::emplace replaces an existing entry, so binding a button twice keeps only the last
    // handler.
    handlers_.emplace(button, std::move(handler));
}

TF_Print_Form5::ClickHandler TF_Print_Form5::clickHandler(QAbstractButton* button) const {
    // An unbound button yields an empty function, which dispatchClick checks before calling it.
    return handlers_.value(button);
}

void TF_Print_Form5::dispatchClick(QAbstractButton* button) {
    // The handler is copied before it runs, so it stays alive even if it rebinds its own button
    // through setClickHandler.
    const ClickHandler handler = handlers_.value(button);
    if (handler)
        ui::runGuarded(button, [&] { handler(button); });
}

bool TF_Print_Form5::event(QEvent* e) {
    // Polish comes once, before the first show, after every constructor has run.
    if (e->type() == QEvent::Polish && !created_)
        ui::runGuarded(this, [this] { FormCreate(); });
    return QDialog::event(e);
}

void TF_Print_Form5::FormCreate() {
    // Without this check a second call would capture the Executa wrappers themselves as the child
    // handlers.
    if (created_)
        return;
    created_ = true;
    EventoVisualizaFilho = clickHandler(B_Visualiza);
    EventoImprimeFilho = clickHandler(B_Imprime);
    setClickHandler(B_Visualiza, [this](QObject* s) { ExecutaVisualiza(s); });
    setClickHandler(B_Imprime, [this](QObject* s) { ExecutaImprime(s); });
    BotaoClicado = false;
}

void TF_Print_Form5::setVisible(bool visible) {
    // placed_ limits the sizing and centring to the first show; later shows keep wherever the user
    // moved the window.
    if (visible && !placed_) {
        placed_ = true;
        fixSizeAndCentre();
    }
    QDialog::setVisible(visible);
}

void TF_Print_Form5::fixSizeAndCentre() {
    // Polishing may run FormCreate here, and activating the layout makes size() reflect the layout
    // before it is frozen.
    ensurePolished();
    if (layout())
        layout()->activate();
    // A fixed single border: the window keeps the size its layout gave it.
    setFixedSize(size().expandedTo(minimumSizeHint()));
    // On the screen, not on the owner: the host's owner window is a hidden helper.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Example: an available area of 1920×1040 at (0,0) has centre (959,519), and a 481×199 window
    // has rect centre (240,99), so the top-left is (719,420).
    QPoint topLeft = area.center() - rect().center();
    // Larger than the screen: the title bar stays reachable.
    topLeft.setX(std::max(topLeft.x(), area.left()));
    topLeft.setY(std::max(topLeft.y(), area.top()));
    move(topLeft);
}

void TF_Print_Form5::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The derived FormShow runs only after the base show handling has finished.
    ui::runGuarded(this, [this] { FormShow(); });
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* e) {
    // A report window is no dialog to dismiss: Esc does nothing here.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Accepting the key keeps QDialog::keyPressEvent from calling reject(), which would close
        // the window.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& key) {
    // The key is passed by reference, so handleEnter can change what the focused control receives.
    navigation_->handleEnter(key);
}

void TF_Print_Form5::leaveActiveControl() {
    QWidget* active = focusWidget();
    if (!active)
        return;
    // The control's exit handler runs now; its failure, already reported, ends the command.
    bool failed = false;
    // The global exception handler is swapped out only for the clearFocus call. Any failure is
    // recorded and still passed on to the previous handler, or logged when there is none.
    const ui::ExceptionHandler previous = ui::exceptionHandler();
    ui::setExceptionHandler([&](QObject* sender, const std::exception& error) {
        failed = true;
        if (previous)
            previous(sender, error);
        else
            qWarning("%s", error.what());
    });
    // Clearing the focus runs the control's focus-out handling now, before the command starts.
    active->clearFocus();
    ui::setExceptionHandler(previous);
    // A control that fails, or that keeps the focus, ends the command before the handler runs.
    if (failed || active->hasFocus())
        abortSilently();
}

void TF_Print_Form5::runGuardedHandler(QObject* sender, const ClickHandler& handler) {
    leaveActiveControl();
    // BotaoClicado stays set while a handler runs, so a command arriving in the meantime is
    // aborted instead of running on top of it.
    if (BotaoClicado)
        abortSilently();
    BotaoClicado = true;
    try {
        if (handler)
            handler(sender);
    } catch (...) {
        // The flag is reset on both exits, so a handler that throws does not leave view and print
        // locked.
        BotaoClicado = false;
        throw;
    }
    BotaoClicado = false;
}

void TF_Print_Form5::ExecutaVisualiza(QObject* sender) {
    runGuardedHandler(sender, EventoVisualizaFilho);
}

void TF_Print_Form5::ExecutaImprime(QObject* sender) {
    runGuardedHandler(sender, EventoImprimeFilho);
}

void TF_Print_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject*) {
    // The result is ignored; the user's settings stay in printer_.
    PrintDialog1->exec();
}

void TF_Print_Form5::Preview(QObject*, report::Report& report, const report::DataSources& sources) {
    // The window goes away also when the preview fails.
    auto window = std::make_unique<TF_Preview>(this);
    window->Execute(report, sources);
}

} // namespace nexar::forms
