#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Charset.h"
#include "platform/core/Registry.h"
#include "support/Driver.h"

namespace {

// A sample window holding one of every control, with counters for what its events saw.
struct SampleForm {
    TForm* form;
    TSpeedButton* btnGo;
    TSpeedButton* btnOff;
    TLabel* lblLink;
    TImage* img;
    TEdit* edName;
    TComboBox* combo;
    TCheckBox* cb;
    TTrackBar* tb;
    TShape* shape;
    TBevel* bevel;
    TPopupMenu* menu;
    TTimer* timer;
    TFrame* frame;
    TLabel* lblInFrame;
    int goClicks = 0, offClicks = 0, linkClicks = 0, imgClicks = 0, imgDbl = 0, rightDowns = 0, comboChanges = 0,
        editChanges = 0, cbClicks = 0, tbChanges = 0, ticks = 0;
    std::vector<AnsiString> chosen;

    SampleForm() {
        form = new TForm(Application);
        form->Name = "frmSample";
        form->Caption = "样本";
        form->SetBounds(100, 50, 400, 300);
        form->ShowHint = true;
        btnGo = Make<TSpeedButton>("btnGo", 10, 10, 40, 24);
        btnGo->Hint = "出发";
        btnGo->OnClick = [this](TObject*) { ++goClicks; };
        btnOff = Make<TSpeedButton>("btnOff", 60, 10, 40, 24);
        btnOff->Enabled = false;
        btnOff->OnClick = [this](TObject*) { ++offClicks; };
        lblLink = Make<TLabel>("lblLink", 110, 10, 0, 0);
        lblLink->Caption = "www.example.com";
        lblLink->Cursor = crHandPoint;
        lblLink->OnClick = [this](TObject*) { ++linkClicks; };
        img = Make<TImage>("img", 10, 40, 50, 50);
        img->Hint = "图片";
        img->OnClick = [this](TObject*) { ++imgClicks; };
        img->OnDblClick = [this](TObject*) { ++imgDbl; };
        img->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) { rightDowns += b == mbRight; };
        edName = Make<TEdit>("edName", 70, 40, 120, 20);
        edName->MaxLength = 6;
        edName->OnChange = [this](TObject*) { ++editChanges; };
        combo = Make<TComboBox>("combo", 70, 70, 120, 20);
        for (const char* s : {"轿车", "跑车", "卡车", "摩托"}) combo->Items.Add(s);
        combo->ItemIndex = 0;
        combo->OnChange = [this](TObject*) { ++comboChanges; };
        cb = Make<TCheckBox>("cb", 200, 40, 100, 17);
        cb->Caption = "静音";
        cb->OnClick = [this](TObject*) { ++cbClicks; };
        tb = Make<TTrackBar>("tb", 200, 70, 150, 37);
        tb->Min = -7;
        tb->Max = 0;
        tb->PageSize = 1;
        tb->SetPosition(-2);
        tb->OnChange = [this](TObject*) { ++tbChanges; };
        shape = Make<TShape>("shape", 4, 120, 200, 60);
        shape->Pen.Color = 4023186;
        shape->Brush.Style = bsClear;
        bevel = Make<TBevel>("bevel", 0, 0, 400, 1);
        bevel->Shape = bsTopLine;
        frame = Make<TFrame>("frame", 220, 120, 150, 100);
        frame->Hint = "面板";
        lblInFrame = new TLabel(frame);
        lblInFrame->Name = "lblInFrame";
        lblInFrame->SetBounds(5, 5, 40, 14);
        lblInFrame->Caption = "内";
        menu = new TPopupMenu(form);
        menu->Name = "menu";
        for (const char* spec :
             {"(&H)帮助|PopupHelp", "-|N1", "(&N)重新开始|PopupNew", "(&L)读取|PopupLoad", "退出|PopupExit"}) {
            AnsiString s = spec;
            size_t bar = s.find('|');
            TMenuItem* item = menu->Add(s.substr(bar + 1), s.substr(0, bar));
            item->OnClick = [this, item](TObject*) { chosen.push_back(item->Name); };
        }
        menu->Items[0]->ShortCut = ShortCut(VK_F1, 0);
        menu->Items[3]->Enabled = false;
        timer = new TTimer(form);
        timer->SetInterval(500);
        timer->OnTimer = [this](TObject*) { ++ticks; };
        form->Show();
    }
    ~SampleForm() { delete form; }

    template <class T> T* Make(const char* name, int x, int y, int w, int h) {
        T* c = new T(form);
        c->Name = name;
        c->SetBounds(x, y, w, h);
        return c;
    }
};

// ---------------------------------------------------------------------------------------------------------------

TEST(Forms, ClicksReachEnabledControlsOnly) {
    TDriver d;
    SampleForm s;
    d.Click(d.Find<TSpeedButton>(s.form, "btnGo"));
    d.Click(s.btnOff);
    d.Click(s.lblLink);
    d.Click(s.img);
    d.RightClick(s.img);
    d.DoubleClick(s.img, 5, 5);
    EXPECT_EQ(s.goClicks, 1);
    EXPECT_EQ(s.offClicks, 0) << "a disabled button takes no click";
    EXPECT_EQ(s.linkClicks, 1) << "the label sized itself to its caption and took the click";
    // The double click's first press clicks; its second raises OnDblClick; the right button never clicks.
    EXPECT_EQ(s.imgClicks, 2);
    EXPECT_EQ(s.imgDbl, 1);
    EXPECT_EQ(s.rightDowns, 1);
}

