// The headless report runner as a user runs it: options, exit statuses, output files.
#include "sampledb/SampleDb.h"
#include "support/OdbcDataSource.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace nexar::test {
namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
    QByteArray bytes; // standard output as written
};

// A database's health and content in brief (each run logs in, so its bytes change).
QString databaseState(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(16).startsWith("SQLite format 3"))
        return QStringLiteral("not a database");
    sqlite3* db = nullptr;
    QString state;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT (SELECT integrity_check FROM pragma_integrity_check), "
                           "(SELECT count(*) FROM \"NEXAR_VEN.ITEM_PEDIDO_LOTE\")",
                           -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            state = QStringLiteral("%1, %2 boxes")
                        .arg(QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))))
                        .arg(sqlite3_column_int(stmt, 1));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return state.isEmpty() ? QStringLiteral("unreadable") : state;
}

bool isSymLink(const QString& path) {
    struct stat s {};
    return ::lstat(QFile::encodeName(path).constData(), &s) == 0 && S_ISLNK(s.st_mode);
}

mode_t typeOf(const QString& path) {
    struct stat s {};
    return ::lstat(QFile::encodeName(path).constData(), &s) == 0 ? (s.st_mode & S_IFMT) : 0;
}

class ReportCliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        database_ = new QString(dir_->file(QStringLiteral("erp.db")));
        sampledb::create(*database_, sampledb::Scale::Tiny);
    }
    static void TearDownTestSuite() {
        delete database_;
        delete dir_;
    }

    Outcome run(QStringList args, bool withDatabase = true, const QString& workingFolder = {},
                const QList<QPair<QString, QString>>& locale = {}) {
        if (withDatabase)
            args.prepend(QStringLiteral("--db=") + *database_);
        QProcess p;
        if (!workingFolder.isEmpty())
            p.setWorkingDirectory(workingFolder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!locale.isEmpty()) {
            for (const char* name : {"LANG", "LC_ALL", "LC_NUMERIC", "LC_TIME", "LANGUAGE"})
                env.remove(QString::fromLatin1(name));
            for (const auto& [name, value] : locale)
                if (!value.isEmpty())
                    env.insert(name, value);
        }
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(NEXAR_REPORT_BINARY), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        const QByteArray out = p.readAllStandardOutput();
        return {p.exitCode(), QString::fromUtf8(out), QString::fromUtf8(p.readAllStandardError()),
                out};
    }

    static TempDir* dir_;
    static QString* database_;
    TempDir out_;
};

TempDir* ReportCliTest::dir_ = nullptr;
QString* ReportCliTest::database_ = nullptr;

TEST_F(ReportCliTest, HelpNeedsNoDisplay) {
    const Outcome r = run({QStringLiteral("--help")}, false);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("--romaneio")));
}

TEST_F(ReportCliTest, WritesAPdfOfTheLoadList) {
    const QString pdf = out_.file(QStringLiteral("conferencia.pdf"));
    const Outcome r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--pdf=") + pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 pages")));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
}

// The share of a page's pixels that are not white, read from the PDF as a picture.
double inkOnFirstPage(const QString& pdf, const QString& prefix) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const QImage page(prefix + QStringLiteral("-1.png"));
    if (page.isNull())
        return -1;
    qint64 ink = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            ink += qGray(page.pixel(x, y)) < 200 ? 1 : 0;
    return static_cast<double>(ink) / (page.width() * page.height());
}

TEST_F(ReportCliTest, BothKindsPrintVisiblePages) {
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftoppm is not installed";
    for (const char* kind : {"analitico", "sintetico"}) {
        SCOPED_TRACE(kind);
        const QString pdf = out_.file(QStringLiteral("%1.pdf").arg(QLatin1String(kind)));
        const Outcome r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--kind=") + kind,
                               QStringLiteral("--pdf=") + pdf});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const double ink = inkOnFirstPage(pdf, out_.file(QLatin1String(kind)));
        EXPECT_GT(ink, 0.01);
        EXPECT_LT(ink, 0.5);
    }
}

