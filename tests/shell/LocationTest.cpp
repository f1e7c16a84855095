/*
 * Checks the map dialog in its three modes, flying, switching and retiring, first by itself and
 * then through the main window's own operations. Those operations open the dialog modally, so a
 * test sets OnOtherModal beforehand; the handler picks a pin and confirms or cancels, and the test
 * then compares city, cash, day and log. TravelTest adds a scripted police roll and answers for
 * whatever opens on the way. City and destination numbers start at 1, while the pin arrays start
 * at 0.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

#include "DialogShots.h"
#include "PlayAnswers.h"
#include "ShellFixture.h"
#include "foundation/Skin.h"
#include "panels/Objectinfo.h"
#include "shell/Gameover.h"
#include "shell/Location.h"
#include "support/ScriptedRandom.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/Setup.h"

namespace {

class LocationTest : public MainWindowTest {
protected:
    int32_t savedCash = Cash, savedCity = CurrentCity;
    // The cash and the city are restored after the base has finished, so these values are the ones
    // that remain.
    void TearDown() override {
        MainWindowTest::TearDown();
        Cash = savedCash, CurrentCity = savedCity;
    }
    // The pin's place is relative to the map, and MapTop moves it down into the form; the 8 more
    // in both directions land on the pin and not on its corner. City 1 is CityPins[0].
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
    // 0 is no city and counts as disabled.
    EXPECT_TRUE(form.IsPinDisabled(0));
    EXPECT_TRUE(form.IsPinDisabled(here));
    EXPECT_FALSE(form.IsPinDisabled(OtherCity()));
    form.SetMode(LocationSwitch, nullptr);
    EXPECT_FALSE(form.IsPinDisabled(here));
    // A city can be switched to only when it has crew, and the current one does.
    EXPECT_EQ(form.IsPinDisabled(OtherCity()), !HasCrewInCity(OtherCity()));
    form.SetMode(LocationRetire, nullptr);
    EXPECT_FALSE(form.IsPinDisabled(1));
    // Without a chosen destination there is nothing to confirm.
    EXPECT_FALSE(form.btnOk->Visible);
    // This call takes coordinates on the map, so MapTop is not added here as it is for a click on
    // the form. The second pin in the array is destination 2.
    form.HitTestPins(DestinationPins[1].X + 4, DestinationPins[1].Y + 4);
    EXPECT_EQ(form.HoveredDestination, 2);
}

// How well navy text reads on a colour: the ratio of their relative luminances, lighter over darker, each
// plus 0.05. Text wants 4.5 or more.
double NavyContrast(TColor c) {
    // Undoes the sRGB curve of one colour channel, with a straight piece near black. Navy's blue
    // of 128 is about 0.50 of the range and becomes about 0.216; weighted with 0.0722 this gives
    // navy a luminance of about 0.016, so on white the ratio is 1.05 / 0.066, about 16.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](TColor k) {
        return 0.2126 * channel(GetRValue(k)) + 0.7152 * channel(GetGValue(k)) + 0.0722 * channel(GetBValue(k));
    };
    const double text = luminance(clNavy), ground = luminance(c);
    // The larger luminance goes on top whichever colour it belongs to, so the result is at least
    // 1.
    return (std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05);
}

// Each destination's name, where the dialog writes it on the world map, lies on a ground that navy reads on,
// every pixel of its box, with no coast or island through it; and no pin's pixel falls inside any name's box.
TEST_F(LocationTest, EveryDestinationsNameReadsOnTheWorldMapClearOfThePins) {
    TBitmap map, pin, measure;
    LoadImage(&map, "map_world");
    LoadImage(&pin, "pin_unfocused");
    ASSERT_FALSE(map.Empty());
    ASSERT_FALSE(pin.Empty());
    // The map's corner within the form: the form's pixel x, y is the map's pixel x - 60, y - 100.
    const TPoint mapAt = Point(60, 100);
    // One pixel is enough, since the bitmap only lends its canvas for measuring text. The measured
    // boxes are right only as long as the dialog writes the names in this same font and size.
    measure.SetSize(1, 1);
    measure.Canvas()->Font.Name = "Arial";
    measure.Canvas()->Font.SetSize(9);
    std::vector<TRect> boxes;
    for (int i = 0; i < RetireDestinations; ++i) {
        const TPoint extent = measure.Canvas()->TextExtent(GetRetireDestinationName(i + 1));
        const TPoint at = Point(DestinationLabels[i].X, DestinationLabels[i].Y + MapTop);
        boxes.push_back(Rect(at.x, at.y, at.x + extent.x, at.y + extent.y));
    }
    // A second loop, because each pin is held against the boxes of all the names and these must be
    // complete first.
    for (int i = 0; i < RetireDestinations; ++i) {
        SCOPED_TRACE(i + 1);
        const TRect& box = boxes[static_cast<size_t>(i)];
        // The box must lie within the map's width before its pixels are read from the map.
        ASSERT_GE(box.Left, mapAt.x);
        ASSERT_LE(box.Right, mapAt.x + map.Width());
        // Higher than any possible ratio, which ends at 21 for white against black, so the first
        // pixel replaces it and sets worstAt.
        double worst = 100;
        TPoint worstAt;
        for (int y = box.Top; y < box.Bottom; ++y)
            for (int x = box.Left; x < box.Right; ++x) {
                const double c = NavyContrast(map.Canvas()->Pixels(x - mapAt.x, y - mapAt.y));
                if (c < worst) worst = c, worstAt = Point(x, y);
            }
        EXPECT_GE(worst, 4.5) << "the ground at " << worstAt.x << "," << worstAt.y << " of the name's box " << box.Left
                              << "," << box.Top << " - " << box.Right << "," << box.Bottom;
        // Pixels in this colour belong to the picture's rectangle but not to the drawn pin, and
        // they may overlap a name.
        const TColor key = pin.TransparentColor();
        const TPoint corner = Point(DestinationPins[i].X, DestinationPins[i].Y + MapTop);
        for (int y = 0; y < pin.Height(); ++y)
            for (int x = 0; x < pin.Width(); ++x) {
                if (pin.Canvas()->Pixels(x, y) == key) continue;
                for (const TRect& b : boxes)
                    ASSERT_FALSE(corner.x + x >= b.Left && corner.x + x < b.Right && corner.y + y >= b.Top &&
                                 corner.y + y < b.Bottom)
                        << "the pin's pixel " << x << "," << y << " in the name at " << b.Left << "," << b.Top;
            }
    }
}

TEST_F(LocationTest, SwitchingPicksOnlyCrewCitiesAndPassesNoDay) {
    Start();
    int here = CurrentCity, other = OtherCity();
    uint32_t day = GameDay;
    int32_t cash = Cash;
    // Starts as true so that the check below also fails if the dialog did not open at all.
    bool okAfterOther = true;
    OnOtherModal = [&](TForm* f) {
        auto* l = dynamic_cast<TfrmLocation*>(f);
        // False tells the fixture that this handler did not deal with the window.
        if (!l) return false;
        SaveDialogShot(driver, l, "location-switch");
        // A city without crew is tried first: the click must not bring up OK. The current city
        // then does, and confirming it changes neither day nor cash.
        ClickCity(driver, l, other);
        okAfterOther = l->btnOk->Visible;
        ClickCity(driver, l, here);
        EXPECT_TRUE(l->btnOk->Visible);
        driver.Click(l->btnOk);
        return true;
    };
    // The point of the test rests on the other city having no crew, so this is made sure of first.
    ASSERT_FALSE(HasCrewInCity(other));
    driver.Click(main->btnSwitch);
    EXPECT_FALSE(okAfterOther);
    EXPECT_EQ(CurrentCity, here);
    EXPECT_EQ(GameDay, day);
    EXPECT_EQ(Cash, cash);
    EXPECT_FALSE(main->Busy);
}

// The caption strip drags for the left button only; a right press there is a press beside the pins: it
// picks nothing, so the chosen city is let go.
TEST_F(LocationTest, OnlyTheLeftButtonDragsByTheCaptionStripAndAnyOtherPressPicksAsElsewhere) {
    Start();
    TfrmLocation form(main);
    form.SetMode(LocationSwitch, nullptr);
    form.Show();
    // A city is chosen first, so that losing the choice can be seen.
    ClickCity(driver, &form, CurrentCity);
    ASSERT_EQ(form.ChosenCity, CurrentCity);
    ASSERT_TRUE(form.btnOk->Visible);

    driver.MoveTo(&form, 100, 10);
    driver.Press(&form, 100, 10, mbRight);
    EXPECT_FALSE(WindowDragging) << "a right press starts no drag";
    // 0 means that no city is chosen, and OK disappears with the choice.
    EXPECT_EQ(form.ChosenCity, 0u);
    EXPECT_FALSE(form.btnOk->Visible);
    driver.Release(&form, 100, 10, mbRight);

    // The right press cleared the choice, so it is made again before the left press is tried at
    // the same spot.
    ClickCity(driver, &form, CurrentCity);
    driver.MoveTo(&form, 100, 10);
    driver.Press(&form, 100, 10, mbLeft);
    EXPECT_TRUE(WindowDragging);
    EXPECT_EQ(form.ChosenCity, CurrentCity) << "a drag picks nothing";
    driver.Release(&form, 100, 10, mbLeft);
    EXPECT_FALSE(WindowDragging);
    form.Hide();
}

TEST_F(LocationTest, FlightWithoutEnoughCashKeepsTheDialogOpen) {
    Start();
    int other = OtherCity();
    // Too little for the flight, which the handler confirms by comparing the dialog's Cost with
    // it.
    Cash = 10;
    bool stayedOpen = false;
    OnOtherModal = [&](TForm* f) {
        auto* l = dynamic_cast<TfrmLocation*>(f);
        if (!l) return false;
        ClickCity(driver, l, other);
        EXPECT_GT(l->Cost, 10);
        SaveDialogShot(driver, l, "location-fly");
        driver.Click(l->btnOk);
        // Read before Cancel is clicked, since that changes ModalResult.
        stayedOpen = l->ModalResult == mrNone && l->btnOk->Visible;
        driver.Click(l->btnCancel);
        return true;
    };
    main->FlyToCity();
    EXPECT_TRUE(stayedOpen);
    // The last box is the refusal; only a part of its text is looked for.
    ASSERT_FALSE(gameBoxes.empty());
    EXPECT_NE(std::string(gameBoxes.back().c_str()).find(std::string(AnsiString("现金不足").c_str())),
              std::string::npos);
    EXPECT_EQ(Cash, 10);
    EXPECT_NE(CurrentCity, other);
    EXPECT_FALSE(main->Busy);
}

TEST_F(LocationTest, RetiringWithEnoughMoneyEndsTheGameWithOneHighScore) {
    Start();
    // An open debt would stop the retirement before the dialog.
    for (int i = 0; i < DebtCount; ++i) Debts[i]->Amount = 0;
    // The amounts bracket the price: 1999 is refused, and 2500 is accepted and leaves 500, so
    // retiring costs 2000.
    Cash = 1999;
    int gameOvers = 0;
    // Two windows come one after the other, first the map and then the game over dialog, and the
    // handler tells them apart by type.
    OnOtherModal = [&](TForm* f) {
        if (auto* l = dynamic_cast<TfrmLocation*>(f)) {
            driver.Click(l, DestinationPins[1].X + 4, DestinationPins[1].Y + MapTop + 4);
            SaveDialogShot(driver, l, "location-retire");
            driver.Click(l->btnOk); // $1999: refused, the dialog stays
            EXPECT_EQ(l->ModalResult, mrNone);
            // Changed while the dialog is open, so the second click must look at the cash afresh.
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
    // The entry holds the cash left after paying, 500 and not 2500, and there must be just one
    // across all the tables.
    int entries = 0;
    for (const auto& table : HighScores)
        for (const GHighScore& h : table)
            if (h.Used && h.Cash == 500) ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(QuitRequested);
}

TEST_F(LocationTest, RetiringWithADebtOpenIsRefusedBeforeTheDialog) {
    Start();
    ASSERT_GT(DebtCount, 0) << "a new game starts with the bosses' debts";
    const int32_t cash = Cash;
    main->Retire(); // an opened dialog would fail as an unexpected window
    ASSERT_EQ(gameBoxes.size(), 1u);
    EXPECT_NE(std::string(gameBoxes[0].c_str()).find(std::string(AnsiString("你得先偿还现有的一切债务").c_str())),
              std::string::npos);
    EXPECT_EQ(Cash, cash);
    EXPECT_FALSE(QuitRequested);
}

TEST_F(LocationTest, ADebtWhoseLenderIsGoneNoLongerBarsRetirement) {
    // A collector's fight that turns violent can kill the lender; his debt stays on the books but nobody can
    // collect it or take the money.
    Start();
    ASSERT_GT(DebtCount, 0);
    for (int32_t i = 0; i < DebtCount; ++i) {
        // One debt of 5000 stays open, so it is the missing lender and not a zero amount that lets
        // the crew retire.
        Debts[i]->Amount = i == 0 ? 5000 : 0;
        Debts[i]->LenderId = 0xFFFFFFF0u + static_cast<uint32_t>(i); // no such place
    }
    bool opened = false;
    OnOtherModal = [&](TForm* f) {
        auto* l = dynamic_cast<TfrmLocation*>(f);
        if (!l) return false;
        // Noted before cancelling, to show that the dialog opened in the retiring mode and not in
        // another.
        opened = l->Mode == LocationRetire;
        driver.Click(l->btnCancel);
        return true;
    };
    main->Retire();
    EXPECT_TRUE(opened) << "the retirement dialog opens";
    EXPECT_TRUE(gameBoxes.empty());
    EXPECT_FALSE(QuitRequested);
}

// The crew's own car of a middling condition, as a theft leaves it.
GCar* GiveCar(GGroup* group, uint32_t condition) {
    uint32_t row = 0;
    if (!PickCarModel(0, true, row)) return nullptr;
    GCar* car = AddCar(group, row);
    if (car == nullptr) return nullptr;
    car->GangOwned = 1;
    car->Condition = condition;
    // The group's derived values are brought up to date after the car is added, as they are after
    // adding people further down.
    group->Update();
    return car;
}

GGroup* CrewOf(int city) { return FindGroup(Cities[city - 1].CrewGroupId); }

// Looks for a part of the text in the records the log holds now, so a caller can leave out
// whatever surrounds the line.
bool Logged(const AnsiString& text) {
    for (int32_t i = 0; i < EventCount; ++i)
        if (AnsiString(EventLog[i].Text).find(text) != AnsiString::npos) return true;
    return false;
}

// Travel through the main window's own operations: the dialog picks the city and confirms, the police roll is
// decided by the first scripted draw after the confirmation, and whatever the days on the way open is answered.
class TravelTest : public LocationTest {
protected:
    GPlayAnswers answers;
    // Optional because the script must not begin until the handler reaches the confirmation; a
    // second trip replaces it with a new one.
    std::optional<ScriptedRandom> spotting;
    int32_t policeRoll = NotSpotted;
    int pickCity = 0;
    bool doubleClickPin = false; // a double click on the pin picks and confirms at once
    int dialogs = 0;
    static const int32_t NotSpotted = 10000; // random(10001) at its top: no chance of at most 1 lies above it
    // The lowest draw, which lies within any chance large enough to matter; ExpectSpotted makes
    // sure of that chance first.
    static const int32_t Spotted = 0;

    void SetUp() override {
        LocationTest::SetUp();
        OnOtherModal = [this](TForm* f) {
            if (auto* l = dynamic_cast<TfrmLocation*>(f)) {
                ++dialogs;
                if (doubleClickPin) {
                    // Picking a pin draws nothing: the police roll is the first draw after the confirmation.
                    spotting.emplace(TDraws{{"the police spot the crew", ChanceRange, policeRoll}},
                                     ScriptedRandom::ThenGenerator);
                    driver.DoubleClick(l, CityPins[pickCity - 1].X + 8, CityPins[pickCity - 1].Y + MapTop + 8);
                    return true;
                }
                ClickCity(driver, l, pickCity);
                // Put in place between picking the pin and clicking OK, so the single scripted
                // draw meets the police roll. Later draws come from the ordinary generator.
                spotting.emplace(TDraws{{"the police spot the crew", ChanceRange, policeRoll}},
                                 ScriptedRandom::ThenGenerator);
                driver.Click(l->btnOk);
                return true;
            }
            // Whatever else opens during the days on the way goes to the prepared answers.
            return answers.Answer(driver, f);
        };
    }
    void TearDown() override {
        // The scripted draws are ended before the base takes the world down, not later with the
        // fixture's members.
        spotting.reset();
        LocationTest::TearDown();
    }
    void ExpectSpotted(bool fly, const AnsiString& line);
    // The city farthest from this one: the longest drive.
    static int Farthest(int from) {
        // Starts from a city other than this one, and only a longer distance replaces it, so of
        // two equally far cities the one found first is kept.
        int best = from == 1 ? 2 : 1;
        for (int c = 1; c <= TravelCities; ++c)
            if (GetCityDistance(from, c) > GetCityDistance(from, best)) best = c;
        return best;
    }
};

TEST_F(TravelTest, AFlightPickedByADoubleClickTakesTheCrewThereForItsFareAndOneDay) {
    Start();
    const int from = CurrentCity, to = Farthest(from);
    pickCity = to;
    doubleClickPin = true;
    // The fare of a single traveller, which is enough here because the hero flies alone.
    const int32_t fare = FarePerTraveller(GetCityDistance(from, to));
    const int32_t cash = Cash;
    // The test clock moves without real waiting, and the difference shows that the narration took
    // its time.
    const uint32_t day = GameDay, clock = driver.Backend->Now();
    main->FlyToCity();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(CurrentCity, to);
    EXPECT_EQ(Persons[0]->GroupId, CrewOf(to)->Id);
    EXPECT_EQ(GameDay, day + 1);
    EXPECT_EQ(Cash, cash - fare) << "one traveller's fare; the hero alone costs nothing a day";
    EXPECT_TRUE(Logged("一行人经长途跋涉之后抵达 " + GetCityName(to)));
    EXPECT_GE(driver.Backend->Now() - clock, 1000u) << "the departure was narrated, on the test's clock";
    EXPECT_TRUE(answers.Actions.empty());
    EXPECT_FALSE(main->Busy);
}

TEST_F(TravelTest, ADriveTakesTheCrewAndItsCarForTheDaysOfTheRoadAndWearsTheCarByAtMostSix) {
    Start();
    // 50 leaves room for the whole wear, while 3 is less than the greatest wear of 6 and tests the
    // stop at 0.
    for (uint32_t condition : {50u, 3u}) {
        // Read anew each round, because the second drive sets out from where the first one ended.
        const int from = CurrentCity, to = Farthest(from);
        pickCity = to;
        GCar* car = GiveCar(CrewOf(from), condition);
        ASSERT_NE(car, nullptr);
        // The car is shown in the object panel before the drive, as in the other driving tests.
        main->ObjectInfo->ShowObject(CrewOf(from), car);
        const int32_t cash = Cash;
        const uint32_t day = GameDay, clock = driver.Backend->Now();
        main->DriveToCity();
        EXPECT_EQ(CurrentCity, to) << condition;
        EXPECT_EQ(Persons[0]->GroupId, CrewOf(to)->Id);
        EXPECT_EQ(car->GroupId, CrewOf(to)->Id);
        EXPECT_EQ(GameDay, day + DriveDays(GetCityDistance(from, to)));
        // The condition is unsigned, so wear going below 0 would turn into a number in the
        // billions and fail this check.
        EXPECT_LE(car->Condition, condition) << "never below 0: no wrap to a huge condition";
        // Compared as signed 64-bit numbers: for condition 3 the lower bound is -3, which unsigned
        // arithmetic would turn into a huge value.
        EXPECT_GE(int64_t(car->Condition), int64_t(condition) - 6);
        EXPECT_EQ(Cash, cash) << "a drive has no fare";
        EXPECT_TRUE(Logged("驾车平安抵达 " + GetCityName(to) + "(车:" + car->Name + ")"));
        EXPECT_GE(driver.Backend->Now() - clock, 1000u) << "the car's sound was waited for, on the test's clock";
        // The next drive takes a car of its own.
        DeleteWorldObject(car, -1);
        CrewOf(to)->Update();
    }
    EXPECT_EQ(dialogs, 2);
}

TEST_F(TravelTest, ATripRefusedAtTheDestinationCostsNothingAndMovesNobody) {
    Start();
    const int from = CurrentCity, to = Farthest(from);
    pickCity = to;
    // The destination's crew is full: six members of its own.
    GGroup* there = CrewOf(to);
    // Fills the crew up to its number of places. The loop's condition reads the derived values, so
    // Update has to follow each new member for the loop to end at the right count.
    for (uint32_t row = 2; there->Derived.Members < there->Derived.PersonPlaces; ++row) {
        ASSERT_NE(AddPerson(there, row, 1, false), nullptr);
        there->Update();
    }
    const int32_t cash = Cash;
    const uint32_t day = GameDay;
    main->FlyToCity();
    ASSERT_FALSE(gameBoxes.empty());
    EXPECT_NE(std::string(gameBoxes.back().c_str()).find(std::string(AnsiString("总人数会超过").c_str())),
              std::string::npos);
    EXPECT_EQ(Cash, cash) << "nobody boarded, nothing was paid";
    EXPECT_EQ(CurrentCity, from);
    EXPECT_EQ(Persons[0]->GroupId, CrewOf(from)->Id);
    EXPECT_EQ(GameDay, day);

    // By car, to a crew that already has one.
    while (PersonCount > 1) DeletePerson(PersonCount - 1);
    // The people behind index 0 are gone, so the destination has places again, and this makes its
    // derived values say so. The car is then the remaining reason to refuse.
    there->Update();
    ASSERT_NE(GiveCar(there, 80), nullptr);
    GCar* car = GiveCar(CrewOf(from), 80);
    ASSERT_NE(car, nullptr);
    main->ObjectInfo->ShowObject(CrewOf(from), car);
    main->DriveToCity();
    EXPECT_NE(std::string(gameBoxes.back().c_str()).find(std::string(AnsiString("最多只能支配一辆车").c_str())),
              std::string::npos);
    EXPECT_EQ(car->GroupId, CrewOf(from)->Id);
    // A refused drive must not wear the car.
    EXPECT_EQ(car->Condition, 80u);
    EXPECT_EQ(CurrentCity, from);
    EXPECT_EQ(GameDay, day);
    // The dialog opened on both trips, so the refusals came after a destination had been chosen.
    EXPECT_EQ(dialogs, 2);
}

// The police spot the crew on its way out: the line in the log and a box, then the police check (action 16)
// requested through the main window's action for the crew where it stands; a flight's tickets are spent.
void TravelTest::ExpectSpotted(bool fly, const AnsiString& line) {
    Start();
    const int from = CurrentCity;
    GGroup* crew = CrewOf(from);
    pickCity = Farthest(from);
    // Set before the trip, because the handler reads it when it sets up the scripted draw.
    policeRoll = Spotted;
    // The police know the hero as he looks: nothing about him has changed since.
    for (GTraceSlot& slot : Persons[0]->FeatureSlots) slot.Changed = 0;
    // The roll is one of 10001 steps, so the chance must exceed 1 / 10000 for the lowest draw to
    // count as being spotted.
    ASSERT_GT(crew->GetExposureChance(), 0.0001);
    // Only a flight is paid in advance; for a drive the check at the end asks just that no cash
    // was gained.
    const int32_t fare = fly ? FarePerTraveller(GetCityDistance(from, pickCity)) : 0;
    const int32_t cash = Cash;
    if (fly) {
        main->FlyToCity();
    } else {
        GCar* car = GiveCar(crew, 60);
        ASSERT_NE(car, nullptr);
        main->ObjectInfo->ShowObject(crew, car);
        main->DriveToCity();
    }
    // The log line and the box carry the same text, with the city the crew is leaving and a line
    // break at the end.
    const AnsiString text = line + "(地点: " + GetCityName(from) + ")\n";
    EXPECT_TRUE(Logged(text));
    ASSERT_FALSE(gameBoxes.empty());
    EXPECT_EQ(gameBoxes[0], text);
    ASSERT_EQ(answers.Actions.size(), 1u) << "the police check was played in the action screen";
    EXPECT_EQ(answers.Actions[0], ActPoliceCheck);
    EXPECT_EQ(answers.LastActionCrew, crew);
    EXPECT_EQ(CurrentCity, from) << "nobody travelled";
    // At most and not exactly this much, which leaves room for anything the police check itself
    // may take.
    EXPECT_LE(Cash, cash - fare) << "a flight's tickets were bought before the police stepped in";
    EXPECT_FALSE(main->Busy);
}

TEST_F(TravelTest, ACrewSpottedAtTheAirportGoesThroughAPoliceCheckWhereItStands) {
    // By air no car is needed, and the fare must be gone even though nobody left.
    ExpectSpotted(true, "人刚到机场，就落入警方的视线！");
}

TEST_F(TravelTest, ACrewSpottedAtTheCheckpointGoesThroughAPoliceCheckWhereItStands) {
    // By road ExpectSpotted gives the crew a car first and counts no fare.
    ExpectSpotted(false, "我们在过关时被警方发现了！");
}

} // namespace
