#include "platform/db/BindMarkers.h"

#include <gtest/gtest.h>

using nexar::db::toPositionalMarkers;

struct MarkerCase {
    const char* sql;
    const char* expected;
    QStringList names;
};

class BindMarkersTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(BindMarkersTest, ReplacesNamedBindsOutsideLiteralsAndComments) {
    const auto& c = GetParam();
    const auto marked = toPositionalMarkers(QString::fromUtf8(c.sql));
    EXPECT_EQ(marked.sql.toStdString(), c.expected);
    EXPECT_EQ(marked.names, c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindMarkersTest,
    ::testing::Values(
        MarkerCase{
            "select * from t where a = :EMPRESA", "select * from t where a = ?", {"EMPRESA"}},
        MarkerCase{
            "where a = :d and b = :D or c = :d", "where a = ? and b = ? or c = ?", {"d", "D", "d"}},
        MarkerCase{"select :1 from dual", "select ? from dual", {"1"}},
        MarkerCase{
            "select ':x' || 'it''s :y' from dual", "select ':x' || 'it''s :y' from dual", {}},
        MarkerCase{"select 1 /* :a */ from dual -- :b\nwhere x = :c",
                   "select 1 /* :a */ from dual -- :b\nwhere x = ?",
                   {"c"}},
        MarkerCase{"select \"A:B\" from t", "select \"A:B\" from t", {}},
        MarkerCase{"begin v := :p; end;", "begin v := ?; end;", {"p"}},
        MarkerCase{"select 'unterminated :x", "select 'unterminated :x", {}},
        MarkerCase{"select q'[it's :x]' from dual where a = :y",
                   "select q'[it's :x]' from dual where a = ?",
                   {"y"}},
        MarkerCase{"select Q'{a]' :b}', q'<:c>', q'(:d)', q'!:e'!' || :f from dual",
                   "select Q'{a]' :b}', q'<:c>', q'(:d)', q'!:e'!' || ? from dual",
                   {"f"}},
        MarkerCase{
            "select seq'x' from t where a = :q", "select seq'x' from t where a = ?", {"q"}}));
