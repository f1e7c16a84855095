// The main window: the program's spine from start-up to shutdown, the host of the world (message boxes,
// sounds, deletions, panel refreshes and map events reach the screen through it), the city map, the group
// panels, the object and items frames, the events log, the status area, the system menu and the keys.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/SkinnedForm.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "scenes/HijackHost.h"
#include "world/Autosave.h"
#include "world/Cheats.h"
#include "world/Host.h"

class TfMap;
class TfGroup;
class TfItems;
class TfObjectInfo;
class TfRichLabel;
class GGameObject;
class GBagItem;
class GGroup;
class GPerson;
class GMiscPlace;
class GServPlace;
struct GObjectInfoOutcome;

const int MainClientWidth = 682;
const int MainClientHeight = 555;
// Where the window stands when no position was stored.
const int MainDesignedLeft = 57;
const int MainDesignedTop = 102;
const int GroupPanelCount = 4;

// How the main window starts: the program folder (empty: the executable's), the seeding of the random
// generator and the sound device. The game takes the defaults; tests and benchmarks choose their own.
struct TMainWindowSetup {
    AnsiString ProgramFolder;
    bool SeedFromClock = true;
    uint64_t Seed = 0;
    bool OpenSoundDevice = true;
};

// A line of the events log as the views show it: "[%.3d] %s" of its day and its text.
AnsiString FormatEventLine(uint32_t day, const char* text);

class TfrmMain : public TSkinnedForm, public GWorldHost, public THijackHost {
public:
    explicit TfrmMain(TComponent* AOwner, const TMainWindowSetup& setup = TMainWindowSetup());
    ~TfrmMain() override;

    // ---- Components ----
    TBevel* bvMainTop = nullptr;
    TSpeedButton* btnBorderMinimize = nullptr;
    TSpeedButton* btnBorderRestore = nullptr;
    TSpeedButton* btnBorderClose = nullptr;
    TSpeedButton* btnMenu = nullptr;
    TSpeedButton* btnQuests = nullptr;
    TSpeedButton* btnContacts = nullptr;
    TSpeedButton* btnMoreDebt = nullptr;
    TSpeedButton* btnMoreExpenses = nullptr;
    TSpeedButton* btnPoliceReadinesses = nullptr;
    TSpeedButton* btnSwitch = nullptr;
    TSpeedButton* btnWait = nullptr;
    TSpeedButton* btnEventsHistory = nullptr;
    // Never shown as controls: the status texts with their places and colours, painted by FormPaint.
    TLabel* lblDay = nullptr;
    TLabel* lblCash = nullptr;
    TLabel* lblDebt = nullptr;
    TLabel* lblExpenses = nullptr;
    TfMap* fMap = nullptr;
    TfGroup* frameGroup0 = nullptr;
    TfGroup* frameGroup1 = nullptr;
    TfGroup* frameGroup2 = nullptr;
    TfGroup* frameGroup3 = nullptr;
    TfObjectInfo* ObjectInfo = nullptr;
    TfItems* fItems = nullptr;
    TfRichLabel* rlEvents = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TMenuItem* PopupHowToPlay = nullptr;
    TMenuItem* PopupAbout = nullptr;
    TMenuItem* PopupNew = nullptr;
    TMenuItem* PopupLoad = nullptr;
    TMenuItem* PopupSave = nullptr;
    TMenuItem* PopupEditCharacter = nullptr;
    TMenuItem* PopupEditCars = nullptr;
    TMenuItem* PopupOptions = nullptr;
    TMenuItem* PopupScores = nullptr;
    TMenuItem* PopupExit = nullptr;
    TOpenDialog* odWelcome = nullptr;
    TSaveDialog* sdWelcome = nullptr;
    TTimer* tmrSound = nullptr;

    // ---- Fields other windows read ----
    int8_t TypedKeys[TypedKeyCount] = {};
    bool GeneratingWorld = false; // UpdateStatus does nothing while a world is built
    bool Busy = false;            // rest, fly, drive and switch city run one at a time
    // frameGroup0 (the map's selected group), frameGroup1 (crew), frameGroup2 (hideout), frameGroup3 (garage).
    TfGroup* GroupPanels[GroupPanelCount] = {};
    bool NoGameChosen = false;
    bool ExitChosen = false;
    // A game is in place (a new one was built or one was loaded); a load that fails then ends a running game.
    bool GameRunning = false;
    // Opens the help page and links; the desktop's opener unless a test listens.
    std::function<void(const AnsiString& target)> OnOpenLink;
    // Number of times the window was painted.
    int PaintCount = 0;

    // ---- Start-up and shutdown ----
    // The welcome dialog and the first game, once the window is made: the program calls it before its message
    // loop starts.
    void StartSession();
    // Replaces the world by a new game (the new-game dialog first) or by the game in the file.
    void StartGame(bool newGame, bool load, const AnsiString& fileName);
    // After a modal step: when a quit was asked for (a game over, an abandoned game), deletes the autosave,
    // closes the window and gives true.
    bool CloseIfQuitRequested();
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    // How many snapshots of the world were handed to the autosave's writer this run.
    int AutosaveWrites() const { return Autosave.Writes(); }
    // Returns once the autosave's writer wrote every snapshot it was handed (or failed to).
    void WaitForAutosave() { Autosave.Wait(); }
    // Where the program ends, however it ends: returns once the autosave and the settings handed to their
    // writers are on the disk; a failure not yet told goes to the standard error, since nobody answers a box
    // now.
    void FinishWrites();

