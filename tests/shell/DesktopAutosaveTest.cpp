// The built game killed outright (SIGKILL, as the out-of-memory killer or a power cut ends it) at points of
// play: the autosave is the game as of its last finished step, whole, and the next start's Continue brings it
// back; also a second copy started from a fresh folder, which has no Save folder yet. On a display of the
// test's own; skipped, with a message, where Xvfb or xdotool is missing. KESTRANE_GAME names another
// executable to run instead.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "DesktopGame.h"
#include "ShellFixture.h"
#include "panels/GroupRules.h"
#include "rules/GameFolders.h"
#include "shell/FolderLock.h"
#include "support/FileHelpers.h"
#include "support/FramePoints.h"
#include "world/CityMap.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

void SleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

std::string GameExecutable() {
    const char* other = getenv("KESTRANE_GAME");
    return other ? other : "";
}

// Where the main window's controls and frames stand in its client area.
const TPoint RestButton = Point(534 + 17, 438 + 13);
const TPoint MapAt = Point(207, 76);
const TPoint MapPanelAt = Point(571, 76);
const TPoint ItemsAt = Point(5, 352);
const TPoint ObjectButton1 = Point(5 + 4 + 50, 39 + 233 + 13);
const TPoint ObjectButton3 = Point(5 + 120 + 27, 39 + 261 + 13);
const TPoint QuestsButton = Point(509 + 13, 30 + 13);
const TPoint ContactsButton = Point(537 + 13, 30 + 13);
const TPoint TuningButton = Point(5 + 159 + 17, 39 + 207 + 9);
// The contacts book's first row's link, and the contact's offer's buttons, in their windows.
const TPoint BookFirstLink = Point(548 + 16, 80 + 8);
const TPoint OfferHire = Point(258 + 50, 242 + 13);
const TPoint OfferOk = Point(258 + 50, 270 + 13);
// The reward of the quest the calm game's hero can hand in at once.
const int32_t QuestReward = 1234;

TPoint Plus(TPoint a, TPoint b) { return Point(a.x + b.x, a.y + b.y); }

struct TOnDisk {
    bool whole = false;
    int32_t day = -1, cash = -1, persons = -1;
    std::vector<uint8_t> bytes;
};

// The autosave as the test process loads it: whole (it loads), with its day and cash.
TOnDisk ReadAutosave(const std::string& path) {
    TOnDisk d;
    d.bytes = ReadFileBytes(path);
    if (d.bytes.empty()) return d;
    d.whole = ReadGame(d.bytes.data(), d.bytes.size(), "autosave.sav") == GLoadResult::Loaded && PersonCount > 0 &&
              Persons[0]->Hero;
    if (d.whole) d.day = GameDay, d.cash = Cash, d.persons = PersonCount;
    FreeWorld();
    ClearWorld();
    return d;
}

// A new game made calm for the test, played from its autosave by every case: no police raid, no gang attack,
// no lender's visit can open a window in the middle of the rests; with the points of the start city's car
// park (a car in it) and of a store's cheapest item, found in the world the game will show. The contacts
// book's first contact looks for work and the gang has room for him, and its first quest is a job the hero
// can hand in at once, to a place of the start city.
struct TCalmGame {
    std::vector<uint8_t> autosave;
    // The same with the boss's debt overdue and the boss in the start city: his collector calls in a rest.
    std::vector<uint8_t> overdue;
    // The same with a racing car of the gang's in its garage, none of its parts tuned yet, each $100 at the
    // city's repair shop.
    std::vector<uint8_t> tuning;
    TPoint carPark, store, storeIcon, cheapestSlot, garageCar;
};

TPoint InGroup(const GGroup* g, const GGameObject* object) {
    std::vector<GGameObject*> objects = GetGroupObjects(g);
    for (int32_t n = 0; n < static_cast<int32_t>(objects.size()); ++n) {
        int32_t x = 0, y = 0;
        if (objects[n] == object && GetGroupCell(g, n, x, y)) return Point(x + 16, y + 16);
    }
    return Point(-1, -1);
}

