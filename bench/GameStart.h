// The benchmarks that start the whole game give it a program folder of its own beside the game's pictures,
// and settings of their own, so a run leaves no trace in the player's files, and start it headless.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Msgbox.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/core/System.h"
#include "scenes/Hijack.h"
#include "shell/Main.h"
#include "shell/Newgame.h"
#include "shell/Popup.h"
#include "shell/Welcome.h"

// A fresh folder under /tmp ending in '/', with the built game's data folders linked in, an empty Save
// folder and a settings folder XDG_CONFIG_HOME now points at; "" when no folder could be made.
inline std::string MakeProgramFolder() {
    namespace fs = std::filesystem;
    char name[] = "/tmp/kestrane-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) return "";
    std::string folder = std::string(name) + "/";
    std::string exe = GetExeFolder();
    for (const char* sub : {"Images", "Sounds", "Music", "Help", "UserData"}) {
        std::error_code ec;
        fs::create_directory_symlink(exe + sub, folder + sub, ec);
    }
    fs::create_directory(folder + "Save");
    fs::create_directory(folder + "config");
    setenv("XDG_CONFIG_HOME", (folder + "config").c_str(), 1);
    return folder;
}

// Answers what a run of rests meets with the defaults: a new game, a lender's collector paid when the cash
// allows and refused otherwise, then the popup closed with OK (the one way it closes without asking to end the
// game), a raid's or an attack's action played through with OK, a box with OK or No, any other window
// cancelled. False when nothing waits for an answer.
inline bool AnswerWithDefaults() {
    TForm* top = Application->TopModal();
    if (auto* w = dynamic_cast<TfrmWelcome*>(top))
        w->btnNewClick(w);
    else if (auto* n = dynamic_cast<TfrmStartNew*>(top))
        n->btnStartClick(n);
    else if (auto* popup = dynamic_cast<TfrmPopup*>(top)) {
        if (popup->btnPay->Visible) popup->btnPayClick(popup);
        if (popup->btnPay->Visible) popup->btnDontPayClick(popup);
        if (!popup->btnPay->Visible) popup->btnOkClick(popup);
    } else if (auto* h = dynamic_cast<TfrmHijack*>(top))
        h->btnOkClick(h);
    else if (auto* box = dynamic_cast<TfrmMsgBox*>(top)) {
        TSpeedButton* b = box->btnOk->Visible ? box->btnOk : box->btnNo;
        if (b->OnClick) b->OnClick(b);
    } else if (top != nullptr)
        top->ModalResult = mrCancel;
    else
        return false;
    return true;
}

// The main window on the headless back end (a fresh one, or the one given), over the folder, with the fixed
// seed the figures are measured with; `answer` answers each modal window as the loop waits (true when it did
// something).
inline TfrmMain* StartMainWindow(const std::string& folder, std::function<bool()> answer,
                                 std::unique_ptr<THeadlessBackend> backend = nullptr) {
    if (!backend) backend = std::make_unique<THeadlessBackend>();
    backend->OnWait = std::move(answer);
    Application->SetBackend(std::move(backend));
    TMainWindowSetup setup;
    setup.ProgramFolder = folder;
    setup.SeedFromClock = false;
    setup.Seed = 2024;
    setup.OpenSoundDevice = false;
    auto* window = new TfrmMain(Application, setup);
    window->StartSession();
    return window;
}
