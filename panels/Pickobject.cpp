/*
 * Runs a modal dialog in which the player picks a group member to receive an item, or confirms the
 * object of a service. Each of the two entry methods stores its request in the form's fields, sets
 * up the group panel, selects a first candidate, calls Refresh and then blocks in ShowModal. The
 * panel's OnSelect leads back to Refresh, so the OK button follows the current selection, while
 * PaintOver draws the pictures and texts from the same fields. The button handlers end the dialog
 * by setting ModalResult, and the choice stays in the panel's SelectedObject for the caller to
 * read.
 */
#include "panels/Pickobject.h"

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "panels/Group.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/Sounds.h"

TfrmPickObject* frmPickObject = nullptr;

namespace {
const TColor TitleColour = 138824;

// The control table keeps the address of this look, so it has to live as long as the table does.
const TControlLook Bold = TControlLook().SetFontName("MS Sans Serif").SetFontStyle(fsBold).SetFontColour(clNavy);

using P = TfrmPickObject;
// member, name, left, top, width, height, glyph, hint, handler, caption, look; OK shows once the mode is known.
const TControlRow<P> PickObjectControls[] = {
    {&P::btnOk, "btnOk", 50, 285, 100, 26, Sheet1(0), nullptr, &P::btnOkClick, nullptr, &Bold},
    {&P::btnCancel, "btnCancel", 150, 285, 100, 26, Sheet1(2), "直接关闭", &P::btnCancelClick, nullptr, &Bold},
    {&P::imgGiverObject, "imgGiverObject", 5, 5, 100, 100},
};
} // namespace

// An empty result means the receiver is accepted. With a capacity of 10, a bag using 9 passes and
// one using 10 is refused by name.
AnsiString GetReceiverRefusal(const GGameObject* receiver) {
    if (receiver == nullptr) return AnsiString();
    const GItemSection& bag = receiver->ItemSections[SectionBag];
    if (bag.Used < bag.Capacity) return AnsiString();
    return receiver->GetName() + "的物品栏已满。请选择其他成员来收纳新的物品。";
}

// MakeControls comes first because SkinControls and Refresh work on the buttons and image it
// creates. The group panel is likewise made before OnSelect is attached to it.
TfrmPickObject::TfrmPickObject(TComponent* AOwner) : TSkinnedForm(AOwner, false) {
    Name = "frmPickObject";
    BorderStyle = bsNone;
    SetBounds(Left, Top, 300, 314);
    Color = WindowColour;
    Font->Name = "Arial";
    Font->SetHeight(-11);
    KeyPreview = true;
    ShowHint = true;

    MakeControls(this, PickObjectControls);
    framePickGroup = new TfGroup(this);
    framePickGroup->Name = "framePickGroup";
    framePickGroup->SetParent(this);
    framePickGroup->SetBounds(97, 188, GroupPanelWidth, GroupPanelHeight);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeBackground();
    SkinControls(this, PickObjectControls);
    Cursor = crMain;
    CenterOnMainForm(this);
    framePickGroup->OnSelect = [this](TObject*) { Refresh(); };
    framePickGroup->ShowSelection = 1;
    FormCreate(this);
    // Published last, so whoever finds the pointer set finds a dialog whose controls and handlers
    // are in place.
    frmPickObject = this;
}

TfrmPickObject::~TfrmPickObject() {
    // A dialog created later may have taken over the pointer; it is cleared only while it still
    // refers to this one.
    if (frmPickObject == this) frmPickObject = nullptr;
}

void TfrmPickObject::FormCreate(TObject*) { Brush.Style = bsClear; }

// Starts with CanConfirm set, so OK depends on the selection alone until the click, when
// btnOkClick also checks the room in the bag. Refresh has to follow SelectFirstPickable, or the
// button would show the state of the previous selection.
int TfrmPickObject::PickItemReceiver(const AnsiString& caption, const AnsiString& prompt, const AnsiString& itemName,
                                     TBitmap* picture, GGameObject* giver, GGroup* group) {
    if (group == nullptr || giver == nullptr) return mrCancel;
    Caption = caption;
    Mode = PickItemReceiverMode;
    Prompt = prompt;
    Group = group;
    Giver = giver;
    Picture = picture;
    ItemName = itemName;
    CanConfirm = 1;
    framePickGroup->SetGroup(group);
    framePickGroup->PickMode = PickCarOrPerson;
    framePickGroup->SelectFirstPickable();
    Refresh();
    return ShowModal();
}

// With mayConfirm false the dialog still shows the object and the prompt, but Refresh keeps OK
// disabled and btnOkClick returns early, leaving cancelling as the way out.
int TfrmPickObject::PickObjectFor(const AnsiString& caption, const AnsiString& prompt, bool mayConfirm,
                                  const AnsiString& itemName, TBitmap* picture, GGameObject* giver, GGameObject* object,
                                  GGroup* group) {
    if (group == nullptr || giver == nullptr) return mrCancel;
    Caption = caption;
    Mode = PickServiceObjectMode;
    Prompt = prompt;
    Group = group;
    Giver = giver;
    Picture = picture;
    ItemName = itemName;
    CanConfirm = mayConfirm ? 1 : 0;
    framePickGroup->SetGroup(group);
    framePickGroup->PickMode = PickOnlyObject;
    framePickGroup->PickObject = object;
    framePickGroup->SelectFirstPickable();
    Refresh();
    return ShowModal();
}

