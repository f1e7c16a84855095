#include <gtest/gtest.h>

#include "world/Objects.h"

namespace {

TEST(HeroName, EmptyWithoutGangPersons) {
    PersonCount = 0;
    EXPECT_EQ(GetHeroName(), "");
}

} // namespace
