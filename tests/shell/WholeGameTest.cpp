// A whole game played through the real windows as a player would: a new game on a fixed seed, days of rest,
// a loan taken and paid back, one action of every kind played on the action screen with its OK button, a
// trip to another city, a save and a load from the menu, and the hero's retirement. The world is checked
// whole after every step, and a saved game loads back to the same bytes.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "PlayAnswers.h"
#include "ShellFixture.h"
#include "panels/Objectinfo.h"
#include "panels/ObjectinfoView.h"
#include "platform/core/Charset.h"
#include "scenes/engine/Outcome.h"
#include "scenes/engine/Screen.h"
#include "shell/Gameover.h"
#include "shell/Location.h"
#include "support/WorldInvariants.h"
#include "world/CityMap.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Persist.h"

namespace {

std::string Utf8(const AnsiString& gbk) { return GbkToUtf8(gbk.c_str()); }

class WholeGame : public MainWindowTest {
protected:
    GPlayAnswers answers;
    int trips = 0;
    int retirements = 0;
    int travelCity = 0;  // the city the next flight picks
    bool sayYes = false; // the game's questions are answered Yes

    void SetUp() override {
        MainWindowTest::SetUp();
        driver.MaxRounds = 2000;
        driver.OnModal = [this](TForm* f) {
            if (auto* box = dynamic_cast<TfrmMsgBox*>(f); box && sayYes && box->btnYes->Visible) {
                gameBoxes.push_back(box->Text());
                driver.Click(box->btnYes);
                return;
            }
            Answer(f);
        };
        OnOtherModal = [this](TForm* f) {
            if (auto* h = dynamic_cast<TfrmHijack*>(f); h && !h->State.Finished) ChooseStep(h);
            return answers.Answer(driver, f) || AnswerTravel(f);
        };
    }

    // The player's script on the action screen: the first step offered, unless it was already tried twice in
    // this action; then the one tried least. A step that keeps failing is given up for another.
    std::map<uint32_t, int> tried;
    TfrmHijack* triedIn = nullptr;
    void ChooseStep(TfrmHijack* h) {
        if (h != triedIn) tried.clear(), triedIn = h;
        int best = -1;
        for (int line = 0; line < ChoiceCount; ++line) {
            const GNextWorkAction& c = h->State.Choices[line];
            if (!c.Shown || c.StepCode == 0) continue;
            if (best < 0 || (tried[h->State.Choices[best].StepCode] >= 2 &&
                             tried[c.StepCode] < tried[h->State.Choices[best].StepCode]))
                best = line;
        }
        if (best < 0) return;
        if (!h->State.Choices[best].Chosen) driver.Click(h, ChoiceLeft + 4, ChoiceTops[best] + 4);
        ++tried[h->State.Choices[best].StepCode];
    }

    bool AnswerTravel(TForm* f) {
        auto* l = dynamic_cast<TfrmLocation*>(f);
        if (!l) return false;
        if (l->Mode == LocationRetire) {
            ++retirements;
            driver.Click(l, DestinationPins[1].X + 4, DestinationPins[1].Y + MapTop + 4);
        } else {
            ++trips;
            driver.Click(l, CityPins[travelCity - 1].X + 8, CityPins[travelCity - 1].Y + MapTop + 8);
        }
        driver.Click(l->btnOk);
        if (l->ModalResult == mrNone) driver.Click(l->btnCancel); // refused: give up the trip
        return true;
    }

    // The player keeps a save before each action; when an action ends the game, the program is started
    // again and that save loaded from the welcome window, as a player would.
    void SaveFromMenu(const std::string& file) {
        fileToPick = file;
        driver.Key(VK_F7);
        fileToPick.clear();
    }
    void StartAgainWith(const std::string& file) {
        CloseAndDelete();
        Application->Terminated = false;
        QuitRequested = false;
        welcome = WelcomeAnswer::Load;
        fileToPick = file;
        Start();
        welcome = WelcomeAnswer::New;
        fileToPick.clear();
    }

    // The world whole after a step; false (and the broken rules as failures) when it is not.
    bool Whole(const std::string& step) {
        for (const std::string& p : CheckWorldInvariants()) ADD_FAILURE() << step << ": " << p;
        return !HasFailure();
    }

    // A second apart, as a player clicks: two quick clicks on one button are a double click.
    void ClickLater(TControl* c) {
        driver.Advance(1000);
        driver.Click(c);
    }

    void Rest(int days) {
        for (int d = 0; d < days && !Closed(); ++d) ClickLater(main->btnWait);
    }

