// The program's entry point: the application object, the main window (whose construction runs everything
// up to the first game) and the message loop. An exception that escapes is shown, and the program ends with a
// non-zero status.
#include <exception>

#include "platform/Forms.h"
#include "platform/core/System.h"
#include "shell/Main.h"

int main() {
    int status = 0;
    try {
        Application->Initialize();
        Application->Title = "Kestrane";
        frmMain = new TfrmMain(Application);
        Application->Run();
    } catch (const std::exception& e) {
        Application->MessageBox(e.what(), Application->Title, MB_ICONERROR);
        status = 1;
    } catch (...) {
        Application->MessageBox("Unknown error.", Application->Title, MB_ICONERROR);
        status = 1;
    }
    delete frmMain;
    return status;
}
