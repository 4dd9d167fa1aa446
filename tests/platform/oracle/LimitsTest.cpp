// Columns keep their declared limits, whoever writes to them: a value Oracle refuses is refused
// with Oracle's error and leaves nothing behind; a number is rounded to its column's scale. Rows
// marked "docs" take their value from Oracle's SQL Language Reference (Data Types, "Storage of
// Scale and Precision") or its Error Messages; the others are known Oracle results.
#include "OracleFixture.h"

#include "platform/core/Exception.h"
#include "platform/oracle/catalog/ColumnLimits.h"

#include <gtest/gtest.h>

using namespace nexar;

namespace {

class OracleLimits : public ::testing::Test {
protected:
    void SetUp() override {
        f.raw("CREATE TABLE \"NEXAR_VEN.OBS\" (ID NUMBER(4) NOT NULL PRIMARY KEY, "
              "TXT VARCHAR2(5), TXC TEXT, N9_1 NUMBER(9,1), N9_2 NUMBER(9, 2), "
              "N7 NUMBER(7), N6 NUMBER(6), N7_M2 NUMBER(7,-2), N4_5 NUMBER(4,5), N2_7 NUMBER(2,7), "
              "N5_2 NUMBER(5,2), LIVRE NUMBER, INTEIRO INTEGER, TEXTO VARCHAR2(4000));"
              "CREATE TABLE \"NEXAR_VEN.PAI\" (ID NUMBER PRIMARY KEY, COD VARCHAR2(3) UNIQUE);"
              "CREATE TABLE \"NEXAR_VEN.FILHO\" (ID NUMBER, "
              "PAI_ID NUMBER CONSTRAINT FK_FILHO_PAI REFERENCES \"NEXAR_VEN.PAI\"(ID));"
              "CREATE TABLE \"NEXAR_VEN.NETO\" (ID NUMBER, FILHO_COD VARCHAR2(3), "
              "CONSTRAINT FK_NETO_PAI FOREIGN KEY (FILHO_COD) REFERENCES \"NEXAR_VEN.PAI\"(COD) "
              "ON DELETE CASCADE);"
              "CREATE TABLE SOLTA (ID NUMBER, PAI_ID NUMBER REFERENCES \"NEXAR_VEN.PAI\");"
              // SQLite takes no (n CHAR): the catalogue declares it
              "CREATE TABLE \"NEXAR$COLUMN_TYPES\" (table_name TEXT, column_name TEXT, "
              "data_type TEXT);"
              "INSERT INTO \"NEXAR$COLUMN_TYPES\" VALUES ('NEXAR_VEN.OBS', 'TXC', "
              "'VARCHAR2(3 CHAR)');");
        f.exec("INSERT INTO NEXAR_VEN.OBS (ID) VALUES (1)");
        f.exec("INSERT INTO NEXAR_VEN.PAI VALUES (1, 'a')");
        f.exec("INSERT INTO NEXAR_VEN.PAI VALUES (2, 'b')");
        f.exec("INSERT INTO NEXAR_VEN.FILHO VALUES (10, 1)");
        f.exec("INSERT INTO NEXAR_VEN.NETO VALUES (100, 'a')");
    }
    QString error(const QString& sql, const db::ParamList& params = {}) {
        return f.execError(sql, params);
    }
    test::OracleFixture f;
};

TEST_F(OracleLimits, NumbersAreRoundedToTheirColumnsScale) {
    const struct {
        const char* column;
        const char* value;
        Variant stored;
    } cases[] = {
        {"N9_1", "7456123.89", 7456123.9},  // docs
        {"N9_2", "7456123.89", 7456123.89}, // docs
        {"N7", "7456123.89", 7456124},      // docs
        {"N7_M2", "7456123.89", 7456100},   // docs
        {"N4_5", ".01234", 0.01234},        // docs
        {"N4_5", ".00012", 0.00012},        // docs
        {"N4_5", ".000127", 0.00013},       // docs
        {"N2_7", ".0000012", 0.0000012},    // docs
        {"N2_7", ".00000123", 0.0000012},   // docs
        {"N5_2", "2.675", 2.68},            // decimal rounding, half away from zero
        {"N5_2", "-2.675", -2.68},
        {"N5_2", "999.994", 999.99},         // the largest that fits
        {"N5_2", "'12.345'", 12.35},         // text converted, then rounded
        {"LIVRE", "1.23456789", 1.23456789}, // NUMBER without precision keeps every place
        {"N7", "NULL", Variant()},
    };
    for (const auto& c : cases) {
        const QString set = QStringLiteral("UPDATE NEXAR_VEN.OBS SET %1 = %2 WHERE ID = 1")
                                .arg(QLatin1String(c.column), QLatin1String(c.value));
        EXPECT_EQ(error(set), "no error") << set.toStdString();
        const QString read = QStringLiteral("SELECT %1 FROM NEXAR_VEN.OBS WHERE ID = 1")
                                 .arg(QLatin1String(c.column));
        EXPECT_EQ(f.scalar(read), c.stored) << set.toStdString();
        // an insert rounds as an update does
        f.exec("DELETE FROM NEXAR_VEN.OBS WHERE ID = 2");
        const QString insert = QStringLiteral("INSERT INTO NEXAR_VEN.OBS (ID, %1) VALUES (2, %2)")
                                   .arg(QLatin1String(c.column), QLatin1String(c.value));
        EXPECT_EQ(error(insert), "no error") << insert.toStdString();
        EXPECT_EQ(f.scalar(QString(read).replace("ID = 1", "ID = 2")), c.stored)
            << insert.toStdString();
    }
}

TEST_F(OracleLimits, ValuesPastTheLimitAreRefusedAsOracle) {
    const QString tooLarge = QStringLiteral(
        "ORA-12899: value too large for column \"NEXAR_VEN\".\"OBS\".\"%1\" (actual: %2, "
        "maximum: %3)");
    const QString precision =
        QStringLiteral("ORA-01438: value larger than specified precision allowed for this column");
    const struct {
        const char* sql;
        QString error;
    } cases[] = {
        // docs: ORA-12899; VARCHAR2(n) counts bytes, VARCHAR2(n CHAR) characters
        {"UPDATE NEXAR_VEN.OBS SET TXT = 'abcdef' WHERE ID = 1", tooLarge.arg("TXT").arg(6).arg(5)},
        {"UPDATE NEXAR_VEN.OBS SET TXT = 'ação' WHERE ID = 1", tooLarge.arg("TXT").arg(6).arg(5)},
        {"UPDATE NEXAR_VEN.OBS SET TXC = 'ação' WHERE ID = 1", tooLarge.arg("TXC").arg(4).arg(3)},
        {"INSERT INTO NEXAR_VEN.OBS (ID, TXT) VALUES (3, 'abcdef')",
         tooLarge.arg("TXT").arg(6).arg(5)},
        {"INSERT INTO NEXAR_VEN.OBS (ID, TXT) VALUES (3, 123456)",
         tooLarge.arg("TXT").arg(6).arg(5)},
        // docs: NUMBER(6) cannot hold 7456123.89
        {"UPDATE NEXAR_VEN.OBS SET N6 = 7456123.89 WHERE ID = 1", precision},
        {"UPDATE NEXAR_VEN.OBS SET N5_2 = 999.995 WHERE ID = 1", precision}, // rounds to 1000
        {"UPDATE NEXAR_VEN.OBS SET N5_2 = -1000 WHERE ID = 1", precision},
        {"UPDATE NEXAR_VEN.OBS SET N4_5 = 0.1 WHERE ID = 1", precision},
        {"INSERT INTO NEXAR_VEN.OBS (ID) VALUES (12345)", precision},
        // NOT NULL: ORA-01400 on insert, ORA-01407 on update
        {"INSERT INTO NEXAR_VEN.OBS (ID, TXT) VALUES (NULL, 'a')",
         "ORA-01400: cannot insert NULL into (\"NEXAR_VEN\".\"OBS\".\"ID\")"},
        {"UPDATE NEXAR_VEN.OBS SET ID = NULL",
         "ORA-01407: cannot update (\"NEXAR_VEN\".\"OBS\".\"ID\") to NULL"},
        // foreign keys, named as declared
        {"INSERT INTO NEXAR_VEN.FILHO VALUES (11, 9)",
         "ORA-02291: integrity constraint (NEXAR_VEN.FK_FILHO_PAI) violated - parent key not "
         "found"},
        {"UPDATE NEXAR_VEN.FILHO SET PAI_ID = 9",
         "ORA-02291: integrity constraint (NEXAR_VEN.FK_FILHO_PAI) violated - parent key not "
         "found"},
        {"DELETE FROM NEXAR_VEN.PAI WHERE ID = 1",
         "ORA-02292: integrity constraint (NEXAR_VEN.FK_FILHO_PAI) violated - child record found"},
        {"UPDATE NEXAR_VEN.PAI SET ID = 5 WHERE ID = 1",
         "ORA-02292: integrity constraint (NEXAR_VEN.FK_FILHO_PAI) violated - child record found"},
        {"INSERT INTO NEXAR_VEN.NETO VALUES (101, 'z')",
         "ORA-02291: integrity constraint (NEXAR_VEN.FK_NETO_PAI) violated - parent key not "
         "found"},
        // docs: ORA-01704 past 4,000 bytes of a literal, ORA-01795 past 1,000 list expressions
        {"no statement", "ORA-01704: string literal too long"},
        {"no statement", "ORA-01795: maximum number of expressions in a list is 1000"},
    };
    for (const auto& c : cases) {
        QString sql = QString::fromUtf8(c.sql);
        if (c.error.startsWith("ORA-01704"))
            sql = "INSERT INTO NEXAR_VEN.OBS (ID, TEXTO) VALUES (3, '" + QString(4001, 'x') + "')";
        if (c.error.startsWith("ORA-01795")) {
            QStringList list;
            for (int i = 0; i < 1001; ++i)
                list << QString::number(i);
            sql = "DELETE FROM NEXAR_VEN.OBS WHERE ID IN (" + list.join(',') + ")";
        }
        EXPECT_TRUE(error(sql).startsWith(c.error))
            << sql.left(80).toStdString() << "\n  gave: " << error(sql).toStdString();
    }
    // nothing of a refused statement stays
    EXPECT_EQ(f.rowsAsText("SELECT ID, TXT, N6, N5_2 FROM NEXAR_VEN.OBS"),
              QStringList{"1|NULL|NULL|NULL"});
    EXPECT_EQ(f.rowsAsText("SELECT ID, PAI_ID FROM NEXAR_VEN.FILHO"), QStringList{"10|1"});
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM NEXAR_VEN.PAI"), 2);
}

TEST_F(OracleLimits, WhatOracleAcceptsIsAccepted) {
    const char* const cases[] = {
        "UPDATE NEXAR_VEN.OBS SET TXT = 'abcde', TXC = 'açã', N5_2 = 999.99, INTEIRO = 2.5",
        "UPDATE NEXAR_VEN.OBS SET TXT = NULL, TXC = ''",
        "INSERT INTO NEXAR_VEN.FILHO VALUES (12, NULL)", // no key, nothing to check
        "INSERT INTO NEXAR_VEN.FILHO VALUES (13, 2)",
        "DELETE FROM NEXAR_VEN.FILHO WHERE ID = 13",
        "UPDATE NEXAR_VEN.PAI SET COD = 'b' WHERE ID = 2", // the key keeps its value
        "DELETE FROM NEXAR_VEN.PAI WHERE ID = 2",
        "INSERT INTO SOLTA VALUES (1, 1)", // REFERENCES without columns: the primary key
    };
    for (const char* sql : cases)
        EXPECT_EQ(error(QString::fromUtf8(sql)), "no error") << sql;
    EXPECT_TRUE(error("INSERT INTO SOLTA VALUES (2, 7)").startsWith("ORA-02291"));
    // a literal of 4,000 bytes and a list of 1,000 are Oracle's largest
    EXPECT_EQ(
        error("INSERT INTO NEXAR_VEN.OBS (ID, TEXTO) VALUES (3, '" + QString(4000, 'x') + "')"),
        "no error");
    QStringList list;
    for (int i = 0; i < 1000; ++i)
        list << QString::number(i);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM NEXAR_VEN.OBS WHERE ID IN (" + list.join(',') + ")"),
              2);
}

