// Start-up and shutdown of the main window through the real forms: the welcome choices, the first game, the
// autosave, the settings, the window's place, the screen warning and the one game of a folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>

#include "DialogShots.h"
#include "PlayAnswers.h"
#include "ShellFixture.h"
#include "panels/Contacts.h"
#include "panels/Group.h"
#include "panels/Objectinfo.h"
#include "platform/core/Charset.h"
#include "platform/core/Registry.h"
#include "rules/GameFolders.h"
#include "rules/Random.h"
#include "scenes/Hijack.h"
#include "shell/FolderLock.h"
#include "shell/Map.h"
#include "world/CityMap.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/State.h"

namespace {

// A saved game of a generated world, told apart by its cash; each is generated once and kept for the run.
void WriteSmallGame(const std::string& path, int32_t cash) {
    static std::map<int32_t, std::vector<uint8_t>> made;
    if (!made.count(cash)) {
        FreeWorld();
        ClearWorld();
        RandSeed(77);
        CurrentCity = 1;
        Difficulty = 2;
        AdvancedMode = false;
        GameDay = 3;
        GPerson* hero = AddPerson(nullptr, 1, 5, true);
        ASSERT_NE(hero, nullptr);
        GCityMap map;
        map.GenerateWorld(hero);
        Cash = cash;
        ASSERT_TRUE(SaveGame(path));
        made[cash] = ReadFileBytes(path);
        FreeWorld();
        ClearWorld();
    }
    WriteFileBytes(path, made[cash]);
}

int32_t CashInGame(const std::string& path) {
    if (LoadGame(path) != GLoadResult::Loaded) return -1;
    int32_t cash = Cash;
    FreeWorld();
    ClearWorld();
    return cash;
}

void WriteBadTag(const std::string& path) {
    std::vector<uint8_t> bytes(64, 'x');
    WriteFileBytes(path, bytes);
}

// A good file cut short after its tag: refused only once the old world is gone.
void WriteCutAfterTag(const std::string& path) {
    WriteSmallGame(path, 5);
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    bytes.resize(sizeof(GameFileTag) + 12);
    WriteFileBytes(path, bytes);
}

// A real save cut at its half.
void WriteCutAtHalf(const std::string& path) {
    WriteSmallGame(path, 5);
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    bytes.resize(bytes.size() / 2);
    WriteFileBytes(path, bytes);
}

// A real save with one byte spoilt: the first from its middle on whose spoiling the loader notices.
void WriteSpoiltInTheMiddle(const std::string& path) {
    WriteSmallGame(path, 5);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    for (size_t at = bytes.size() / 2; at < bytes.size(); ++at) {
        std::vector<uint8_t> spoilt = bytes;
        spoilt[at] ^= 0xFF;
        const GLoadResult result = ReadGame(spoilt.data(), spoilt.size(), "probe.sav");
        FreeWorld();
        ClearWorld();
        if (result == GLoadResult::RefusedWorldFreed) {
            WriteFileBytes(path, spoilt);
            return;
        }
    }
    ADD_FAILURE() << "no byte past the middle is checked";
}

void WriteSmallGameOf5(const std::string& path) { WriteSmallGame(path, 5); }

} // namespace

