#include "shell/Main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Links.h"
#include "foundation/Msgbox.h"
#include "foundation/Richlabel.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "panels/Contacts.h"
#include "panels/Group.h"
#include "panels/Items.h"
#include "panels/Objectinfo.h"
#include "panels/Pickobject.h"
#include "panels/Sheets.h"
#include "platform/core/Charset.h"
#include "platform/core/Registry.h"
#include "rules/GameFolders.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/Hijack.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Outcome.h"
#include "shell/About.h"
#include "shell/Events.h"
#include "shell/Gameover.h"
#include "shell/Map.h"
#include "shell/Newgame.h"
#include "shell/Options.h"
#include "shell/Popup.h"
#include "shell/Userdata.h"
#include "shell/Welcome.h"
#include "world/Career.h"
#include "world/Cheats.h"
#include "world/CityMap.h"
#include "world/Crew.h"
#include "world/Daycycle.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Hiring.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/Sounds.h"
#include "world/State.h"

TfrmMain* frmMain = nullptr;

namespace {

const TColor TextColour = 138824;

const char Edition[] = " Ostrel汉化版";

// The one list of the windows where play goes on as in the main window: the contacts book, whose pages hire,
// tune, disguise and hand quests in while it stays open, so that each dealing there is a finished step once
// it shows. Every other modal window is a question asked inside a step (a message box, the pick dialog, the
// contact's offer, the collector's visit, the arrest dialog, the trip's dialog, the new-game dialog, the
// action screen, whose outcome is applied once it closes, the game-over window) or changes nothing in the
// world (the sheets, the events history, the options, the about box, the user-data editor): in them no step
// finishes.
bool IsPlaceOfItsOwn(const TForm* f) { return f != nullptr && f == frmContacts; }

// The window's own controls, in the order they are made: the buttons first, then the status texts, which are
// never shown as controls but give FormPaint their places and colours.
const TControlLook Disabled = TControlLook().SetEnabled(false);
const TControlLook TopLine = TControlLook().SetShape(bsTopLine);
const TControlLook StatusBlack = TControlLook().SetFontColour(clBlack).SetVisible(false);
const TControlLook StatusNavy = TControlLook().SetFontColour(clNavy).SetVisible(false);

using M = TfrmMain;
const TControlRow<M> MainControls[] = {
    {&M::bvMainTop, "bvMainTop", 0, 0, MainClientWidth, 1, {}, nullptr, nullptr, nullptr, &TopLine},
    {&M::btnBorderMinimize, "btnBorderMinimize", 629, 2, 18, 18, Sheet4(1), "最小化", &M::btnBorderMinimizeClick},
    {&M::btnBorderRestore, "btnBorderRestore", 645, 2, 18, 18, Sheet4(2), "还原", nullptr, nullptr, &Disabled},
    {&M::btnBorderClose, "btnBorderClose", 661, 2, 18, 18, Sheet4(3), "关闭", &M::btnBorderCloseClick},
    {&M::btnMenu, "btnMenu", 570, 25, 100, 26, Sheet1(23), "点击查看游戏的系统菜单", &M::btnMenuClick},
    {&M::btnQuests, "btnQuests", 509, 30, 26, 26, Picture("glyph_quests"), "显示当前可接手的任务", &M::btnQuestsClick},
    {&M::btnContacts, "btnContacts", 537, 30, 26, 26, Picture("glyph_contacts"), "联络人一览", &M::btnContactsClick},
    {&M::btnMoreDebt, "btnMoreDebt", 336, 30, 34, 18, Picture("glyph_moredebt"), "当前债务一览", &M::btnMoreDebtClick},
    {&M::btnMoreExpenses, "btnMoreExpenses", 352, 49, 18, 18, Sheet4(4), "列出每日开支明细", &M::btnMoreExpensesClick},
    {&M::btnPoliceReadinesses, "btnPoliceReadinesses", 362, 445, 18, 18, Sheet4(4), "查看有关警方通缉指数的详细信息",
     &M::btnPoliceReadinessesClick},
    {&M::btnSwitch, "btnSwitch", 498, 438, 34, 26, Picture("glyph_switch"), "切换到其他城市", &M::btnSwitchClick},
    {&M::btnWait, "btnWait", 534, 438, 34, 26, Picture("glyph_wait"), "今日休息……", &M::btnWaitClick},
    {&M::btnEventsHistory, "btnEventsHistory", 656, 465, 22, 22, Picture("glyph_eventshistory"), "查看过往事件记录",
     &M::btnEventsHistoryClick},
    {&M::lblDay, "lblDay", 214, 32, 0, 0, {}, nullptr, nullptr, nullptr, &StatusBlack},
    {&M::lblCash, "lblCash", 214, 51, 0, 0, {}, nullptr, nullptr, nullptr, &StatusNavy},
    {&M::lblDebt, "lblDebt", 374, 32, 0, 0, {}, nullptr, nullptr, nullptr, &StatusNavy},
    {&M::lblExpenses, "lblExpenses", 374, 51, 0, 0, {}, nullptr, nullptr, nullptr, &StatusNavy},
};

TMenuItem* AddItem(TPopupMenu* menu, const char* name, const char* caption, TShortCut key = 0) {
    return menu->Add(name, caption, key);
}

// The window's place from the stored settings: a value of 0 or below keeps the designed place. Either place
// stands where the whole window fits on the screen, and is moved onto it no more than needed where it does not
// (a small screen, a place stored on a larger desktop).
TPoint RestoredPlace(int32_t left, int32_t top, int width, int height, int screenW, int screenH) {
    TPoint p = Point(MainDesignedLeft, MainDesignedTop);
    if (left > 0) p.x = left;
    if (top > 0) p.y = top;
    return PlaceOnScreen(p.x, p.y, width, height, screenW, screenH);
}

// An opaque picture onto another of the same size, row by row, in a place held to the target canvas's clip;
// false when the sizes differ.
bool CopyPixels(TBitmap* to, const TBitmap* from, const TRect& place) {
    if (to == nullptr || from == nullptr || from->Transparent() || to->Width() != from->Width() ||
        to->Height() != from->Height())
        return false;
    const TRect clip = OverlapRect(to->Canvas()->ClipRect(), place);
    if (clip.Empty()) return true;
    // Rows follow one another in memory; the first row's ScanLine makes the target's pixels its own.
    const size_t left = 4 * size_t(clip.Left), bytes = 4 * size_t(clip.Width()), stride = 4 * size_t(to->Width());
    uint8_t* row = to->ScanLine(clip.Top) + left;
    const uint8_t* source = from->ScanLine(clip.Top) + left;
    for (int y = clip.Top; y < clip.Bottom; ++y, row += stride, source += stride) std::memcpy(row, source, bytes);
    return true;
}

} // namespace

