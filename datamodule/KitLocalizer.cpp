#include "datamodule/KitLocalizer.h"

#include "platform/ui/QtMessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace nexar::datamodule {

namespace {

const KitLocalizer* activeLocalizer = nullptr;

struct ButtonText {
    const char* id;
    ui::MessageButton button;
};

// Text ids of the kit's message-box buttons.
constexpr ButtonText kButtonTexts[] = {
    {"cxSMsgDlgOK", ui::Ok},         {"cxSMsgDlgCancel", ui::Cancel}, {"cxSMsgDlgYes", ui::Yes},
    {"cxSMsgDlgNo", ui::No},         {"cxSMsgDlgAbort", ui::Abort},   {"cxSMsgDlgRetry", ui::Retry},
    {"cxSMsgDlgIgnore", ui::Ignore}, {"cxSMsgDlgAll", ui::All},
};

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes); // files written on Windows are usually Latin-1
}

QString executableDir() {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.symLinkTarget()).absolutePath();
}

} // namespace

KitLocalizer::~KitLocalizer() {
    if (activeLocalizer == this)
        activeLocalizer = nullptr;
}

bool KitLocalizer::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    languages_.clear();
    tables_.clear();
    const QStringList lines = decode(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            languages_ << line.mid(1, line.size() - 2);
            tables_.append(QHash<QString, QString>());
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !tables_.isEmpty())
            tables_.last().insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return true;
}

void KitLocalizer::selectLanguage(int position) {
    if (languages_.isEmpty()) {
        selected_ = -1;
        return;
    }
    selected_ = std::clamp(position, 0, static_cast<int>(languages_.size()) - 1);
}

QString KitLocalizer::text(const QString& id) const {
    if (selected_ < 0 || selected_ >= tables_.size())
        return {};
    return tables_[selected_].value(id);
}

void KitLocalizer::activate() {
    if (selected_ < 0)
        return;
    active_ = true;
    activeLocalizer = this;
    for (const ButtonText& b : kButtonTexts) {
        const QString caption = text(QString::fromLatin1(b.id));
        if (!caption.isEmpty())
            ui::QtMessageService::setButtonCaption(b.button, caption);
    }
}

QString KitLocalizer::defaultPath() {
    return QDir(executableDir()).filePath(QStringLiteral("traducaodevexpress.ini"));
}

QString kitText(const QString& id) {
    return activeLocalizer ? activeLocalizer->text(id) : QString();
}

} // namespace nexar::datamodule
