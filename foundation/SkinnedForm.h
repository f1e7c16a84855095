// The base of the game's skinned windows: it owns the background picture (a random crop of a texture, with or
// without the caption strip), paints it with the caption before the window's own painting, and drags the window
// by its caption strip. A window keeps only what is its own: its controls and what it paints over the skin.
#pragma once

#include <memory>

#include "platform/Forms.h"

class TSkinnedForm : public TForm {
public:
    // A window with a caption strip paints its caption and is dragged by the strip; one without has neither.
    TSkinnedForm(TComponent* AOwner, bool captionStrip, const char* texture = "background");
    ~TSkinnedForm() override;

    // The caption drag: a left press in the strip starts it, a move with the left button held moves the window
    // so that the pressed point stays under the pointer, a release ends it. A window that takes presses or
    // moves elsewhere overrides these and calls them for the strip's part.
    virtual void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    virtual void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Paints the background and the caption on a picture of the window's size, then PaintOver, and puts the
    // picture on the window.
    virtual void FormPaint(TObject* Sender);

protected:
    // Sizes the background to the window and crops the texture. Called by the window where it was always
    // skinned, since the crop takes a random draw.
    void MakeBackground();
    // The crop's random draws taken where MakeBackground would take them, the background itself painted when
    // the window is first painted: for a window made at start-up and opened seldom, if ever.
    void CutBackground();
    // The background, painted first if it was only cut.
    TBitmap* Background() const;
    bool InCaptionStrip(int Y) const;
    // True while a caption drag runs: its moves are the drag's, not the window's.
    static bool CaptionDragRunning();
    // The window's own painting on the picture after the skin. After a caption, the brush is clear and the
    // font is the caption's.
    virtual void PaintOver(TBitmap& picture);

private:
    std::unique_ptr<TBitmap> background;
    const char* texture;
    bool captionStrip;
    mutable bool backgroundCut = false;
    TPoint cut, cutSize;
};
