// The pick dialog: one group in a group panel, from which the player chooses the crew member or gang car that
// receives a bought item, or confirms the one car or person a paid service applies to.
#pragma once

#include <cstdint>

#include "foundation/SkinnedForm.h"
#include "platform/Controls.h"

class GGameObject;
class GGroup;
class TfGroup;

// The dialog's two uses.
const uint8_t PickItemReceiverMode = 1;
const uint8_t PickServiceObjectMode = 2;

// The refusal of a receiver whose bag or trunk is full; "" when it has room (or there is no receiver).
AnsiString GetReceiverRefusal(const GGameObject* receiver);

class TfrmPickObject : public TSkinnedForm {
public:
    explicit TfrmPickObject(TComponent* AOwner);
    ~TfrmPickObject() override;

    TSpeedButton* btnOk;
    TSpeedButton* btnCancel;
    TImage* imgGiverObject;
    TfGroup* framePickGroup;

    uint8_t Mode = 0;
    AnsiString Prompt;
    GGroup* Group = nullptr;
    GGameObject* Giver = nullptr;
    TBitmap* Picture = nullptr; // not owned
    AnsiString ItemName;
    uint8_t CanConfirm = 0;

    // Both give the modal result: mrOk (the choice is framePickGroup->SelectedObject) or mrCancel; mrCancel at
    // once without a group or a giver.
    int PickItemReceiver(const AnsiString& caption, const AnsiString& prompt, const AnsiString& itemName,
                         TBitmap* picture, GGameObject* giver, GGroup* group);
    int PickObjectFor(const AnsiString& caption, const AnsiString& prompt, bool mayConfirm, const AnsiString& itemName,
                      TBitmap* picture, GGameObject* giver, GGameObject* object, GGroup* group);
    // Updates the giver's picture, the OK button and the panel.
    void Refresh();
    // An object the world is about to free is no more the giver, nor the panel's to show.
    void LetGoOf(const GGameObject* object);
    void LetGoOf(const GGroup* group);

    void FormCreate(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);

protected:
    void PaintOver(TBitmap& picture) override;
};

// Set while a pick dialog exists.
extern TfrmPickObject* frmPickObject;
