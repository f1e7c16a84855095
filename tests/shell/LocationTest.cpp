#include <gtest/gtest.h>

#include "DialogShots.h"
#include "ShellFixture.h"
#include "shell/Gameover.h"
#include "shell/Location.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Persist.h"

namespace {

TEST(TravelRules, DistancesAreSymmetricAndZeroOutsideTheMap) {
    for (int a = 1; a <= 7; ++a) {
        EXPECT_EQ(GetCityDistance(a, a), 0);
        for (int b = 1; b <= 7; ++b) {
            EXPECT_EQ(GetCityDistance(a, b), GetCityDistance(b, a));
            if (a != b) {
                EXPECT_GT(GetCityDistance(a, b), 0);
            }
        }
    }
    EXPECT_EQ(GetCityDistance(1, 3), 698);
    EXPECT_EQ(GetCityDistance(6, 3), 7743);
    for (int bad : {0, 8, -1}) {
        EXPECT_EQ(GetCityDistance(bad, 1), 0);
        EXPECT_EQ(GetCityDistance(1, bad), 0);
    }
}

TEST(TravelRules, FaresAndDriveDays) {
    struct Case {
        int from, to, fare, days;
    } cases[] = {{1, 3, 120, 1}, {3, 6, 350, 4}, {5, 6, 120, 1}, {2, 4, 200, 2}};
    for (const Case& c : cases) {
        int32_t d = GetCityDistance(c.from, c.to);
        EXPECT_EQ(FarePerTraveller(d), c.fare) << c.from << "-" << c.to;
        EXPECT_EQ(DriveDays(d), c.days) << c.from << "-" << c.to;
    }
    EXPECT_EQ(DriveDays(2400), 2);
}

class LocationTest : public MainWindowTest {
protected:
    int32_t savedCash = Cash, savedCity = CurrentCity;
    void TearDown() override {
        MainWindowTest::TearDown();
        Cash = savedCash, CurrentCity = savedCity;
    }
    static void ClickCity(TDriver& d, TfrmLocation* f, int city) {
        d.Click(f, CityPins[city - 1].X + 8, CityPins[city - 1].Y + MapTop + 8);
    }
    int OtherCity() const { return CurrentCity == 1 ? 2 : 1; }
};

TEST_F(LocationTest, PinsDisabledByMode) {
    Start();
    int here = CurrentCity;
    TfrmLocation form(main);
    form.SetMode(LocationFly, nullptr);
    EXPECT_TRUE(form.IsPinDisabled(0));
    EXPECT_TRUE(form.IsPinDisabled(here));
    EXPECT_FALSE(form.IsPinDisabled(OtherCity()));
    form.SetMode(LocationSwitch, nullptr);
    EXPECT_FALSE(form.IsPinDisabled(here));
    EXPECT_EQ(form.IsPinDisabled(OtherCity()), !HasCrewInCity(OtherCity()));
    form.SetMode(LocationRetire, nullptr);
    EXPECT_FALSE(form.IsPinDisabled(1));
    EXPECT_FALSE(form.btnOk->Visible);
    form.HitTestPins(DestinationPins[1].X + 4, DestinationPins[1].Y + 4);
    EXPECT_EQ(form.HoveredDestination, 2);
}

TEST_F(LocationTest, SwitchingPicksOnlyCrewCitiesAndPassesNoDay) {
    Start();
    int here = CurrentCity, other = OtherCity();
    uint32_t day = GameDay;
    int32_t cash = Cash;
    bool okAfterOther = true;
    OnOtherModal = [&](TForm* f) {
        auto* l = dynamic_cast<TfrmLocation*>(f);
        if (!l) return false;
        SaveDialogShot(driver, l, "location-switch");
        ClickCity(driver, l, other);
        okAfterOther = l->btnOk->Visible;
        ClickCity(driver, l, here);
        EXPECT_TRUE(l->btnOk->Visible);
        driver.Click(l->btnOk);
        return true;
    };
    ASSERT_FALSE(HasCrewInCity(other));
    driver.Click(main->btnSwitch);
    EXPECT_FALSE(okAfterOther);
    EXPECT_EQ(CurrentCity, here);
    EXPECT_EQ(GameDay, day);
    EXPECT_EQ(Cash, cash);
    EXPECT_FALSE(main->Busy);
}

TEST_F(LocationTest, FlightWithoutEnoughCashKeepsTheDialogOpen) {
    Start();
    int other = OtherCity();
    Cash = 10;
    bool stayedOpen = false;
    OnOtherModal = [&](TForm* f) {
        auto* l = dynamic_cast<TfrmLocation*>(f);
        if (!l) return false;
        ClickCity(driver, l, other);
        EXPECT_GT(l->Cost, 10);
        SaveDialogShot(driver, l, "location-fly");
        driver.Click(l->btnOk);
        stayedOpen = l->ModalResult == mrNone && l->btnOk->Visible;
        driver.Click(l->btnCancel);
        return true;
    };
    main->FlyToCity();
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(gameBoxes.empty());
    EXPECT_NE(std::string(gameBoxes.back().c_str()).find(std::string(AnsiString("现金不足").c_str())),
              std::string::npos);
    EXPECT_EQ(Cash, 10);
    EXPECT_NE(CurrentCity, other);
    EXPECT_FALSE(main->Busy);
}

TEST_F(LocationTest, RetiringWithEnoughMoneyEndsTheGameWithOneHighScore) {
    Start();
    for (int i = 0; i < DebtCount; ++i) Debts[i]->Amount = 0;
    Cash = 1999;
    int gameOvers = 0;
    OnOtherModal = [&](TForm* f) {
        if (auto* l = dynamic_cast<TfrmLocation*>(f)) {
            driver.Click(l, DestinationPins[1].X + 4, DestinationPins[1].Y + MapTop + 4);
            SaveDialogShot(driver, l, "location-retire");
            driver.Click(l->btnOk); // $1999: refused, the dialog stays
            EXPECT_EQ(l->ModalResult, mrNone);
            Cash = 2500;
            driver.Click(l->btnOk);
            return true;
        }
        if (auto* g = dynamic_cast<TfrmGameOver*>(f)) {
            ++gameOvers;
            driver.Click(g->btnExit);
            return true;
        }
        return false;
    };
    main->Retire();
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(Cash, 500);
    int entries = 0;
    for (const auto& table : HighScores)
        for (const GHighScore& h : table)
            if (h.Used && h.Cash == 500) ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(QuitRequested);
}

} // namespace