TEST(Forms, AReleaseOutsideThePressedButtonDoesNotClick) {
    TDriver d;
    SampleForm s;
    d.Press(s.btnGo, 5, 5);
    d.MoveTo(s.btnGo, 200, 200);
    EXPECT_FALSE(s.btnGo->Hot());
    d.Release(s.btnGo, 200, 200);
    EXPECT_EQ(s.goClicks, 0);
}

TEST(Forms, EditTakesTypingUpToMaxLengthInGbkBytes) {
    struct Case {
        const char* name;
        int maxLength;
        const char* typed;
        const char* text;
    } cases[] = {
        {"ascii cut at the limit", 6, "abcdefgh", "abcdef"},
        {"a double-byte character that would be split is refused", 5, "ab中文字", "ab中"},
        {"no limit", 0, "一二三四五六七八", "一二三四五六七八"},
    };
    TDriver d;
    SampleForm s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.edName->SetText("");
        s.edName->MaxLength = c.maxLength;
        d.Click(s.edName);
        for (const char* p = c.typed; *p;) {
            size_t n = IsGbkLeadByte(static_cast<unsigned char>(*p)) ? 2 : 1;
            d.Type(AnsiString(p, n));
            p += n;
        }
        EXPECT_EQ(s.edName->Text, c.text);
    }
}

TEST(Forms, EditIsModifiedOnlyByTyping) {
    TDriver d;
    SampleForm s;
    s.edName->SetText("张三");
    EXPECT_FALSE(s.edName->Modified);
    EXPECT_EQ(s.editChanges, 1);
    d.Click(s.edName);
    d.Key(VK_END);
    d.Key(VK_BACK);
    EXPECT_EQ(s.edName->Text, "张") << "backspace takes the whole double-byte character";
    EXPECT_TRUE(s.edName->Modified);
    s.edName->OnKeyPress = [](TObject*, char& k) {
        if (k == 'x') k = 0;
    };
    d.Type("xy");
    EXPECT_EQ(s.edName->Text, "张y") << "a key its handler cleared is not typed";
    d.Key(VK_HOME);
    d.Key(VK_RIGHT, ssShift);
    d.Type("李");
    EXPECT_EQ(s.edName->Text, "李y") << "typing replaces the selection";
}

TEST(Forms, ComboIsChosenByMouseAndByKeys) {
    TDriver d;
    SampleForm s;
    d.OnModal = [&](TForm* list) {
        ASSERT_TRUE(s.combo->DroppedDown());
        TRect r = s.combo->ItemBounds(2);
        d.MoveTo(list, r.Left + 5, r.Top + 3);
        d.Click(list, r.Left + 5, r.Top + 3);
    };
    d.Click(s.combo);
    EXPECT_EQ(s.combo->ItemIndex, 2);
    EXPECT_EQ(s.combo->Text(), "卡车");
    EXPECT_FALSE(s.combo->DroppedDown());
    d.OnModal = [&](TForm*) {
        d.Key(VK_DOWN);
        d.Key(VK_RETURN);
    };
    d.Click(s.combo);
    EXPECT_EQ(s.combo->ItemIndex, 3);
    d.OnModal = [&](TForm*) {
        d.Key(VK_UP);
        d.Key(VK_ESCAPE);
    };
    d.Click(s.combo);
    EXPECT_EQ(s.combo->ItemIndex, 3) << "Esc closes the list without a choice";
    d.OnModal = [&](TForm*) { d.Click(s.form, 5, 290); };
    d.Click(s.combo);
    EXPECT_EQ(s.combo->ItemIndex, 3) << "a press outside closes the list";
    EXPECT_FALSE(s.combo->DroppedDown());
    d.Key(VK_UP);
    EXPECT_EQ(s.combo->ItemIndex, 2) << "the closed box steps with the arrows";
    EXPECT_EQ(s.comboChanges, 3);
}

TEST(Forms, MenuIsChosenByMouseKeysAndAccelerators) {
    struct Case {
        const char* name;
        std::function<void(TDriver&, TPopupMenu*)> act;
        std::vector<AnsiString> chosen;
    } cases[] = {
        {"click",
         [](TDriver& d, TPopupMenu* m) {
             TRect r = m->ItemBounds(m->Items[2]);
             d.Click(m->Window(), r.Left + 10, r.Top + 5);
         },
         {"PopupNew"}},
        {"arrows skip the separator and the disabled item",
         [](TDriver& d, TPopupMenu*) {
             d.Key(VK_DOWN);
             d.Key(VK_DOWN);
             d.Key(VK_DOWN);
             d.Key(VK_RETURN);
         },
         {"PopupExit"}},
        {"accelerator letter", [](TDriver& d, TPopupMenu*) { d.Type("n"); }, {"PopupNew"}},
        {"accelerator of a disabled item",
         [](TDriver& d, TPopupMenu*) {
             d.Type("l");
             d.Key(VK_ESCAPE);
         },
         {}},
        {"click on the separator then outside",
         [](TDriver& d, TPopupMenu* m) {
             TRect r = m->ItemBounds(m->Items[1]);
             d.Click(m->Window(), r.Left + 10, r.Top + 3);
             d.Click(static_cast<TForm*>(m->Owner()), 1, 1);
         },
         {}},
    };
    TDriver d;
    SampleForm s;
    s.menu->Alignment = paRight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.chosen.clear();
        d.OnModal = [&](TForm*) { c.act(d, s.menu); };
        s.menu->Popup(400, 100);
        EXPECT_EQ(s.chosen, c.chosen);
        EXPECT_EQ(s.menu->Window(), nullptr);
    }
    EXPECT_EQ(ShortCutToText(s.menu->Items[0]->ShortCut), "F1");
}