TEST_F(OracleLimits, CascadeRemovesTheChildren) {
    f.exec("DELETE FROM NEXAR_VEN.FILHO");
    f.exec("DELETE FROM NEXAR_VEN.PAI WHERE ID = 1");
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM NEXAR_VEN.NETO"), 0);
}

// A text bound or written past the driver (a bulk load, a routine's body) meets the same limit:
// the long observation that would break every report of its load list never gets stored.
TEST_F(OracleLimits, EveryWriterMeetsTheLimits) {
    const QString big(100 * 1024, QLatin1Char('o'));
    db::ParamList params;
    params.byName("OBS").setText(big);
    EXPECT_TRUE(
        error("UPDATE NEXAR_VEN.OBS SET TXT = :OBS", params)
            .startsWith("ORA-12899: value too large for column \"NEXAR_VEN\".\"OBS\".\"TXT\" "
                        "(actual: 102400, maximum: 5)"));
    try {
        f.raw("INSERT INTO \"NEXAR_VEN.OBS\" (ID, TXT) VALUES (7, '" + big + "')");
        ADD_FAILURE() << "a raw insert kept a value past the limit";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-12899")) << e.message().left(200).toStdString();
    }
    // a table created later gets its limits with the next write
    f.exec("CREATE TABLE NOVA (T VARCHAR2(2))");
    EXPECT_TRUE(error("INSERT INTO NOVA VALUES ('abc')").startsWith("ORA-12899"));
}

