// The end of a game: the hero died, was arrested a third time or retired abroad. The ending is chosen by
// plain rules, the dialog shows its text, a picture and the career's summary, a retirement enters the high
// scores, and the run is asked to end without an autosave.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Controls.h"
#include "platform/Forms.h"

class GPerson;

const uint32_t ArrestsToEndTheGame = 3;

// How a game ended, or that it goes on.
struct GGameEnding {
    bool Ended = false;
    bool Retired = false; // shows the high-score button and enters the game into the high scores
    AnsiString Text;
    int32_t Picture = 0; // the numbered picture "end" n
    int32_t Sound = 0;   // 0: none
};

// A later ending replaces an earlier one: death, then the third arrest, then retirement. Destination 2 of a
// retirement shows picture 6, any other picture 3; a death draws picture 4 or 5.
GGameEnding ChooseGameEnding(const GPerson* hero, bool retired, int32_t destination);
// The ending text followed by the hero's name, profession (when he has one), the difficulty, the cash, the
// days played and, when cheats were used, a line saying so.
AnsiString MakeGameOverSummary(const AnsiString& ending);

class TfrmGameOver : public TForm {
public:
    explicit TfrmGameOver(TComponent* AOwner);
    ~TfrmGameOver() override;

    TImage* imgBg;
    TLabel* lblPrompt;
    TImage* imgIcon;
    TSpeedButton* btnHighScores;
    TSpeedButton* btnExit;

    void ShowSummary(const AnsiString& text, int32_t picture);
    void btnExitClick(TObject* Sender);
    void btnHighScoresClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
};

// Set while the dialog exists.
extern TfrmGameOver* frmGameOver;

// The high-score page of the contacts book, shown over the dialog; the contacts book installs it.
extern std::function<void()> GameOverShowHighScores;

// The main window's game over: when the hero is dead, arrested for the third time or has retired, shows the
// dialog modally (a retirement first enters the high scores) and sets QuitRequested and NoAutosave; else
// does nothing.
void ShowGameOver(TComponent* owner, bool retired, int32_t destination);
