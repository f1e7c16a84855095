/*
 * Runs one small window in two modes, chosen by calling SetupDebtCollection or SetupArrest before
 * it is shown. In the collector mode paying removes the debt, while refusing rolls for an attack;
 * either one swaps the two buttons for OK. In the arrest mode a timer steps through the trial
 * texts and then reveals OK. PaintOver draws the header, message and picture that these steps have
 * left in the fields. The caller reads the outcome from Attack, and QuitRequested tells that the
 * player gave up the game.
 */
#include "shell/Popup.h"

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Msgbox.h"
#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "rules/Utilities.h"
#include "world/Debts.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Sounds.h"
#include "world/State.h"

TfrmPopup* frmPopup = nullptr;

namespace {

const int PopupWidth = 209;
const int PopupHeight = 276;

void Play(int32_t number) {
    if (SoundManager) SoundManager->Play(static_cast<uint8_t>(number), 0);
}

using P = TfrmPopup;
// member, name, left, top, width, height, glyph, hint, handler; the dialog's mode shows some of them.
const TControlRow<P> PopupControls[] = {
    {&P::btnOk, "btnOk", 52, 240, 100, 26, Sheet1(4), "单击关闭当前窗口", &P::btnOkClick},
    {&P::btnPay, "btnPay", 104, 240, 100, 26, Sheet1(17), "支付", &P::btnPayClick},
    {&P::btnDontPay, "btnDontPay", 4, 240, 100, 26, Sheet1(20), "拒不支付", &P::btnDontPayClick},
};

} // namespace

TfrmPopup::TfrmPopup(TComponent* AOwner) : TSkinnedForm(AOwner, true) {
    Name = "frmPopup";
    BorderStyle = bsNone;
    SetClientSize(PopupWidth, PopupHeight);
    Color = WindowColour;
    KeyPreview = true;
    ShowHint = true;

    MakeControls(this, PopupControls);
    tmrTicks = new TTimer(this);
    tmrTicks->Name = "tmrTicks";
    // The timer stays off until SetupArrest starts it; the collector's mode needs no ticks.
    tmrTicks->SetEnabled(false);
    tmrTicks->SetInterval(PopupTickInterval);

    tmrTicks->OnTimer = [this](TObject* s) { tmrTicksTimer(s); };
    OnCreate = [this](TObject*) { Brush.Style = bsClear; };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeBackground();
    SkinControls(this, PopupControls);
    Cursor = crMain;
    CenterOnMainForm(this);
}

TfrmPopup::~TfrmPopup() {
    if (frmPopup == this) frmPopup = nullptr;
}

// Looks the debt up by the lender's place type and object number and gives null when there is no
// lender or no debt to it is found.
GDebt* TfrmPopup::CurrentDebt() const {
    if (lender == nullptr) return nullptr;
    const int32_t i = FindDebt(lender->PlaceType, lender->ObjectId);
    return i >= 0 ? Debts[i] : nullptr;
}

void TfrmPopup::SetupDebtCollection(GServPlace* L) {
    person = nullptr;
    lender = L;
    const GDebt* debt = CurrentDebt();
    // Without a debt, or with a null L, nothing more is set up: mode, texts and buttons stay as
    // they were.
    if (debt == nullptr) return;
    // The attack is assumed from the start: paying clears it and refusing rolls it again, so it
    // stands if neither was done.
    Attack = true;
    OkPressed = false;
    mode = PopupModeCollector;
    btnOk->Hide();
    btnPay->Show();
    btnDontPay->Show();
    Caption = L->GetName() + "想要回他借你的钱";
    header = "现金: " + FormatMoney(Cash);
    const AnsiString a = FormatMoney(debt->Amount);
    const AnsiString h = GetHeroName();
    message = RandomOf8("见到我不高兴么，" + h + "？我是来拿钱的。" + a + "，你欠我这么多。",
                        "我来了，" + h + "！你准备好支付" + a + "现金了么？还是签支票给我？",
                        "我只收现金。" + a + "，你就欠我这些钱。",
                        "我来是为了取回你欠的帐。你得给我" + a + "，现在不给的话你会有麻烦哦。",
                        "事情很简单，" + h + "。要么给我" + a + "，要么等着被扁吧。",
                        "你是不是把我给忘了，" + h + "？我来拿回属于我的钱。" + a + "，是你欠我的数目。",
                        a + "，我查过你的帐了。你银行里有不少钱，该是时候还我的钱了！",
                        a + "。一分不多，一分不少。你准备好还帐了么，" + h + "?");
    Invalidate();
}

void TfrmPopup::SetupArrest(GPerson* P) {
    person = P;
    lender = nullptr;
    if (P == nullptr) return;
    OkPressed = false;
    Attack = false;
    mode = PopupModeArrest;
    btnOk->Hide();
    btnPay->Hide();
    btnDontPay->Hide();
    Caption = "警察把你抓了起来！";
    header = "被捕数: " + IntToStr(P->Arrests);
    message = "你被警方逮捕了...";
    // With 2000 ms between ticks the texts change after about 2, 4 and 6 seconds and OK appears
    // after 8. Until then no button is visible.
    tick = 0;
    tmrTicks->SetEnabled(true);
    Invalidate();
}