TEST(OracleColumnLimit, DeclaredTypesAreRead) {
    using oracle::ColumnLimit;
    using K = ColumnLimit::Kind;
    const struct {
        const char* declared;
        K kind;
        int length, precision, scale;
    } cases[] = {
        {"VARCHAR2(40)", K::Bytes, 40, 0, 0},
        {"varchar2( 40 BYTE )", K::Bytes, 40, 0, 0},
        {"VARCHAR2(40 CHAR)", K::Characters, 40, 0, 0},
        {"NVARCHAR2(10)", K::Characters, 10, 0, 0},
        {"CHAR(1)", K::Bytes, 1, 0, 0},
        {"NUMBER(10,2)", K::Number, 0, 10, 2},
        {"NUMBER(5)", K::Number, 0, 5, 0},
        {"NUMBER(*,2)", K::Number, 0, 38, 2},
        {"NUMBER(7, -2)", K::Number, 0, 7, -2},
        {"NUMBER", K::None, 0, 0, 0},
        {"DATE", K::None, 0, 0, 0},
        {"INTEGER", K::None, 0, 0, 0},
        {"NUMBER(0)", K::None, 0, 0, 0},
        {"TEXT", K::None, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const ColumnLimit l = oracle::columnLimit(QString::fromLatin1(c.declared));
        EXPECT_EQ(l.kind, c.kind) << c.declared;
        if (l.kind == K::Number) {
            EXPECT_EQ(l.precision, c.precision) << c.declared;
            EXPECT_EQ(l.scale, c.scale) << c.declared;
        } else if (l.kind != K::None) {
            EXPECT_EQ(l.length, c.length) << c.declared;
        }
    }
}

} // namespace
