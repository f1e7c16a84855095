#include <gtest/gtest.h>

#include "panels/Objectinfo.h"
#include "support/WorldFixture.h"

namespace {

class ObjectInfoFrame : public WorldTest {};

TEST_F(ObjectInfoFrame, TitleNamesWhatIsShownGroupFirst) {
    TfObjectInfo frame(nullptr);
    EXPECT_EQ(frame.Width, 198);
    EXPECT_EQ(frame.Height, 290);
    EXPECT_EQ(frame.GetTitle(), "");
    GGroup* street = MakeGroup(GroupMainRoad);
    GCar* car = MakeCar(street, 1, 4, 0, false);
    frame.ShowObject(nullptr, car);
    EXPECT_EQ(frame.GetTitle(), "车辆信息");
    frame.ShowObject(street, car);
    EXPECT_EQ(frame.GetTitle(), "地区信息");
    GBagItem item;
    frame.ShowItem(car, &item);
    EXPECT_EQ(frame.GetTitle(), "物品介绍");
    EXPECT_EQ(frame.Group, nullptr);
    frame.Clear();
    EXPECT_EQ(frame.GetTitle(), "");
}

} // namespace
