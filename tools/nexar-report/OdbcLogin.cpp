#include "tools/nexar-report/OdbcLogin.h"

#include "platform/core/Exception.h"
#include "platform/db/ConnectionString.h"
#include "sampledb/HostSession.h"

#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace nexar::reportcli {

namespace {

const QStringList kSecretKeys = {QStringLiteral("PWD"), QStringLiteral("PASSWORD")};

bool isConnectionString(const QString& source) {
    return source.contains(QLatin1Char('='));
}

// A refusal of unixODBC's driver manager (no such data source, no driver) is not about the
// password: asking for one would not help.
bool passwordMightHelp(const Exception& e) {
    return !e.message().contains(QLatin1String("[Driver Manager]"));
}

} // namespace

QString sessionUser(const OdbcLogin& login) {
    if (isConnectionString(login.source)) {
        const QString uid = db::ConnectionString(login.source).value(QStringLiteral("UID"));
        if (!uid.isEmpty())
            return uid.toUpper();
    }
    return login.user;
}

QString shownSource(const QString& source) {
    return isConnectionString(source) ? db::ConnectionString(source).without(kSecretKeys) : source;
}

QString databaseFileOf(const QString& source) {
    return isConnectionString(source)
               ? db::ConnectionString(source).value(QStringLiteral("Database"))
               : QString();
}

std::unique_ptr<db::OdbcConnection> connectOdbc(const OdbcLogin& login,
                                                const PasswordPrompt& prompt) {
    QString server = login.source;
    QString password;
    if (isConnectionString(login.source)) {
        const db::ConnectionString text(login.source);
        for (const QString& key : kSecretKeys)
            if (password.isEmpty())
                password = text.value(key);
        // The password travels apart, so that a driver's echo of it is masked.
        server = text.without(kSecretKeys + QStringList{QStringLiteral("UID")});
    }
    if (password.isEmpty())
        password = qEnvironmentVariable("NEXAR_DB_PASSWORD");
    const QString user = sessionUser(login);
    try {
        return db::OdbcConnection::connect(server, user, password);
    } catch (const Exception& e) {
        if (!password.isEmpty() || !prompt || !passwordMightHelp(e))
            throw;
        const QString typed = prompt(user);
        if (typed.isEmpty())
            throw;
        return db::OdbcConnection::connect(server, user, typed);
    }
}

QString promptOnTerminal(const QString& user) {
    if (!::isatty(STDIN_FILENO))
        return {};
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return {};
    const QByteArray question = QStringLiteral("Password for %1: ").arg(user).toUtf8();
    [[maybe_unused]] auto written = ::write(tty, question.constData(), question.size());
    termios saved{};
    const bool echoOff = ::tcgetattr(tty, &saved) == 0;
    if (echoOff) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    QByteArray answer;
    char c = 0;
    while (::read(tty, &c, 1) == 1 && c != '\n')
        answer += c;
    if (echoOff)
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    written = ::write(tty, "\n", 1);
    ::close(tty);
    const QString text = QString::fromUtf8(answer);
    answer.fill('\0');
    return text;
}

RunnerSession::RunnerSession(const RunOptions& o) {
    if (o.odbc.isEmpty()) {
        embedded_ = std::make_unique<sampledb::HostConnection>(
            sampledb::HostLogin{o.user, static_cast<int>(o.state.empresa), o.language, o.database});
        return;
    }
    const OdbcLogin login{o.odbc, o.user};
    odbc_ = connectOdbc(login, promptOnTerminal);
    const NexarDbConnection native{sizeof(NexarDbConnection), NEXAR_DB_ODBC, odbc_->handle()};
    sampledb::prepareHostSession(native, {sessionUser(login), static_cast<int>(o.state.empresa),
                                          o.language, shownSource(o.odbc)});
}

RunnerSession::~RunnerSession() = default;

db::ConnectionKind RunnerSession::kind() const {
    return odbc_ ? db::ConnectionKind::Odbc : db::ConnectionKind::Embedded;
}

void* RunnerSession::handle() const {
    return odbc_ ? odbc_->handle() : static_cast<void*>(embedded_->handle());
}

} // namespace nexar::reportcli
