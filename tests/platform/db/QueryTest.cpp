#include "DbFixture.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"

using namespace nexar;
using nexar::test::DbFixture;

namespace {

class QueryTest : public DbFixture {
protected:
    db::Query q{QStringLiteral("Data_Base")};
};

TEST_F(QueryTest, RepeatedParameterTakesOneValueWhateverTheCase) {
    q.setSql({"SELECT numero FROM caixa", " WHERE numero = :num OR numero = :NUM + 1",
              " ORDER BY numero"});
    q.paramByName("Num").setFloat(101);
    q.paramByName("nao_usado").setText("plays no part");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.first();
    EXPECT_EQ(q.fieldByName("NUMERO").asInteger(), 101);
}

TEST_F(QueryTest, UnboundParameterIsADatabaseError) {
    q.setSql({"SELECT numero FROM caixa WHERE numero = :falta"});
    EXPECT_THROW(q.open(), EDatabaseError);
    EXPECT_FALSE(q.isActive());
}

TEST_F(QueryTest, ParameterTypesReachTheDatabase) {
    rawExec("CREATE TABLE valores (tipo VARCHAR2(10), v)");
    q.setSql({"INSERT INTO valores VALUES (:tipo, :v)"});
    struct Bind {
        const char* type;
        std::function<void(db::Param&)> set;
    };
    const double noon = datetime::fromParts(2024, 3, 15, 12, 30);
    const Bind binds[] = {{"float", [](db::Param& p) { p.setFloat(2.5); }},
                          {"date", [&](db::Param& p) { p.setDate(noon); }},
                          {"datetime", [&](db::Param& p) { p.setDateTime(noon); }},
                          {"text", [](db::Param& p) { p.setText("Açougue"); }},
                          {"null", [](db::Param& p) { p.clear(); }}};
    for (const Bind& b : binds) {
        q.paramByName("tipo").setText(b.type);
        b.set(q.paramByName("v"));
        EXPECT_EQ(q.exec(), 1) << b.type;
    }
    db::Query check{QStringLiteral("Data_Base")};
    check.setSql({"SELECT tipo, v FROM valores"});
    check.open();
    QStringList seen;
    for (; !check.eof(); check.next())
        seen << check.field(0).asString() + "=" + check.field(1).value().toString();
    EXPECT_EQ(seen, QStringList({"float=2.5", "date=45366", "datetime=45366.5208333333",
                                 "text=Açougue", "null="}));
}

TEST_F(QueryTest, FieldsCarryTheirTypesAndAreFoundByName) {
    q.setSql({"SELECT numero, produto, peso, data_embalagem, foto FROM caixa ORDER BY numero"});
    q.open();
    const struct {
        const char* name;
        db::FieldType type;
    } expected[] = {{"numero", db::FieldType::Float},
                    {"PRODUTO", db::FieldType::Text},
                    {"Peso", db::FieldType::Float},
                    {"data_embalagem", db::FieldType::DateTime},
                    {"FOTO", db::FieldType::Blob}};
    for (const auto& e : expected)
        EXPECT_EQ(q.fieldByName(e.name).type(), e.type) << e.name;
    EXPECT_EQ(q.field(1).asString(), "PICANHA");
    EXPECT_EQ(q.fieldByName("data_embalagem").value().type(), Variant::Type::DateTime);
    EXPECT_EQ(q.fieldByName("data_embalagem").asDateTime(), datetime::fromParts(2024, 3, 15, 12));
    EXPECT_EQ(q.fieldByName("foto").asBlob(), QByteArray("BM"));
    EXPECT_THROW(q.fieldByName("ausente"), EDatabaseError);
    EXPECT_EQ(q.findField("ausente"), nullptr);
    EXPECT_THROW(q.field(9), EDatabaseError);

    q.setDisplayFormat("PESO", "#,0.000;-#,0.000");
    q.setDisplayFormat("data_embalagem", "DD/MM/YYYY HH:NN");
    EXPECT_EQ(q.fieldByName("peso").displayText().right(3), "500") << "three decimals";
    EXPECT_EQ(q.fieldByName("data_embalagem").displayText(), "15/03/2024 12:00");
}

TEST_F(QueryTest, NullValuesReadAsNull) {
    q.setSql({"SELECT peso, data_embalagem FROM caixa WHERE numero = 103"});
    q.open();
    EXPECT_TRUE(q.field(0).isNull());
    EXPECT_TRUE(q.field(1).isNull());
    EXPECT_EQ(q.field(0).asFloat(), 0);
    EXPECT_EQ(q.field(1).asString(), "");
}

TEST_F(QueryTest, FetchesOnlyTheRowsTheCursorReaches) {
    fillNumbers(10000);
    q.setSql({"SELECT n, texto FROM numeros ORDER BY n"});
    q.open();
    EXPECT_EQ(q.fetchedCount(), 1);
    q.next();
    EXPECT_EQ(q.fetchedCount(), 2);
    EXPECT_EQ(q.fieldByName("texto").asString(), "linha 2");
    EXPECT_EQ(q.valueAt(49, 0).toInt(), 50);
    EXPECT_EQ(q.fetchedCount(), 50);
    EXPECT_FALSE(q.allFetched());
    EXPECT_EQ(q.recNo(), 2) << "random access does not move the cursor";
    EXPECT_EQ(q.recordCount(), 10000);
    EXPECT_TRUE(q.allFetched());
}

TEST_F(QueryTest, NavigatesBothWaysWithEofAndBof) {
    q.setSql({"SELECT numero FROM caixa ORDER BY numero"});
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    QList<int> forward;
    for (; !q.eof(); q.next())
        forward << static_cast<int>(q.field(0).asInteger());
    EXPECT_EQ(forward, QList<int>({101, 102, 103}));
    EXPECT_EQ(q.field(0).asInteger(), 103) << "eof stays on the last row";
    q.next(); // a no-op at the end, as loops expect
    EXPECT_TRUE(q.eof());

    q.prior();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 102);
    q.first();
    EXPECT_TRUE(q.bof());
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.field(0).asInteger(), 101);
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_THROW(q.moveTo(4), EDatabaseError);
    q.moveTo(2);
    EXPECT_EQ(q.field(0).asInteger(), 102);
}