// The giver is compared by address and dropped, after which Refresh hides its picture and
// PaintOver skips its title. Nothing is repainted here.
void TfrmPickObject::LetGoOf(const GGameObject* object) {
    if (object == nullptr) return;
    if (Giver == object) Giver = nullptr;
    framePickGroup->LetGoOf(object);
}

void TfrmPickObject::LetGoOf(const GGroup* group) { framePickGroup->LetGoOf(group); }

void TfrmPickObject::Refresh() {
    // A picture is shown here just for a giver that is a service place; for others the image
    // control is hidden, though PaintOver still writes their title.
    if (AsServPlace(Giver) != nullptr) {
        TBitmap picture;
        int32_t f = 0;
        DrawPicture(Giver, false, &picture, f);
        TBitmap* shown = imgGiverObject->Picture->Bitmap();
        shown->SetSize(100, 100);
        // The source is a strip of 100-pixel cells and f selects one: f = 2 copies x from 200 to
        // 300. An empty source leaves just the frame drawn below.
        if (!picture.Empty())
            shown->Canvas()->CopyRect(Rect(0, 0, 100, 100), picture.Canvas(), Rect(100 * f, 0, 100 * f + 100, 100));
        shown->Canvas()->Brush.Style = bsSolid;
        shown->Canvas()->Brush.Color = FrameColour;
        shown->Canvas()->FrameRect(Rect(0, 0, 100, 100));
        imgGiverObject->Show();
    } else {
        imgGiverObject->Hide();
    }
    if (framePickGroup->SelectedObject != nullptr && CanConfirm)
        SetupButton(btnOk, 1, "确认选择");
    else
        SetupButton(btnOk, 0, "");
    framePickGroup->Redraw();
    Invalidate();
}

// Draws on the bitmap passed in, reading positions from the controls so that the titles stay
// beneath their pictures. The giver's title lands at y = 5 + 100 + 2 = 107, level with the item
// name.
void TfrmPickObject::PaintOver(TBitmap& picture) {
    TCanvas* canvas = picture.Canvas();
    if (Picture != nullptr) {
        canvas->Draw(109, 5, Picture);
        canvas->Brush.Style = bsSolid;
        canvas->Brush.Color = FrameColour;
        canvas->FrameRect(Rect(109, 5, 209, 105));
    }
    // The frame above needs a solid brush; text needs a clear one, or each string would fill a box
    // behind its letters.
    canvas->Brush.Style = bsClear;
    canvas->Font.Name = "Arial";
    canvas->Font.SetSize(8);
    canvas->Font.Color = TitleColour;
    canvas->Font.Style = 0;
    if (Giver != nullptr)
        canvas->TextOut(imgGiverObject->Left + 2, imgGiverObject->Top + imgGiverObject->Height + 2, Giver->GetTitle());
    if (!ItemName.empty()) canvas->TextOut(111, 107, ItemName);
    if (GGameObject* chosen = framePickGroup->SelectedObject)
        canvas->TextOut(framePickGroup->Left + 2, framePickGroup->Top + framePickGroup->Height + 2, chosen->GetTitle());
    canvas->Font.SetSize(10);
    canvas->Font.Color = clBlack;
    // The prompt is measured first so that its last line ends at y = 180, just above the group
    // panel at 188. A text 26 pixels high starts at 154 and a longer one grows upwards.
    const int h = GetTextHeight(canvas, Prompt, 278);
    DrawTextInRect(canvas, Prompt, 12, 180 - h, 278, 0);
    PaintButtonGlyph(canvas, btnCancel);
    PaintButtonGlyph(canvas, btnOk);
}

void TfrmPickObject::btnOkClick(TObject*) {
    if (!CanConfirm) return;
    // The receiver and its free space are checked just in this mode; a service needs no room in a
    // bag.
    if (Mode == PickItemReceiverMode) {
        GGameObject* receiver = framePickGroup->SelectedObject;
        if (receiver == nullptr) return;
        AnsiString refusal = GetReceiverRefusal(receiver);
        if (!refusal.empty()) {
            // ModalResult stays untouched on a refusal, so the dialog remains open and another
            // member can be chosen.
            Host().ShowMsgBox(refusal, GameCaption, MB_ICONINFORMATION);
            return;
        }
    }
    Host().PlaySound(SndConfirm, 0);
    ModalResult = mrOk;
}

void TfrmPickObject::btnCancelClick(TObject*) {
    Host().PlaySound(SndConfirm, 0);
    ModalResult = mrCancel;
}

void TfrmPickObject::FormKeyPress(TObject*, char& Key) {
    if (Key == VK_ESCAPE) {
        // Clearing the key marks it as handled before Escape takes the same path as the Cancel
        // button.
        Key = 0;
        btnCancelClick(this);
    }
}
