// What the action screen needs of the main window it runs in place of: the window itself, its hints, the
// map's police readiness, the game-over test, the next day, the status and the hero's arrest dialog. The
// main window implements it, so the action screen never includes the main window's folder.
#pragma once

#include <cstdint>

class GPerson;
class TForm;
class TObject;

class THijackHost {
public:
    virtual ~THijackHost() = default;
    // The window the screen stands in for: it owns the screen, hides while the screen shows and takes the
    // screen's position afterwards.
    virtual TForm* MainWindow() = 0;
    // The main window's hint handler, which takes the hints back when the screen closes.
    virtual void AppHint(TObject* Sender) = 0;
    // The map shows a city's readiness raised by n.
    virtual void RaisePoliceReadiness(int32_t city, int32_t n) = 0;
    virtual void GameOver(bool retired, int32_t destination) = 0;
    virtual void NextDay(int32_t days) = 0;
    virtual void UpdateStatus() = 0;
    // The trial and the sentence of the hero, shown modally over the screen until the player closes it.
    virtual void ShowArrestDialog(TForm* over, GPerson* hero) = 0;
};
