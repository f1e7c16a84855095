// The main window started as the game starts it, in a program folder of the test's own, with the modal
// windows of start-up answered by a script: the welcome choice, the new-game choice, the file box, message
// boxes.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/Msgbox.h"
#include "platform/Backend.h"
#include "rules/GameFolders.h"
#include "rules/Utilities.h"
#include "shell/Main.h"
#include "shell/Newgame.h"
#include "shell/Welcome.h"
#include "support/Driver.h"
#include "support/FileHelpers.h"
#include "support/SettingsFolder.h"
#include "support/TempFolder.h"
#include "world/Persist.h"

// The game's pictures, sounds, help and user data from the build folder, an empty Save folder of its own,
// and a settings store of its own.
class GameFolder {
public:
    GameFolder() {
        namespace fs = std::filesystem;
        Path = temp.Path;
        std::string exe = GetExeFolder();
        for (const char* sub : {"Images", "Sounds", "Music", "Help", "UserData"}) {
            std::error_code ec;
            fs::create_directory_symlink(exe + sub, Path + sub, ec);
        }
        fs::create_directory(Path + "Save");
    }
    std::string Autosave() const { return Path + "Save/autosave.sav"; }
    std::string Path;

private:
    TempFolder temp;
    SettingsFolder settings;
};

// What a test of the main window or its dialogs leaves behind is put back as the program starts: the run
// flags cleared, the program folder and the user data of the build.
inline void RestoreGlobals() {
    QuitRequested = false;
    ActionScreenOpen = false;
    // The run's state as a program starts with it: a test that set a mode, cash or a city's own groups must not
    // hand them to the next, whose rest would spawn and keep by other rules.
    Difficulty = 0;
    AdvancedMode = false;
    Respect = 0;
    RespectProgress = 0;
    Cash = 0;
    CurrentCity = 0;
    GameDay = 0;
    WorldLevel = 0;
    CheatUsed = false;
    std::memset(CrimeCounts, 0, sizeof(CrimeCounts));
    std::memset(Cities, 0, sizeof(Cities));
    UseGameFolders(GetExeFolder());
    LoadUserData(GetUserDataFileName());
}

enum class WelcomeAnswer { New, Load, Continue, Exit, Esc, CloseWindow };
enum class NewGameAnswer { Start, Cancel, CancelByEsc };

class MainWindowTest : public ::testing::Test {
protected:
    GameFolder folder;
    TDriver driver;
    TfrmMain* main = nullptr;

    WelcomeAnswer welcome = WelcomeAnswer::New;
    NewGameAnswer newGame = NewGameAnswer::Start;
    std::string fileToPick;               // the file box's answer; empty cancels it
    std::vector<std::string> systemBoxes; // texts of the system message boxes, in UTF-8
    std::vector<AnsiString> gameBoxes;    // texts of the game's own message boxes
    bool welcomeHadContinue = false;
    // Makes the new-game dialog's choices before its start button is clicked.
    std::function<void(TfrmStartNew*)> OnNewGameChoices;
    // Answers any other modal window; returns false when it does not know the window.
    std::function<bool(TForm*)> OnOtherModal;

    void SetUp() override {
        driver.Backend->OnMessageBox = [this](const std::string& text, const std::string&, unsigned) {
            systemBoxes.push_back(text);
            return IDOK;
        };
        driver.OnModal = [this](TForm* f) { Answer(f); };
    }

    void TearDown() override {
        delete main;
        main = nullptr;
        RestoreGlobals();
    }

    TMainWindowSetup Setup() const {
        TMainWindowSetup s;
        s.ProgramFolder = folder.Path;
        s.SeedFromClock = false;
        s.Seed = 4242;
        s.OpenSoundDevice = false;
        return s;
    }

    // Constructs the main window, runs the welcome and first game, and shows it, as the program and its loop do.
    void Start() {
        main = new TfrmMain(Application, Setup());
        main->StartSession();
        ShowAsTheLoopDoes();
    }

    // The message loop shows the main window first, even when start-up has already closed it, and its first
    // turn finishes the start's step.
    void ShowAsTheLoopDoes() {
        if (!main->Visible) main->Show();
        Application->Idle();
    }

    // The main window with no game chosen (the welcome closed without a choice), not yet shown; a test puts
    // a small world in place and then shows it.
    void StartWithoutGame() {
        welcome = WelcomeAnswer::CloseWindow;
        main = new TfrmMain(Application, Setup());
        main->StartSession();
        main->NoGameChosen = false;
        main->GameRunning = true;
    }

    bool Closed() const { return Application->Terminated; }

    // Closes the window as the border's close button does, then deletes it as the program's end does.
    void CloseAndDelete() {
        if (!Closed()) main->Close();
        delete main;
        main = nullptr;
    }

    void Answer(TForm* f) {
        if (auto* w = dynamic_cast<TfrmWelcome*>(f)) {
            welcomeHadContinue = w->btnContinue->Visible;
            switch (welcome) {
            case WelcomeAnswer::New: driver.Click(w->btnNew); break;
            case WelcomeAnswer::Load: driver.Click(w->btnLoad); break;
            case WelcomeAnswer::Continue: driver.Click(w->btnContinue); break;
            case WelcomeAnswer::Exit: driver.Click(w->btnExit); break;
            case WelcomeAnswer::Esc: driver.Key(VK_ESCAPE); break;
            case WelcomeAnswer::CloseWindow: w->Close(); break;
            }
            // A cancelled file box leaves the welcome open: close it then.
            if (welcome == WelcomeAnswer::Load && fileToPick.empty() && w->ModalResult == mrNone) w->Close();
            return;
        }
        if (auto* n = dynamic_cast<TfrmStartNew*>(f)) {
            switch (newGame) {
            case NewGameAnswer::Start:
                if (OnNewGameChoices) OnNewGameChoices(n);
                driver.Click(n->btnStart);
                break;
            case NewGameAnswer::Cancel: driver.Click(n->btnExit); break;
            case NewGameAnswer::CancelByEsc: driver.Key(VK_ESCAPE); break;
            }
            return;
        }
        if (f->Name == "frmFileBox") {
            if (fileToPick.empty()) {
                driver.Click(driver.Find<TControl>(f, "btnCancel"));
                return;
            }
            auto* ed = driver.Find<TEdit>(f, "edFileName");
            ed->SetText(fileToPick);
            driver.Click(driver.Find<TControl>(f, "btnOk"));
            return;
        }
        if (auto* box = dynamic_cast<TfrmMsgBox*>(f)) {
            gameBoxes.push_back(box->Text());
            driver.Click(box->btnOk->Visible ? box->btnOk : box->btnNo);
            return;
        }
        if (OnOtherModal && OnOtherModal(f)) return;
        ADD_FAILURE() << "unexpected modal window " << f->Name;
        f->Close();
    }
};