// Empty when the new game's start city lacks what the cases need.
std::string MakeCalm(TCalmGame& calm) {
    FreeWorld();
    ClearWorld();
    if (LoadGame(GetAutosaveFileName()) != GLoadResult::Loaded) return "the new game's autosave does not load";
    for (int32_t c = 0; c < CityCount; ++c) {
        Cities[c].PoliceReadiness = Cities[c].MinPoliceReadiness = 0;
        Cities[c].RaidDue = 0;
    }
    for (int32_t i = 0; i < MiscPlaceCount; ++i) MiscPlaces[i]->GangThreat = 0;
    const GGroup* carPark = nullptr;
    const GServPlace* store = nullptr;
    for (int32_t i = 0; i < GroupCount; ++i) {
        const GGroup* g = Groups[i];
        if (g->City != static_cast<uint32_t>(CurrentCity) || g->Hidden) continue;
        for (int32_t c = 0; c < CarCount && g->Kind == GroupCarPark && !carPark; ++c)
            if (Cars[c]->GroupId == g->Id) carPark = g;
    }
    for (int32_t i = 0; i < ServPlaceCount && !store; ++i) {
        const GServPlace* p = ServPlaces[i];
        const GGroup* g = FindGroup(p->GroupId);
        if (p->PlaceType == ServStore && g && g->City == static_cast<uint32_t>(CurrentCity) && p->ItemCount > 0)
            store = p;
    }
    if (!carPark) return "no car park with a car";
    if (!store) return "no store";
    const GGroup* storeGroup = FindGroup(store->GroupId);
    const GBagItem* cheapest = nullptr;
    for (int32_t i = 0; i < store->ItemCount; ++i) {
        const GBagItem* it = store->Items[i];
        if (it->Info.Placeholder) continue;
        if (!cheapest || it->GetBuyPrice(GetGroupGoodwill(store)) < cheapest->GetBuyPrice(GetGroupGoodwill(store)))
            cheapest = it;
    }
    if (!cheapest || cheapest->GetBuyPrice(GetGroupGoodwill(store)) > Cash) return "nothing the hero can pay";
    const GServPlace* giver = nullptr;
    for (int32_t i = 0; i < ServPlaceCount && !giver; ++i) {
        const GServPlace* p = ServPlaces[i];
        const GGroup* g = FindGroup(p->GroupId);
        if (p->PlaceType != ServStore && g && g->City == static_cast<uint32_t>(CurrentCity)) giver = p;
    }
    if (!giver) return "no place to give a quest";
    uint32_t freeId = 0;
    for (uint32_t id = 1; id <= 16 && !freeId; ++id)
        if (!FindPerson(id)) freeId = id;
    GContact* contact = AddContact(freeId, 1);
    GQuest* quest = AddQuest(QuestSkillJob);
    if (!contact || !quest) return "no room for a contact or a quest";
    contact->Hired = contact->Dead = contact->Jailed = 0;
    contact->Wage = 10;
    std::rotate(Contacts, Contacts + ContactCount - 1, Contacts + ContactCount);
    quest->GiverPlaceType = giver->PlaceType;
    quest->GiverId = giver->ObjectId;
    quest->Skill = 0;
    quest->SkillLevel = 0;
    quest->Reward = QuestReward;
    quest->Count = 1;
    quest->DaysLeft = 30;
    quest->Text = "一件小事。";
    std::rotate(Quests, Quests + QuestCount - 1, Quests + QuestCount);
    Respect = 60;
    calm.carPark = Plus(MapAt, PinCentre(carPark));
    calm.store = Plus(MapAt, PinCentre(storeGroup));
    calm.storeIcon = Plus(MapPanelAt, InGroup(storeGroup, store));
    calm.cheapestSlot = Plus(ItemsAt, SlotCentre(store, cheapest));
    GWriteStream s;
    WriteGame(s);
    calm.autosave = s.Bytes();

    GDebt* debt = nullptr;
    for (int32_t i = 0; i < DebtCount && !debt; ++i)
        if (Debts[i]->LenderPlaceType == ServBoss) debt = Debts[i];
    GServPlace* boss = debt ? FindServPlace(ServBoss, debt->LenderId) : nullptr;
    GGroup* bossGroup = boss ? FindGroup(boss->GroupId) : nullptr;
    if (!bossGroup) return "no boss to owe";
    debt->DaysLeft = -5;
    if (bossGroup->City != static_cast<uint32_t>(CurrentCity)) {
        GCityMap map;
        int32_t x = 0, y = 0;
        if (!map.FindFreeCell(CurrentCity, false, x, y)) return "no free cell for the boss";
        bossGroup->City = static_cast<uint32_t>(CurrentCity);
        bossGroup->PinX = x;
        bossGroup->PinY = y;
    }
    GWriteStream o;
    WriteGame(o);
    calm.overdue = o.Bytes();

    FreeWorld();
    ClearWorld();
    if (ReadGame(calm.autosave.data(), calm.autosave.size(), "calm.sav") != GLoadResult::Loaded)
        return "the calm game does not load";
    GGroup* garage = FindGroup(Cities[CurrentCity - 1].GarageGroupId);
    if (!garage || !FindServPlaceInCity(ServRepairShop, static_cast<uint32_t>(CurrentCity))) return "no repair shop";
    GCar* racer = nullptr;
    for (int32_t row = 0; row < CarModelCount && !racer; ++row)
        if (CarModels[row].SetType == SetRacing && CarModels[row].Speed < 85) racer = AddCar(garage, row + 1);
    if (!racer) return "no racing car for the garage";
    racer->GangOwned = 1;
    for (GTuningSlot& slot : racer->TuningSlots) slot.Installed = 0, slot.Price = 100;
    garage->Update();
    calm.garageCar = Plus(Point(571, 76 + 96 * 3), InGroup(garage, racer));
    GWriteStream t;
    WriteGame(t);
    calm.tuning = t.Bytes();
    FreeWorld();
    ClearWorld();
    return "";
}

