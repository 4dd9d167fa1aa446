// The headless report runner as a user runs it: options, exit statuses, output files.
#include "sampledb/SampleDb.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace nexar::test {
namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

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

    Outcome run(QStringList args, bool withDatabase = true,
                const QList<QPair<QString, QString>>& locale = {}) {
        if (withDatabase)
            args.prepend(QStringLiteral("--db=") + *database_);
        QProcess p;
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
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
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
                true, {{QString::fromLatin1(c.variable), QString::fromLatin1(c.value)}});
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

} // namespace
} // namespace nexar::test