TEST(Forms, ModalOpenedFromModalIsAnsweredAndOnlyTheTopTakesInput) {
    TDriver d;
    SampleForm s;
    TForm* outer = new TForm(s.form);
    outer->Name = "frmOuter";
    auto* btnOpen = new TSpeedButton(outer);
    btnOpen->Name = "btnOpen";
    btnOpen->SetBounds(10, 10, 50, 20);
    auto* btnOk = new TSpeedButton(outer);
    btnOk->SetBounds(70, 10, 50, 20);
    btnOk->OnClick = [&](TObject*) { outer->ModalResult = mrOk; };
    std::vector<AnsiString> log;
    int innerDepth = 0;
    btnOpen->OnClick = [&](TObject*) {
        TForm inner(nullptr); // no owner, as the message box is made
        inner.Name = "frmInner";
        auto* yes = new TSpeedButton(&inner);
        yes->SetBounds(0, 0, 30, 20);
        yes->OnClick = [&](TObject*) { inner.ModalResult = mrYes; };
        log.push_back("inner " + std::to_string(inner.ShowModal()));
    };
    d.OnModal = [&](TForm* top) {
        log.push_back(top->Name);
        if (top->Name == "frmInner") {
            innerDepth = Application->ModalDepth();
            d.Click(btnOk); // the outer form lies below: this click is dropped
            d.Click(top->Controls()[0]);
        } else if (log.size() == 1) {
            d.Click(btnOpen);
        } else {
            d.Click(btnOk);
        }
    };
    EXPECT_EQ(outer->ShowModal(), mrOk);
    EXPECT_EQ(innerDepth, 2);
    EXPECT_EQ(log, (std::vector<AnsiString>{"frmOuter", "frmInner", "inner 6", "frmOuter"}));
    EXPECT_FALSE(outer->Visible);
    EXPECT_EQ(Application->ModalDepth(), 0);
}

TEST(Forms, ModalCloseQueryCanKeepTheFormOpen) {
    TDriver d;
    SampleForm s;
    TForm* dlg = new TForm(s.form);
    int asked = 0;
    dlg->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
    d.OnModal = [&](TForm* f) { d.Key(VK_ESCAPE), f->Close(); };
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
}

// A dialog that asks a question before it closes, closed by the player; the desktop asks the program to end
// while the question is up. The quit closes the question unanswered, so the dialog refuses; it is asked once
// for the quit itself (a second question, closed as the first), and after its second refusal it is left alone
// until the player answers it, rather than made to open and close its question for ever.
TEST(Forms, AQuitOverTheQuestionOfAClosingDialogAsksTheDialogOnceAndThenLeavesItToThePlayer) {
    TDriver d;
    SampleForm s;
    TForm* dlg = new TForm(s.form);
    dlg->Name = "frmDialog";
    int questions = 0;
    bool closedByPlayer = false, answered = false;
    dlg->OnCloseQuery = [&](TObject*, bool& canClose) {
        if (answered) return;
        ++questions;
        TForm question(nullptr); // no owner, as the message box is made
        question.Name = "frmQuestion";
        // Past a handful of questions the dialog gives in, so that a loop of them ends the test.
        canClose = question.ShowModal() == mrYes || questions > 10;
    };
    d.OnModal = [&](TForm* top) {
        if (top == dlg && !closedByPlayer) {
            closedByPlayer = true;
            dlg->Close();
        } else if (top == dlg && dlg->ModalResult == mrNone) {
            answered = true;
            dlg->ModalResult = mrOk;
        } else if (questions == 1) {
            TBackendEvent quit;
            quit.kind = TBackendEvent::Quit;
            d.Backend->Push(quit);
        }
    };
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(Application->QuitPending());
}