    // Shows the object in the object frame as a click on its map pin and panel does, and clicks the main
    // button that offers the row; false when no button offers it.
    bool ClickRow(GGroup* group, GGameObject* object, int32_t row) {
        main->ObjectInfo->ShowObject(group, object);
        return ClickShownRow(row);
    }
    bool ClickShownRow(int32_t row) {
        for (TSpeedButton* b : {main->ObjectInfo->Btn1, main->ObjectInfo->Btn2})
            if (b->Visible && b->Enabled && b->Tag == row) {
                ClickLater(b);
                return true;
            }
        return false;
    }

    static GGroup* GroupInCity(uint8_t kind) {
        for (int32_t i = 0; i < GroupCount; ++i)
            if (Groups[i]->Kind == kind && Groups[i]->City == static_cast<uint32_t>(CurrentCity)) return Groups[i];
        return nullptr;
    }
    static GGroup* CityGroup(uint32_t GCityInfo::*field) {
        if (CurrentCity < 1 || CurrentCity > CityCount) return nullptr;
        return FindGroup(Cities[CurrentCity - 1].*field);
    }
    // A street car of the group kind in this city that the action would take on.
    static GCar* StreetCarFor(int32_t action, uint8_t groupKind) {
        GGroup* crew = CurrentCrewGroup();
        GGroup* garage = CityGroup(&GCityInfo::GarageGroupId);
        for (int32_t i = 0; i < CarCount; ++i) {
            GGroup* g = FindGroup(Cars[i]->GroupId);
            if (g && g->Kind == groupKind && g->City == static_cast<uint32_t>(CurrentCity) && !g->Hidden &&
                !Cars[i]->GangOwned && GetActionRefusal(action, crew, garage, Cars[i]).empty())
                return Cars[i];
        }
        return nullptr;
    }
    // The gang's cars in the garage are sold to the city's dealer through the object frame, to make room.
    void SellGarageCars() {
        GGroup* garage = CityGroup(&GCityInfo::GarageGroupId);
        if (!garage) return;
        for (int32_t i = CarCount - 1; i >= 0; --i) {
            if (i >= CarCount || Cars[i]->GroupId != garage->Id) continue;
            main->ObjectInfo->ShowObject(garage, Cars[i]);
            TSpeedButton* sell = main->ObjectInfo->Btn3;
            if (!sell->Visible || sell->Tag != RowSell) continue;
            sayYes = true;
            ClickLater(sell);
            sayYes = false;
        }
    }
    // The crew's car goes to the garage (or the hideout) so the crew acts on foot and has room for a car.
    static void ParkCrewCar() {
        GGroup* crew = CurrentCrewGroup();
        GCar* car = crew->GetCar();
        if (!car) return;
        for (GGroup* to : {CityGroup(&GCityInfo::GarageGroupId), CityGroup(&GCityInfo::HideoutGroupId)})
            if (to && to->CanAdd(car, 0)) {
                MoveToGroup(to, crew, car);
                break;
            }
        crew->Update();
    }
    // The crew drives a car of the kind: one of the gang's, else one brought from the street.
    template <class Kind> static void GiveCrewCar(Kind kind) {
        GGroup* crew = CurrentCrewGroup();
        if (GCar* car = crew->GetCar(); car && kind(car)) return;
        ParkCrewCar();
        for (int32_t i = 0; i < CarCount; ++i)
            if (kind(Cars[i]) && Cars[i]->GroupId != crew->Id) {
                GGroup* from = FindGroup(Cars[i]->GroupId);
                Cars[i]->GangOwned = 1;
                MoveToGroup(crew, from, Cars[i]);
                if (from) from->Update();
                crew->Update();
                return;
            }
        ADD_FAILURE() << "no car of the kind in the world";
    }
    static GMiscPlace* Place(uint8_t placeType) {
        for (int32_t i = 0; i < MiscPlaceCount; ++i)
            if (GGroup* g = FindGroup(MiscPlaces[i]->GroupId); g && MiscPlaces[i]->PlaceType == placeType &&
                                                               g->City == static_cast<uint32_t>(CurrentCity) &&
                                                               !g->Hidden)
                return MiscPlaces[i];
        return nullptr;
    }

    // Plays the action of the row against the object through the object frame; the action screen is played
    // to its end by the answers. True when an action screen opened.
    bool PlayRow(GGameObject* object, int32_t row, int32_t action) {
        const size_t before = answers.Actions.size();
        GGroup* group = object ? FindGroup(object->GroupId) : nullptr;
        // The action's own questions (the race's bet) are answered Yes.
        sayYes = true;
        const bool clicked = ClickRow(group, object, row);
        sayYes = false;
        if (!clicked) {
            ADD_FAILURE() << "no button offers row " << row;
            return false;
        }
        if (answers.Actions.size() != before + 1) {
            ADD_FAILURE() << "action " << action
                          << " did not open: " << (gameBoxes.empty() ? std::string() : Utf8(gameBoxes.back()));
            return false;
        }
        EXPECT_EQ(answers.Actions.back(), action);
        return true;
    }
    struct Play {
        int32_t action, row;
        uint8_t targetGroup; // street cars of this group kind, or 0 for a street place
        uint8_t placeType;
    };

