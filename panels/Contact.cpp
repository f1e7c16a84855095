#include "panels/Contact.h"

#include <memory>

#include "foundation/Cursors.h"
#include "foundation/Skin.h"
#include "panels/Objectinfo.h"
#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"
#include "world/Sounds.h"
#include "world/State.h"

TfrmContact* frmContact = nullptr;

namespace {}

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

AnsiString HireRefusal() {
    if (GetCrewSizeLimit() > PersonCount) return AnsiString();
    return AdvancedMode ? "凭你的声望，目前人手够多了。规模扩充后再来找我吧！"
                        : "由于游戏初始时选择了简略模式，当前的团伙成员人数已达上限。";
}

TfrmContact::TfrmContact(TComponent* AOwner) : TForm(AOwner) {
    Name = "frmContact";
    BorderStyle = bsNone;
    SetClientSize(362, 299);
    Color = 8698330;
    Font->Name = "Arial";
    Font->SetHeight(-13);
    KeyPreview = true;
    ShowHint = true;

    imgBg = new TImage(this);
    imgBg->Name = "imgBg";
    imgBg->SetBounds(0, 0, Width, Height);
    imgBg->Stretch = true;
    lblCash = new TLabel(this);
    lblCash->Name = "lblCash";
    lblCash->AutoSize = false;
    lblCash->SetBounds(216, 5, 139, 16);
    lblCash->Alignment = taRightJustify;
    lblCash->Font->Name = "Arial";
    lblCash->Font->SetHeight(-13);
    lblCash->Font->Color = clNavy;
    lblCash->Font->Style = fsBold;
    lblCash->Transparent = true;
    lblPersonPrompt = new TLabel(this);
    lblPersonPrompt->Name = "lblPersonPrompt";
    lblPersonPrompt->AutoSize = false;
    lblPersonPrompt->WordWrap = true;
    lblPersonPrompt->SetBounds(208, 24, 149, 193);
    lblPersonPrompt->Font->Name = "Arial";
    lblPersonPrompt->Font->SetHeight(-13);
    lblPersonPrompt->Transparent = true;
    btnHire = new TSpeedButton(this);
    btnHire->Name = "btnHire";
    btnHire->SetBounds(258, 242, 100, 26);
    btnHire->Flat = true;
    btnHire->Hint = "雇佣此人";
    LoadImage(btnHire->Glyph(), "glyph_hire");
    btnOk = new TSpeedButton(this);
    btnOk->Name = "btnOk";
    btnOk->SetBounds(258, 270, 100, 26);
    btnOk->Flat = true;
    btnOk->Font->Color = clNavy;
    btnOk->Font->Style = fsBold;
    ObjectInfo = new TfObjectInfo(this);
    ObjectInfo->Name = "ObjectInfo";
    ObjectInfo->SetBounds(5, 5, ObjectInfo->Width, ObjectInfo->Height);

    btnHire->OnClick = [this](TObject* s) { btnHireClick(s); };
    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeFormBackground(imgBg->Picture->Bitmap(), "background", Width, false, Height);
    SetupButton(btnOk, 4, "单击关闭当前窗口");
    Cursor = crMain;
    CenterOnMainForm(this);
    ObjectInfo->ContactMode = 1;
    Contact = nullptr;
    frmContact = this;
}

TfrmContact::~TfrmContact() {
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
    if (Contact == nullptr || NoAnswer || Hired) return;
    const AnsiString refusal = HireRefusal();
    if (!refusal.empty()) {
        Host().ShowMsgBox(refusal, GameCaption, MB_ICONWARNING);
        return;
    }
    Hired = 1;
    Refresh();
    Host().PlaySound(SndNextTurn, 0);
}

void TfrmContact::btnOkClick(TObject*) {
    Host().PlaySound(SndConfirm, 0);
    ModalResult = mrOk;
}

void TfrmContact::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != 27) return;
    Key = 0;
    btnOkClick(Sender);
}

bool OfferContact(TComponent* owner, GContact* contact) {
    auto dialog = std::make_unique<TfrmContact>(owner);
    dialog->ShowOffer(contact);
    dialog->ShowModal();
    return dialog->Hired != 0;
}

void ShowContactNoAnswer(TComponent* owner, GContact* contact) {
    auto dialog = std::make_unique<TfrmContact>(owner);
    dialog->ShowNoAnswer(contact);
    dialog->ShowModal();
}