void TfrmPopup::btnPayClick(TObject*) {
    const int32_t position = lender ? FindDebt(lender->PlaceType, lender->ObjectId) : -1;
    if (position < 0) return;
    // The amount is copied before DeleteDebt, since this position no longer stands for the debt
    // afterwards.
    const int64_t amount = Debts[position]->Amount;
    // Compared in 64 bits, so a cash below zero never pays and no debt below zero adds money.
    if (amount >= 0 && amount <= static_cast<int64_t>(Cash)) {
        Cash -= static_cast<int32_t>(amount);
        DeleteDebt(position);
        Attack = false;
        header = "现金: " + FormatMoney(Cash);
        const AnsiString h = GetHeroName();
        message = RandomOf7("暂且别过。", "生意就是生意，" + h + "。不关乎私人恩怨。", "你是我最好的客户，" + h + "!",
                            "只要你缺钱，我这儿永远……不会向你开放的。", "你行啊小子！我当初看错你了。",
                            "我数了数，数目没错，这次你总算把债还清了。", "再见。");
        Play(SndNextTurn);
        btnPay->Hide();
        btnDontPay->Hide();
        btnOk->Show();
        Invalidate();
        return;
    }
    // Too little cash, such as 500 against a debt of 800, changes nothing: the lender complains
    // and both buttons stay, so the player may still refuse.
    const AnsiString c = FormatMoney(Cash);
    ShowMsgBox(lender->GetTitle() + "说道：\n\n" +
                   RandomOf4(c + "，带这么点儿你就来了？", c + "，你以为这点就够了？",
                             c + "，就这么点钱？快把全部的钱还我，否则就X了你！", c + "，没了啊？别想耍我，否则……"),
               GameCaption, MB_ICONWARNING);
}

void TfrmPopup::btnDontPayClick(TObject*) {
    if (lender == nullptr) return;
    // The roll happens once, because the buttons that lead here are hidden below. The debt itself
    // is left in place in both outcomes.
    Attack = Chance(CollectorAttackChance);
    const AnsiString h = GetHeroName();
    if (Attack)
        message = RandomOf6("你真让我失望，" + h + "...", "够了，我已经不能再忍了！", "我不想再听你无意义的唠叨了。",
                            "你在逼我做我不想做的事情，" + h + "!", "我已经够忍耐的了！", "我可没有太多的耐性。");
    else
        message = RandomOf6("好……好吧。我再给你一天，只有一天时间！", "再宽限一天？好吧，我相信你，" + h + ".",
                            "再缓缓？可以啊，" + h + ". 我最有耐性了！", "我可不想等得太久了，" + h + "!",
                            "我的人都想揍你，知道么" + h + "?", "我需要钱，钱！你什么时候给我？！");
    btnPay->Hide();
    btnDontPay->Hide();
    btnOk->Show();
    Invalidate();
}

void TfrmPopup::tmrTicksTimer(TObject*) {
    if (tick >= 3) {
        // The tick after the last line shows OK; the ticks after it change nothing.
        if (!btnOk->Visible) btnOk->Show();
        return;
    }
    // The tick is also the frame number PaintOver takes from the picture strip, so the picture
    // changes along with the text, from frame 0 to 3.
    tick += 1;
    if (tick == 1) message = "经过法庭审讯之后...";
    if (tick == 2)
        message =
            "你被当庭宣判入狱" + IntToStr(person ? GetSentenceMonths(person->CrimeCounters) : 0) + "个月，不得假释。";
    if (tick == 3) message = "不过别太担心，这仅仅是一场游戏而已。趁这些日子修身养性，期待将来东山再起！";
    Invalidate();
    Play(SndNextTurn);
}

void TfrmPopup::btnOkClick(TObject*) {
    Play(SndConfirm);
    // Set before the window closes, so that FormCloseQuery lets it go without asking.
    OkPressed = true;
    tmrTicks->SetEnabled(false);
    ModalResult = mrOk;
}

void TfrmPopup::FormCloseQuery(TObject*, bool& CanClose) {
    if (OkPressed) return;
    if (ShowMsgBox("放弃当前的进度，退出游戏么？", GameCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        QuitRequested = true;
    } else {
        // Staying leaves the timer running, so an arrest goes on to its next text and to the OK
        // button.
        CanClose = false;
        return;
    }
    tmrTicks->SetEnabled(false);
}

void TfrmPopup::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != VK_ESCAPE) return;
    Key = 0;
    // Escape does the same as OK once OK is visible; before that it is swallowed, so the demand
    // for money cannot be skipped with it.
    if (btnOk->Visible) btnOkClick(Sender);
}

void TfrmPopup::PaintOver(TBitmap& picture) {
    TCanvas* canvas = picture.Canvas();
    const TRect square = Rect(5, 25, 105, 125);
    TBitmap strip;
    int32_t frame = 0;
    bool framed = false;
    if (mode == PopupModeCollector && lender != nullptr) {
        DrawPicture(lender, false, &strip, frame);
        framed = true;
    } else if (mode == PopupModeArrest) {
        LoadImage(&strip, "arrested");
        frame = tick;
        framed = true;
    }
    if (framed) {
        // The frames lie side by side, 100 pixels wide: frame 2 is copied from x 200 to 300, at
        // its own size.
        if (!strip.Empty()) canvas->CopyRect(square, strip.Canvas(), Rect(100 * frame, 0, 100 * frame + 100, 100));
        canvas->Brush.Style = bsSolid;
        canvas->Brush.Color = FrameColour;
        canvas->FrameRect(square);
        canvas->Brush.Style = bsClear;
    }

    canvas->Font.SetSize(10);
    canvas->Font.Color = clBlack;
    const int h = GetTextHeight(canvas, message, 180);
    // The text is centred on y 182: a height of 40 starts it at 162.
    DrawTextInRect(canvas, message, 16, 182 - h / 2, 180, 0);
    canvas->Font.Color = clNavy;
    canvas->Font.Style = fsBold;
    canvas->TextOut(Width - 4 - canvas->TextWidth(header), 25, header);
    canvas->Font.Style = 0;
    PaintButtonGlyph(canvas, btnDontPay);
    PaintButtonGlyph(canvas, btnPay);
    PaintButtonGlyph(canvas, btnOk);
}
