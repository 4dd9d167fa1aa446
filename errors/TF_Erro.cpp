#include "errors/TF_Erro.h"
#include "datamodule/DataBaseAlias.h"

#include "errors/ErrorStatements.h"
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <memory>

namespace nexar::errors {

TF_Erro* F_Erro = nullptr;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QColor kNavy(0, 0, 128);

QString messageOf(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

QString unknownFailure() {
    return QStringLiteral("Unknown failure");
}

// A soft white-to-grey wash with a navy band on the left and a thin navy border, behind the
// whole window.
QPixmap backgroundPicture(const QSize& size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient wash(0, 0, 0, size.height());
    wash.setColorAt(0, Qt::white);
    wash.setColorAt(1, QColor(232, 236, 244));
    painter.fillRect(picture.rect(), wash);
    QLinearGradient band(0, 0, 140, 0);
    band.setColorAt(0, kNavy);
    band.setColorAt(1, QColor(64, 80, 160));
    painter.fillRect(QRect(0, 0, 140, size.height()), band);
    painter.setPen(kNavy);
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

// The text's lines, each followed by CR LF, as a memo hands its lines over.
QString memoLinesText(const QString& text) {
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines.join(kCrLf) + kCrLf;
}

// Line breaks of any convention start a new line in the memo.
QString memoText(QString text) {
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void execute(const QStringList& sql) {
    db::Query q(datamodule::dataBaseAlias());
    q.setSql(sql);
    q.exec();
}

QString wordingOf(const QString& message) {
    db::Query q(datamodule::dataBaseAlias());
    q.setSql(mensagemErroSql());
    q.paramByName(QStringLiteral("1")).setText(message);
    q.open();
    return q.fieldByName(QStringLiteral("mensagem")).asString();
}

} // namespace

QString informacoesTecnicas(const QString& mensagemExibida, const QString& mensagemTecnica) {
    return QStringLiteral("****** Mensagem Exibida ******") + kCrLf +
           memoLinesText(mensagemExibida) + kCrLf + kCrLf +
           QStringLiteral("****** Mensagem Técnica ******") + kCrLf + mensagemTecnica + kCrLf;
}

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    buildWindow();
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::buildWindow() {
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(backgroundPicture(size()));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, kNavy);
    memoPalette.setColor(QPalette::Base, Qt::transparent);
    Memo1->setPalette(memoPalette);
    Memo1->viewport()->setAutoFillBackground(false);
    Memo1->installEventFilter(this);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPalette = SpeedButton1->palette();
    buttonPalette.setColor(QPalette::ButtonText, kNavy);
    SpeedButton1->setPalette(buttonPalette);
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this,
                       [this](bool) { SpeedButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Shown in the menu; the key itself reaches Fechar1 through the memo's filter.
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Fechar1->setShortcutContext(Qt::WidgetShortcut);
    ui::connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                       [this](bool) { Copiarinformaestcnicas1Click(); });
    ui::connectGuarded(Fechar1, &QAction::triggered, this, [this](bool) { SpeedButton1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

bool TF_Erro::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Fechar1->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Erro::SpeedButton1Click() {
    accept();
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    QGuiApplication::clipboard()->setText(
        informacoesTecnicas(Memo1->toPlainText(), sMensagemTecnica));
}

void TF_Erro::Translate(QObject*, const std::exception& E) {
    pending_.append(messageOf(E));
    showPending();
}

void TF_Erro::showPending() {
    // The message window never opens twice at once, and one accounting run never starts inside
    // another: what cannot be shown now waits for the window or run on screen to end.
    for (qsizetype i = 0; i < pending_.size() && !messageShowing_;) {
        if (isAccountingError(pending_[i]) && accountingRunning_) {
            ++i;
            continue;
        }
        handle(pending_.takeAt(i));
        i = 0;
    }
}

bool TF_Erro::isAccountingError(const QString& message) {
    return message.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive);
}

void TF_Erro::handle(const QString& message) {
    try {
        if (isAccountingError(message))
            accountingRoad(message);
        else
            messageRoad(message);
    } catch (const std::exception& failure) {
        sMensagemTecnica = message + kCrLf + messageOf(failure);
        showMessageWindow(message);
    } catch (...) {
        sMensagemTecnica = message + kCrLf + unknownFailure();
        showMessageWindow(message);
    }
}

void TF_Erro::messageRoad(const QString& message) {
    sMensagemTecnica = message;
    QString wording;
    try {
        wording = wordingOf(message);
    } catch (const std::exception& failure) {
        // Without the database's wording the raw text is still better than nothing.
        sMensagemTecnica = message + kCrLf + messageOf(failure);
        wording = message;
    }
    showMessageWindow(wording);
}

void TF_Erro::accountingRoad(const QString& message) {
    QStringList failures;
    auto attempt = [&failures](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& failure) {
            failures << messageOf(failure);
        } catch (...) {
            failures << unknownFailure();
        }
    };
    accountingRunning_ = true;
    attempt([] { execute(gravaInconsistenciaSql()); });
    if (failures.isEmpty())
        attempt([this] {
            auto window =
                std::make_unique<TF_ProcessarContabilizacaoInconsistencia>(parentWidget());
            if (window->MostraInconsistencias())
                window->exec();
        });
    // The recorded rows go whatever happened above.
    attempt([] { execute(zeraInconsistenciaSql()); });
    accountingRunning_ = false;
    if (failures.isEmpty())
        return;
    sMensagemTecnica = message + kCrLf + failures.join(kCrLf);
    showMessageWindow(message);
}

void TF_Erro::showMessageWindow(const QString& shown) {
    Memo1->setPlainText(memoText(shown));
    Memo1->setFocus();
    // Centred on the screen, whatever window the failure came from.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    messageShowing_ = true;
    exec();
    messageShowing_ = false;
}

} // namespace nexar::errors