AnsiString FormatEventLine(uint32_t day, const char* text) {
    char prefix[24];
    std::snprintf(prefix, sizeof(prefix), "[%.3d] ", static_cast<int>(day));
    return AnsiString(prefix) + (text ? text : "");
}

TfrmMain::TfrmMain(TComponent* AOwner, const TMainWindowSetup& setup) : TSkinnedForm(AOwner, true) {
    // The program folder first: the map, the panels, the frames and the contacts book load their pictures as
    // they are made, and a name without it would be looked up in whatever folder the game was started from.
    UseGameFolders(setup.ProgramFolder.empty() ? GetExeFolder() : setup.ProgramFolder);

    MakeComponents();
    ResetRunFlags();
    SeedRandom(setup);
    LoadUserFiles();
    MakeSoundPlayer(setup);
    // Cut now, in the draws' place; painted when the window is, after the welcome.
    CutBackground();
    // The buttons' glyphs, the sheets' and their own pictures, from the program folder now known.
    SkinControls(this, MainControls);

    ReadSettings();
    ConnectFrames();
    LoadCursors();

    // The silence loop runs from here to the end.
    if (SoundManager) SoundManager->PlaySilentLoop(SndSilence, 0);
    Cursor = crMain;
    FormCreate(this);
    Application->ProcessMessages();
}

// The form, its controls, frames, menu, dialogs and timer, and its own handlers.
void TfrmMain::MakeComponents() {
    Name = "frmMain";
    BorderStyle = bsNone;
    SetBounds(MainDesignedLeft, MainDesignedTop, MainClientWidth, MainClientHeight);
    Color = WindowColour;
    Font->Name = "Arial";
    Font->SetHeight(-11);
    Font->Color = TextColour;
    KeyPreview = true;
    ShowHint = true;

    MakeControls(this, MainControls);

    fMap = new TfMap(this, WorldMap());
    fMap->SetBounds(207, 76, MapFramePixels, MapFramePixels);
    const char* panelNames[GroupPanelCount] = {"frameGroup0", "frameGroup1", "frameGroup2", "frameGroup3"};
    TfGroup** panels[GroupPanelCount] = {&frameGroup0, &frameGroup1, &frameGroup2, &frameGroup3};
    for (int i = 0; i < GroupPanelCount; ++i) {
        *panels[i] = new TfGroup(this);
        (*panels[i])->Name = panelNames[i];
        (*panels[i])->SetBounds(571, 76 + 96 * i, GroupPanelWidth, GroupPanelHeight);
        GroupPanels[i] = *panels[i];
    }
    ObjectInfo = new TfObjectInfo(this);
    ObjectInfo->Name = "ObjectInfo";
    ObjectInfo->SetBounds(5, 39, ObjectInfo->Width, ObjectInfo->Height);
    fItems = new TfItems(this);
    fItems->Name = "fItems";
    fItems->SetBounds(5, 352, ItemsFrameWidth, ItemsFrameHeight);
    rlEvents = new TfRichLabel(this);
    rlEvents->Name = "rlEvents";
    rlEvents->SetBounds(6, 467, 647, rlEvents->Height);

    PopupMenu = new TPopupMenu(this);
    PopupMenu->Name = "PopupMenu";
    PopupMenu->Alignment = paRight;
    PopupHowToPlay = AddItem(PopupMenu, "PopupHowToPlay", "(&H)新人上路...", VK_F1);
    PopupAbout = AddItem(PopupMenu, "PopupAbout", "(&A)关于");
    AddItem(PopupMenu, "N8", "-");
    PopupNew = AddItem(PopupMenu, "PopupNew", "(&N)重新开始", VK_F5);
    PopupLoad = AddItem(PopupMenu, "PopupLoad", "(&L)读取", VK_F6);
    PopupSave = AddItem(PopupMenu, "PopupSave", "(&S)另存为:", VK_F7);
    AddItem(PopupMenu, "N4", "-");
    PopupEditCharacter = AddItem(PopupMenu, "PopupEditCharacter", "(&M)浏览/编辑人物数据...");
    PopupEditCars = AddItem(PopupMenu, "PopupEditCars", "(&C)浏览/编辑车辆数据...");
    AddItem(PopupMenu, "N9", "-");
    PopupOptions = AddItem(PopupMenu, "PopupOptions", "(&O)设置...");
    PopupScores = AddItem(PopupMenu, "PopupScores", "(&V)查看排行榜");
    AddItem(PopupMenu, "N7", "-");
    PopupExit = AddItem(PopupMenu, "PopupExit", "退出");
    odWelcome = new TOpenDialog(this);
    odWelcome->Name = "odWelcome";
    sdWelcome = new TSaveDialog(this);
    sdWelcome->Name = "sdWelcome";
    tmrSound = new TTimer(this);
    tmrSound->Name = "tmrSound";
    tmrSound->SetEnabled(false);
    tmrSound->SetInterval(500);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };
    PopupHowToPlay->OnClick = [this](TObject* s) { PopupHowToPlayClick(s); };
    PopupAbout->OnClick = [this](TObject* s) { PopupAboutClick(s); };
    PopupNew->OnClick = [this](TObject* s) { PopupNewClick(s); };
    PopupLoad->OnClick = [this](TObject* s) { PopupLoadClick(s); };
    PopupSave->OnClick = [this](TObject* s) { PopupSaveClick(s); };
    PopupEditCharacter->OnClick = [this](TObject* s) { PopupEditCharacterClick(s); };
    PopupEditCars->OnClick = [this](TObject* s) { PopupEditCarsClick(s); };
    PopupOptions->OnClick = [this](TObject* s) { PopupOptionsClick(s); };
    PopupScores->OnClick = [this](TObject* s) { PopupScoresClick(s); };
    PopupExit->OnClick = [this](TObject* s) { PopupExitClick(s); };
    OnOpenLink = [](const AnsiString& target) { OpenForPlayer(target, TOpened::HelpPage); };
    rlEvents->SetBounds(rlEvents->Left, rlEvents->Top, rlEvents->Width, ClientHeight() - 490);
}

