// The load and save boxes. The desktop offers no file box here, so these are plain modal windows of our own:
// the folder's sub-folders and the files that match the chosen filter, a file-name field that takes a name
// or a whole path, and OK and Cancel.
#pragma once

#include "platform/Controls.h"

using TOpenOptions = unsigned;
const TOpenOptions ofReadOnly = 1, ofOverwritePrompt = 2, ofHideReadOnly = 4, ofPathMustExist = 8, ofFileMustExist = 16,
                   ofNoReadOnlyReturn = 32;

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
    AnsiString Title;
    // "text|pattern|text|pattern", a pattern being one or more of "*.ext" joined by ';'.
    AnsiString Filter;
    int FilterIndex = 1;
    AnsiString DefaultExt;
    AnsiString InitialDir;
    // The chosen file's full path, as the file system spells it; also the name offered at the start.
    AnsiString FileName;
    TOpenOptions Options = ofHideReadOnly;
    // Shows the box and waits; true with FileName set when a file was chosen, false when cancelled.
    bool Execute();
    // While the box shows: its window (its controls are lblFolder, lstFiles, edFileName, cbFilter, btnOk and
    // btnCancel).
    TForm* Window() const { return window; }

protected:
    bool saving = false;

private:
    TForm* window = nullptr;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) { saving = true; }
};
