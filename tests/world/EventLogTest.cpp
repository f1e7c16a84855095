/*
 * Checks the limits of the event log: how many lines it keeps, where long text is cut and which
 * day a line carries.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/Utilities.h"
#include "support/WorldFixture.h"
#include "world/EventLog.h"
#include "world/State.h"

namespace {

class EventLogTest : public WorldTest {
protected:
    void TearDown() override {
        GameDay = 0;
        WorldTest::TearDown();
    }
};

TEST_F(EventLogTest, FullLogDropsItsOldestLine) {
    GameDay = 3;
    for (int i = 0; i < 129; ++i) AddEvent("line " + IntToStr(i), 0, false);
    EXPECT_EQ(EventCount, 128);
    EXPECT_STREQ(EventLog[0].Text, "line 1");
    EXPECT_STREQ(EventLog[127].Text, "line 128");
    EXPECT_EQ(host.EventsAdded, 129);
}

TEST_F(EventLogTest, LineIsCutTo511BytesAndDatedTodayOrTomorrow) {
    GameDay = 7;
    AddEvent(AnsiString(600, 'x'), 128, false);
    AddEvent("", 32768, true);
    EXPECT_EQ(std::strlen(EventLog[0].Text), 511u);
    EXPECT_EQ(EventLog[0].Day, 7u);
    EXPECT_EQ(EventLog[0].Colour, 128u);
    EXPECT_STREQ(EventLog[1].Text, "");
    EXPECT_EQ(EventLog[1].Day, 8u);
}

} // namespace