// The run flags and the window's own state; from here on the world's messages, sounds and refreshes come to
// this window.
void TfrmMain::ResetRunFlags() {
    QuitRequested = false;
    ActionScreenOpen = false;
    WindowDragging = false;
    WindowDragX = 0;
    WindowDragY = 0;
    NoGameChosen = false;
    ExitChosen = false;
    GeneratingWorld = false;
    Busy = false;
    std::fill(std::begin(TypedKeys), std::end(TypedKeys), 0);
    EnemyCount = 0;
    SetHost(this);
}

// The one seeding of the random generator. A test that plays the built game (the soak) seeds it through
// KESTRANE_SEED, a whole number, so that its run can be played again; a player never meets it.
void TfrmMain::SeedRandom(const TMainWindowSetup& setup) {
    if (!setup.SeedFromClock) {
        RandSeed(setup.Seed);
        return;
    }
    const char* fixed = getenv("KESTRANE_SEED");
    char* end = nullptr;
    const unsigned long long seed = fixed && *fixed ? strtoull(fixed, &end, 10) : 0;
    if (end && *end == '\0')
        RandSeed(seed);
    else
        Randomize();
}

// The world lists empty, the user data and the high scores read.
void TfrmMain::LoadUserFiles() {
    ClearWorld();
    UserDataLoaded = LoadUserData(GetUserDataFileName());
    LoadHighScores(GetScoresFileName());
}

// The sound player; the one contacts book, made after the seeding since its skin is a random cut; the other
// dialogs are made when needed.
void TfrmMain::MakeSoundPlayer(const TMainWindowSetup& setup) {
    if (setup.OpenSoundDevice)
        SoundManager = new GSoundManager(tmrSound, this);
    else
        SoundManager = new GSoundManager(tmrSound, std::unique_ptr<TSoundDevice>());
    frmContacts = new TfrmContacts(this);
    frmContacts->OnTalkToQuest = [this](int32_t quest) { ObjectInfo->TalkToQuestPlace(quest, false); };
    // New contacts phone in once after each rest, for all of its days.
    ReceiveContactCallsHook = [](int32_t days) {
        if (frmContacts) ReceiveContactCalls(days);
    };
    GameOverShowHighScores = [] {
        if (frmContacts) frmContacts->ShowHighScores();
    };
    frmWelcome = nullptr;
    frmStartNew = nullptr;
    frmGameOver = nullptr;
    frmOptions = nullptr;
}

// The stored place, sound and game settings, and the folder the game runs from for other programs to find.
void TfrmMain::ReadSettings() {
    TPoint place = RestoredPlace(ReadRegInteger("FormLeft"), ReadRegInteger("FormTop"), Width, Height, Screen->Width(),
                                 Screen->Height());
    SetBounds(place.x, place.y, Width, Height);
    MuteSound = ReadRegInteger("MuteSound") != 0;
    MuteMusic = ReadRegInteger("MuteMusic") != 0;
    SoundVolume = ReadRegInteger("SoundVolume") - 2000;
    MusicVolume = ReadRegInteger("MusicVolume");
    HideSkillUsage = ReadRegInteger("HideSkillUsage") != 0;
    Speedup = ReadRegInteger("Speedup") != 0;
    WriteRegString("InstallPath", AppFolder.empty() ? AppFolder : AppFolder.substr(0, AppFolder.size() - 1));
    // From the first start on the store holds every setting the game runs with; later, each step writes the
    // ones that changed.
    WriteSettings();
}