// Polls the autosave until it is as asked; false when it was not in time.
bool WaitForAutosave(const TGameRun& game, const std::function<bool(const TOnDisk&)>& ready, TOnDisk* last = nullptr,
                     int timeoutMs = 30000) {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        TOnDisk d = ReadAutosave(game.Autosave());
        if (ready(d)) {
            if (last) *last = d;
            return true;
        }
        SleepMs(100);
    }
    return false;
}

// A shown window of the game's but those given; 0 when none came in time.
unsigned long OtherWindow(const TGameRun& game, const std::vector<unsigned long>& known, int timeoutMs = 20000) {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        std::istringstream ids(game.Xdo("search --all --onlyvisible --pid " + std::to_string(game.Pid()) + " ''"));
        for (unsigned long id; ids >> id;)
            if (std::find(known.begin(), known.end(), id) == known.end()) return id;
        SleepMs(100);
    }
    return 0;
}

void Click(const TGameRun& game, const TWindowPlace& main, TPoint at) {
    game.Click(main.x + at.x, main.y + at.y);
    SleepMs(400);
}

std::string Rest(TGameRun& game, const TWindowPlace& main, TOnDisk& last) {
    const int32_t day = last.day;
    // As a player's hand does between two rests: the pointer off the button and back.
    game.Xdo("mousemove " + std::to_string(main.x + 300) + " " + std::to_string(main.y + 520) + " sleep 0.2");
    game.Click(main.x + RestButton.x, main.y + RestButton.y);
    if (!WaitForAutosave(
            game, [&](const TOnDisk& d) { return d.whole && d.day == day + 1; }, &last))
        return "the rest of day " + std::to_string(day) + " left no autosave of the next day";
    return "";
}

// The point a case is killed at, brought up from the calm game continued; `last` holds the last finished step
// as the test saw it on disk. What could not be brought up, or empty.
using TBringUp = std::function<std::string(TGameRun&, const TWindowPlace&, const TCalmGame&, TOnDisk& last)>;

struct TKillCase {
    const char* name;
    TBringUp bringUp;
    bool eitherStep;      // killed while a step may be finishing: the step before or its own, whole either way
    bool overdue = false; // played from the game whose boss's collector calls
    int signal = SIGKILL; // SIGTERM ends the game as a logout does: it waits for its writes, and ends with 0
    bool tuning = false;  // played from the game whose garage holds a racing car
};

