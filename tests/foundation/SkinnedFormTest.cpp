#include <gtest/gtest.h>

#include "foundation/SkinnedForm.h"
#include "support/Driver.h"

namespace {

// A skinned window with a caption, which keeps what its own painting found on the picture and leaves a mark.
class TSkinnedSample : public TSkinnedForm {
public:
    explicit TSkinnedSample(bool captionStrip) : TSkinnedForm(nullptr, captionStrip) {
        Name = "frmSkinnedSample";
        SetBounds(100, 100, 200, 120);
        Caption = "样本窗口";
        Brush.Style = bsClear;
        MakeBackground();
    }
    using TSkinnedForm::Background;
    TBitmap Seen;
    static constexpr int MarkX = 100, MarkY = 60;

protected:
    void PaintOver(TBitmap& picture) override {
        Seen.Assign(picture);
        picture.Canvas()->SetPixels(MarkX, MarkY, clRed);
    }
};

TEST(SkinnedForm, OnlyALeftPressInTheCaptionStripOfAWindowThatHasOneDragsIt) {
    struct Case {
        const char* name;
        bool captionStrip;
        TMouseButton button;
        int y;
        bool moves;
    } cases[] = {
        {"left press in the strip", true, mbLeft, 10, true},
        {"left press below the strip", true, mbLeft, 21, false},
        {"right press in the strip", true, mbRight, 10, false},
        {"window without a strip", false, mbLeft, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDriver d;
        TSkinnedSample form(c.captionStrip);
        form.Show();
        d.Press(&form, 40, c.y, c.button);
        for (int i = 0; i < 4; ++i) d.MoveTo(&form, 40 + 5, c.y + 3); // each step 5, 3 from where it now is
        d.Release(&form, 40, c.y, c.button);
        EXPECT_EQ(form.Left, c.moves ? 120 : 100);
        EXPECT_EQ(form.Top, c.moves ? 112 : 100);
        // A move after the release no longer drags.
        d.MoveTo(&form, 60, c.y + 10);
        EXPECT_EQ(form.Left, c.moves ? 120 : 100);
    }
}

TEST(SkinnedForm, PaintsTheSkinThenTheCaptionThenTheWindowsOwnPainting) {
    for (bool captionStrip : {true, false}) {
        SCOPED_TRACE(captionStrip ? "with a caption strip" : "without a caption strip");
        TSkinnedSample form(captionStrip);
        form.PaintSurface();
        TBitmap& seen = form.Seen;
        TBitmap& skin = *form.Background();
        ASSERT_EQ(seen.Width(), form.Width);
        ASSERT_EQ(seen.Height(), form.Height);
        EXPECT_EQ(seen.PixelFormat(), pf32bit);
        // Only the caption's text covers the skin, white, and only in the strip.
        int covered = 0, white = 0;
        for (int y = 0; y < form.Height; ++y)
            for (int x = 0; x < form.Width; ++x) {
                const TColor found = seen.Canvas()->Pixels(x, y);
                if (found == skin.Canvas()->Pixels(x, y)) continue;
                EXPECT_LT(y, 21) << x;
                ++covered;
                white += found == clWhite;
            }
        EXPECT_EQ(covered > 0, captionStrip);
        EXPECT_EQ(white > 0, captionStrip);
        // What the window painted itself reaches the window.
        EXPECT_EQ(form.Surface()->Canvas()->Pixels(TSkinnedSample::MarkX, TSkinnedSample::MarkY), clRed);
    }
}

} // namespace