// The frames and the application report here.
void TfrmMain::ConnectFrames() {
    Application->OnHint = [this](TObject* s) { AppHint(s); };
    Application->OnStepFinished = [this] { StepFinished(); };
    Application->IsPlaceOfItsOwn = IsPlaceOfItsOwn;
    OnPaintAreas = [this](std::vector<TPaintArea>& areas) { FormPaintAreas(areas); };
    fMap->OnGroupSelected = [this](TObject* s) { fMapGroupSelected(s); };
    fItems->OnChange = [this](TObject* s) { ItemsSelect(s); };
    fItems->OnSelectionClick = [this](TObject* s) { ItemsSelectionClick(s); };
    ObjectInfo->btnSetLeader->OnClick = [this](TObject* s) { SetLeaderClick(s); };
    ObjectInfo->btnSetDriver->OnClick = [this](TObject* s) { SetDriverClick(s); };
    ObjectInfo->OnPerformAction = [this](int32_t action, GGroup* crew, bool endsDay, GGameObject* target) {
        PerformAction(action, crew, endsDay, target);
    };
    ObjectInfo->OnFlyToCity = [this]() { FlyToCity(); };
    ObjectInfo->OnDriveToCity = [this]() { DriveToCity(); };
    ObjectInfo->OnRetire = [this]() { Retire(); };
    ObjectInfo->OnQuitCheck = [this]() { CloseIfQuitRequested(); };
    // With its change event, so that the store's stock, the frame and the cash show the purchase.
    ObjectInfo->OnItemBought = [this]() { fItems->ClearSelection(true); };
    ObjectInfo->OnPickItemReceiver = [this](const TPickItemRequest& r, const TBitmap* picture) -> GGameObject* {
        ModalDialog<TfrmPickObject> pick(this);
        if (pick->PickItemReceiver(r.Caption, r.Prompt, r.ItemName, const_cast<TBitmap*>(picture), r.Giver,
                                   r.Receivers) == mrOk)
            return pick->framePickGroup->SelectedObject;
        return nullptr;
    };
    for (int i = 0; i < GroupPanelCount; ++i) {
        GroupPanels[i]->Tag = i;
        GroupPanels[i]->OnSelect = [this](TObject* s) { GroupSelect(s); };
        GroupPanels[i]->OnSelectionClick = [this](TObject* s) { GroupSelectionClick(s); };
    }
}

// The program's cursors.
void TfrmMain::LoadCursors() {
    // A file that cannot be read leaves the default arrow in its place.
    const char* cursors[] = {"crmain.cur",      "crdragone.cur",    "crdragmany.cur",
                             "crdragmoney.cur", "crdragreject.cur", "crdragquest.cur"};
    for (int i = 0; i < 6; ++i)
        if (HCURSOR c = LoadCursorFromFile(AppFolder + "Images/" + cursors[i])) Screen->Cursors[crMain + i] = c;
}

void TfrmMain::StartSession() {
    ModalDialog<TfrmWelcome> welcome(&frmWelcome, this);
    welcome->Prepare();
    welcome->ShowModal();
    bool newGame = welcome->NewChosen, load = welcome->LoadChosen;
    AnsiString file = welcome->FileName;
    welcome.Free();
    if (newGame || load) StartGame(newGame, load, file);
}

TfrmMain::~TfrmMain() {
    FinishWrites();
    // The book is owned by the window and goes with it.
    frmContacts = nullptr;
    ReceiveContactCallsHook = nullptr;
    GameOverShowHighScores = nullptr;
    if (Application) Application->OnStepFinished = nullptr;
    if (Application) Application->IsPlaceOfItsOwn = nullptr;
    delete SoundManager;
    SoundManager = nullptr;
    // The frames let go of the world before it goes.
    for (TfGroup* panel : GroupPanels) panel->Reset();
    fItems->Reset();
    ObjectInfo->Clear();
    fMap->Map.ResetSelection();
    fMap->HoverGroup = nullptr;
    FreeWorld();
    ClearWorld();
    if (Application && Application->OnHint) Application->OnHint = nullptr;
    if (&Host() == this) SetHost(nullptr);
    if (frmMain == this) frmMain = nullptr;
}

// Writes only the values that changed since they were last written.
void TfrmMain::WriteSettings() {
    WriteRegInteger("FormLeft", Left);
    WriteRegInteger("FormTop", Top);
    WriteRegInteger("MuteSound", MuteSound ? 1 : 0);
    WriteRegInteger("MuteMusic", MuteMusic ? 1 : 0);
    WriteRegInteger("SoundVolume", SoundVolume + 2000);
    WriteRegInteger("MusicVolume", MusicVolume);
    WriteRegInteger("HideSkillUsage", HideSkillUsage ? 1 : 0);
    WriteRegInteger("Speedup", Speedup ? 1 : 0);
}

// Never in the middle of a step: the application calls it only with no handler running and no question
// open, in the main window's loop or a place of its own (IsPlaceOfItsOwn), so a rest, a trip, an action or a
// dialog's question is either done or not begun. A game that ended or was abandoned is not written again: its
// close deletes the autosave. What the writer met since the last step is told here, on the main thread.
void TfrmMain::StepFinished() {
    WriteSettings();
    if (!GameRunning || QuitRequested || GeneratingWorld) return;
    // A write that failed is tried again at the next step, whatever it changed.
    if (worldShownChanged || Autosave.Behind()) {
        Autosave.Keep();
        worldShownChanged = false;
    }
    const AnsiString failure = Autosave.Failure();
    if (failure.empty()) return;
    if (Application->QuitPending())
        std::fprintf(stderr, "%s\n", failure.c_str());
    else
        ::ShowMsgBox(failure, GameCaption, MB_ICONWARNING);
}

