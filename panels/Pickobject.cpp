#include "panels/Pickobject.h"

#include "panels/Group.h"

TfrmPickObject* frmPickObject = nullptr;

TfrmPickObject::TfrmPickObject(TComponent* AOwner) : TForm(AOwner) {
    btnOk = new TSpeedButton(this);
    btnCancel = new TSpeedButton(this);
    imgGiverObject = new TImage(this);
    framePickGroup = new TfGroup(this);
    background = new TBitmap;
}

TfrmPickObject::~TfrmPickObject() { delete background; }

int TfrmPickObject::PickItemReceiver(const AnsiString&, const AnsiString&, const AnsiString&, TBitmap*, GGameObject*,
                                     GGroup*) {
    return mrCancel;
}

int TfrmPickObject::PickObjectFor(const AnsiString&, const AnsiString&, bool, const AnsiString&, TBitmap*, GGameObject*,
                                  GGameObject*, GGroup*) {
    return mrCancel;
}

void TfrmPickObject::Refresh() {}
void TfrmPickObject::FormCreate(TObject*) {}
void TfrmPickObject::FormKeyPress(TObject*, char&) {}
void TfrmPickObject::FormPaint(TObject*) {}
void TfrmPickObject::btnOkClick(TObject*) {}
void TfrmPickObject::btnCancelClick(TObject*) {}
