#include "tools/nexar-sql/EditLines.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <editline/readline.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace nexar::sqlconsole {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = 1;
}

bool mayHoldSecret(const QString& line) {
    static const QRegularExpression secret(QStringLiteral("IDENTIFIED|PASSWORD"),
                                           QRegularExpression::CaseInsensitiveOption);
    return secret.match(line).hasMatch();
}

} // namespace

EditLines::EditLines(QString historyFile) : historyFile_(std::move(historyFile)) {
    rl_readline_name = "nexar-sql";
    using_history();
    stifle_history(kHistoryLines);
    if (!historyFile_.isEmpty())
        read_history(QFile::encodeName(historyFile_).constData());
}

EditLines::~EditLines() {
    clear_history();
}

QString EditLines::defaultHistoryFile() {
    if (qEnvironmentVariableIsSet("NEXAR_SQL_HISTORY"))
        return qEnvironmentVariable("NEXAR_SQL_HISTORY");
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral(".nexar_sql_history"));
}

std::optional<QString> EditLines::readLine(const QString& prompt) {
    // Ctrl-C at the prompt drops what is being typed (while a statement runs, InterruptScope acts).
    struct sigaction cancel {};
    struct sigaction previous {};
    cancel.sa_handler = onInterrupt;
    sigemptyset(&cancel.sa_mask);
    sigaction(SIGINT, &cancel, &previous);
    interrupted = 0;
    char* typed = readline(prompt.toLocal8Bit().constData());
    sigaction(SIGINT, &previous, nullptr);
    cancelled_ = interrupted != 0;
    if (cancelled_) {
        std::free(typed);
        std::fputc('\n', stdout);
        return QString();
    }
    if (!typed)
        return std::nullopt;
    const QString line = QString::fromLocal8Bit(typed);
    std::free(typed);
    statement_ << line;
    return line;
}

// A password may stand on a line of its own ("identified" / "by secret;"): the statement is
// judged whole.
void EditLines::statementEnded() {
    const QStringList lines = std::exchange(statement_, {});
    if (mayHoldSecret(lines.join(QLatin1Char(' '))))
        return;
    for (const QString& line : lines)
        remember(line);
}

// Written at once, so that a session ended by a signal keeps what it typed.
void EditLines::remember(const QString& line) {
    if (line.trimmed().isEmpty() || line == lastRemembered_)
        return;
    lastRemembered_ = line;
    add_history(line.toLocal8Bit().constData());
    if (historyFile_.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(historyFile_);
    // Made private before anything is written to it.
    if (const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0600); fd >= 0)
        ::close(fd);
    if (write_history(path.constData()) == 0)
        QFile::setPermissions(historyFile_, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace nexar::sqlconsole