void TfrmMain::FinishWrites() {
    const AnsiString failure = Autosave.Finish();
    if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
    TRegistry::FinishWrites();
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up and shutdown

void TfrmMain::StartGame(bool newGame, bool load, const AnsiString& fileName) {
    if (load) {
        // The panels, the frames and the map let go of the world as the load frees it. A refused file ends the
        // program; the autosave still holds the game that was being played, as of its last step.
        if (LoadGame(fileName) != GLoadResult::Loaded) {
            // An autosave that cannot be loaded is kept aside rather than deleted with the end of the run: a
            // disk fault may have spoilt only part of it.
            SetAutosaveAside(fileName);
            QuitRequested = true;
            Close();
            return;
        }
    }
    if (newGame) {
        ModalDialog<TfrmStartNew> startNew(&frmStartNew, this);
        startNew->OnEditPersons = [](int32_t type, int32_t start) {
            ModalDialog<TfrmUserData> editor(frmStartNew);
            editor->EditPersons(type, start);
        };
        startNew->LoadPreviousChoices();
        startNew->ShowModal();
        if (QuitRequested) {
            startNew.Free();
            Close();
            return;
        }
        if (NoGameChosen) return;
        // The last game's autosave goes, and no write of it still on its way comes after.
        Autosave.Delete();
        GeneratingWorld = true;
        GNewGameChoice choice;
        choice.Difficulty = startNew->ChosenDifficulty;
        choice.Mode = startNew->ChosenMode;
        choice.Hero = startNew->Hero;
        StartNewGame(WorldMap(), choice);
        GeneratingWorld = false;
    } else {
        NoGameChosen = false;
    }
    GameRunning = true;

    StartsCount = ReadRegInteger("StartsCount");
    if (StartsCount == 0) {
        SoundVolume = -2000;
        MusicVolume = -2000;
    }
    ++StartsCount;
    WriteRegInteger("StartsCount", StartsCount);

    if (Screen->Width() < 800 || Screen->Height() < 600)
        Application->MessageBox("抱歉，在当前分辨率下无法运行“KestraneⅥ：Tessaly”。请将屏幕分辨率调整到800×600或更高，"
                                "再启动本游戏。",
                                GameCaption, MB_ICONWARNING);

    RefreshPanels(PanelsAfterChange);
    ShowTodayEvents();
    UpdateStatus();
}

bool TfrmMain::CloseIfQuitRequested() {
    if (!QuitRequested) return false;
    Autosave.Delete();
    Close();
    return true;
}

void TfrmMain::FormCreate(TObject*) { Brush.Style = bsClear; }

void TfrmMain::FormShow(TObject*) {
    // A load from the welcome that failed, the new-game dialog cancelled, the welcome closed or left by Exit:
    // the program ends with no game played, and the autosave stays as it was for the next start's Continue.
    // Only a game that ended or was abandoned deletes it (CloseIfQuitRequested).
    if (QuitRequested || NoGameChosen || ExitChosen) Close();
}

// ---------------------------------------------------------------------------------------------------------------
// Panels and events log

void TfrmMain::RefreshPanels(GPanelRefresh refresh) {
    PictureFilesCheckedOnce checks;
    if (CurrentCity >= 1 && CurrentCity <= CityCount) {
        const GCityInfo& city = Cities[CurrentCity - 1];
        frameGroup1->SetGroupById(city.CrewGroupId);
        frameGroup2->SetGroupById(city.HideoutGroupId);
        frameGroup3->SetGroupById(city.GarageGroupId);
    }
    if (refresh.ClearMapSelection) {
        fMap->ClearSelection(false);
        frameGroup0->Hide();
        frameGroup0->Reset();
    }
    if (refresh.Deselect) {
        for (TfGroup* panel : GroupPanels) panel->ClearSelection(false);
        refresh.ResetItems = true;
    }
    if (refresh.ResetItems) fItems->Reset();

    bool shown = false;
    if (fItems->SelectedItem != nullptr) {
        ObjectInfo->ShowItem(fItems->Object, fItems->SelectedItem);
        shown = true;
    }
    GGameObject* active = nullptr;
    for (TfGroup* panel : GroupPanels) {
        if (!panel->HasSelection()) continue;
        panel->ShowSelection = !shown;
        if (!shown) {
            ObjectInfo->ShowObject(panel->SelectedGroup, panel->SelectedObject);
            shown = true;
        }
        fItems->SetObject(panel->SelectedObject);
        active = panel->SelectedObject;
    }
    for (TfGroup* panel : GroupPanels) {
        if (panel->Group == nullptr) continue;
        panel->ActiveObject = active;
        panel->ActiveItem = fItems->SelectedItem;
    }

    if (GGroup* selected = fMap->Map.SelectedGroup) {
        frameGroup0->SetGroup(selected);
        frameGroup0->Show();
        bool anySelection = false;
        for (TfGroup* panel : GroupPanels) anySelection = anySelection || panel->HasSelection();
        if (!anySelection) {
            frameGroup0->PickMode = PickServPlace;
            frameGroup0->SelectFirstPickable();
            frameGroup0->PickMode = PickAny;
            if (frameGroup0->SelectedObject == nullptr) frameGroup0->SelectedGroup = frameGroup0->Group;
            frameGroup0->ShowSelection = !shown;
            if (!shown) {
                ObjectInfo->ShowObject(frameGroup0->SelectedGroup, frameGroup0->SelectedObject);
                shown = true;
            }
        }
    } else {
        frameGroup0->Hide();
        frameGroup0->Reset();
    }
    if (!shown) ObjectInfo->Clear();
}

void TfrmMain::fMapGroupSelected(TObject*) {
    PictureFilesCheckedOnce checks;
    RefreshPanels({.ResetItems = true, .Deselect = true});
    UpdateStatus();
}

void TfrmMain::GroupSelect(TObject* Sender) {
    PictureFilesCheckedOnce checks;
    for (TfGroup* panel : GroupPanels)
        if (panel != Sender) panel->ClearSelection(false);
    RefreshPanels({.ResetItems = true});
    UpdateStatus();
}

void TfrmMain::ItemsSelect(TObject*) {
    PictureFilesCheckedOnce checks;
    RefreshPanels({});
    UpdateStatus();
}

void TfrmMain::GroupSelectionClick(TObject* Sender) {
    PictureFilesCheckedOnce checks;
    for (TfGroup* panel : GroupPanels)
        if (panel != Sender) panel->ClearSelection(false);
    RefreshPanels({.ResetItems = true});
    ShowSelectionChange();
}

void TfrmMain::ItemsSelectionClick(TObject*) {
    PictureFilesCheckedOnce checks;
    RefreshPanels({});
    ShowSelectionChange();
}

void TfrmMain::LetGoOf(const GGameObject* object) {
    for (TfGroup* panel : GroupPanels) panel->LetGoOf(object);
    fItems->LetGoOf(object);
    ObjectInfo->LetGoOf(object);
    if (frmContacts) frmContacts->LetGoOf(object);
    if (frmPickObject) frmPickObject->LetGoOf(object);
}

void TfrmMain::LetGoOf(const GBagItem* item) {
    for (TfGroup* panel : GroupPanels) panel->LetGoOf(item);
    fItems->LetGoOf(item);
    ObjectInfo->LetGoOf(item);
}

void TfrmMain::LetGoOf(const GGroup* group) {
    // The first panel shows the map's selection and goes with it.
    if (fMap->Map.SelectedGroup == group || frameGroup0->Group == group) frameGroup0->Hide();
    fMap->LetGoOf(group);
    for (TfGroup* panel : GroupPanels) panel->LetGoOf(group);
    ObjectInfo->LetGoOf(group);
    if (frmPickObject) frmPickObject->LetGoOf(group);
}

void TfrmMain::AddEvent(const AnsiString& text, TColor colour, bool tomorrow) { ::AddEvent(text, colour, tomorrow); }

void TfrmMain::ShowTodayEvents() {
    worldShownChanged = true;
    rlEvents->Clear();
    for (int32_t i = 0; i < EventCount && i < MaxEvents; ++i) {
        const GEventRecord& r = EventLog[i];
        if (r.Day != static_cast<uint32_t>(GameDay)) continue;
        rlEvents->AddLine(r.Colour, FormatEventLine(r.Day, r.Text).c_str());
    }
    rlEvents->Draw();
    rlEvents->ScrollToEnd();
    Invalidate();
}

void TfrmMain::btnEventsHistoryClick(TObject*) {
    PlaySound(SndConfirm, 0);
    ModalDialog<TfrmEventsHistory> history(this);
    FillEventsHistory(history->rlEvents);
    history->ShowModal();
}

// ---------------------------------------------------------------------------------------------------------------
// Status and painting

void TfrmMain::UpdateStatus() {
    worldShownChanged = true;
    if (GeneratingWorld) return;
    PictureFilesCheckedOnce checks;
    Caption = AnsiString(GameCaption) + " -" + Edition;
    lblDay->Caption = "日: " + IntToStr(GameDay);
    lblCash->Caption = "现金: " + FormatMoney(Cash);
    int32_t costs = ComputeDailyCosts(), debt = ComputeTotalDebt();
    lblDebt->Caption = "负债: " + FormatMoney(debt);
    lblDebt->Font->Color = debt != 0 ? clMaroon : clNavy;
    lblExpenses->Caption = "每日支出金额:" + FormatMoney(costs);
    lblExpenses->Font->Color = costs != 0 ? clMaroon : clNavy;
    ObjectInfo->Refresh();
    fMap->DrawCity(this);
    for (TfGroup* panel : GroupPanels) panel->Redraw();
    fItems->Draw();
    Invalidate();
}

void TfrmMain::ShowSelectionChange() {
    if (GeneratingWorld) return;
    PictureFilesCheckedOnce checks;
    ObjectInfo->RefreshIfSelectionChanged();
    for (TfGroup* panel : GroupPanels) panel->RedrawIfSelectionChanged();
    fItems->DrawIfSelectionChanged();
    Invalidate();
}

void TfrmMain::FormPaint(TObject*) {
    ++PaintCount;
    // Composed straight into the window's surface: the background is the one whole copy a paint makes, and
    // it is left out where a frame paints every pixel over it.
    TCanvas* canvas = Canvas();
    TBitmap* surface = Surface();
    surface->SetPixelFormat(pf32bit);
    for (const TRect& part : UncoveredParts(canvas->ClipRect())) CopyPixels(surface, Background(), part);

    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = FrameColour;
    canvas->Pen.Style = psSolid;
    canvas->Pen.Color = FrameColour;
    canvas->FrameRect(Rect(rlEvents->Left - 1, rlEvents->Top - 1, rlEvents->Left + rlEvents->Width + 1,
                           rlEvents->Top + rlEvents->Height + 1));
    canvas->FrameRect(Rect(207, 26, 567, 72));
    canvas->MoveTo(0, ClientHeight() - 18);
    canvas->LineTo(Width, ClientHeight() - 18);

    canvas->Brush.Style = bsClear;
    canvas->Font.Name = "Arial";
    canvas->Font.Style = 0;
    for (const TWindowText& t : WindowTexts()) {
        if (t.text.empty()) continue;
        canvas->Font.SetSize(t.size);
        canvas->Font.Color = t.colour;
        canvas->TextOut(t.endsAtX ? t.x - canvas->TextWidth(t.text) : t.x, t.y, t.text);
    }

    if (CurrentCity >= 1 && CurrentCity <= CityCount) {
        const GCityInfo& city = Cities[CurrentCity - 1];
        DrawGauge(canvas, 209, btnPoliceReadinesses->Top + 1, city.PoliceReadiness, city.MinPoliceReadiness,
                  "警方通缉指数", 4);
    }

    for (TSpeedButton* b : GlyphButtons()) PaintButtonGlyph(canvas, b);
}

std::vector<TfrmMain::TWindowText> TfrmMain::WindowTexts() {
    std::vector<TWindowText> texts;
    for (TLabel* l : {lblDay, lblCash, lblDebt, lblExpenses})
        texts.push_back({l->Left, l->Top, 9, l->Font->Color, l->Caption, false});
    texts.push_back({6, 5, 9, clWhite, Caption, false});
    AnsiString where;
    if (CurrentCity >= 1 && CurrentCity <= CityCount) {
        const GCityInfo& city = Cities[CurrentCity - 1];
        where = AnsiString(city.Name) + ", " + city.StateCode;
    }
    texts.push_back({492, 440, 9, clBlack, where, true});
    for (TfGroup* panel : GroupPanels)
        texts.push_back({panel->Left + 2, panel->Top - 15, 8, TextColour,
                         panel->Visible && panel->Group != nullptr ? panel->Group->GetName() : AnsiString(), false});
    texts.push_back({ObjectInfo->Left + 2, ObjectInfo->Top - 15, 8, TextColour, ObjectInfo->GetTitle(), false});
    texts.push_back({fItems->Left + 2, fItems->Top - 15, 8, TextColour, fItems->GetCaption(), false});
    texts.push_back({6, ClientHeight() - 17, 8, TextColour, Application->Hint(), false});
    return texts;
}

std::array<TSpeedButton*, 12> TfrmMain::GlyphButtons() const {
    return {btnBorderMinimize, btnBorderRestore, btnBorderClose, btnWait,     btnSwitch, btnPoliceReadinesses,
            btnMoreDebt,       btnMoreExpenses,  btnMenu,        btnContacts, btnQuests, btnEventsHistory};
}

void TfrmMain::FormPaintAreas(std::vector<TPaintArea>& areas) {
    // The background with its frames and line, under everything else.
    TPaintKey back;
    back.Add(Background());
    back.Add(Rect(Width, ClientHeight(), 0, 0));
    back.Add(rlEvents->BoundsRect());
    areas.push_back(PaintArea(Rect(0, 0, Width, ClientHeight()), back));

    TBitmap scratch;
    TCanvas* measure = scratch.Canvas();
    measure->Font.Name = "Arial";
    measure->Font.Style = 0;
    for (const TWindowText& t : WindowTexts()) {
        measure->Font.SetSize(t.size);
        TPaintKey key;
        key.Add(t.text);
        key.Add(static_cast<uint64_t>(t.colour));
        const int x = t.endsAtX ? t.x - measure->TextWidth(t.text) : t.x;
        areas.push_back(PaintArea(TextPaintBounds(measure, x, t.y, t.text), key));
    }

    TPaintKey gauge;
    if (CurrentCity >= 1 && CurrentCity <= CityCount) {
        const GCityInfo& city = Cities[CurrentCity - 1];
        gauge.Add(static_cast<uint64_t>(static_cast<uint32_t>(city.PoliceReadiness)) << 32 |
                  static_cast<uint32_t>(city.MinPoliceReadiness));
    }
    const int gaugeTop = btnPoliceReadinesses->Top + 1;
    areas.push_back(PaintArea(Rect(206, gaugeTop - 5, 209 + 150 + 3, gaugeTop + 16 + 2), gauge));

    for (TSpeedButton* b : GlyphButtons()) {
        TPaintKey key;
        key.Add(b->Glyph());
        key.Add(static_cast<uint64_t>(b->Visible) << 33 | static_cast<uint64_t>(b->Enabled) << 32 |
                static_cast<uint32_t>(b->NumGlyphs));
        areas.push_back(PaintArea(Bounds(b->Left + 1, b->Top + 1, b->Glyph()->Width(), b->Glyph()->Height()), key));
    }
}

void TfrmMain::AppHint(TObject*) { Invalidate(); }

// ---------------------------------------------------------------------------------------------------------------
// Leader, driver and the buttons of the status area

// The person the object frame shows leads or drives his group from now.
void TfrmMain::SetLeaderClick(TObject*) { ShowAppointment(AppointLeader(AsPerson(ObjectInfo->Object))); }
void TfrmMain::SetDriverClick(TObject*) { ShowAppointment(AppointDriver(AsPerson(ObjectInfo->Object))); }

void TfrmMain::ShowAppointment(const GObjectInfoOutcome& o) {
    if (o.StatusUpdate) UpdateStatus();
    for (int32_t sound : o.Sounds) PlaySound(sound, 0);
}

// The contacts book and the information sheets open their pages here once they stand.
void TfrmMain::btnMoreDebtClick(TObject*) { frmContacts->ShowDebts(); }
void TfrmMain::btnQuestsClick(TObject*) { frmContacts->ShowQuests(); }
void TfrmMain::btnContactsClick(TObject*) {
    frmContacts->ShowContacts();
    UpdateStatus();
}
void TfrmMain::btnMoreExpensesClick(TObject*) {
    ModalDialog<TfrmDebts> sheet(&frmDebts, this);
    sheet->ShowDailyExpenses();
}
void TfrmMain::btnPoliceReadinessesClick(TObject*) {
    ModalDialog<TfrmDebts> sheet(&frmDebts, this);
    sheet->ShowPoliceReadinessInfo(WorldMap());
}
void TfrmMain::PopupScoresClick(TObject*) { frmContacts->ShowHighScores(); }

void TfrmMain::btnBorderMinimizeClick(TObject*) { Application->Minimize(); }

void TfrmMain::btnBorderCloseClick(TObject*) { Close(); }

// ---------------------------------------------------------------------------------------------------------------
// Menu and keys

void TfrmMain::btnMenuClick(TObject*) {
    PlaySound(SndConfirm, 0);
    TPoint p = ClientToScreen(Point(btnMenu->Left + btnMenu->Width, btnMenu->Top + btnMenu->Height));
    if (Screen->Width() < p.x) p.x = Screen->Width() - 1;
    PopupMenu->Popup(p.x, p.y);
}

void TfrmMain::PopupHowToPlayClick(TObject*) {
    if (OnOpenLink) OnOpenLink(AppFolder + "Help/index.html");
}

void TfrmMain::PopupAboutClick(TObject*) {
    PlaySound(SndOpenPage, 0);
    ModalDialog<TfrmAbout> about(this);
    about->FillInfo();
    about->ShowModal();
}

void TfrmMain::PopupNewClick(TObject*) {
    PlaySound(SndConfirm, 0);
    StartGame(true, false, AnsiString());
    NoGameChosen = false;
}

void TfrmMain::PopupLoadClick(TObject*) {
    odWelcome->DefaultExt = GameFileExt;
    odWelcome->Filter = SaveFilter;
    odWelcome->FilterIndex = 1;
    odWelcome->InitialDir = GetSaveFolder();
    odWelcome->Options = ofPathMustExist | ofFileMustExist;
    if (!odWelcome->Execute()) return;
    PlaySound(SndConfirm, 0);
    StartGame(false, true, odWelcome->FileName);
}

void TfrmMain::PopupSaveClick(TObject*) {
    sdWelcome->DefaultExt = GameFileExt;
    sdWelcome->Filter = SaveFilter;
    sdWelcome->FilterIndex = 1;
    sdWelcome->InitialDir = GetSaveFolder();
    sdWelcome->Options = ofOverwritePrompt | ofPathMustExist | ofNoReadOnlyReturn;
    if (!sdWelcome->Execute()) return;
    PlaySound(SndConfirm, 0);
    SaveGame(sdWelcome->FileName);
}

void TfrmMain::PopupEditCharacterClick(TObject*) {
    ModalDialog<TfrmUserData> editor(this);
    editor->EditPersons(0, -1);
    editor.Free();
    CloseIfQuitRequested();
}

void TfrmMain::PopupEditCarsClick(TObject*) {
    ModalDialog<TfrmUserData> editor(this);
    editor->EditCars(0, -1);
    editor.Free();
    CloseIfQuitRequested();
}

void TfrmMain::PopupOptionsClick(TObject*) {
    PlaySound(SndOpenPage, 0);
    ModalDialog<TfrmOptions> options(this);
    options->LoadSettings();
    options->ShowModal();
}

void TfrmMain::PopupExitClick(TObject*) { Close(); }

void TfrmMain::FormKeyDown(TObject*, WORD& Key, TShiftState) {
    switch (Key) {
    case VK_F1: PopupHowToPlayClick(this); break;
    case VK_F5: PopupNewClick(this); break;
    case VK_F6: PopupLoadClick(this); break;
    case VK_F7: PopupSaveClick(this); break;
    default: return;
    }
    Key = 0;
}

void TfrmMain::FormKeyPress(TObject*, char& Key) {
    GObjectInfoOutcome o = TypeKey(TypedKeys, Key, ObjectInfo->Object);
    if (!o.Done) return;
    for (int32_t sound : o.Sounds) PlaySound(sound, 0);
    UpdateStatus();
    Key = 0;
}

void TfrmMain::reEventsKeyPress(TObject*, char& Key) { Key = 0; }

void TfrmMain::FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && InCaptionStrip(Y)) {
        TSkinnedForm::FormMouseDown(Sender, Button, Shift, X, Y);
        return;
    }
    PictureFilesCheckedOnce checks;
    RefreshPanels(PanelsAfterChange);
    UpdateStatus();
}

