/*
 * Runs one phone call as a modal dialog. OfferContact and ShowContactNoAnswer each build a form,
 * hand it the contact, show it and drop it on return. Contact, Hired and NoAnswer are the state:
 * the Show methods and the hire click set them first and then call Refresh, which derives the
 * labels, the object frame and the hire button from them. The prompt and refusal texts come from
 * free functions that need no form.
 */
#include "panels/Contact.h"

#include <memory>

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Skin.h"
#include "panels/Objectinfo.h"
#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/Sounds.h"
#include "world/State.h"

TfrmContact* frmContact = nullptr;

namespace {

const int ContactWidth = 362;
const int ContactHeight = 299;

// ContactControls keeps pointers to these looks, so they stand above it and must live as long as
// the table does.
const TControlLook Stretched = TControlLook().SetStretch(true);
const TControlLook CashLook = TControlLook()
                                  .SetFont("Arial", -13)
                                  .SetFontStyle(fsBold)
                                  .SetFontColour(clNavy)
                                  .SetAutoSize(false)
                                  .SetTransparent(true)
                                  .SetAlignment(taRightJustify);
const TControlLook Prompt =
    TControlLook().SetFont("Arial", -13).SetAutoSize(false).SetTransparent(true).SetWordWrap(true);
const TControlLook Bold = TControlLook().SetFontStyle(fsBold).SetFontColour(clNavy);

using C = TfrmContact;
// member, name, left, top, width, height, glyph, hint, handler, caption, look
const TControlRow<C> ContactControls[] = {
    {&C::imgBg, "imgBg", 0, 0, ContactWidth, ContactHeight, {}, nullptr, nullptr, nullptr, &Stretched},
    {&C::lblCash, "lblCash", 216, 5, 139, 16, {}, nullptr, nullptr, nullptr, &CashLook},
    {&C::lblPersonPrompt, "lblPersonPrompt", 208, 24, 149, 193, {}, nullptr, nullptr, nullptr, &Prompt},
    {&C::btnHire, "btnHire", 258, 242, 100, 26, Picture("glyph_hire"), "雇佣此人", &C::btnHireClick},
    {&C::btnOk, "btnOk", 258, 270, 100, 26, Sheet1(4), "单击关闭当前窗口", &C::btnOkClick, nullptr, &Bold},
};

} // namespace

// The first match wins: no contact, no answer, hired, then the terms. Wage and share are added
// independently, so a contact with both gets both sentences, and one with neither goes straight to
// the closing question.
AnsiString ContactPrompt(const GContact* c, bool hired, bool noAnswer) {
    if (c == nullptr) return AnsiString();
    const AnsiString title = c->GetTitle();
    if (noAnswer) return title + RandomOf2("不接你的电话。", "总是不接电话。");
    if (hired)
        return "“多谢了，" + GetHeroName() + ", " + (c->Template.Male ? "” 他说，" : "” 她说，") +
               "“希望我们在一起共事愉快。”";
    AnsiString text = title + "的加入条件是";
    if (c->Wage > 0) text += FormatMoney(c->Wage) + "按日支付。";
    if (c->Share > 0) text += IntToStr(c->Share) + "% 团伙收入的提成。";
    return text + "是否雇佣此人？";
}

// The test is strict: with a limit of 8, 7 people leave room and give "", while 8 are refused.
AnsiString HireRefusal() {
    if (GetCrewSizeLimit() > PersonCount) return AnsiString();
    return AdvancedMode ? "凭你的声望，目前人手够多了。规模扩充后再来找我吧！"
                        : "由于游戏初始时选择了简略模式，当前的团伙成员人数已达上限。";
}

TfrmContact::TfrmContact(TComponent* AOwner) : TForm(AOwner) {
    Name = "frmContact";
    BorderStyle = bsNone;
    SetClientSize(ContactWidth, ContactHeight);
    Color = WindowColour;
    Font->Name = "Arial";
    Font->SetHeight(-13);
    KeyPreview = true;
    ShowHint = true;

    // The control members have no value until this call, so it must come before imgBg or any other
    // control is used.
    MakeControls(this, ContactControls);
    ObjectInfo = new TfObjectInfo(this);
    ObjectInfo->Name = "ObjectInfo";
    ObjectInfo->SetBounds(5, 5, ObjectInfo->Width, ObjectInfo->Height);

    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeFormBackground(imgBg->Picture->Bitmap(), "background", Width, false, Height);
    SkinControls(this, ContactControls);
    Cursor = crMain;
    CenterOnMainForm(this);
    ObjectInfo->ContactMode = 1;
    Contact = nullptr;
    frmContact = this;
}

TfrmContact::~TfrmContact() {
    // Clears the global only if it still points here, so destroying an older dialog cannot wipe
    // out a newer one's pointer.
    if (frmContact == this) frmContact = nullptr;
}

void TfrmContact::ShowOffer(GContact* contact) {
    Contact = contact;
    Hired = 0;
    NoAnswer = 0;
    Refresh();
    Host().PlaySound(SndPhone, 0);
}

void TfrmContact::ShowNoAnswer(GContact* contact) {
    Contact = contact;
    Hired = 0;
    NoAnswer = 1;
    Refresh();
    Host().PlaySound(SndPhone, 0);
}

// Must follow every change of Contact, Hired or NoAnswer. The hire button shows only while an
// answered call is still undecided.
void TfrmContact::Refresh() {
    lblCash->Caption = "现金: " + FormatMoney(Cash);
    Caption = Contact != nullptr ? "打电话给" + Contact->GetTitle() : AnsiString("打电话给");
    ObjectInfo->ShowObject(nullptr, Contact);
    ObjectInfo->Refresh();
    lblPersonPrompt->Caption = ContactPrompt(Contact, Hired != 0, NoAnswer != 0);
    btnHire->Visible = Contact != nullptr && !NoAnswer && !Hired;
    Invalidate();
}

void TfrmContact::btnHireClick(TObject*) {
    // Repeats the condition for the button's visibility, so a call from elsewhere or a second
    // click changes nothing.
    if (Contact == nullptr || NoAnswer || Hired) return;
    // A refusal leaves Hired at 0 and the dialog open.
    const AnsiString refusal = HireRefusal();
    if (!refusal.empty()) {
        Host().ShowMsgBox(refusal, GameCaption, MB_ICONWARNING);
        return;
    }
    // After hiring, the dialog stays up with the thanks in place of the terms until the player
    // closes it.
    Hired = 1;
    Refresh();
    Host().PlaySound(SndNextTurn, 0);
}

void TfrmContact::btnOkClick(TObject*) {
    Host().PlaySound(SndConfirm, 0);
    ModalResult = mrOk;
}

void TfrmContact::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != VK_ESCAPE) return;
    // The key is consumed here, and Escape then closes just as the OK button does, with the same
    // sound and result.
    Key = 0;
    btnOkClick(Sender);
}

bool OfferContact(TComponent* owner, GContact* contact) {
    ModalDialog<TfrmContact> dialog(owner);
    dialog->ShowOffer(contact);
    dialog->ShowModal();
    // Hired is the answer, not the modal result, which is mrOk whether or not the player hired. It
    // is read before the dialog is destroyed at the end of the scope.
    return dialog->Hired != 0;
}

void ShowContactNoAnswer(TComponent* owner, GContact* contact) {
    ModalDialog<TfrmContact> dialog(owner);
    dialog->ShowNoAnswer(contact);
    dialog->ShowModal();
}