    // What the street does not show today may arrive after a few days of rest.
    GGameObject* FindTarget(const Play& p) {
        for (int waited = 0; waited < 40 && !Closed(); ++waited) {
            GGameObject* target = p.targetGroup ? static_cast<GGameObject*>(StreetCarFor(p.action, p.targetGroup))
                                                : static_cast<GGameObject*>(Place(p.placeType));
            // A city without a race area still has racers waiting with their cars to race one to one.
            if (!target && p.action == ActRace) target = StreetCarFor(ActRace, GroupRacePlace);
            if (target) return target;
            Rest(1);
            if (!Whole("waiting for a target of action " + std::to_string(p.action))) return nullptr;
        }
        return nullptr;
    }

    // The player saves before an action; when the action ends the game, the program is started again and
    // that save loaded, and play goes on from there.
    void AfterAction(const std::string& step, const std::string& saveBefore, uint32_t day, bool endsDay) {
        if (Closed()) {
            StartAgainWith(saveBefore);
            ASSERT_FALSE(Closed()) << step << ": the save loads in a new start";
            ASSERT_TRUE(Whole(step + ", loaded again"));
            return;
        }
        if (endsDay) {
            EXPECT_EQ(GameDay, day + 1) << step << " ends its day";
        }
        ASSERT_TRUE(Whole(step));
    }

    void PlayAction(const Play& p) {
        const std::string step = "action " + std::to_string(p.action);
        ASSERT_NE(CurrentCrewGroup(), nullptr) << step;
        if (p.action == ActTowAway)
            GiveCrewCar([](const GCar* c) { return c->Model.BodyStyle == BodyTowTruck; });
        else if (p.action == ActRace)
            GiveCrewCar([](const GCar* c) { return c->Model.SetType == SetRacing; });
        else
            ParkCrewCar();
        if (p.targetGroup || p.action == ActRace) SellGarageCars();
        GGameObject* target = FindTarget(p);
        ASSERT_FALSE(Closed()) << step;
        ASSERT_NE(target, nullptr) << "no target for " << step;
        const uint32_t day = GameDay;
        const std::string before = folder.Path + "Save/before-" + std::to_string(p.action) + ".sav";
        SaveFromMenu(before);
        ASSERT_TRUE(FileExists(before)) << step;
        PlayRow(target, p.row, p.action);
        AfterAction(step, before, day, true);
    }

