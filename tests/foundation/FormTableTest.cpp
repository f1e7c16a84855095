// A window's control table: the walk makes the rows' controls in table order with their names, places, hints,
// handlers and looks, and the skin walk gives each button the glyph of its row.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/FormTable.h"
#include "rules/Utilities.h"
#include "support/SkinFolder.h"

namespace {

// Stands in for a real window: one member for each row of the table and handlers that log their
// calls. The members stay null until MakeControls fills them through the table's member pointers,
// and the controls are owned by the form, so nothing here deletes them.
class TSampleForm : public TForm {
public:
    // The font is set before any control exists, because a control without a font of its own takes
    // the window's when it is made; the tests look for this -15.
    TSampleForm() : TForm(nullptr) { Font->SetHeight(-15); }

    TBevel* bvTop = nullptr;
    TSpeedButton* btnSheet = nullptr;
    TSpeedButton* btnSmall = nullptr;
    TSpeedButton* btnPicture = nullptr;
    TSpeedButton* btnHidden = nullptr;
    TSpeedButton* btnRaised = nullptr;
    TLabel* lblRight = nullptr;
    TEdit* edAmount = nullptr;
    TCheckBox* cbMute = nullptr;

    std::vector<std::string> Calls;
    // The sender's name goes into the log, so a test sees which control called, even where two
    // rows share one handler.
    void SheetClick(TObject* s) { Calls.push_back("sheet:" + static_cast<TComponent*>(s)->Name); }
    void AmountChange(TObject* s) { Calls.push_back("amount:" + static_cast<TComponent*>(s)->Name); }
    void MuteClick(TObject* s) { Calls.push_back("mute:" + static_cast<TComponent*>(s)->Name); }
};

// A row holds the address of its look, not a copy, so the looks are constants that live as long as
// the table.
const TControlLook TopLine = TControlLook().SetShape(bsTopLine);
const TControlLook Raised = TControlLook().SetFlat(false).SetFont("Arial", -13).SetFontStyle(fsBold);
// The right edge is fixed after the label has been measured, so the row's Left still says where
// the first caption begins.
const TControlLook RightCaption = TControlLook().SetTransparent(true).SetRightEdgeAsMade();
const TControlLook AmountBox = TControlLook().SetBorderless().SetMaxLength(6).SetVisible(false);
const TControlLook FormText = TControlLook().SetFormFont().SetEnabled(false);

using S = TSampleForm;
// The columns are the member, name, left, top, width, height, glyph, hint, handler, caption and
// look; columns left off at the end take their defaults. The order of the rows is itself tested,
// as it decides stacking and tabbing. A width of 0, as for lblRight, leaves the width to the
// measured caption.
const TControlRow<S> SampleControls[] = {
    {&S::bvTop, "bvTop", 0, 0, 300, 1, {}, nullptr, nullptr, nullptr, &TopLine},
    {&S::btnSheet, "btnSheet", 10, 20, 100, 26, Sheet1(2), "开始", &S::SheetClick},
    {&S::btnSmall, "btnSmall", 120, 20, 18, 18, Sheet4(1), "最小化"},
    {&S::btnPicture, "btnPicture", 140, 20, 26, 26, Picture("glyph_left", 2), "前一项", &S::SheetClick},
    {&S::btnHidden, "btnHidden", 170, 20, 100, 26, Sheet1(0)},
    {&S::btnRaised, "btnRaised", 10, 50, 100, 26, {}, "排行", nullptr, "高手", &Raised},
    {&S::lblRight, "lblRight", 200, 60, 0, 16, {}, nullptr, nullptr, "官方主页：", &RightCaption},
    {&S::edAmount, "edAmount", 10, 80, 82, 17, {}, nullptr, &S::AmountChange, "100000", &AmountBox},
    {&S::cbMute, "cbMute", 10, 100, 60, 17, {}, nullptr, &S::MuteClick, "静音", &FormText},
};

using FormTable = SkinFolderTest;

TEST_F(FormTable, TheWalkMakesEveryRowInTableOrderAsTheWindowsChildrenAndFillsInTheMembers) {
    TSampleForm form;
    MakeControls(&form, SampleControls);

    // Creation order is z-order and tab order.
    std::vector<TControl*> expected = {form.bvTop,     form.btnSheet, form.btnSmall, form.btnPicture, form.btnHidden,
                                       form.btnRaised, form.lblRight, form.edAmount, form.cbMute};
    // This must hold before the loop below, which uses one index for both the controls and the
    // rows.
    ASSERT_EQ(form.Controls(), expected);
    for (size_t i = 0; i < std::size(SampleControls); ++i) {
        const TControl* c = form.Controls()[i];
        const TControlRow<S>& row = SampleControls[i];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(c->Name, row.Name);
        EXPECT_EQ(c->Owner(), &form);
        EXPECT_EQ(c->Left, row.Left);
        EXPECT_EQ(c->Top, row.Top);
        // A row with a null hint gives an empty hint, so the null pointer never reaches the string
        // comparison.
        EXPECT_EQ(c->Hint, row.Hint ? row.Hint : "");
    }
    EXPECT_EQ(form.FindComponent("btnRaised"), form.btnRaised);
    EXPECT_EQ(form.btnSheet->Width, 100);
    EXPECT_EQ(form.btnSheet->Height, 26);

    // The handler gets the control as its sender: a button's and a check box's click, an edit's change.
    form.btnSheet->Click();
    form.btnPicture->Click();
    form.cbMute->Click();
    // Changing the text calls the change handler at once. The log holds a single amount entry, so
    // putting in the first text "100000" while the control was made called nothing.
    form.edAmount->SetText("250");
    EXPECT_EQ(form.Calls,
              (std::vector<std::string>{"sheet:btnSheet", "sheet:btnPicture", "mute:cbMute", "amount:edAmount"}));
    // A row without a handler leaves the event unset, which the control can test before calling
    // it.
    EXPECT_FALSE(form.btnSmall->OnClick);
    EXPECT_FALSE(form.btnRaised->OnClick);
}

TEST_F(FormTable, ALookSetsOnlyWhatItNamesAndButtonsAreFlatUnlessItSaysRaised) {
    TSampleForm form;
    MakeControls(&form, SampleControls);

    EXPECT_EQ(form.bvTop->Shape, bsTopLine);
    EXPECT_TRUE(form.btnSheet->Flat);
    EXPECT_EQ(form.btnSheet->Font->Height(), -15) << "no look: the font it took from the window";
    EXPECT_FALSE(form.btnRaised->Flat);
    EXPECT_EQ(form.btnRaised->Caption, "高手");
    EXPECT_EQ(form.btnRaised->Font->Height(), -13);
    EXPECT_EQ(form.btnRaised->Font->Style, fsBold);
    // Raised says nothing about visibility, so the button keeps the default; AmountBox does hide
    // its control.
    EXPECT_TRUE(form.btnRaised->Visible);

    EXPECT_EQ(form.edAmount->Text, "100000") << "an edit's caption column is its first text";
    EXPECT_EQ(form.edAmount->BorderStyle, bsNone);
    EXPECT_EQ(form.edAmount->MaxLength, 6);
    EXPECT_FALSE(form.edAmount->Visible);

    // FormText asks for the window's font by name, and the check box ends up with the same height
    // of -15 that the form set.
    EXPECT_EQ(form.cbMute->Font->Height(), -15);
    EXPECT_FALSE(form.cbMute->Enabled);
    EXPECT_EQ(form.cbMute->Caption, "静音");

    // Measured left-aligned as made, then right-aligned: a longer caption later grows to the left.
    TLabel* l = form.lblRight;
    EXPECT_TRUE(l->Transparent);
    EXPECT_EQ(l->Alignment, taRightJustify);
    EXPECT_EQ(l->Left, 200);
    ASSERT_GT(l->Width, 0);
    // The right edge is the fixed point from here on. If the first caption measured 70, the edge
    // would be 270, and a caption of 110 would then start at 160.
    const int right = l->Left + l->Width;
    l->Caption = "官方主页与论坛：";
    l->AdjustBounds();
    EXPECT_EQ(l->Left + l->Width, right);
    EXPECT_LT(l->Left, 200);
}

TEST_F(FormTable, TheSkinWalkGivesEachButtonItsRowOfItsOwnSheetOrItsPicture) {
    // Each test pixel carries its own position as RGB(x, y, code), and the last number differs for
    // each file. One pixel therefore tells which picture it came from and from which row. The
    // first sheet gets three rows of 24 pixels, the fourth two rows of 16.
    WriteCoded("Images/buttons.bmp", 98, 24 * 3, 30);
    WriteCoded("Images/buttons4.bmp", 32, 16 * 2, 40);
    WriteCoded("Images/glyph_left.bmp", 48, 24, 50);
    TSampleForm form;
    MakeControls(&form, SampleControls);
    EXPECT_TRUE(form.btnSheet->Glyph()->Empty()) << "glyphs wait for the skin step";
    // The second walk goes over the same table, after MakeControls, because it dresses the buttons
    // that call created.
    SkinControls(&form, SampleControls);

    TSpeedButton* sheet = form.btnSheet;
    // The tag keeps the row number within the sheet; a button with a picture of its own has 0
    // there.
    EXPECT_EQ(sheet->Tag, 2);
    ASSERT_EQ(sheet->Glyph()->Width(), 98);
    // Rows count from 1, so row 2 begins at y = (2 - 1) * 24 = 24, and that 24 is the green part
    // of the colour.
    EXPECT_EQ(sheet->Glyph()->Canvas()->Pixels(0, 0), RGB(0, 24, 30)) << "row 2 of the first sheet";

    TSpeedButton* small = form.btnSmall;
    EXPECT_EQ(small->Tag, 1);
    EXPECT_EQ(small->NumGlyphs, 2);
    EXPECT_EQ(small->Hint, "最小化");
    EXPECT_EQ(small->Glyph()->Canvas()->Pixels(0, 0), RGB(0, 0, 40)) << "row 1 of the fourth sheet";

    TSpeedButton* picture = form.btnPicture;
    EXPECT_EQ(picture->Tag, 0);
    // The count comes from the second argument of Picture: the file is 48 wide and holds two faces
    // of 24. The glyph keeps the full width, as the last pixel (47, 23) shows.
    EXPECT_EQ(picture->NumGlyphs, 2);
    ASSERT_EQ(picture->Glyph()->Width(), 48);
    EXPECT_EQ(picture->Glyph()->Canvas()->Pixels(47, 23), RGB(47, 23, 50));

    EXPECT_FALSE(form.btnHidden->Visible) << "row 0 hides the button";
    EXPECT_TRUE(form.btnRaised->Glyph()->Empty()) << "a row without a glyph keeps its caption face";
    EXPECT_EQ(form.btnRaised->NumGlyphs, 1);
}

} // namespace