// The run command's PDF of both kinds, painted by cairo beside the generator, reads as Qt's
// writer prints it: the same words within 0.2 mm on every page, fonts embedded as searchable
// subsets, and pages with ink on them.
TEST_F(ReportCliTest, BothKindsMatchTheQtDeviceWordForWord) {
    if (!popplerInstalled())
        GTEST_SKIP() << "poppler-utils is not installed";
    for (const char* kind : {"analitico", "sintetico"}) {
        SCOPED_TRACE(kind);
        const QString pdf = out_.file(QStringLiteral("%1.pdf").arg(QLatin1String(kind)));
        const QString qt = out_.file(QStringLiteral("%1-qt.pdf").arg(QLatin1String(kind)));
        // every invoiced order of the sample database: a few pages of each kind
        const QString period = QStringLiteral("--faturamento=01/01/2000..31/12/2099");
        Outcome r = run({period, QStringLiteral("--kind=") + kind, QStringLiteral("--pdf=") + pdf});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        qputenv("NEXAR_PDF_DEVICE", "qt");
        r = run({period, QStringLiteral("--kind=") + kind, QStringLiteral("--pdf=") + qt});
        qunsetenv("NEXAR_PDF_DEVICE");
        ASSERT_EQ(r.status, 0) << r.err.toStdString();

        // the two runs may print different minutes of the clock in their footers
        auto words = [](const QString& file) {
            std::vector<PdfWord> read = pdfWords(file);
            static const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d$"));
            for (PdfWord& w : read)
                if (clock.match(w.text).hasMatch())
                    w.text = QStringLiteral("hh:mm");
            return read;
        };
        const std::vector<PdfWord> expected = words(qt);
        ASSERT_GT(expected.size(), 200u);
        EXPECT_EQ(wordDifferences(expected, words(pdf), 0.2), QStringList());
        int fonts = 0;
        EXPECT_EQ(fontsNotEmbeddedAsSubsets(pdf, &fonts), QStringList());
        EXPECT_GE(fonts, 2);
        const QImage page = renderPage(pdf, 1, out_.file(QLatin1String(kind)));
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(inkShare(page), 0.01);
        EXPECT_LT(inkShare(page), 0.5);
    }
}

TEST_F(ReportCliTest, WritesTheRowsToAWorkbook) {
    const QString xlsx = out_.file(QStringLiteral("conferencia.xlsx"));
    const Outcome r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--xlsx=") + xlsx});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("4 rows")));
    QFile file(xlsx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2).startsWith("PK"));
}

TEST_F(ReportCliTest, DumpsBothKindsAsText) {
    Outcome r = run({QStringLiteral("--romaneio=100")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Romaneio:  100 - ABC1D23 - 14/03/2024")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Total do Pedido:")));
    r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--kind=sintetico"),
             QStringLiteral("--break=pedido")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Conferência de Expedição - Sintético")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Pedido:  5001  Nota Fiscal:  90001")));
}

// --find answers a script: each match's page and printed line, status 0 found, 1 not found.
TEST_F(ReportCliTest, FindPrintsPageAndLineOfEveryMatch) {
    Outcome r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--find=ROMANEIO:  100")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The page header's filter line and both orders' headers.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1\tRomaneio:  100 - ABC1D23")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1\tRomaneio:  100  Pedido:  5001")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("1\tRomaneio:  100  Pedido:  5002")));
    // Accents and case aside, as printed.
    r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--find=conferencia de expedicao")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("1\tConferência de Expedição - Analítico")))
        << r.out.toStdString();
    r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--find=total do pedido:")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), r.out.count(QStringLiteral("Total do Pedido:")));

    for (const QString& absent : {QStringLiteral("2402100002870012"), QStringLiteral("%"),
                                  QStringLiteral("Romaneio_"), QString(3000, QLatin1Char('x'))}) {
        r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--find=") + absent});
        EXPECT_EQ(r.status, 1) << absent.left(20).toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--find=  ")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--find"))) << r.err.toStdString();
    r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--find=100"),
             QStringLiteral("--pdf=") + out_.file(QStringLiteral("x.pdf"))});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(QFileInfo::exists(out_.file(QStringLiteral("x.pdf"))));
}

