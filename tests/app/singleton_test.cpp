#include <gtest/gtest.h>

#include "app/singleton.h"

namespace {

struct Named {
    virtual ~Named() = default;
    int label = 7;
};

// Built as the application is: another base first, so the recorded base lies inside the
// object, and a further class that completes it.
class Recorded : public Named, public Singleton<Recorded> {
public:
    Recorded() : Singleton(this) { seenWhileBuilt = instance(); }
    virtual int kind() const { return 1; }

    Recorded* seenWhileBuilt = nullptr;
};

class Completed : public Recorded {
public:
    int kind() const override { return 2; }
};

}  // namespace

TEST(Singleton, RecordsTheObjectFromItsOwnConstructorOnAndForgetsItWhenDestroyed)
{
    ASSERT_EQ(Recorded::instance(), nullptr);
    {
        Completed object;
        ASSERT_EQ(Recorded::instance(), static_cast<Recorded*>(&object));
        EXPECT_EQ(object.seenWhileBuilt, Recorded::instance());
        EXPECT_EQ(Recorded::instance()->kind(), 2);
        EXPECT_EQ(Recorded::instance()->label, 7);
    }
    EXPECT_EQ(Recorded::instance(), nullptr);
}