    // The actions the map's events start: a police check of the crew, a gang attacking it.
    void PlayEvent(int32_t action) {
        const std::string step = "event action " + std::to_string(action);
        const std::string before = folder.Path + "Save/before-" + std::to_string(action) + ".sav";
        SaveFromMenu(before);
        const size_t opened = answers.Actions.size();
        const uint32_t day = GameDay;
        if (action == ActPoliceCheck) {
            main->PerformAction(ActPoliceCheck, CurrentCrewGroup(), false, nullptr);
        } else {
            GMiscPlace* gang = nullptr;
            for (int waited = 0; !gang && waited < 60 && !Closed(); ++waited)
                if (!(gang = Place(MiscGang))) Rest(1);
            ASSERT_NE(gang, nullptr) << step;
            WorldMap().GangAttack(CurrentCity, gang);
        }
        EXPECT_EQ(answers.Actions.size(), opened + 1) << step << " opens the action screen";
        main->CloseIfQuitRequested(); // as the map does after its events
        AfterAction(step, before, day, false);
    }
};

TEST_F(WholeGame, ANewGamePlayedFromItsFirstDayToTheHerosRetirement) {
    Start();
    ASSERT_TRUE(main->GameRunning);
    ASSERT_TRUE(Whole("the new game"));

    Rest(3);
    ASSERT_FALSE(Closed());
    ASSERT_TRUE(Whole("three days of rest"));

    // A loan from the city's lender, paid back the next day.
    GServPlace* lender = FindServPlaceInCity(ServLender, static_cast<uint32_t>(CurrentCity));
    ASSERT_NE(lender, nullptr);
    const int32_t debts = DebtCount;
    const int32_t cash = Cash;
    main->ObjectInfo->ShowObject(FindGroup(lender->GroupId), lender);
    main->ObjectInfo->edBorrow->SetText("1000");
    ASSERT_TRUE(ClickShownRow(RowBorrow));
    ASSERT_EQ(DebtCount, debts + 1);
    EXPECT_EQ(Cash, cash + 1000);
    ASSERT_TRUE(Whole("the loan"));
    Rest(1);
    main->ObjectInfo->ShowObject(FindGroup(lender->GroupId), lender);
    ASSERT_TRUE(main->ObjectInfo->edPay->Visible);
    ASSERT_TRUE(ClickRow(FindGroup(lender->GroupId), lender, RowPay));
    EXPECT_EQ(DebtCount, debts);
    ASSERT_TRUE(Whole("the loan paid back"));

    // One action of every kind the object frame offers, each ending its day: the thefts, robberies and the
    // burglary at home; the race, the bank and the attack on a gang after the flight.
    const Play atHome[] = {
        {ActStealParked, RowStealCar, GroupCarPark, 0}, {ActCarjack, RowCarjack, GroupMainRoad, 0},
        {ActTowAway, RowTowAway, GroupDowntown, 0},     {ActKeyCode, RowKeyCode, GroupCarPark, 0},
        {ActPickpocket, RowPickpocket, 0, MiscAtm},     {ActShopRobbery, RowShopRobbery, 0, MiscShop},
        {ActBurglary, RowBurglary, 0, MiscHouse},
    };
    for (const Play& p : atHome) ASSERT_NO_FATAL_FAILURE(PlayAction(p));

    // The police check and the attack by a gang reach the action screen from the map's events.
    ASSERT_NO_FATAL_FAILURE(PlayEvent(ActPoliceCheck));
    ASSERT_NO_FATAL_FAILURE(PlayEvent(ActAttacked));

    // A flight to a city with racers; the fare comes from the typed cash word when the gang is short.
    // Best a city that shows a bank and a gang as well, so that no play abroad waits on the world.
    auto shows = [](uint8_t kind, uint8_t placeType, uint32_t city) {
        for (int32_t i = 0; i < GroupCount; ++i)
            if (Groups[i]->City == city && !Groups[i]->Hidden && (kind == 0 || Groups[i]->Kind == kind)) {
                if (placeType == 0) return true;
                for (int32_t k = 0; k < MiscPlaceCount; ++k)
                    if (MiscPlaces[k]->GroupId == Groups[i]->Id && MiscPlaces[k]->PlaceType == placeType) return true;
            }
        return false;
    };
    travelCity = 0;
    for (int pass = 0; pass < 2 && !travelCity; ++pass)
        for (uint32_t c = 1; c <= 7 && !travelCity; ++c)
            if (c != uint32_t(CurrentCity) && shows(GroupRacePlace, 0, c) &&
                (pass == 1 || (shows(0, MiscBank, c) && shows(0, MiscGang, c))))
                travelCity = int(c);
    ASSERT_NE(travelCity, 0);
    GServPlace* airport = FindServPlaceInCity(ServAirport, static_cast<uint32_t>(CurrentCity));
    ASSERT_NE(airport, nullptr);
    if (Cash < 5000) driver.Type("lucre");
    const uint32_t flightDay = GameDay;
    ASSERT_TRUE(ClickRow(FindGroup(airport->GroupId), airport, RowFly));
    EXPECT_EQ(trips, 1);
    ASSERT_EQ(CurrentCity, travelCity);
    EXPECT_GT(GameDay, flightDay);
    ASSERT_TRUE(Whole("the flight"));

    const Play abroad[] = {
        {ActRace, RowRace, 0, MiscRaceArea},
        {ActBankRobbery, RowBankRobbery, 0, MiscBank},
        {ActAttack, RowAttack, 0, MiscGang},
    };
    for (const Play& p : abroad) ASSERT_NO_FATAL_FAILURE(PlayAction(p));
    std::vector<int32_t> codes = answers.Actions;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    EXPECT_EQ(codes, (std::vector<int32_t>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));

    // A save and a load from the menu: the loaded game saves to the same bytes.
    fileToPick = folder.Path + "Save/whole.sav";
    main->PopupSaveClick(main->PopupSave);
    ASSERT_TRUE(FileExists(fileToPick));
    const std::vector<uint8_t> saved = ReadFileBytes(fileToPick);
    main->PopupLoadClick(main->PopupLoad);
    fileToPick.clear();
    ASSERT_TRUE(main->GameRunning);
    ASSERT_TRUE(Whole("the loaded game"));
    ASSERT_TRUE(SaveGame(folder.Path + "Save/again.sav"));
    EXPECT_EQ(ReadFileBytes(folder.Path + "Save/again.sav"), saved);

    // The hero retires abroad once the debts are settled (the bosses' debts of a new game are far beyond a
    // few days of crime; paying them is played in the object frame's tests), and the game is over.
    for (int32_t i = 0; i < DebtCount; ++i) Debts[i]->Amount = 0;
    if (Cash < 5000) driver.Type("lucre");
    const int gameOversBefore = answers.GameOvers;
    main->Retire();
    EXPECT_EQ(retirements, 1);
    EXPECT_EQ(answers.GameOvers, gameOversBefore + 1);
    EXPECT_TRUE(QuitRequested);
}

} // namespace