TEST(Forms, CloseActionsHideKeepOrFreeAForm) {
    TDriver d;
    SampleForm s; // the main form
    struct Case {
        TCloseAction action;
        bool visible, alive;
    } cases[] = {{caHide, false, true}, {caNone, true, true}, {caFree, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TForm* f = new TForm(s.form);
        bool destroyed = false;
        f->OnDestroy = [&](TObject*) { destroyed = true; };
        f->OnClose = [&](TObject*, TCloseAction& a) { a = c.action; };
        f->Show();
        f->Close();
        Application->Idle();
        EXPECT_EQ(destroyed, !c.alive);
        if (c.alive) {
            EXPECT_EQ(f->Visible, c.visible);
            delete f;
        }
    }
    EXPECT_FALSE(Application->Terminated);
}

TEST(Forms, AnUnansweredModalIsGivenUp) {
    TDriver d;
    SampleForm s;
    TForm* dlg = new TForm(s.form);
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_EQ(Application->AbandonedModals, 1);
}

// The scoped dialog is freed however its scope ends, a handler that throws while it is shown included, and the
// pointer kept to it is cleared; the next dialog shows and answers as before.
TEST(Forms, AScopedDialogIsFreedAndForgottenEvenWhenItsButtonThrows) {
    struct TCountedDialog : TForm {
        explicit TCountedDialog(int& freed) : TForm(nullptr), freed(freed) { // no owner to free it later
            btnGo = new TSpeedButton(this);
            btnGo->SetBounds(10, 10, 50, 20);
        }
        ~TCountedDialog() override { ++freed; }
        int& freed;
        TSpeedButton* btnGo;
    };
    TDriver d;
    SampleForm s;
    TCountedDialog* shown = nullptr;
    int freed = 0;
    d.OnModal = [&](TForm* top) { d.Click(static_cast<TCountedDialog*>(top)->btnGo); };
    auto show = [&](std::function<void()> go) {
        ModalDialog<TCountedDialog> dialog(&shown, freed);
        EXPECT_EQ(shown, dialog.Get());
        dialog->btnGo->OnClick = [&, go](TObject*) {
            go();
            dialog->ModalResult = mrOk;
        };
        return dialog->ShowModal();
    };

    EXPECT_THROW(show([] { throw std::runtime_error("the button's rule failed"); }), std::runtime_error);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(Application->ModalDepth(), 0);

    EXPECT_EQ(show([] {}), mrOk);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(Application->AbandonedModals, 0);
}

TEST(Forms, TimersFireFromTheLoopAsTimeMoves) {
    TDriver d;
    SampleForm s;
    d.Advance(499);
    EXPECT_EQ(s.ticks, 0);
    d.Advance(1001);
    EXPECT_EQ(s.ticks, 3);
    s.timer->SetEnabled(false);
    d.Advance(5000);
    EXPECT_EQ(s.ticks, 3);
    // A timer that deletes itself from its own handler.
    TTimer* once = new TTimer(s.form);
    once->SetInterval(100);
    int fired = 0;
    once->OnTimer = [&](TObject*) { ++fired, delete once; };
    d.Advance(1000);
    EXPECT_EQ(fired, 1);
}

// A timer's tick paints what its handler asked for, as any other handler's event does: a tick that changes
// nothing paints no window, one that changes a window paints that window alone.
TEST(Forms, ATimerPaintsOnlyTheFormsItsHandlerChanged) {
    TDriver d;
    SampleForm s;
    TForm* other = new TForm(Application);
    other->SetBounds(600, 50, 200, 100);
    auto* flag = new TSpeedButton(other);
    flag->SetBounds(10, 10, 40, 24);
    other->Show();
    const struct {
        const char* name;
        std::function<void()> tick;
        int samplePaints, otherPaints;
    } cases[] = {
        {"a tick that changes nothing", [] {}, 0, 0},
        {"a tick that moves the sample's track bar", [&] { s.tb->SetPosition(s.tb->Position() - 1); }, 1, 0},
        {"a tick that hides the other window's button", [&] { flag->Hide(); }, 0, 1},
        {"a tick that asks both windows", [&] { s.form->Invalidate(), other->Invalidate(); }, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Application->Idle();
        const int sample = s.form->PaintSurfaceCount(), second = other->PaintSurfaceCount(), ticks = s.ticks;
        s.timer->OnTimer = [&](TObject*) { ++s.ticks, c.tick(); };
        s.timer->SetInterval(500);
        d.Advance(500);
        EXPECT_EQ(s.ticks - ticks, 1);
        EXPECT_EQ(s.form->PaintSurfaceCount() - sample, c.samplePaints);
        EXPECT_EQ(other->PaintSurfaceCount() - second, c.otherPaints);
    }
    delete other;
}

// A 300 x 200 window that lists its whole place as its own painting, with a label on it; not shown yet.
struct ListedWindow {
    TForm* form;
    TLabel* label;
};
ListedWindow WindowPaintedWhereItChanged() {
    TForm* form = new TForm(Application);
    form->SetBounds(50, 50, 300, 200);
    form->OnPaintAreas = [](std::vector<TPaintArea>& areas) {
        areas.push_back(PaintArea(Rect(0, 0, 300, 200), TPaintKey()));
    };
    auto* label = new TLabel(form);
    label->SetBounds(20, 20, 80, 16);
    label->Caption = "one";
    return {form, label};
}

// A window painted where it changed shows nothing again for input that changed nothing on it, and just the place
// of what did change: the display is sent no whole window for a key nothing takes or a move over its background.
TEST(Forms, InputThatChangesNothingOnAWindowShowsNothingOfItAgain) {
    TDriver d;
    auto [form, label] = WindowPaintedWhereItChanged();
    form->Show();
    Application->Idle();
    const struct {
        const char* name;
        std::function<void()> input;
        bool shown;
    } cases[] = {
        {"a key nothing takes", [&] { d.Key('Q'); }, false},
        {"typed text nothing takes", [&] { d.Type("q"); }, false},
        {"the pointer moved over the background", [&] { d.MoveTo(form, 200, 150); }, false},
        {"a key whose handler changes the label",
         [&] {
             form->OnKeyDown = [&](TObject*, WORD&, TShiftState) { label->Caption = "two"; };
             d.Key('Q');
             form->OnKeyDown = nullptr;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int presents = d.Backend->Presents;
        c.input();
        Application->Idle();
        EXPECT_EQ(d.Backend->Presents > presents, c.shown);
        if (c.shown) {
            ASSERT_FALSE(d.Backend->Presented.empty());
            for (const TRect& r : d.Backend->Presented)
                EXPECT_TRUE(r.Left <= label->Left && r.Right >= label->Left + label->Width && r.Width() < form->Width)
                    << r.Left << "," << r.Top << " " << r.Width() << " x " << r.Height();
        }
    }
    delete form;
}

// The display lost the window's picture: the surface still holds it, so the whole of it is shown again with
// only what changed composed.
TEST(Forms, AnExposedWindowIsShownWholeWithoutBeingComposedAgain) {
    TDriver d;
    auto [form, label] = WindowPaintedWhereItChanged();
    int composed = 0;
    TRect lastClip;
    form->OnPaint = [&](TObject*) {
        ++composed;
        lastClip = form->Canvas()->ClipRect();
    };
    form->Show();
    Application->Idle();
    const TRect whole = Rect(0, 0, 300, 200);
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "with the label changed meanwhile" : "with nothing changed");
        const int before = composed, presents = d.Backend->Presents;
        if (changed) label->Caption = "two";
        TBackendEvent ev;
        ev.kind = TBackendEvent::Expose;
        ev.form = form;
        d.Backend->Push(ev);
        Application->DispatchPending();
        EXPECT_EQ(d.Backend->Presents, presents + 1);
        EXPECT_EQ(d.Backend->Presented, std::vector<TRect>{whole});
        EXPECT_EQ(composed, before + (changed ? 1 : 0));
        if (changed) {
            EXPECT_LT(lastClip.Width(), whole.Width()) << "only the label's place is composed";
        }
    }
    Application->Idle();
    EXPECT_EQ(d.Backend->Presented, std::vector<TRect>{whole}) << "and once shown, nothing more";
    delete form;
}

// What lies under a child that paints every pixel of its place never shows, so a form leaves it out.
TEST(Forms, TheUncoveredPartsOfAPlaceAreAllOfItButTheOpaqueChildren) {
    TDriver d;
    TForm form(nullptr);
    form.SetBounds(0, 0, 60, 40);
    auto* frame = new TFrame(&form);
    frame->SetBounds(10, 5, 20, 10);
    auto* hidden = new TFrame(&form);
    hidden->SetBounds(0, 0, 60, 40);
    hidden->Visible = false;
    auto* seeThrough = new TImage(&form);
    seeThrough->SetBounds(40, 20, 10, 10);
    seeThrough->Picture->Bitmap()->SetSize(10, 10);
    seeThrough->Transparent = true;
    auto* picture = new TImage(&form);
    picture->SetBounds(25, 12, 10, 10);
    picture->Picture->Bitmap()->SetSize(10, 10);
    auto covered = [&](int x, int y) {
        for (const TControl* c : {static_cast<TControl*>(frame), static_cast<TControl*>(picture)})
            if (x >= c->Left && x < c->Left + c->Width && y >= c->Top && y < c->Top + c->Height) return true;
        return false;
    };
    for (const TRect& place : {Rect(0, 0, 60, 40), Rect(12, 0, 28, 40), Rect(11, 6, 19, 9), Rect(45, 0, 60, 40)}) {
        SCOPED_TRACE(testing::Message() << place.Left << "," << place.Top << "-" << place.Right << "," << place.Bottom);
        int times[40][60] = {};
        for (const TRect& part : form.UncoveredParts(place))
            for (int y = part.Top; y < part.Bottom; ++y)
                for (int x = part.Left; x < part.Right; ++x) ++times[y][x];
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool inside = x >= place.Left && x < place.Right && y >= place.Top && y < place.Bottom;
                ASSERT_EQ(times[y][x], inside && !covered(x, y) ? 1 : 0) << x << "," << y;
            }
    }
}

TEST(Forms, HintFollowsTheMouseAndTheTooltipWaits) {
    TDriver d;
    SampleForm s;
    std::vector<AnsiString> hints;
    Application->OnHint = [&](TObject*) { hints.push_back(Application->Hint()); };
    d.MoveTo(s.btnGo, 5, 5);
    d.MoveTo(s.btnGo, 6, 6);
    d.MoveTo(s.lblInFrame, 2, 2);
    d.MoveTo(s.form, 390, 290);
    d.MoveTo(s.img, 3, 3);
    // The label has no hint of its own, so its frame's shows.
    EXPECT_EQ(hints, (std::vector<AnsiString>{"出发", "面板", "", "图片"}));
    EXPECT_EQ(Application->TooltipForm(), nullptr);
    d.Advance(Application->HintPause + 10);
    EXPECT_EQ(Application->TooltipForm(), s.form);
    EXPECT_EQ(Application->TooltipText(), "图片");
    // A hint changed by the control under the mouse shows at once.
    s.img->Hint = "另一张";
    d.MoveTo(s.img, 4, 4);
    EXPECT_EQ(Application->Hint(), "另一张");
    d.Click(s.img);
    EXPECT_EQ(Application->TooltipForm(), nullptr) << "a press hides the tooltip";
}

// A picture of two cells whose hint its motion handler works out from the pointer's place, as the game's panels
// do. Whatever changes the cells under a pointer that stays still (a click, a box that closes away from it or
// under it) shows the new cell's hint with no motion in between; the motion the application sends for that is
// one for each change, never again while nothing happens.
TEST(Forms, AHintFollowsWhatChangedUnderAStillPointer) {
    TDriver d;
    SampleForm s;
    s.timer->SetEnabled(false);
    std::vector<AnsiString> cells = {"甲", "乙"};
    int moves = 0;
    s.img->OnMouseMove = [&](TObject*, TShiftState, int x, int) {
        ++moves;
        s.img->Hint = cells[x < 25 ? 0 : 1];
    };
    s.img->OnClick = [&](TObject*) { cells[0] = "丙"; };
    TForm* box = new TForm(Application);
    box->SetBounds(600, 500, 120, 60);
    TSpeedButton* btnOk = new TSpeedButton(box);
    btnOk->SetBounds(10, 10, 40, 24);
    btnOk->OnClick = [&](TObject*) { box->ModalResult = mrOk; };
    s.form->KeyPreview = true;
    s.form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        if (key == VK_F6) box->ShowModal();
    };
    d.MoveTo(s.img, 5, 5);
    EXPECT_EQ(Application->Hint(), "甲");

    d.Click(s.img, 5, 5);
    EXPECT_EQ(Application->Hint(), "丙") << "after a click that changed the cell";

    // A box away from the pointer, closed without the pointer going there.
    d.OnModal = [&](TForm* top) {
        cells[0] = "丁";
        top->ModalResult = mrOk;
    };
    d.Key(VK_F6);
    EXPECT_EQ(Application->Hint(), "丁") << "after a box closed elsewhere";

    // A box over the picture, closed by a click on its button: the pointer is then over the picture's right cell.
    const TPoint cell = s.img->ClientToScreen(Point(35, 5));
    box->Left = cell.x - 30, box->Top = cell.y - 22; // the button's centre over the cell
    d.OnModal = [&](TForm*) {
        cells[1] = "戊";
        d.Click(btnOk);
    };
    d.Key(VK_F6);
    ASSERT_EQ(Application->MousePos().x, cell.x);
    EXPECT_EQ(Application->Hint(), "戊") << "after a box under the pointer closed";

    const int movesBefore = moves;
    d.Advance(Application->HintPause + 10);
    Application->Idle();
    EXPECT_EQ(Application->TooltipText(), "戊");
    EXPECT_EQ(Application->TooltipForm(), s.form);
    EXPECT_EQ(moves, movesBefore) << "no motion is made up while nothing happens";
    delete box;
}