// The garage's racing car, its tuning page, the page's first part bought in the pick dialog, the book left
// open.
std::string TuningInTheBook(TGameRun& game, const TWindowPlace& main, const TCalmGame& calm, TOnDisk& last) {
    const int32_t cash = last.cash;
    TWindowPlace book, pick;
    Click(game, main, calm.garageCar);
    Click(game, main, TuningButton);
    if (!game.WaitForWindow(640, 415, book)) return "no tuning page";
    game.Click(book.x + BookFirstLink.x, book.y + BookFirstLink.y);
    const unsigned long picker = OtherWindow(game, {main.id, book.id});
    if (picker == 0 || !game.PlaceOf(picker, pick)) return "no pick dialog";
    SleepMs(300);
    game.Click(pick.x + 100, pick.y + 298); // its OK
    if (!WaitForAutosave(
            game, [&](const TOnDisk& d) { return d.whole && d.cash < cash; }, &last))
        return "the purchase left no autosave with less cash";
    return game.WaitForWindow(640, 415, book, 1000) ? "" : "the book closed";
}

// The contacts book's first contact hired, his offer closed, the book left open.
std::string HireInTheBook(TGameRun& game, const TWindowPlace& main, const TCalmGame&, TOnDisk& last) {
    const int32_t persons = last.persons;
    TWindowPlace book, offer;
    Click(game, main, ContactsButton);
    if (!game.WaitForWindow(640, 415, book)) return "no contacts book";
    game.Click(book.x + BookFirstLink.x, book.y + BookFirstLink.y);
    if (!game.WaitForWindow(362, 299, offer)) return "no offer";
    SleepMs(300);
    game.Click(offer.x + OfferHire.x, offer.y + OfferHire.y);
    SleepMs(400);
    game.Click(offer.x + OfferOk.x, offer.y + OfferOk.y);
    if (!WaitForAutosave(
            game, [&](const TOnDisk& d) { return d.whole && d.persons == persons + 1; }, &last))
        return "the hire left no autosave with the contact in the gang";
    return game.WaitForWindow(640, 415, book, 1000) ? "" : "the book closed";
}

// The book's first quest talked over, its message box closed, the reward taken, the book left open.
std::string QuestInTheBook(TGameRun& game, const TWindowPlace& main, const TCalmGame&, TOnDisk& last) {
    const int32_t cash = last.cash;
    TWindowPlace book, box;
    Click(game, main, QuestsButton);
    if (!game.WaitForWindow(640, 415, book)) return "no quests page";
    game.Click(book.x + BookFirstLink.x, book.y + BookFirstLink.y);
    const unsigned long told = OtherWindow(game, {main.id, book.id});
    if (told == 0 || !game.PlaceOf(told, box)) return "the giver said nothing";
    SleepMs(300);
    game.Click(box.x + box.w - 55, box.y + box.h - 16); // its OK
    if (!WaitForAutosave(
            game, [&](const TOnDisk& d) { return d.whole && d.cash == cash + QuestReward; }, &last))
        return "the quest handed in left no autosave with its reward";
    return game.WaitForWindow(640, 415, book, 1000) ? "" : "the book closed";
}

class DesktopAutosave : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (packages xvfb and xdotool): the real-display tests of "
                            "the game are skipped.";
        LoadUserData(GetUserDataFileName());
    }

    void TearDown() override {
        FreeWorld();
        ClearWorld();
        RestoreGlobals();
    }

    // New games until one's start city has what the cases need.
    void MakeCalmGame() {
        std::string lacking;
        for (int tries = 0; tries < 8; ++tries) {
            TVirtualDisplay display;
            ASSERT_TRUE(display.Running()) << "the virtual display did not start";
            TGameRun game(GameExecutable());
            ASSERT_TRUE(game.Start(display.Name));
            TWindowPlace main;
            ASSERT_TRUE(game.StartNewGame(main)) << game.StandardError();
            ASSERT_TRUE(WaitForAutosave(game, [](const TOnDisk& d) { return d.whole; })) << game.StandardError();
            kill(game.Pid(), SIGKILL);
            game.WaitForExit(60000);
            const AnsiString saved = AppFolder;
            UseGameFolders(game.Program.Path);
            lacking = MakeCalm(calm);
            UseGameFolders(saved);
            if (lacking.empty()) return;
        }
        FAIL() << "none of 8 new games had what the cases need: " << lacking;
    }

    TCalmGame calm;
};

