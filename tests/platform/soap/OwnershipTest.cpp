#include "platform/soap/Remotable.h"

#include <gtest/gtest.h>

namespace {

using namespace nexar::soap;

const TypeInfo kTracked{TypeKind::Class, "Tracked", "TestUnit"};

struct Tracked : TRemotable {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    const TypeInfo& classInfo() const override { return kTracked; }
};

TEST(Ownership, TakingOverAMemberFreesTheOneItReplaces) {
    Tracked* field = nullptr;
    takeOver(field, new Tracked);
    Tracked* first = field;
    takeOver(field, first);
    EXPECT_EQ(Tracked::alive, 1) << "the same object again is kept";
    takeOver(field, new Tracked);
    EXPECT_EQ(Tracked::alive, 1);
    freeMember(field);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ownership, TakingOverAnArrayFreesOnlyTheElementsItDrops) {
    std::vector<Tracked*> field{new Tracked, new Tracked, new Tracked};
    std::vector<Tracked*> next{field[1], new Tracked};
    takeOverArray(field, std::move(next));
    EXPECT_EQ(Tracked::alive, 2);
    freeElements(field);
    EXPECT_TRUE(field.empty());
    EXPECT_EQ(Tracked::alive, 0);
}

} // namespace
