// The module's whole path in production shape: the host connects through unixODBC and Debian's
// SQLite ODBC driver to a generated ERP database and hands the SQLHDBC to DBSync; every statement
// of the module then runs through the driver and must answer exactly as the embedded driver
// answers it on the same file.
#include "datamodule/DataModuleLibrary.h"
#include "datamodule/SessionUtils.h"
#include "include/nexar_module.h"
#include "module/Startup.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "sampledb/HostSession.h"
#include "sampledb/SampleDb.h"
#include "support/OdbcDataSource.h"
#include "support/TempDir.h"
#include "testing/StatementCatalog.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

using namespace nexar;

namespace {

QStringList corpus(const QString& relativePath) {
    QFile file(QStringLiteral(NEXAR_CORPUS_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// The statements of the module: the shipping report's own catalogue (every template with every
// filter, the slaughter summary, searches, code descriptions, the window's statements) and the
// session statements, each with the parameters the module binds.
std::vector<shipping::CatalogStatement> moduleStatements() {
    std::vector<shipping::CatalogStatement> out = shipping::shippingStatementCatalog();
    for (const char* name : {"NomeEmpresa", "EmpresaAtual", "UsuarioBanco"}) {
        shipping::CatalogStatement s{
            QLatin1String(name), corpus(QStringLiteral("statements/%1.sql").arg(name)), {}};
        s.params.byName(QStringLiteral("EMPRESA")).setFloat(1);
        out.push_back(std::move(s));
    }
    return out;
}

// Every row as text.
QList<QStringList> rowsOf(const QString& alias, const shipping::CatalogStatement& s) {
    db::Query q(alias);
    q.setSql(s.sql);
    for (const db::Param& p : s.params.all())
        q.params().byName(p.name()) = p;
    QList<QStringList> rows;
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (int c = 0; c < q.fieldCount(); ++c)
            row << q.fieldNames()[c] + "=" + q.field(c).value().toString();
        rows << row;
    }
    return rows;
}

class OdbcPipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::OdbcDataSource::driverInstalled())
            GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
        path_ = dir_.file("erp.db");
        sampledb::create(path_, sampledb::Scale::Tiny);
        source_ = std::make_unique<test::OdbcDataSource>(dir_.path(), path_);
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        const QByteArray text = source_->connectionString().toUtf8();
        ASSERT_TRUE(
            SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)text.constData(), SQL_NTS,
                                           nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)));
        host_ = {sizeof(NexarDbConnection), NEXAR_DB_ODBC, dbc_};
        sampledb::prepareHostSession(host_, {"GERENTE", 1, 3, path_});
        module::InicializaModulo();
    }
    void TearDown() override {
        module::releaseModule();
        reference_.reset();
        if (reference_handle_)
            sqlite3_close(reference_handle_);
        if (dbc_) {
            SQLDisconnect(dbc_);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        }
        if (env_)
            SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }
    // The same file through the embedded driver, with the same host session.
    void openReference() {
        ASSERT_EQ(sqlite3_open_v2(path_.toUtf8().constData(), &reference_handle_,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sampledb::prepareHostSession(reference_handle_, {"GERENTE", 1, 3, path_});
        reference_ = std::make_unique<db::Database>("Reference");
        reference_->attach(db::ConnectionKind::Embedded, reference_handle_);
    }

    test::TempDir dir_;
    QString path_;
    std::unique_ptr<test::OdbcDataSource> source_;
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    NexarDbConnection host_{};
    sqlite3* reference_handle_ = nullptr;
    std::unique_ptr<db::Database> reference_;
};

TEST_F(OdbcPipelineTest, ModuleRunsEveryStatementThroughTheDriverAsTheEmbeddedDriverDoes) {
    module::bindHost(&host_);
    db::Database& database = datamodule::DataModule_Library->Database1;
    EXPECT_TRUE(database.isAttached());
    EXPECT_EQ(database.connection().driverName(), "ODBC");
    EXPECT_EQ(database.paramValue("LANGUAGE"), "3") << "the host's parameters were taken over";

    EXPECT_EQ(datamodule::UsuarioBanco(), "GERENTE");
    EXPECT_EQ(datamodule::EmpresaAtual(), Variant(1));
    EXPECT_FALSE(datamodule::NomeEmpresa(1).isEmpty());
    EXPECT_NEAR(datamodule::DataHoraServidor(), datetime::now(), 1.0 / 1440);

    openReference();
    int withRows = 0;
    for (const shipping::CatalogStatement& s : moduleStatements()) {
        SCOPED_TRACE(s.name.toStdString());
        ASSERT_FALSE(s.sql.isEmpty());
        try {
            const QList<QStringList> expected = rowsOf("Reference", s);
            EXPECT_EQ(rowsOf("Data_Base", s), expected);
            withRows += expected.isEmpty() ? 0 : 1;
        } catch (const Exception& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    EXPECT_GE(withRows, 10) << "the comparison must see real rows";
}

TEST_F(OdbcPipelineTest, RoleAndBlocksRunInsideTheDriversConnection) {
    module::bindHost(&host_);
    db::Query role{QStringLiteral("Data_Base")};
    role.setSql({"SET ROLE NEXAR_USER IDENTIFIED BY WRONGPASSWORD1"});
    try {
        role.exec();
        FAIL() << "a wrong role password was accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("ORA-01979")) << e.what();
        EXPECT_FALSE(e.message().contains("WRONGPASSWORD1")) << e.what();
    }
    db::Query block{QStringLiteral("Data_Base")};
    block.setSql({"BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:e); END;"});
    block.paramByName("e").setFloat(2);
    block.exec();
    EXPECT_EQ(datamodule::EmpresaAtual(), Variant(2));

    db::Query failing{QStringLiteral("Data_Base")};
    failing.setSql({"BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(3); DELETE nada_existe; END;"});
    EXPECT_THROW(failing.exec(), EDatabaseError);
    EXPECT_EQ(datamodule::EmpresaAtual(), Variant(2)) << "the failed block was rolled back";
}

} // namespace
