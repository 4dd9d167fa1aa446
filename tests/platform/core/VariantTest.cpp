#include "platform/core/Variant.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"

#include <gtest/gtest.h>

using namespace nexar;

TEST(Variant, KeepsItsTypeAndConverts) {
    EXPECT_TRUE(Variant().isNull());
    EXPECT_EQ(Variant(3.0).type(), Variant::Type::Number);
    EXPECT_EQ(Variant::dateTime(45000).type(), Variant::Type::DateTime);
    EXPECT_EQ(Variant("abc").type(), Variant::Type::Text);
    EXPECT_EQ(Variant(42).toString(), "42");
    EXPECT_EQ(Variant("17").toInt(), 17);
    EXPECT_DOUBLE_EQ(Variant().toDouble(), 0);
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_THROW(Variant("abc").toDouble(), EConvertError);
    EXPECT_THROW(Variant("1,5").toInt(), EConvertError);
    EXPECT_NE(Variant(1.0), Variant::dateTime(1.0));
}
