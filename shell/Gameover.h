// The game-over dialog: the ending the world chose (world/Career.h) with its text, a picture and the career's
// summary, and for a retirement the way to the high scores.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "world/Career.h"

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

// The main window's game over: when the world ends the game (EndGame: the hero is dead, arrested for the third
// time or has retired), shows the dialog modally; else does nothing.
void ShowGameOver(TComponent* owner, bool retired, int32_t destination);