TEST_F(MainWindowTest, NewGameShowsTheMainWindowAndItsStartWritesAnAutosaveThatLoadsBackToTheSameBytes) {
    ASSERT_FALSE(FileExists(folder.Autosave()));
    UseGameFolders("/nowhere/"); // every picture must come from the folder the window was given
    Start();
    ASSERT_FALSE(Closed());
    EXPECT_FALSE(welcomeHadContinue) << "no autosave: Continue is not offered";
    EXPECT_TRUE(main->Visible);
    EXPECT_EQ(main->Left, 57);
    EXPECT_EQ(main->Top, 102);
    EXPECT_EQ(main->Width, 682);
    EXPECT_EQ(main->Height, 555);
    ASSERT_GE(CurrentCity, 1);
    ASSERT_LE(CurrentCity, 7);
    const GCityInfo& city = Cities[CurrentCity - 1];
    EXPECT_TRUE(main->fMap->Visible);
    ASSERT_NE(main->frameGroup1->Group, nullptr);
    EXPECT_EQ(main->frameGroup1->Group->Id, city.CrewGroupId);
    ASSERT_NE(main->frameGroup2->Group, nullptr);
    EXPECT_EQ(main->frameGroup2->Group->Id, city.HideoutGroupId);
    ASSERT_NE(main->frameGroup3->Group, nullptr);
    EXPECT_EQ(main->frameGroup3->Group->Id, city.GarageGroupId);
    EXPECT_FALSE(main->frameGroup0->Visible) << "nothing is selected on the map";
    ASSERT_GE(PersonCount, 1);
    EXPECT_EQ(Persons[0]->Name, DefaultHeroName);
    EXPECT_EQ(Persons[0]->GroupId, city.CrewGroupId);
    EXPECT_EQ(Difficulty, 2);
    EXPECT_EQ(Cash, 3000);
    EXPECT_EQ(Respect, 0) << "the simplified mode starts at Respect 0";
    EXPECT_EQ(&Host(), static_cast<GWorldHost*>(main));
    for (TSpeedButton* b : {main->btnQuests, main->btnContacts, main->btnMoreDebt, main->btnSwitch, main->btnWait,
                            main->btnEventsHistory, main->btnMenu, main->btnBorderClose})
        EXPECT_FALSE(b->Glyph()->Empty()) << b->Name;

    TBitmap shot;
    ASSERT_TRUE(driver.Capture(main, shot));
    ExpectPictureOf(shot, main, "the main window");
    std::filesystem::create_directories("../screenshots");
    EXPECT_TRUE(TDriver::SavePng(shot, "../screenshots/main-after-new-game.png"));

    CloseAndDelete();
    EXPECT_NE(&Host(), static_cast<GWorldHost*>(nullptr));
    ASSERT_TRUE(FileExists(folder.Autosave()));
    std::vector<uint8_t> written = ReadFileBytes(folder.Autosave());
    ASSERT_EQ(LoadGame(folder.Autosave()), GLoadResult::Loaded);
    ASSERT_TRUE(SaveGame(folder.Path + "Save/again.sav"));
    EXPECT_EQ(ReadFileBytes(folder.Path + "Save/again.sav"), written);
    FreeWorld();
    ClearWorld();
    EXPECT_EQ(ReadRegInteger("FormLeft"), 57);
    EXPECT_EQ(ReadRegInteger("FormTop"), 102);
    EXPECT_EQ(ReadRegInteger("StartsCount"), 1);
    EXPECT_EQ(ReadRegInteger("SoundVolume"), 0) << "the first start's -2000, stored with 2000 added";
    EXPECT_EQ(ReadRegInteger("MusicVolume"), -2000);
}

TEST_F(MainWindowTest, MakingTheWindowOpensNoDialogAndTheSessionStartsWithTheWelcome) {
    std::vector<AnsiString> modals;
    driver.OnModal = [this, &modals](TForm* f) {
        modals.push_back(f->Name);
        Answer(f);
    };
    main = new TfrmMain(Application, Setup());
    EXPECT_TRUE(modals.empty()) << "the constructor builds the window and nothing more";
    EXPECT_FALSE(main->GameRunning);
    main->StartSession();
    EXPECT_EQ(modals, (std::vector<AnsiString>{"frmWelcome", "frmStartNew"}));
    EXPECT_TRUE(main->GameRunning);
    EXPECT_GE(PersonCount, 1);
    CloseAndDelete();
}

