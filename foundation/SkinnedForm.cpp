/*
 * Composes each paint of a window on an off-screen picture, skin first, then the caption, then
 * whatever a derived class adds in PaintOver, and puts it on the window in one draw. The skin is
 * painted at once by MakeBackground, or chosen by CutBackground and painted at the first call of
 * Background. The mouse handlers pass the caption drag to the WindowDrag helpers, whose state all
 * windows share.
 */
#include "foundation/SkinnedForm.h"

#include "foundation/Skin.h"

namespace {

// The caption strip's rows, from the top of the window; the background draws the strip there.
const int CaptionStripBottom = 21;

} // namespace

TSkinnedForm::TSkinnedForm(TComponent* AOwner, bool captionStrip, const char* texture)
    : TForm(AOwner), background(std::make_unique<TBitmap>()), texture(texture), captionStrip(captionStrip) {
    // The lambdas call virtual handlers, so an override in a derived window takes effect without
    // setting the events again.
    OnPaint = [this](TObject* s) { FormPaint(s); };
    if (!captionStrip) return;
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
}

TSkinnedForm::~TSkinnedForm() = default;

void TSkinnedForm::MakeBackground() {
    // Drops a cut still pending; otherwise the next call of Background would paint that cut over
    // this picture.
    backgroundCut = false;
    MakeFormBackground(background.get(), texture, Width, captionStrip, Height);
}

void TSkinnedForm::CutBackground() {
    // The size is kept with the corner drawn for it, so a window resized before its first paint
    // still gets a matching crop.
    cutSize = Point(Width, Height);
    cut = CutFormBackground(texture, cutSize.x, cutSize.y);
    backgroundCut = true;
}

TBitmap* TSkinnedForm::Background() const {
    if (backgroundCut) {
        backgroundCut = false;
        PaintFormBackground(background.get(), texture, cutSize.x, captionStrip, cutSize.y, cut);
    }
    return background.get();
}

bool TSkinnedForm::InCaptionStrip(int Y) const { return captionStrip && Y < CaptionStripBottom; }

bool TSkinnedForm::CaptionDragRunning() { return WindowDragging; }

void TSkinnedForm::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // Without a strip the press is reported as not left, so a derived window that calls this
    // cannot start a drag.
    WindowDragMouseDown(this, Button == mbLeft && captionStrip, X, Y);
}

void TSkinnedForm::FormMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    WindowDragMouseMove(this, (Shift & ssLeft) != 0, X, Y);
}

void TSkinnedForm::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) { WindowDragMouseUp(); }

void TSkinnedForm::FormPaint(TObject*) {
    TBitmap picture;
    picture.SetSize(Width, Height);
    // What a window blends over its skin (a chosen tab, darkened icons) takes a 32-bit picture.
    picture.SetPixelFormat(pf32bit);
    TCanvas* canvas = picture.Canvas();
    canvas->Draw(0, 0, Background());
    if (captionStrip) {
        canvas->Brush.Style = bsClear;
        canvas->Font.Name = "Arial";
        canvas->Font.SetSize(9);
        canvas->Font.Style = 0;
        canvas->Font.Color = clWhite;
        canvas->TextOut(6, 5, Caption);
    }
    PaintOver(picture);
    Canvas()->Draw(0, 0, &picture);
}

void TSkinnedForm::PaintOver(TBitmap&) {}