TEST_F(DesktopAutosave, KilledAtAnyPointTheGameContinuesFromItsLastFinishedStepWhole) {
    MakeCalmGame();
    ASSERT_FALSE(HasFatalFailure());
    const TKillCase cases[] = {
        {"the main window after three rests",
         [](TGameRun& game, const TWindowPlace& main, const TCalmGame&, TOnDisk& last) {
             for (int i = 0; i < 3; ++i)
                 if (std::string failed = Rest(game, main, last); !failed.empty()) return failed;
             return std::string();
         },
         false},
        {"the main window after a purchase",
         [](TGameRun& game, const TWindowPlace& main, const TCalmGame& calm, TOnDisk& last) {
             const int32_t cash = last.cash;
             Click(game, main, calm.store);
             Click(game, main, calm.storeIcon);
             Click(game, main, calm.cheapestSlot);
             Click(game, main, ObjectButton3);
             // Who takes the item: the hero, the crew's one member, then OK.
             TWindowPlace pick;
             const unsigned long picker = OtherWindow(game, {main.id});
             if (picker == 0 || !game.PlaceOf(picker, pick)) return std::string("no receiver to pick");
             game.Click(pick.x + 115, pick.y + 205);
             SleepMs(300);
             game.Click(pick.x + 99, pick.y + 298);
             if (!WaitForAutosave(
                     game, [&](const TOnDisk& d) { return d.whole && d.cash < cash; }, &last))
                 return std::string("the purchase left no autosave with less cash");
             return std::string();
         },
         false},
        {"the action screen in the middle of an action",
         [](TGameRun& game, const TWindowPlace& main, const TCalmGame& calm, TOnDisk&) {
             // The car park's first car, then the frame's theft button.
             TWindowPlace screen;
             Click(game, main, calm.carPark);
             Click(game, main, Plus(MapPanelAt, Point(19, 19)));
             Click(game, main, ObjectButton1);
             return game.WaitForWindow(758, 533, screen) ? std::string() : std::string("no action screen");
         },
         false},
        {"the message box of a refused menu load",
         [](TGameRun& game, const TWindowPlace& main, const TCalmGame& calm, TOnDisk&) {
             // A saved game cut at its half, refused once the world in play is gone.
             std::vector<uint8_t> cut(calm.autosave.begin(), calm.autosave.begin() + calm.autosave.size() / 2);
             WriteFileBytes(game.Work.Path + "cut.sav", cut);
             TWindowPlace box;
             game.Xdo("key F6");
             if (!game.WaitForWindow(440, 330, box)) return std::string("no file box");
             game.Xdo("type --delay 30 " + game.Work.Path + "cut.sav");
             game.Xdo("key Return");
             return OtherWindow(game, {main.id, box.id}) != 0 ? std::string() : std::string("no message box");
         },
         false},
        {"the debt collector's dialog",
         [](TGameRun& game, const TWindowPlace& main, const TCalmGame&, TOnDisk& last) {
             // He calls on a quarter of the days: rests until he does, in the middle of one.
             for (int rests = 0; rests < 60; ++rests) {
                 const int32_t day = last.day;
                 game.Xdo("mousemove " + std::to_string(main.x + 300) + " " + std::to_string(main.y + 520) +
                          " sleep 0.2");
                 game.Click(main.x + RestButton.x, main.y + RestButton.y);
                 for (int waited = 0; waited < 30000; waited += 100) {
                     TWindowPlace popup;
                     std::istringstream ids(
                         game.Xdo("search --all --onlyvisible --pid " + std::to_string(game.Pid()) + " ''"));
                     for (unsigned long id; ids >> id;)
                         if (id != main.id && game.PlaceOf(id, popup) && popup.w == 209 && popup.h == 276) {
                             SleepMs(300);
                             return std::string();
                         }
                     TOnDisk d = ReadAutosave(game.Autosave());
                     if (d.whole && d.day == day + 1) {
                         last = d;
                         break;
                     }
                     SleepMs(100);
                 }
                 if (last.day != day + 1) return "the rest of day " + std::to_string(day) + " did not end";
             }
             return std::string("no collector in 60 rests");
         },
         false, true},
        {"a rest in progress",
         [](TGameRun& game, const TWindowPlace& main, const TCalmGame&, TOnDisk&) {
             game.Xdo("mousemove " + std::to_string(main.x + RestButton.x) + " " +
                      std::to_string(main.y + RestButton.y) + " click 1");
             return std::string();
         },
         true},
        {"the contacts book still open after a hire in it", HireInTheBook, false},
        {"the contacts book still open after a hire in it, SIGTERM", HireInTheBook, false, false, SIGTERM},
        {"the contacts book still open after a tuning page's purchase", TuningInTheBook, false, false, SIGKILL, true},
        {"the contacts book still open after a tuning page's purchase, SIGTERM", TuningInTheBook, false, false, SIGTERM,
         true},
        {"the contacts book still open after a quest handed in", QuestInTheBook, false},
        {"the contacts book still open after a quest handed in, SIGTERM", QuestInTheBook, false, false, SIGTERM},
    };
    for (const TKillCase& c : cases) {
        SCOPED_TRACE(c.name);
        TVirtualDisplay display;
        ASSERT_TRUE(display.Running()) << "the virtual display did not start";
        TGameRun game(GameExecutable());
        WriteFileBytes(game.Autosave(), c.overdue ? calm.overdue : c.tuning ? calm.tuning : calm.autosave);
        ASSERT_TRUE(game.Start(display.Name));
        TWindowPlace welcome, main;
        ASSERT_TRUE(game.WaitForWindow(405, 239, welcome));
        game.Click(welcome.x + 228 + 50, welcome.y + 117 + 13); // Continue
        ASSERT_TRUE(game.WaitForWindow(682, 555, main)) << game.StandardError();
        TOnDisk last = ReadAutosave(game.Autosave());
        ASSERT_TRUE(last.whole);
        const std::string missing = c.bringUp(game, main, calm, last);
        if (!missing.empty()) {
            ::mkdir("../screenshots", 0777);
            game.SavePng("../screenshots/autosave-case-not-brought-up.png", 0, 0, 1024, 768);
        }
        ASSERT_EQ(missing, "") << game.StandardError();

        kill(game.Pid(), c.signal);
        ASSERT_TRUE(game.WaitForExit(60000));
        if (c.signal == SIGKILL)
            ASSERT_TRUE(WIFSIGNALED(game.Status) && WTERMSIG(game.Status) == SIGKILL)
                << "the game ended before the kill";
        else
            ASSERT_TRUE(WIFEXITED(game.Status) && WEXITSTATUS(game.Status) == 0) << game.StandardError();
        const TOnDisk killed = ReadAutosave(game.Autosave());
        ASSERT_TRUE(killed.whole) << "the autosave left by the kill does not load";
        if (c.eitherStep) {
            EXPECT_TRUE(killed.day == last.day || killed.day == last.day + 1) << killed.day << " after " << last.day;
        } else {
            EXPECT_EQ(killed.day, last.day);
            EXPECT_EQ(killed.cash, last.cash);
            EXPECT_EQ(killed.bytes, last.bytes) << "the last finished step, byte for byte";
        }

        // The next start's Continue: the game is back on its day, and its own first step writes the same game.
        ASSERT_TRUE(game.Start(display.Name));
        ASSERT_TRUE(game.WaitForWindow(405, 239, welcome));
        game.Click(welcome.x + 228 + 50, welcome.y + 117 + 13);
        ASSERT_TRUE(game.WaitForWindow(682, 555, main)) << game.StandardError();
        SleepMs(300);
        const std::string shot =
            std::string("../screenshots/continued-after-kill-") + std::to_string(&c - cases) + ".png";
        ::mkdir("../screenshots", 0777);
        EXPECT_TRUE(game.SavePng(shot, main.x, main.y, main.w, main.h));
        kill(game.Pid(), SIGTERM);
        ASSERT_TRUE(game.WaitForExit(60000)) << game.StandardError();
        EXPECT_TRUE(WIFEXITED(game.Status) && WEXITSTATUS(game.Status) == 0) << game.StandardError();
        EXPECT_EQ(game.StandardError().find("Sanitizer"), std::string::npos) << game.StandardError();
        EXPECT_EQ(ReadAutosave(game.Autosave()).bytes, killed.bytes);
    }
}

} // namespace