    // ---- Panels and events log ----
    void RefreshPanels(GPanelRefresh refresh) override;
    void fMapGroupSelected(TObject* Sender);
    void GroupSelect(TObject* Sender);
    void ItemsSelect(TObject* Sender);
    // A click in a group panel or the items frame that changed only the selection: the frames it left as they
    // were keep their pictures.
    void GroupSelectionClick(TObject* Sender);
    void ItemsSelectionClick(TObject* Sender);
    // The frames, the contacts book and the pick dialog let go of what the world is about to free.
    void LetGoOf(const GGameObject* object) override;
    void LetGoOf(const GBagItem* item) override;
    void LetGoOf(const GGroup* group) override;
    // Logs a line for today (or tomorrow) and refreshes today's view.
    void AddEvent(const AnsiString& text, TColor colour, bool tomorrow);
    void ShowTodayEvents();
    void btnEventsHistoryClick(TObject* Sender);

    // ---- Status, painting, menus and keys ----
    void UpdateStatus() override;
    // What UpdateStatus does after a change of the selection alone, the world being as the frames last drew it:
    // the group panels, the object frame and the items frame are drawn again where what they show changed.
    void ShowSelectionChange();
    void RestDays(int32_t days) override { NextDay(days); }
    // Paints on one picture kept from paint to paint, the skin copied in row by row: the window is repainted
    // far more often than a dialog.
    void FormPaint(TObject* Sender) override;
    // The places where FormPaint draws what changes, each with a key of what it draws there, so that only
    // those that changed are painted again.
    void FormPaintAreas(std::vector<TPaintArea>& areas);
    // A text FormPaint draws from the game: where (a text that ends at x is drawn to its left), in which size of
    // the window's face and colour. The list is as long whatever shows; a text not shown now is empty.
    struct TWindowText {
        int x, y, size;
        TColor colour;
        AnsiString text;
        bool endsAtX;
    };
    std::vector<TWindowText> WindowTexts();
    // The buttons whose glyphs FormPaint draws on the window itself.
    std::array<TSpeedButton*, 12> GlyphButtons() const;
    void AppHint(TObject* Sender) override;
    void SetLeaderClick(TObject* Sender);
    void SetDriverClick(TObject* Sender);
    void ShowAppointment(const GObjectInfoOutcome& o);
    void btnMoreDebtClick(TObject* Sender);
    void btnQuestsClick(TObject* Sender);
    void btnContactsClick(TObject* Sender);
    void btnMoreExpensesClick(TObject* Sender);
    void btnPoliceReadinessesClick(TObject* Sender);
    void btnBorderMinimizeClick(TObject* Sender);
    void btnBorderCloseClick(TObject* Sender);
    void btnMenuClick(TObject* Sender);
    void PopupHowToPlayClick(TObject* Sender);
    void PopupAboutClick(TObject* Sender);
    void PopupNewClick(TObject* Sender);
    void PopupLoadClick(TObject* Sender);
    void PopupSaveClick(TObject* Sender);
    void PopupEditCharacterClick(TObject* Sender);
    void PopupEditCarsClick(TObject* Sender);
    void PopupOptionsClick(TObject* Sender);
    void PopupScoresClick(TObject* Sender);
    void PopupExitClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormKeyPress(TObject* Sender, char& Key);
    void reEventsKeyPress(TObject* Sender, char& Key);
    // A press outside the caption drag refreshes the panels and the status.
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // ---- The day cycle, map events, travel, actions and the end of the game ----
    void btnWaitClick(TObject* Sender);
    void NextDay(int32_t days) override;
    void BorrowToPay(GGroup* creditor, int32_t amount);
    void btnSwitchClick(TObject* Sender);
    void FlyToCity();
    void DriveToCity();
    // What a trip did: the police check it ran into, or the status of the city it reached.
    void ShowTrip(const GObjectInfoOutcome& o);
    void Retire();
    // Plays action 6 to 17 of the crew group against the target in the action screen.
    void PerformAction(int32_t action, GGroup* crew, bool endsDay, GGameObject* target);
    void ProcessLoot(GGameObject* object, bool tomorrow);
    void ProcessArrests(GGroup* crew, bool tomorrow);
    void GameOver(bool retired, int32_t destination) override;

    // ---- The action screen's host ----
    TForm* MainWindow() override { return this; }
    void RaisePoliceReadiness(int32_t city, int32_t n) override;
    void ShowArrestDialog(TForm* over, GPerson* hero) override;

    // ---- The world's host ----
    void EventAdded() override { ShowTodayEvents(); }
    int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) override;
    void ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) override;
    void PlaySound(int32_t number, int32_t distance) override;
    GGroup* GetMapSelectedGroup() override;
    // A map event's action and the debt collector's dialog.
    void StartAction(int32_t action, GGroup* crew, GGameObject* target) override;
    bool ShowDebtCollector(GServPlace* lender) override;

private:
    // Each finished step of play ends here: the settings that changed and the world, when it changed, are
    // handed to their writers, so that no end of the program has anything left to do but wait for them.
    GAutosave Autosave;
    // Every change of the world reaches the screen through UpdateStatus or the events log: a step that used
    // neither (a selection, a sheet looked at) changed nothing to write, and the world is not even read then.
    bool worldShownChanged = true;
    void StepFinished();
    void WriteSettings();

    // What the constructor does besides making the window, in its order.
    void MakeComponents();
    void ResetRunFlags();
    void SeedRandom(const TMainWindowSetup& setup);
    void LoadUserFiles();
    void MakeSoundPlayer(const TMainWindowSetup& setup);
    void ReadSettings();
    void ConnectFrames();
    void LoadCursors();
};

extern TfrmMain* frmMain;
