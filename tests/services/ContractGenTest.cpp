#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Generation {
    int exitCode;
    QString errors;
};

Generation generate(const QString& dir, const QByteArray& catalogue) {
    const QString path = dir + QStringLiteral("/Unit.contract");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(catalogue);
    file.close();
    QProcess generator;
    generator.start(QStringLiteral(NEXAR_PYTHON),
                    {QStringLiteral(NEXAR_CONTRACTGEN), path, QStringLiteral("--out"),
                     dir + QStringLiteral("/out")});
    EXPECT_TRUE(generator.waitForFinished(30000));
    return {generator.exitCode(), QString::fromUtf8(generator.readAllStandardError())};
}

TEST(ContractGen, RefusesBrokenCataloguesSayingWhereAndWhy) {
    const struct {
        const char* catalogue;
        const char* message;
    } cases[] = {
        {"unit U\nclass A ns=urn:a\nmember x Missing 5\n", "Unit.contract:3: unknown type Missing"},
        {"unit U\nmember x string 5\n", "Unit.contract:2: member outside a class"},
        {"unit U\nclass A ns=@nowhere\n", "Unit.contract:2: unknown namespace @nowhere"},
        {"unit U\nclass A ns=urn:a\nmember x string 5 item=y\n",
         "Unit.contract:3: item name on a member that is no array"},
        {"unit U\nclass A ns=urn:a\nclass A ns=urn:a\n", "Unit.contract:3: A declared twice"},
        {"unit U\nstyle plain\nclass A ns=urn:a\nmember x boolean\n",
         "plain members are wide strings or integers"},
        {"unit U\nclass A base=E ns=urn:a\nenum E ns=urn:a values=X\n", "base E is not a class"},
        {"unit U\nparam x string\n", "Unit.contract:2: parameter outside an operation"},
        {"unit U\nwidget W\n", "Unit.contract:2: unknown keyword widget"},
        {"class A ns=urn:a\n", "no unit line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catalogue);
        nexar::test::TempDir dir;
        const Generation run = generate(dir.path(), c.catalogue);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/out/U_register.cpp")))
            << "nothing half-made";
    }
}

TEST(ContractGen, WritesTheRegistrationCallsInCatalogueOrder) {
    nexar::test::TempDir dir;
    const Generation run =
        generate(dir.path(), "unit U\n"
                             "namespace t http://t/\n"
                             "interface I 1-2-3 ns=@t encoding=utf-8 action=@{t}I/%operationName% "
                             "options=document metadata=yes\n"
                             "op Get R\n"
                             "param n int\n"
                             "param s string\n"
                             "param k K\n"
                             "class R ns=@t xml=Rx\n"
                             "member Items ArrayOfR 5 item=Rx\n"
                             "array ArrayOfR R ns=@t\n"
                             "enum K ns=@t values=A,B\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile file(dir.path() + QStringLiteral("/out/U_register.cpp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList expected{
        QStringLiteral(R"({Interface, &ti::I, "http://t/", "utf-8")"),
        QStringLiteral(R"({SOAPAction, &ti::I, "http://t/I/%operationName%")"),
        QStringLiteral(R"({InvokeOptions, &ti::I, "", "", "", "", 1})"),
        QStringLiteral(R"({Method, &ti::I, "Get", "", "[ReturnName=\"GetResult\"]", "", 5})"),
        QStringLiteral(R"({Param, &ti::I, "Get", "s", "", "", 4})"),
        QStringLiteral(R"({Param, &ti::I, "Get", "k", "", "[Namespace=\"http://t/\"]", 0})"),
        QStringLiteral(
            R"({Param, &ti::I, "Get", "GetResult", "", "[Namespace=\"http://t/\"]", 4})"),
        QStringLiteral(R"({Class, &ti::R, "http://t/", "R", "Rx", "", 0})"),
        QStringLiteral(R"({PropName, &ti::R, "Items", "[ArrayItemName=\"Rx\"]")"),
        QStringLiteral(R"({XSInfo, &ti::ArrayOfR, "http://t/", "ArrayOfR", "")"),
        QStringLiteral(R"({XSInfo, &ti::K, "http://t/", "K", "")"),
    };
    qsizetype at = 0;
    for (const QString& step : expected) {
        const qsizetype found = text.indexOf(step, at);
        EXPECT_GE(found, 0) << step.toStdString();
        if (found >= 0)
            at = found;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("\"n\""))) << "a plain integer has no entry";
}

} // namespace