// The contacts book's skin is a random cut of its texture: made after the seeding, a start of a given seed
// shows the same cut whatever the generator held before, and another seed shows another cut.
TEST_F(MainWindowTest, TheContactsBookIsCutAfterTheSeeding) {
    auto bookAfter = [this](uint64_t before, uint64_t seed, TBitmap& shot) {
        RandSeed(before);
        TMainWindowSetup setup = Setup();
        setup.Seed = seed;
        main = new TfrmMain(Application, setup);
        ASSERT_NE(frmContacts, nullptr);
        ASSERT_TRUE(driver.Capture(frmContacts, shot));
        delete main;
        main = nullptr;
    };
    TBitmap first, second, other;
    bookAfter(1, 4242, first);
    bookAfter(2, 4242, second);
    bookAfter(1, 977, other);
    auto same = [](const TBitmap& a, const TBitmap& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(same(first, second)) << "the cut follows the seed, not what was drawn before it";
    EXPECT_FALSE(same(first, other)) << "another seed cuts elsewhere";
}

TEST_F(MainWindowTest, StartedFromAnotherFolderTheFramesAndTheContactsBookFindTheirPictures) {
    // As the game starts: no program folder known yet, and a working folder that holds none of the game's.
    TempFolder elsewhere;
    std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(elsewhere.Path);
    UseGameFolders("");
    Start();
    std::filesystem::current_path(previous);
    ASSERT_FALSE(Closed());
    for (TSpeedButton* b :
         {main->ObjectInfo->btnDelete, main->ObjectInfo->btnQuest, main->ObjectInfo->btnPersonDisguise,
          main->ObjectInfo->btnCarDisguise, main->ObjectInfo->btnCarTuning, frmContacts->btnOk,
          frmContacts->btnPageNext, frmContacts->btnPagePrev})
        EXPECT_FALSE(b->Glyph()->Empty()) << b->Name;
}

TEST_F(MainWindowTest, AQuitRequestOverAnOpenBoxClosesItAndThenTheMainWindow) {
    Start();
    ASSERT_FALSE(Closed());
    int booksOpened = 0;
    OnOtherModal = [&](TForm* f) {
        if (f != frmContacts) return false;
        // The desktop asks the program to end (SIGTERM, SIGHUP, the session's end) while the book is open.
        if (++booksOpened == 1) {
            TBackendEvent quit;
            quit.kind = TBackendEvent::Quit;
            driver.Backend->Push(quit);
        } else {
            f->Close();
        }
        return true;
    };
    driver.Click(main->btnContacts);
    driver.Pump();
    EXPECT_EQ(booksOpened, 1);
    EXPECT_TRUE(Closed()) << "one request ends the program";
    EXPECT_FALSE(main->Visible);
    ASSERT_TRUE(FileExists(folder.Autosave()));
    EXPECT_EQ(LoadGame(folder.Autosave()), GLoadResult::Loaded);
    FreeWorld();
    ClearWorld();
}

// The welcome's every end leaves the autosave of the game played before exactly as it was: only a game that was
// started or continued writes it, and none of the welcome's choices deletes it.
TEST_F(MainWindowTest, EveryWelcomeEndKeepsTheAutosaveAndOnlyAGamePlayedWritesIt) {
    enum Autosave { Kept, Written };
    enum Pick { NoFile, GoodFile, BadTag, CutBody };
    struct Case {
        const char* name;
        WelcomeAnswer welcome;
        NewGameAnswer newGame;
        Pick pick;
        bool game;
        Autosave autosave;
        int systemBoxes;
    } cases[] = {
        {"new game started", WelcomeAnswer::New, NewGameAnswer::Start, NoFile, true, Written, 0},
        {"new game cancelled", WelcomeAnswer::New, NewGameAnswer::Cancel, NoFile, false, Kept, 0},
        {"new game cancelled by Esc", WelcomeAnswer::New, NewGameAnswer::CancelByEsc, NoFile, false, Kept, 0},
        {"load of a good file", WelcomeAnswer::Load, NewGameAnswer::Start, GoodFile, true, Written, 0},
        {"load of a bad file", WelcomeAnswer::Load, NewGameAnswer::Start, BadTag, false, Kept, 1},
        {"load of a file cut after its tag", WelcomeAnswer::Load, NewGameAnswer::Start, CutBody, false, Kept, 1},
        {"load with the file box cancelled", WelcomeAnswer::Load, NewGameAnswer::Start, NoFile, false, Kept, 0},
        {"continue", WelcomeAnswer::Continue, NewGameAnswer::Start, NoFile, true, Written, 0},
        {"exit", WelcomeAnswer::Exit, NewGameAnswer::Start, NoFile, false, Kept, 0},
        {"Esc", WelcomeAnswer::Esc, NewGameAnswer::Start, NoFile, false, Kept, 0},
        {"closed without a choice", WelcomeAnswer::CloseWindow, NewGameAnswer::Start, NoFile, false, Kept, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder own;
        WriteSmallGame(own.Autosave(), 777);
        std::vector<uint8_t> before = ReadFileBytes(own.Autosave());
        WriteSmallGame(own.Path + "Save/other.sav", 888);
        WriteBadTag(own.Path + "Save/bad.sav");
        WriteCutAfterTag(own.Path + "Save/cut.sav");
        TMainWindowSetup setup = Setup();
        setup.ProgramFolder = own.Path;
        welcome = c.welcome;
        newGame = c.newGame;
        fileToPick = c.pick == GoodFile  ? own.Path + "Save/other.sav"
                     : c.pick == BadTag  ? own.Path + "Save/bad.sav"
                     : c.pick == CutBody ? own.Path + "Save/cut.sav"
                                         : "";
        systemBoxes.clear();
        Application->Terminated = false;

        main = new TfrmMain(Application, setup);
        main->StartSession();
        ShowAsTheLoopDoes();
        EXPECT_TRUE(welcomeHadContinue) << "the autosave exists: Continue is offered";
        EXPECT_EQ(!Closed(), c.game);
        EXPECT_EQ(main->GameRunning, c.game);
        EXPECT_EQ(static_cast<int>(systemBoxes.size()), c.systemBoxes);
        int32_t cashInGame = Cash;
        CloseAndDelete();

        bool exists = FileExists(own.Autosave());
        switch (c.autosave) {
        case Kept: EXPECT_EQ(ReadFileBytes(own.Autosave()), before); break;
        case Written:
            ASSERT_TRUE(exists);
            EXPECT_EQ(CashInGame(own.Autosave()), cashInGame);
            break;
        }
        if (c.pick == GoodFile) {
            EXPECT_EQ(cashInGame, 888);
        }
        if (c.welcome == WelcomeAnswer::Continue) {
            EXPECT_EQ(cashInGame, 777);
        }
        EXPECT_EQ(ReadRegInteger("StartsCount"), c.game ? 1 : 0);
        EXPECT_EQ(ReadRegInteger("FormLeft"), 57) << "the settings are written from the start";
    }
}

TEST_F(MainWindowTest, StartsAreCountedAndTheFirstStartSetsBothVolumes) {
    struct Case {
        const char* name;
        int32_t startsBefore, soundSetting, musicSetting;
        int32_t startsAfter, soundVolume, musicVolume;
    } cases[] = {
        {"first start", 0, 1700, -300, 1, -2000, -2000},
        {"a later start keeps the volumes", 4, 1700, -300, 5, -300, -300},
        {"a count that cannot grow reads as none: a first start", std::numeric_limits<int32_t>::max(), 1700, -300, 1,
         -2000, -2000},
    };
    WriteSmallGame(folder.Autosave(), 777);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRegInteger("StartsCount", c.startsBefore);
        WriteRegInteger("SoundVolume", c.soundSetting);
        WriteRegInteger("MusicVolume", c.musicSetting);
        welcome = WelcomeAnswer::Continue;
        Application->Terminated = false;
        main = new TfrmMain(Application, Setup());
        main->StartSession();
        EXPECT_EQ(StartsCount, c.startsAfter);
        EXPECT_EQ(ReadRegInteger("StartsCount"), c.startsAfter);
        EXPECT_EQ(SoundVolume, c.soundVolume);
        EXPECT_EQ(MusicVolume, c.musicVolume);
        delete main;
        main = nullptr;
    }
}

TEST_F(MainWindowTest, ALaterSessionWritesTheSettingsFileOnlyForTheStartsCount) {
    Start();
    CloseAndDelete();
    FreeWorld();
    ClearWorld();
    // The second session reads every setting back as the first left it and changes only the count of starts.
    uint64_t before = TRegistry::FileWrites();
    welcome = WelcomeAnswer::Continue;
    Application->Terminated = false;
    Start();
    ASSERT_FALSE(Closed());
    CloseAndDelete();
    EXPECT_EQ(TRegistry::FileWrites() - before, 1u);
    EXPECT_EQ(ReadRegInteger("StartsCount"), 2);
}

TEST_F(MainWindowTest, TheStoredPlaceIsUsedOnlyWhenPositiveAndTheWholeWindowLiesOnTheScreen) {
    struct Case {
        const char* name;
        int32_t left, top;
        int screenW, screenH;
        int expectLeft, expectTop;
    } cases[] = {
        {"missing", 0, 0, 1024, 768, 57, 102},
        {"negative", -40, -3, 1024, 768, 57, 102},
        {"on the desktop", 300, 200, 1024, 768, 300, 200},
        {"off the desktop", 5000, 4000, 1024, 768, 1024 - 682, 768 - 555},
        {"the designed place on a 1024 x 576 screen", 0, 0, 1024, 576, 57, 576 - 555},
        {"a stored place below a 1024 x 576 screen", 100, 400, 1024, 576, 100, 576 - 555},
        {"a stored place on a 1024 x 576 screen", 100, 10, 1024, 576, 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Backend->ScreenW = c.screenW;
        driver.Backend->ScreenH = c.screenH;
        systemBoxes.clear();
        WriteRegInteger("FormLeft", c.left);
        WriteRegInteger("FormTop", c.top);
        welcome = WelcomeAnswer::Exit;
        Application->Terminated = false;
        main = new TfrmMain(Application, Setup());
        main->StartSession();
        EXPECT_EQ(main->Left, c.expectLeft);
        EXPECT_EQ(main->Top, c.expectTop);
        delete main;
        main = nullptr;
    }
}

// A disk fault may leave most of an autosave readable: what Continue could not load is kept as
// Save/autosave.bad (the last one only) for the player to rescue, while the game ends as after any failed load.
TEST_F(MainWindowTest, ADamagedAutosaveWhoseContinueFailsIsKeptAsideAndContinueIsNoLongerOffered) {
    struct Case {
        const char* name;
        void (*write)(const std::string&);
    } cases[] = {
        {"wrong tag", WriteBadTag},
        {"cut after the tag", WriteCutAfterTag},
    };
    const std::string bad = folder.Path + "Save/autosave.bad";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(bad, std::vector<uint8_t>(5, 'o')); // what an earlier failure kept
        c.write(folder.Autosave());
        const std::vector<uint8_t> damaged = ReadFileBytes(folder.Autosave());
        welcome = WelcomeAnswer::Continue;
        systemBoxes.clear();
        Application->Terminated = false;
        Start();
        EXPECT_TRUE(welcomeHadContinue);
        EXPECT_TRUE(Closed()) << "the program ends";
        ASSERT_EQ(systemBoxes.size(), 1u) << "the load's own message";
        EXPECT_NE(systemBoxes[0].find("autosave.sav"), std::string::npos) << systemBoxes[0];
        delete main;
        main = nullptr;
        EXPECT_FALSE(FileExists(folder.Autosave())) << "no autosave is left or written";
        EXPECT_EQ(ReadFileBytes(bad), damaged) << "the damaged bytes are kept, replacing the earlier ones";

        welcome = WelcomeAnswer::Exit;
        Application->Terminated = false;
        Start();
        EXPECT_FALSE(welcomeHadContinue) << "the next start offers no Continue";
        delete main;
        main = nullptr;
        EXPECT_EQ(ReadFileBytes(bad), damaged);
    }
}

// Whatever the menu's load meets, the game being played is not lost with it: the program ends (or, where the
// file box already refuses the file, plays on), and the autosave of the last step before the load holds that
// game byte for byte as a save from the menu wrote it a moment before, so the next start's Continue brings it
// back.
TEST_F(MainWindowTest, AFailedLoadFromTheMenuEndsTheProgramAndContinueBringsBackTheGameThatWasPlayed) {
    enum Pick { Picked, GoneWhenRead, TypedButMissing };
    struct Case {
        const char* name;
        void (*write)(const std::string&);
        Pick pick;
        bool ends;
        const char* message; // the one system box, after the file's path where it names the file
    } cases[] = {
        {"the right tag and a cut body", WriteCutAfterTag, Picked, true, "Cannot read from "},
        {"a real save cut at its half", WriteCutAtHalf, Picked, true, "Cannot read from "},
        {"a real save with a byte spoilt in its middle", WriteSpoiltInTheMiddle, Picked, true, "Cannot read from "},
        {"a junk file", WriteBadTag, Picked, true,
         " is not a valid game file, or saved with an older version of Kestrane."},
        {"a file gone when the game reads it", WriteSmallGameOf5, GoneWhenRead, true, " does not exist."},
        {"a missing file typed in the file box", nullptr, TypedButMissing, false, ""},
    };
    GPlayAnswers answers;
    OnOtherModal = [&](TForm* f) { return answers.Answer(driver, f); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder own;
        const std::string broken = own.Path + "Save/broken.sav";
        const std::string saved = own.Path + "Save/saved.sav";
        if (c.write != nullptr) c.write(broken);
        TMainWindowSetup setup = Setup();
        setup.ProgramFolder = own.Path;
        Application->Terminated = false;
        welcome = WelcomeAnswer::New;
        main = new TfrmMain(Application, setup);
        main->StartSession();
        ShowAsTheLoopDoes();
        ASSERT_FALSE(Closed());
        for (int rest = 0; rest < 3; ++rest) {
            driver.Advance(1000);
            driver.Click(main->btnWait);
        }
        ASSERT_FALSE(Closed());
        const uint32_t day = GameDay;
        const int32_t cash = Cash;
        const AnsiString hero = Persons[0]->Name;
        ASSERT_EQ(day, 4u) << "three rests after the first day";
        fileToPick = saved;
        driver.Key(VK_F7);
        ASSERT_TRUE(FileExists(saved)) << "the menu's save";

        fileToPick = broken;
        systemBoxes.clear();
        driver.OnModal = [&](TForm* f) {
            // The file box warns of a missing file and stays open: the player gives up then.
            if (f->Name == "frmFileBox" && !systemBoxes.empty()) fileToPick.clear();
            Answer(f);
            if (f->Name == "frmFileBox" && c.pick == GoneWhenRead) std::remove(broken.c_str());
        };
        driver.Key(VK_F6);
        driver.OnModal = [this](TForm* f) { Answer(f); };
        ASSERT_EQ(systemBoxes.size(), 1u);
        if (c.pick == TypedButMissing)
            EXPECT_NE(systemBoxes[0].find(GbkToUtf8("找不到文件")), std::string::npos) << systemBoxes[0];
        else
            EXPECT_EQ(systemBoxes[0], c.message[0] == ' ' ? broken + c.message : c.message + broken + ".");
        EXPECT_EQ(Closed(), c.ends) << "the program ends";
        EXPECT_EQ(QuitRequested, c.ends);
        CloseAndDelete();
        if (!FileExists(own.Autosave())) {
            ADD_FAILURE() << "no autosave is written";
            continue;
        }
        EXPECT_EQ(ReadFileBytes(own.Autosave()), ReadFileBytes(saved)) << "the game as the menu saved it";

        Application->Terminated = false;
        welcome = WelcomeAnswer::Continue;
        main = new TfrmMain(Application, setup);
        main->StartSession();
        ShowAsTheLoopDoes();
        EXPECT_TRUE(welcomeHadContinue);
        ASSERT_FALSE(Closed());
        EXPECT_EQ(GameDay, day) << "Continue brings back the game that was played";
        EXPECT_EQ(Cash, cash);
        ASSERT_GE(PersonCount, 1);
        EXPECT_EQ(Persons[0]->Name, hero);
        CloseAndDelete();
    }
}

TEST_F(MainWindowTest, NewGameFromTheMenuCancelledLeavesTheRunningGameAsItWas) {
    WriteSmallGame(folder.Autosave(), 777);
    welcome = WelcomeAnswer::Continue;
    Start();
    ASSERT_FALSE(Closed());
    GGroup* crew = main->frameGroup1->Group;
    ASSERT_NE(crew, nullptr);
    int32_t persons = PersonCount;
    newGame = NewGameAnswer::Cancel;
    driver.Key(VK_F5);
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(main->NoGameChosen);
    EXPECT_EQ(Cash, 777);
    EXPECT_EQ(PersonCount, persons);
    EXPECT_EQ(main->frameGroup1->Group, crew);
    EXPECT_TRUE(FileExists(folder.Autosave())) << "only a started new game deletes the autosave";
}

TEST_F(MainWindowTest, ASmallScreenIsWarnedAboutAtEveryGameStartAndTheGameGoesOn) {
    driver.Backend->ScreenW = 1024;
    driver.Backend->ScreenH = 576;
    WriteSmallGame(folder.Autosave(), 777);
    WriteSmallGame(folder.Path + "Save/other.sav", 888);
    welcome = WelcomeAnswer::Continue;
    Start();
    ASSERT_EQ(systemBoxes.size(), 1u);
    EXPECT_NE(systemBoxes[0].find(GbkToUtf8("800×600")), std::string::npos);
    fileToPick = folder.Path + "Save/other.sav";
    driver.Key(VK_F6);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(Cash, 888);
    EXPECT_EQ(systemBoxes.size(), 2u);

    // Unanswered by the test, the warning is the game's own drawn box over the main window, on the screen.
    driver.Backend->OnMessageBox = nullptr;
    int drawn = 0;
    OnOtherModal = [&](TForm* f) {
        if (f->Name != "frmSystemBox") return false;
        ++drawn;
        EXPECT_EQ(f->Caption, "Kestrane Ⅵ");
        EXPECT_GE(f->Left, 0);
        EXPECT_GE(f->Top, 0);
        EXPECT_LE(f->Left + f->Width, 1024);
        EXPECT_LE(f->Top + f->Height, 576);
        EXPECT_NE(driver.Find<TControl>(f, "btnOk"), nullptr);
        SaveDialogShot(driver, f, "system-box-small-screen");
        driver.Click(driver.Find<TControl>(f, "btnOk"));
        return true;
    };
    driver.Key(VK_F6);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(Application->AbandonedModals, 0);
}

// A copy of the game runs from the folder: the next one is told so in the system box, before it has read or
// written anything, and the folder is its own once the first has gone.
TEST_F(MainWindowTest, AFolderAnotherCopyPlaysFromIsRefusedWithTheBoxUntilThatCopyLetsGo) {
    UseGameFolders(folder.Path);
    TFileLock running;
    ASSERT_EQ(running.Take(GetFolderLockFileName()), TFileLock::Taken);
    std::vector<std::string> captions;
    driver.Backend->OnMessageBox = [&](const std::string& text, const std::string& caption, unsigned flags) {
        systemBoxes.push_back(text);
        captions.push_back(caption);
        EXPECT_EQ(flags, unsigned(MB_ICONWARNING));
        return IDOK;
    };
    TFileLock second;
    EXPECT_FALSE(TakeGameFolder(second));
    ASSERT_EQ(systemBoxes.size(), 1u);
    EXPECT_EQ(systemBoxes[0], GbkToUtf8(SecondCopyText));
    EXPECT_EQ(captions[0], GbkToUtf8(GameCaption));
    EXPECT_FALSE(second.Held());

    running.Release();
    EXPECT_TRUE(TakeGameFolder(second));
    EXPECT_TRUE(second.Held());
    EXPECT_EQ(systemBoxes.size(), 1u);
}

namespace {

struct GameOnDisk {
    int32_t day = -1, cash = -1;
};

// The day and the cash of a saved game, read from its state after the tag, without touching the world in play.
GameOnDisk ReadGameOnDisk(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    GameOnDisk g;
    auto at = [&](size_t offset) {
        int32_t v = 0;
        std::memcpy(&v, bytes.data() + offset, sizeof(v));
        return v;
    };
    const size_t cash = 14 + 4 + 4 + 1 + 4 + 4, day = cash + 8;
    if (bytes.size() >= day + 4) g = {at(day), at(cash)};
    return g;
}

} // namespace

// The autosave is the game as of its last finished step: written once the main window is back in its own loop
// after a step that changed the world, not after one that changed nothing, never while the step still runs
// (a dialog it opened is up), and a write that fails is told once, the older file left, until a write
// succeeded again.
// An end never waits for a player: a failure the writer meets with the step the end finishes goes to the
// standard error, never to a box, and the end waits for the writes on their way. The rest is handled but its
// step left to the end, so that its write, which fails, is handed over only by the end: whenever the writer
// fails, the end is the one that tells it.
TEST_F(MainWindowTest, AFailureToldAsTheProgramEndsGoesToTheStandardErrorNeverToABox) {
    Start();
    ASSERT_FALSE(Closed());
    const std::string autosave = folder.Autosave();
    main->WaitForAutosave();
    const std::vector<uint8_t> before = ReadFileBytes(autosave);
    const std::filesystem::path blocker = autosave + ".tmp";
    std::filesystem::create_directory(blocker);
    gameBoxes.clear();
    int ends = 0;
    Application->OnQuitRequest = [&] {
        main->FinishWrites();
        ++ends;
    };
    // The rest's press, handled, and the desktop's request to end acted on before the loop finished its step.
    testing::internal::CaptureStderr();
    for (TBackendEvent::Kind kind : {TBackendEvent::MouseDown, TBackendEvent::MouseUp}) {
        TBackendEvent press;
        press.kind = kind;
        press.form = main;
        const TPoint at = main->btnWait->ClientToScreen(Point(4, 4));
        press.x = at.x;
        press.y = at.y;
        press.button = mbLeft;
        press.clicks = 1;
        Application->Dispatch(press);
    }
    Application->RequestQuit();
    driver.Pump();
    const std::string told = testing::internal::GetCapturedStderr();
    Application->OnQuitRequest = nullptr;
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(gameBoxes.empty()) << "a box opened inside the end: " << gameBoxes[0];
    EXPECT_NE(told.find("Cannot write game data to " + autosave), std::string::npos) << told;
    EXPECT_EQ(ReadFileBytes(autosave), before) << "the older autosave stays, whole";
    std::filesystem::remove(blocker);
}

TEST_F(MainWindowTest, EachFinishedStepThatChangedTheWorldIsTheAutosaveAndAFailedWriteIsToldOnce) {
    Start();
    ASSERT_FALSE(Closed());
    const std::string autosave = folder.Autosave();
    auto onDisk = [&] {
        main->WaitForAutosave();
        return ReadGameOnDisk(autosave);
    };
    GameOnDisk g = onDisk();
    EXPECT_EQ(g.day, 1) << "the new game's start is a step";
    EXPECT_EQ(g.cash, Cash);
    const int afterStart = main->AutosaveWrites();

    driver.Click(main->frameGroup1, 16, 16);
    EXPECT_EQ(main->AutosaveWrites(), afterStart) << "a selection changes nothing in the world";

    driver.Click(main->btnWait);
    g = onDisk();
    EXPECT_EQ(g.day, 2) << "a rest";
    EXPECT_EQ(main->AutosaveWrites(), afterStart + 1);

    // A dialog a step opened: the world changed under it is written only once the step is over.
    bool sheetSeen = false;
    OnOtherModal = [&](TForm* f) {
        if (f->Name != "frmEventsHistory") return false;
        sheetSeen = true;
        Cash = 12345;
        main->UpdateStatus();
        driver.Advance(1000);
        EXPECT_NE(onDisk().cash, 12345) << "written in the middle of a step";
        f->Close();
        return true;
    };
    driver.Click(main->btnEventsHistory);
    OnOtherModal = nullptr;
    EXPECT_TRUE(sheetSeen);
    EXPECT_EQ(onDisk().cash, 12345);

    // The Save folder takes no file (the temporary file's place is taken, which stops root too).
    const std::filesystem::path blocker = autosave + ".tmp";
    std::filesystem::create_directory(blocker);
    main->WaitForAutosave();
    const std::vector<uint8_t> before = ReadFileBytes(autosave);
    gameBoxes.clear();
    // The writer meets the failure off the main thread; the step after it tells it, on the main thread.
    auto nextStep = [&] {
        main->WaitForAutosave();
        driver.Click(main->frameGroup1, 16, 16);
    };
    driver.Click(main->btnWait);
    nextStep();
    ASSERT_EQ(gameBoxes.size(), 1u) << "the failure is told";
    EXPECT_NE(gameBoxes[0].find(autosave), std::string::npos) << gameBoxes[0];
    EXPECT_NE(gameBoxes[0].find("Is a directory"), std::string::npos) << "the system's reason: " << gameBoxes[0];
    driver.Click(main->btnWait);
    nextStep();
    EXPECT_EQ(gameBoxes.size(), 1u) << "told once";
    EXPECT_EQ(ReadFileBytes(autosave), before) << "the older autosave stays";
    EXPECT_FALSE(Closed()) << "play goes on";

    std::filesystem::remove(blocker);
    nextStep();
    EXPECT_EQ(onDisk().day, GameDay) << "written again once the folder takes it, at the next step";
    std::filesystem::create_directory(blocker);
    driver.Click(main->btnWait);
    nextStep();
    EXPECT_EQ(gameBoxes.size(), 2u) << "a newer failure after a success is told again";
    std::filesystem::remove(blocker);
}
