// The about box: the product's name, its version and build, and the home-page and support links, in a
// skinned window without a caption strip.
#pragma once

#include <functional>

#include "platform/Controls.h"
#include "platform/Forms.h"

// The game's own home page and support address; the welcome dialog links the home page too.
extern const char HomePageLink[];
extern const char SupportAddress[];

class TfrmAbout : public TForm {
public:
    explicit TfrmAbout(TComponent* AOwner);

    TImage* imgBg;
    TImage* imgIcon;
    TLabel* lblProductName;
    TLabel* lblBuild;
    TLabel* lblBuildType;
    TLabel* lblWWWCapt;
    TLabel* lblWWW;
    TLabel* lblSupportCapt;
    TLabel* lblSupport;
    TSpeedButton* btnOk;

    // Opens a link with the desktop's default program; tests put a recorder here.
    std::function<void(const AnsiString& target)> OnOpenLink;

    void FillInfo();
    void btnOkClick(TObject* Sender);
    void lblWWWClick(TObject* Sender);
    void lblSupportClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
};