// A process with no locale of its own (C or POSIX) writes numbers the way the report's
// language does; a locale the user did set wins.
TEST_F(ReportCliTest, NumbersFollowTheLanguageWhereNoLocaleIsSet) {
    const struct {
        const char* variable;
        const char* value;
        const char* language;
        const char* total;
    } cases[] = {{"LANG", "", "1", "TOTAL  110,150  112,300"},
                 {"LANG", "C", "1", "TOTAL  110,150  112,300"},
                 {"LC_ALL", "POSIX", "2", "TOTAL  110,150  112,300"},
                 {"LANG", "", "3", "TOTAL  110.150  112.300"},
                 {"LANG", "en_US.UTF-8", "1", "TOTAL  110.150  112.300"},
                 {"LC_ALL", "pt_BR.UTF-8", "3", "TOTAL  110,150  112,300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value + " language " + c.language);
        const Outcome r =
            run({QStringLiteral("--romaneio=100"),
                 QStringLiteral("--language=") + QLatin1String(c.language)},
                true, {}, {{QString::fromLatin1(c.variable), QString::fromLatin1(c.value)}});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.total))) << r.out.toStdString();
    }
}

TEST_F(ReportCliTest, RefusalsAndEmptyReportsHaveTheirOwnStatus) {
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--regiao=1")}, 3, "É Necessário escolher uma das opções!!!"},
        {{QStringLiteral("--romaneio=100"), QStringLiteral("--producao=10/03/2024..09/03/2024")},
         3,
         "Data de Produção Inválida!!!"},
        {{QStringLiteral("--op=0")}, 3, "É Necessário escolher mais uma das opções"},
        {{QStringLiteral("--linhas=3,x")}, 3, "Linha \"x\" inválida"},
        {{QStringLiteral("--romaneio=987654")}, 4, "Não há nada para Imprimir!!!"},
        {{QStringLiteral("--romaneio=100"), QStringLiteral("--company=99")},
         4,
         "Não há nada para Imprimir!!!"},
        {{QStringLiteral("--romaneio=abc")}, 2, "not a whole number"},
        {{QStringLiteral("--romaneio=100"), QStringLiteral("--kind=sintetico"),
          QStringLiteral("--caixa=1")},
         2,
         "analytic kind only"},
        {{QStringLiteral("--bogus")}, 2, "bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
}

TEST_F(ReportCliTest, AnUnwritablePdfLeavesNoFileAndFails) {
    const QString pdf = out_.file(QStringLiteral("missing-folder/conferencia.pdf"));
    const Outcome r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--pdf=") + pdf});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));

    const Outcome missing =
        run({QStringLiteral("--romaneio=100"), QStringLiteral("--db=") + out_.file("nothing.db")},
            false);
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(QFile::exists(out_.file("nothing.db")));
}

// Reads a FIFO to its end on a thread of its own, as a second program would.
class FifoReader {
public:
    explicit FifoReader(QString path) : path_(std::move(path)) {
        thread_ = std::thread([this] {
            QFile fifo(path_);
            if (fifo.open(QIODevice::ReadOnly))
                bytes_ = fifo.readAll();
            done_ = true;
        });
    }
    ~FifoReader() { finish(); }
    // The bytes read; a writer that never came is stood in for, so nothing waits forever.
    QByteArray finish() {
        while (!done_) {
            if (const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
                fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (thread_.joinable())
            thread_.join();
        return bytes_;
    }

private:
    QString path_;
    QByteArray bytes_;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

// Every kind of output target a careless or hostile user may name: the database must come out
// of it unchanged, and special files must stay what they are.
TEST_F(ReportCliTest, HostileOutputTargetsLoseNothing) {
    const QString db = *database_;
    const QString before = databaseState(db);
    ASSERT_TRUE(before.startsWith(QStringLiteral("ok, "))) << before.toStdString();
    const QString fifo = out_.file(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = out_.file(QStringLiteral("null"));
    // a device node of our own where allowed, else a link to the system's
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    }
    ASSERT_TRUE(QFile::link(db, out_.file(QStringLiteral("link.db"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/stdout"), out_.file(QStringLiteral("stdout"))));
    ASSERT_TRUE(
        QFile::link(out_.file(QStringLiteral("real.pdf")), out_.file(QStringLiteral("new.pdf"))));
    ASSERT_TRUE(QDir(out_.path()).mkdir(QStringLiteral("folder")));
    const QString romaneio = QStringLiteral("--romaneio=100");

    const struct {
        const char* what;
        QStringList args;
        int status;
        const char* message; // on standard error
        std::function<void(const Outcome&)> check;
    } cases[] = {
        {"the database as a PDF", {QStringLiteral("--pdf=") + db}, 1, "database file", {}},
        {"the database by a relative name",
         {QStringLiteral("--xlsx=") + QFileInfo(db).fileName()},
         1,
         "database file",
         {}},
        {"the database through a link",
         {QStringLiteral("--pdf=") + out_.file(QStringLiteral("link.db"))},
         1,
         "database file",
         [&](const Outcome&) { EXPECT_TRUE(isSymLink(out_.file(QStringLiteral("link.db")))); }},
        {"the database's write-ahead log",
         {QStringLiteral("--dump=") + db + QStringLiteral("-wal")},
         1,
         "database file",
         [&](const Outcome&) {
             QFile wal(db + QStringLiteral("-wal"));
             EXPECT_FALSE(wal.open(QIODevice::ReadOnly) && wal.readAll().contains("=== Page"));
         }},
        {"standard output, PDF",
         {QStringLiteral("--pdf=-")},
         0,
         "standard output: 1 pages",
         [](const Outcome& r) { EXPECT_TRUE(r.bytes.startsWith("%PDF-")); }},
        {"standard output, workbook",
         {QStringLiteral("--xlsx"), QStringLiteral("-")},
         0,
         "standard output: 4 rows",
         [](const Outcome& r) { EXPECT_TRUE(r.bytes.startsWith("PK")); }},
        {"standard output, text",
         {QStringLiteral("--dump"), QStringLiteral("-"), QStringLiteral("--quiet")},
         0,
         "",
         [](const Outcome& r) { EXPECT_TRUE(r.out.contains(QStringLiteral("Romaneio:  100"))); }},
        {"a link to /dev/stdout",
         {QStringLiteral("--dump=") + out_.file(QStringLiteral("stdout"))},
         0,
         "",
         [&](const Outcome& r) {
             EXPECT_TRUE(r.out.contains(QStringLiteral("Romaneio:  100")));
             EXPECT_TRUE(isSymLink(out_.file(QStringLiteral("stdout"))));
         }},
        {"a device node",
         {QStringLiteral("--xlsx=") + device},
         0,
         "",
         [&](const Outcome&) { EXPECT_NE(typeOf(device), mode_t(S_IFREG)); }},
        {"a link to a file not there yet",
         {QStringLiteral("--pdf=") + out_.file(QStringLiteral("new.pdf"))},
         0,
         "",
         [&](const Outcome&) {
             EXPECT_TRUE(isSymLink(out_.file(QStringLiteral("new.pdf"))));
             QFile real(out_.file(QStringLiteral("real.pdf")));
             ASSERT_TRUE(real.open(QIODevice::ReadOnly));
             EXPECT_TRUE(real.read(5).startsWith("%PDF-"));
         }},
        {"a folder", {QStringLiteral("--pdf=") + out_.file("folder")}, 1, "is a folder", {}},
        {"a missing folder",
         {QStringLiteral("--xlsx=") + out_.file(QStringLiteral("missing/x.xlsx"))},
         1,
         "does not exist",
         [&](const Outcome&) { EXPECT_FALSE(QFileInfo::exists(out_.file("missing"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList args = c.args;
        args << romaneio;
        const Outcome r = run(args, true, QFileInfo(db).absolutePath());
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        if (c.check)
            c.check(r);
        EXPECT_EQ(databaseState(db), before) << "the database changed";
    }

    // A FIFO is written into; another program reads what the report wrote.
    FifoReader reader(fifo);
    const Outcome r = run({romaneio, QStringLiteral("--pdf=") + fifo});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(reader.finish().startsWith("%PDF-"));
    EXPECT_EQ(typeOf(fifo), mode_t(S_IFIFO));

    const QStringList leftovers =
        QDir(out_.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(' ').toStdString();
    EXPECT_EQ(databaseState(db), before);
}

// SIGTERM while the workbook is written takes the hidden partial file with it. The run is held
// still at a FIFO no one reads, its partial file in a scratch folder of its own.
TEST_F(ReportCliTest, AnInterruptedWorkbookLeavesNoPartialFile) {
    const QString fifo = out_.file(QStringLiteral("parado.xlsx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), out_.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NEXAR_REPORT_BINARY),
            {QStringLiteral("--db=") + *database_, QStringLiteral("--romaneio=100"),
             QStringLiteral("--xlsx=") + fifo});
    ASSERT_TRUE(p.waitForStarted(30000));
    const auto partials = [&] {
        return QDir(out_.path())
            .entryList({QStringLiteral(".nexar-*")}, QDir::Files | QDir::Hidden);
    };
    for (int i = 0; i < 3000 && partials().isEmpty() && p.state() == QProcess::Running; ++i)
        QThread::msleep(10);
    ASSERT_FALSE(partials().isEmpty()) << p.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "ended by the signal";
    EXPECT_TRUE(partials().isEmpty()) << partials().join(' ').toStdString();
    EXPECT_EQ(typeOf(fifo), mode_t(S_IFIFO));
}

// What is wrong with a database that cannot serve, said in so many words.
TEST_F(ReportCliTest, ADatabaseThatCannotServeSaysWhy) {
    const QString empty = out_.file(QStringLiteral("vazio.db"));
    const QString text = out_.file(QStringLiteral("texto.db"));
    const QString readOnly = out_.file(QStringLiteral("somente-leitura.db"));
    QFile(empty).open(QIODevice::WriteOnly);
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, only text\n");
    }
    ASSERT_TRUE(QFile::copy(*database_, readOnly));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // root writes whatever the permissions say; an immutable file stops it too
    bool readOnlyWorks = ::access(QFile::encodeName(readOnly).constData(), W_OK) != 0;
    const QString chattr = QStandardPaths::findExecutable(QStringLiteral("chattr"));
    if (!readOnlyWorks && !chattr.isEmpty())
        readOnlyWorks = QProcess::execute(chattr, {QStringLiteral("+i"), readOnly}) == 0;

    const struct {
        QString database;
        const char* message;
    } cases[] = {
        {empty, "is not an ERP database"},
        {text, "is not an ERP database"},
        {readOnly, "needs write access to log in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        if (c.database == readOnly && !readOnlyWorks) {
            ADD_FAILURE() << "no way to make a read-only file here";
            continue;
        }
        const Outcome r =
            run({QStringLiteral("--db=") + c.database, QStringLiteral("--romaneio=100")}, false);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
    if (!chattr.isEmpty())
        QProcess::execute(chattr, {QStringLiteral("-i"), readOnly});
}

// Another program holds the write lock for a second: the run waits for it instead of failing.
TEST_F(ReportCliTest, WaitsForALockHeldByAnotherProgram) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QProcess holder;
    holder.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import sqlite3, sys, time\n"
                                         "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                         "c.execute('BEGIN EXCLUSIVE')\n"
                                         "print('locked', flush=True)\n"
                                         "time.sleep(1)\n"
                                         "c.execute('COMMIT')\n"),
                          *database_});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_TRUE(holder.readAllStandardOutput().startsWith("locked"));
    const Outcome r = run({QStringLiteral("--romaneio=100"), QStringLiteral("--quiet")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Romaneio:  100")));
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitCode(), 0);
}

// The print date and time of a page: the only text two runs of one report may differ in.
QString withoutPrintTime(QString dump) {
    static const QRegularExpression moment(
        QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d(:\\d\\d)?"));
    return dump.replace(moment, QStringLiteral("<printed>"));
}

// Production runs the report through ODBC; Debian's SQLite ODBC driver on the same file must give
// the very pages the embedded database gives, by data source name and by connection string.
TEST_F(ReportCliTest, ThroughOdbcPrintsWhatTheDatabaseFilePrints) {
    if (!OdbcDataSource::driverInstalled())
        GTEST_SKIP() << "libsqliteodbc is not installed";
    const OdbcDataSource source(out_.path(), *database_);
    const QStringList reports[] = {
        {QStringLiteral("--romaneio=100")},
        {QStringLiteral("--romaneio=100"), QStringLiteral("--kind=sintetico"),
         QStringLiteral("--break=pedido"), QStringLiteral("--user=VENDAS")},
    };
    for (const QStringList& report : reports) {
        const Outcome embedded = run(report);
        ASSERT_EQ(embedded.status, 0) << embedded.err.toStdString();
        for (const QString& odbc : {source.dataSource(), source.connectionString()}) {
            const Outcome viaOdbc =
                run(QStringList{QStringLiteral("--odbc=") + odbc} + report, false);
            ASSERT_EQ(viaOdbc.status, 0) << odbc.toStdString() << "\n" << viaOdbc.err.toStdString();
            EXPECT_EQ(withoutPrintTime(viaOdbc.out).toStdString(),
                      withoutPrintTime(embedded.out).toStdString())
                << odbc.toStdString();
            EXPECT_TRUE(viaOdbc.err.isEmpty()) << viaOdbc.err.toStdString();
        }
    }
}

// Wherever the password comes from, no message shows it, also when the connection fails.
TEST_F(ReportCliTest, AnOdbcPasswordNeverShows) {
    if (!OdbcDataSource::driverInstalled())
        GTEST_SKIP() << "libsqliteodbc is not installed";
    const OdbcDataSource source(out_.path(), *database_);
    const QString secret = QStringLiteral("Zq9s3cretPw");
    const QString missing = QStringLiteral("DRIVER=NexarSQLite3;Database=%1;NoCreat=1")
                                .arg(out_.file(QStringLiteral("nada.db")));
    const struct {
        QString source;
        bool inEnvironment;
        int status;
    } cases[] = {
        {source.connectionString() + QStringLiteral(";PWD=") + secret, false, 0},
        {source.connectionString() + QStringLiteral(";PWD={") + secret + QStringLiteral(";x}"),
         false, 0},
        {source.dataSource(), true, 0},
        {missing + QStringLiteral(";PWD=") + secret, false, 1},
        {missing, true, 1},
        {QStringLiteral("NoSuchSource"), true, 1},
    };
    for (const auto& c : cases) {
        if (c.inEnvironment)
            qputenv("NEXAR_DB_PASSWORD", secret.toUtf8());
        const Outcome r =
            run({QStringLiteral("--odbc"), c.source, QStringLiteral("--romaneio=100")}, false);
        qunsetenv("NEXAR_DB_PASSWORD");
        EXPECT_EQ(r.status, c.status) << c.source.toStdString() << "\n" << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(secret) || r.err.contains(secret)) << c.source.toStdString();
        if (c.status != 0) {
            EXPECT_FALSE(r.err.isEmpty()) << c.source.toStdString();
        }
    }
}

TEST_F(ReportCliTest, TakesOneDatabaseOnly) {
    const Outcome both = run({QStringLiteral("--odbc=DSN=x"), QStringLiteral("--romaneio=100")});
    EXPECT_EQ(both.status, 2);
    EXPECT_TRUE(both.err.contains(QStringLiteral("--db"))) << both.err.toStdString();
    const Outcome none = run({QStringLiteral("--romaneio=100")}, false);
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.err.contains(QStringLiteral("--odbc"))) << none.err.toStdString();
}

} // namespace
} // namespace nexar::test