// ---------------------------------------------------------------------------------------------------------------
// The world's host

int32_t TfrmMain::ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) {
    return ::ShowMsgBox(text, caption, static_cast<unsigned>(flags));
}

void TfrmMain::ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) {
    Application->MessageBox(text, caption, static_cast<unsigned>(flags));
}

void TfrmMain::PlaySound(int32_t number, int32_t distance) {
    if (SoundManager) SoundManager->Play(static_cast<uint8_t>(number), distance);
}

GGroup* TfrmMain::GetMapSelectedGroup() { return fMap->Map.SelectedGroup; }

void TfrmMain::GameOver(bool retired, int32_t destination) {
    // The status behind the game-over window shows the world the summary speaks of.
    UpdateStatus();
    ShowGameOver(this, retired, destination);
}

// The action screen runs in the main window's place; its rules and the outcome live with the action engine.
void TfrmMain::PerformAction(int32_t action, GGroup* crew, bool endsDay, GGameObject* target) {
    RunAction(*this, action, crew, endsDay, target);
}
void TfrmMain::RaisePoliceReadiness(int32_t city, int32_t n) { WorldMap().RaisePoliceReadiness(city, n); }
void TfrmMain::ShowArrestDialog(TForm* over, GPerson* hero) {
    // The trial and the sentence, shown over the action screen until the player closes it.
    ModalDialog<TfrmPopup> popup(&frmPopup, over);
    popup->SetupArrest(hero);
    popup->ShowModal();
}
void TfrmMain::ProcessLoot(GGameObject* object, bool tomorrow) { ::ProcessLoot(object, tomorrow); }
void TfrmMain::ProcessArrests(GGroup* crew, bool tomorrow) {
    ::ProcessArrests(frmHijack ? static_cast<GActionView&>(*frmHijack) : SilentActionView(), crew, tomorrow);
}