TEST_F(QueryTest, BookmarksReturnToTheirRow) {
    q.setSql({"SELECT numero FROM caixa ORDER BY numero"});
    q.open();
    q.next();
    const auto mark = q.bookmark();
    q.last();
    q.gotoBookmark(mark);
    EXPECT_EQ(q.field(0).asInteger(), 102);
    EXPECT_THROW(q.gotoBookmark(db::Query::Bookmark{}), EDatabaseError);
}

TEST_F(QueryTest, EmptyResultIsBothEofAndBof) {
    q.setSql({"SELECT numero FROM caixa WHERE numero < 0"});
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_TRUE(q.field(0).isNull());
}

TEST_F(QueryTest, DatabaseErrorsCarryTheDriversMessage) {
    q.setSql({"SELECT numero FROM tabela_inexistente"});
    try {
        q.open();
        FAIL() << "expected a database error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-00942")) << e.what();
    }
}

TEST_F(QueryTest, ChangingTheStatementClosesTheQuery) {
    q.setSql({"SELECT numero FROM caixa"});
    q.open();
    q.addSql("WHERE numero = 102");
    EXPECT_FALSE(q.isActive());
    EXPECT_THROW(q.next(), EDatabaseError);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(QueryTest, ExecReportsRowsChanged) {
    q.setSql({"UPDATE caixa SET peso = peso + 1 WHERE peso IS NOT NULL"});
    EXPECT_EQ(q.exec(), 2);
    EXPECT_FALSE(q.isActive());
}

} // namespace

namespace {

class ForwardOnlyQueryTest : public DbFixture {};

TEST_F(ForwardOnlyQueryTest, KeepsOnlyTheCurrentRowAndRefusesToLookBack) {
    fillNumbers(10000);
    db::Query q{QStringLiteral("Data_Base")};
    q.setUniDirectional(true);
    q.setSql({"SELECT n, texto FROM numeros ORDER BY n"});
    q.open();
    double sum = 0;
    int rows = 0;
    for (; !q.eof(); q.next()) {
        sum += q.fieldByName("n").asFloat();
        ++rows;
    }
    EXPECT_EQ(rows, 10000);
    EXPECT_DOUBLE_EQ(sum, 10000.0 * 10001 / 2);
    EXPECT_EQ(q.recNo(), 10000);
    EXPECT_EQ(q.fieldByName("texto").asString(), "linha 10000");
    EXPECT_THROW(q.prior(), EDatabaseError);
    EXPECT_THROW(q.first(), EDatabaseError);
    EXPECT_THROW(q.valueAt(5, 0), EDatabaseError);
}

} // namespace
