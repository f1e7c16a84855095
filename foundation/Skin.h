// The game's look: pictures loaded from the program's folders, skinned window backgrounds with their
// caption strips, button glyphs cut from the skin sheets, and the canvas helpers the windows paint with
// (wrapped text, gauges, button glyphs, alpha blends).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Graphics.h"
#include "platform/core/System.h"

class TControl;
class TForm;
class TSpeedButton;

// ---- Pictures ----
// A missing or unreadable file leaves the bitmap as it was; a loaded one is made 32 bits a pixel.
void LoadImage(TBitmap* bitmap, const AnsiString& name);
void LoadNumberedImage(TBitmap* bitmap, const AnsiString& prefix, int n);
// Loads the strip file holding picture k (1-based, ten a file) and gives the picture's frame in it.
void LoadImageStrip(bool small, TBitmap* bitmap, const AnsiString& prefix, int& frame, int k);
void LoadUserPicture(bool small, TBitmap* bitmap, int id);
// A picture file is read once and kept (by its path, size and time stamp), and the bitmaps loaded from it
// share its pixels. A file the program has just written is forgotten, so the next load reads it whatever its
// time stamp.
void ForgetPictureFile(const AnsiString& path);
// While one is alive, a picture file is looked up on disk once: later loads of it trust what the first found.
// A window opens one around a redraw, which loads the same strips, sheets and backgrounds many times over; a
// file the program writes meanwhile is forgotten all the same, and read again at its next load.
class PictureFilesCheckedOnce {
public:
    PictureFilesCheckedOnce();
    ~PictureFilesCheckedOnce();
    PictureFilesCheckedOnce(const PictureFilesCheckedOnce&) = delete;
    PictureFilesCheckedOnce& operator=(const PictureFilesCheckedOnce&) = delete;
};
// The picture files kept now; a screen that alone shows its pictures takes these as it opens and, once
// closed, forgets every other (its own, read again the next time it opens) with ForgetPictureFilesBut.
std::vector<AnsiString> KeptPictureFiles();
void ForgetPictureFilesBut(const std::vector<AnsiString>& keep);
// Called with the path each time a picture file is read from disk rather than found kept; none by default.
void SetPictureFileReadHook(std::function<void(const AnsiString& path)> hook);

// ---- Skinned windows ----
// The skin's two colours: the tan ground of every window and frame, and the leather brown of their edges.
constexpr TColor WindowColour = 8698330; // RGB(218, 185, 132)
constexpr TColor FrameColour = 4023186;  // RGB(146, 99, 61)
// Sizes the bitmap to w x h and paints a random crop of the texture, the caption strip when asked, and a
// black frame.
void MakeFormBackground(TBitmap* bitmap, const AnsiString& texture, int w, bool caption, int h);
// The same in two steps, for a window painted long after it is made: the crop's corner drawn now, in the
// place of the draws above, and the background painted from it when first needed.
TPoint CutFormBackground(const AnsiString& texture, int w, int h);
void PaintFormBackground(TBitmap* bitmap, const AnsiString& texture, int w, bool caption, int h, TPoint cut);
// Skins the button with row `index` of a sheet and gives it the hint; index 0 hides it. The Tag takes the
// index either way.
void SetupButton(TSpeedButton* button, int index, const AnsiString& hint);
void SetupButton2(TSpeedButton* button, int index, const AnsiString& hint);
void SetupButton3(TSpeedButton* button, int index, const AnsiString& hint);
void SetupButton4(TSpeedButton* button, int index, const AnsiString& hint);
// Where a window of w x h asked to stand at (left, top) is put on a screen of screenW x screenH: along a side
// where it fits it is moved onto the screen no more than needed, so a place that fits stands; along a side
// where it does not, it starts at the screen's edge, so its caption strip shows. A screen of no size (none
// known) moves nothing.
TPoint PlaceOnScreen(int left, int top, int w, int h, int screenW, int screenH);
// Moves the window by PlaceOnScreen on the screen it is shown on.
void KeepOnScreen(TControl* window);
// Centres the control over the main window, kept on the screen.
void CenterOnMainForm(TControl* control);

// The drag of a window by its caption strip, shared by every draggable window: while it runs, the point of the
// window that was pressed (WindowDragX, WindowDragY, in the window) stays under the pointer.
extern bool WindowDragging;
extern int WindowDragX;
extern int WindowDragY;
// Helpers for a form's mouse handlers: a left press above y 21 starts the drag, a move while it runs moves
// the form, a release ends it.
void WindowDragMouseDown(TForm* form, bool leftButton, int x, int y);
void WindowDragMouseMove(TForm* form, bool leftHeld, int x, int y);
void WindowDragMouseUp();

// ---- Canvas helpers ----
// Word-wrapped text in the rectangle (x, y, x + w, y + h); h 0 measures it first. Returns the height drawn.
int DrawTextInRect(TCanvas* canvas, const AnsiString& text, int x, int y, int w, int h);
int GetTextHeight(TCanvas* canvas, const AnsiString& text, int w);
// The labelled bar of readiness, goodwill, skills, ratings and distances, in one of twelve styles.
void DrawGauge(TCanvas* canvas, int x, int y, int s, int v, const AnsiString& label, int style);
void PaintButtonGlyph(TCanvas* canvas, TSpeedButton* button);
// Blends the source picture (or the colour, without one) into the 32-bit destination, through the mask's
// blue byte when a mask is given. Clipped to the destination, the source and the mask; false when nothing
// was blended or a bitmap is not 32 bits a pixel.
bool AlphaBlendBitmap(TBitmap* dest, int x, int y, int alpha, const TBitmap* mask, int h, int w, int sy, int sx,
                      TColor colour, const TBitmap* source);
// The colour blended over a w x h place of the 32-bit target, through the mask's blue byte when one is given (an
// empty mask counts as none), held to the target canvas's clip: a cell drawn again leaves its neighbours be.
void BlendInClip(TBitmap* target, int x, int y, int alpha, const TBitmap* mask, int w, int h, TColor colour);