// The tooltip's box, found by its fill: its frame one pixel around the fill, and the frame's place.
struct TooltipBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // the frame's outer edges, inclusive
    bool Found() const { return right >= 0; }
};
TooltipBox FindTooltip(const TBitmap& shot) {
    TooltipBox box;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            if (shot.Canvas()->Pixels(x, y) == clInfoBk) {
                box.left = std::min(box.left, x - 1), box.top = std::min(box.top, y - 1);
                box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// A tooltip near the window's right or bottom edge shows whole inside the window, two pixels clear of its edges
// (where a skinned window draws its outline): its frame on all four sides, its text inside the frame; at the right
// it is moved left only as far as it must be, at the bottom it stands above the pointer; elsewhere it stands below
// and to the right of the pointer.
TEST(Forms, ATooltipShowsWholeInsideTheWindowMovedNoMoreThanNeeded) {
    struct Case {
        const char* name;
        int x, y;               // the pointer, in the form
        bool atRight, atBottom; // the box meets the window's right or bottom edge
    } cases[] = {
        {"in the open", 20, 150, false, false},
        {"at the right edge", 396, 150, true, false},
        {"at the bottom edge", 20, 296, false, true},
        {"in the bottom right corner", 396, 296, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDriver d;
        SampleForm s;
        TImage* wide = s.Make<TImage>("imgWide", 0, 130, 400, 170);
        wide->Hint = "一辆停在路边的蓝色轿车 Sedan 2000";
        d.MoveTo(wide, c.x, c.y - 130);
        d.Advance(Application->HintPause + 10);
        ASSERT_EQ(Application->TooltipForm(), s.form);
        TBitmap shot;
        ASSERT_TRUE(d.Capture(s.form, shot));
        const TooltipBox box = FindTooltip(shot);
        ASSERT_TRUE(box.Found());
        EXPECT_GE(box.left, 2);
        EXPECT_GE(box.top, 2);
        EXPECT_LE(box.right, 397);
        EXPECT_LE(box.bottom, 297);
        for (int x = box.left; x <= box.right; ++x) {
            ASSERT_EQ(shot.Canvas()->Pixels(x, box.top), clBlack) << "the top frame at " << x;
            ASSERT_EQ(shot.Canvas()->Pixels(x, box.bottom), clBlack) << "the bottom frame at " << x;
        }
        for (int y = box.top; y <= box.bottom; ++y) {
            ASSERT_EQ(shot.Canvas()->Pixels(box.left, y), clBlack) << "the left frame at " << y;
            ASSERT_EQ(shot.Canvas()->Pixels(box.right, y), clBlack) << "the right frame at " << y;
        }
        // The text keeps a margin inside the frame: the column and the row next to it are the fill.
        for (int y = box.top + 1; y < box.bottom; ++y) {
            EXPECT_EQ(shot.Canvas()->Pixels(box.left + 1, y), clInfoBk) << y;
            EXPECT_EQ(shot.Canvas()->Pixels(box.right - 1, y), clInfoBk) << y;
        }
        // Moved left only as far as it must be; above the pointer, clear of it, where the window ends below.
        if (c.atRight)
            EXPECT_EQ(box.right, 397);
        else
            EXPECT_EQ(box.left, c.x);
        if (c.atBottom)
            EXPECT_EQ(box.bottom, c.y - 3);
        else
            EXPECT_EQ(box.top, c.y + 20);
    }
}

TEST(Forms, AHintWaitsForAHeldButtonWithoutMakingTheLoopWakeAtOnce) {
    TDriver d;
    SampleForm s;
    d.MoveTo(s.btnGo, 5, 5);
    d.Press(s.btnGo, 5, 5);
    d.Advance(Application->HintPause + 10);
    EXPECT_EQ(Application->TooltipForm(), nullptr) << "no hint while a button is held";
    EXPECT_NE(Application->NextWakeIn(), 0) << "a hint that cannot show is no wake-up due now";
    d.Release(s.btnGo, 5, 5);
    d.Advance(10);
    EXPECT_EQ(Application->TooltipForm(), s.form) << "let go, the hint shows";
}

// A program that ends through exit() with a window still open (Xlib's answer to an error did so): the window
// goes, and writes its settings, while the settings store is still whole.
TEST(Forms, AWindowStillOpenAtExitWritesItsSettingsIntoAWholeStore) {
    EXPECT_EXIT(
        {
            struct TRemembering : TForm {
                TRemembering() : TForm(Application) {}
                ~TRemembering() override {
                    TRegistry reg;
                    if (reg.OpenKey("Software\\Kestrane\\ExitTest", true)) reg.WriteInteger("FormLeft", 7);
                }
            };
            Application->SetBackend(std::make_unique<THeadlessBackend>());
            // Read once, so the store keeps the key: it is made after the application object.
            for (int i = 0; i < 2; ++i) {
                TRegistry reg;
                reg.OpenKey("Software\\Kestrane\\ExitTest", true);
            }
            new TRemembering();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Forms, InputArrivingWhileAHandlerPumpsIsDroppedButTimersAndPaintingGoOn) {
    TDriver d;
    SampleForm s;
    int ticksInside = -1;
    s.btnGo->OnClick = [&](TObject*) {
        ++s.goClicks;
        d.QueueClick(s.btnGo);
        d.QueueClick(s.cb);
        d.QueueType("abc");
        TBackendEvent close;
        close.kind = TBackendEvent::CloseRequest;
        close.form = s.form;
        d.Backend->Push(close);
        s.form->Invalidate();
        int presents = d.Backend->Presents;
        d.Backend->Advance(600);
        Application->ProcessMessages();
        ticksInside = s.ticks;
        EXPECT_GT(d.Backend->Presents, presents) << "painting goes on while the handler pumps";
        EXPECT_TRUE(s.form->Visible) << "the close waits for the handler";
    };
    s.edName->SetFocus();
    d.Click(s.btnGo);
    EXPECT_EQ(s.goClicks, 1) << "no second click ran inside the first";
    EXPECT_EQ(s.cbClicks, 0);
    EXPECT_EQ(s.edName->Text, "");
    EXPECT_EQ(ticksInside, 1);
    EXPECT_FALSE(s.form->Visible) << "the held close came after the handler";
}

// A handler that changes its form at once after pumping has the form painted once: at the wait that shows it,
// or by the loop when the handler returns.
TEST(Forms, APumpThatPaintsLaterLeavesThePaintingToTheNextWaitOrTheLoop) {
    TDriver d;
    SampleForm s;
    bool waits = false;
    int inside = -1, afterWait = -1;
    s.btnGo->OnClick = [&](TObject*) {
        d.QueueClick(s.cb);
        const int before = s.form->PaintSurfaceCount();
        s.btnOff->Hide();
        Application->ProcessMessagesPaintingLater();
        inside = s.form->PaintSurfaceCount() - before;
        s.btnOff->Show();
        if (waits) Application->Pause(200);
        afterWait = s.form->PaintSurfaceCount() - before;
        s.btnOff->Hide();
    };
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "the handler waits" : "the handler runs through");
        waits = wait;
        inside = afterWait = -1;
        d.Advance(1000); // no double click
        Application->Idle();
        const int before = s.form->PaintSurfaceCount();
        d.Click(s.btnGo);
        EXPECT_EQ(inside, 0) << "the pump paints nothing";
        EXPECT_EQ(afterWait, wait ? 1 : 0) << "a wait shows what was asked for";
        EXPECT_EQ(s.form->PaintSurfaceCount() - before, wait ? 2 : 1) << "the loop paints what changed after";
        EXPECT_EQ(s.cbClicks, 0) << "input that came meanwhile is dropped";
        s.btnOff->Show();
    }
}

TEST(Forms, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst) {
    TDriver d;
    SampleForm s;
    std::vector<int> downs;
    std::vector<int> presses;
    s.form->KeyPreview = true;
    s.form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        downs.push_back(key);
        if (key == VK_F5) key = 0;
    };
    s.form->OnKeyPress = [&](TObject*, char& key) {
        presses.push_back(key);
        if (key == 'q') key = 0;
    };
    d.Click(s.edName);
    d.Key(VK_F5);
    d.Key(VK_ESCAPE);
    d.Type("qw");
    EXPECT_EQ(downs, (std::vector<int>{VK_F5, VK_ESCAPE}));
    EXPECT_EQ(presses, (std::vector<int>{27, 'q', 'w'}));
    EXPECT_EQ(s.edName->Text, "w");
    s.form->KeyPreview = false;
    downs.clear();
    d.Key(VK_F6);
    EXPECT_TRUE(downs.empty()) << "without key preview the focused edit has the keys";
}

TEST(Forms, CheckBoxAndTrackBarAnswerMouseAndKeys) {
    TDriver d;
    SampleForm s;
    d.Click(s.cb);
    EXPECT_TRUE(s.cb->Checked);
    d.Key(VK_SPACE);
    EXPECT_FALSE(s.cb->Checked) << "space toggles the focused box once";
    EXPECT_EQ(s.cbClicks, 2);
    d.Click(s.tb, s.tb->ThumbRect().Left + 5, 10);
    EXPECT_EQ(s.tb->Position(), -2) << "a press on the thumb does not move it";
    d.Key(VK_RIGHT);
    d.Key(VK_END);
    d.Key(VK_RIGHT);
    EXPECT_EQ(s.tb->Position(), 0);
    d.Click(s.tb, 12, 10);
    EXPECT_EQ(s.tb->Position(), -1) << "a press beside the thumb moves it one page";
    s.tb->Enabled = false;
    d.Click(s.tb, 12, 10);
    EXPECT_EQ(s.tb->Position(), -1);
    EXPECT_EQ(s.tbChanges, 3);
}

TEST(Forms, CursorOfTheControlUnderTheMouseUnlessTheScreenOverrides) {
    TDriver d;
    SampleForm s;
    s.form->Cursor = 3;
    d.MoveTo(s.lblLink, 2, 2);
    EXPECT_EQ(d.Backend->Cursor, crHandPoint);
    d.MoveTo(s.btnGo, 2, 2);
    EXPECT_EQ(d.Backend->Cursor, 3) << "a control without its own cursor shows its form's";
    Screen->Cursor = crHourGlass;
    Application->Idle();
    EXPECT_EQ(d.Backend->Cursor, crHourGlass);
    Screen->Cursor = crDefault;
    Application->Idle();
    EXPECT_EQ(d.Backend->Cursor, 3);
}

TEST(Forms, ScrolledFrameMovesItsChildrenWithinItsRange) {
    TDriver d;
    SampleForm s;
    auto* tall = new TImage(s.frame);
    tall->SetBounds(0, 0, 100, 400);
    TControlScrollBar* bar = s.frame->VertScrollBar.get();
    EXPECT_EQ(bar->Range(), 400);
    EXPECT_LE(s.frame->ScrollBarRect().Width(), 16);
    d.Wheel(s.frame, -1);
    EXPECT_EQ(bar->Position(), 24);
    EXPECT_EQ(tall->Top, -24);
    bar->SetPosition(bar->Range());
    EXPECT_EQ(bar->Position(), 300) << "the last page shows";
    TRect thumb = s.frame->ThumbRect();
    d.Press(s.frame, thumb.Left + 2, thumb.Top + 2);
    d.MoveTo(s.frame, thumb.Left + 2, 2);
    d.Release(s.frame, thumb.Left + 2, 2);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(tall->Top, 0);
}

TEST(Forms, PaintingDrawsOnPaintThenControlsAndCapturesAsPng) {
    TDriver d;
    SampleForm s;
    s.form->Color = RGB(218, 185, 132);
    s.btnGo->Glyph()->SetSize(32, 16);
    s.btnGo->NumGlyphs = 2;
    TCanvas* g = s.btnGo->Glyph()->Canvas();
    g->Brush.Color = clRed;
    g->FillRect(Rect(0, 0, 16, 16));
    g->Brush.Color = clGray;
    g->FillRect(Rect(16, 0, 32, 16));
    g->SetPixels(0, 15, clWhite); // bottom-left: the transparent colour
    g->SetPixels(16, 15, clWhite);
    s.form->OnPaint = [&](TObject*) {
        TCanvas* c = s.form->Canvas();
        c->Brush.Color = clBlue;
        c->FillRect(Rect(300, 250, 310, 260));
    };
    TBitmap shot;
    ASSERT_TRUE(d.Capture(s.form, shot));
    TCanvas* c = shot.Canvas();
    EXPECT_EQ(c->Pixels(305, 255), clBlue);
    EXPECT_EQ(c->Pixels(395, 295), RGB(218, 185, 132));
    EXPECT_EQ(c->Pixels(10 + 12 + 5, 10 + 4 + 5), clRed);
    s.btnGo->Enabled = false;
    d.Capture(s.form, shot);
    EXPECT_EQ(shot.Canvas()->Pixels(10 + 12 + 5, 10 + 4 + 5), clGray) << "the second glyph is the disabled look";
    EXPECT_EQ(shot.Canvas()->Pixels(10 + 12, 10 + 4 + 15), RGB(218, 185, 132)) << "the glyph keeps what lies below";
    EXPECT_TRUE(TDriver::SavePng(shot, "forms-sample.png"));
}

// A control that draws from whatever state the canvas is in and leaves it changed.
class StateLeavingControl : public TControl {
public:
    using TControl::TControl;
    std::vector<std::string> Seen;
    void Paint(TCanvas* c, int x, int y) override {
        TBitmap* b = c->Bitmap();
        Seen.push_back(std::to_string(c->Pen.Color) + " " + std::to_string(c->Pen.Width) + " " +
                       std::to_string(c->Brush.Color) + " " + std::to_string(c->Brush.Style) + " " +
                       std::to_string(c->PenPos.x) + "," + std::to_string(c->PenPos.y) + " " +
                       std::to_string(b->PixelFormat()) + " " + std::to_string(b->Transparent()));
        c->FillRect(Rect(x, y, x + 10, y + 10));
        c->LineTo(x + 30, y + 20);
        c->Pen.Color = clRed;
        c->Pen.Width = 3;
        c->Brush.Color = clLime;
        c->Brush.Style = bsClear;
        b->SetPixelFormat(pf32bit);
        b->SetTransparent(true);
    }
};

TEST(Forms, AFramePaintsAlikeEveryTimeWhateverItsChildrenLeftOnItsPicture) {
    TDriver d;
    SampleForm s;
    auto* child = new StateLeavingControl(s.frame);
    child->SetBounds(20, 30, 40, 40);
    TBitmap first, second;
    ASSERT_TRUE(d.Capture(s.form, first));
    s.form->Invalidate();
    ASSERT_TRUE(d.Capture(s.form, second));
    ASSERT_EQ(child->Seen.size(), 2u);
    EXPECT_EQ(child->Seen[1], child->Seen[0]);
    ASSERT_EQ(second.Width(), first.Width());
    for (int y = 0; y < first.Height(); ++y)
        ASSERT_EQ(std::memcmp(first.ScanLine(y), second.ScanLine(y), size_t(first.Width()) * 4), 0) << "row " << y;
}

TEST(Forms, ClosingTheMainFormEndsTheRun) {
    TDriver d;
    SampleForm s;
    Application->MainForm = s.form;
    bool asked = false;
    s.form->OnCloseQuery = [&](TObject*, bool&) { asked = true; };
    d.Backend->OnWait = [&]() {
        s.form->Close();
        return true;
    };
    Application->Run();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Application->Terminated);
    Application->MainForm = nullptr;
}

TEST(Forms, SystemMessageBoxGetsUtf8Texts) {
    TDriver d;
    std::string text, caption;
    unsigned flags = 0;
    d.Backend->OnMessageBox = [&](const std::string& t, const std::string& c, unsigned f) {
        text = t, caption = c, flags = f;
        return IDOK;
    };
    EXPECT_EQ(Application->MessageBox("文件错误", "Kestrane Ⅵ", MB_ICONWARNING), IDOK);
    EXPECT_EQ(text, "\xE6\x96\x87\xE4\xBB\xB6\xE9\x94\x99\xE8\xAF\xAF");
    EXPECT_EQ(caption, "Kestrane \xE2\x85\xA5");
    EXPECT_EQ(flags, MB_ICONWARNING);
}

} // namespace
