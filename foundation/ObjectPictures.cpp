/*
 * Chooses where a world object's picture comes from and either draws it finished into the caller's
 * bitmap or loads a whole strip there. In the second case LoadImageStrip sets frame, and the
 * caller cuts that frame out itself. DrawPicture follows Link first, then tries persons, then
 * cars, and leaves everything else to the strip. The two strip helpers load into a temporary
 * bitmap, so the caller's bitmap holds just the finished picture.
 */
#include "foundation/ObjectPictures.h"

#include <memory>

#include "foundation/Skin.h"
#include "world/Objects.h"

namespace {

const TColor TanField = WindowColour; // behind a person's large picture
const TColor CarField = FrameColour;  // behind a car's small picture
const int PersonFrameWidth = 52;      // the large person strip: 52 x 100 frames side by side
const int PersonFrameHeight = 100;
const int CarSmallFrameWidth = 32;

void Fill(TBitmap* bitmap, TColor colour) {
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush.Color = colour;
    canvas->Brush.Style = bsSolid;
    canvas->FillRect(Rect(0, 0, bitmap->Width(), bitmap->Height()));
}

// A person without a user picture: always cut from the large strip, so both sizes show the same person.
void DrawPersonFromStrip(const GGameObject& person, bool small, TBitmap* bitmap) {
    auto strip = std::make_unique<TBitmap>();
    int frame = 0;
    LoadImageStrip(false, strip.get(), person.PictureStrip, frame, static_cast<int>(person.ObjectId));
    int left = PersonFrameWidth * frame;
    if (small) {
        bitmap->SetSize(32, 32);
        // Cuts a 32 x 32 piece from 10 pixels into the frame and 4 down: for frame 2, left is 104
        // and the cut starts at x 114.
        bitmap->Canvas()->CopyRect(Rect(0, 0, 32, 32), strip->Canvas(), Bounds(10 + left, 4, 32, 32));
        return;
    }
    bitmap->SetSize(100, 100);
    Fill(bitmap, TanField);
    DrawStripCell(bitmap->Canvas(), 26, 0, strip.get(), Bounds(left, 0, PersonFrameWidth, PersonFrameHeight));
}

void DrawSmallCarFromStrip(const GGameObject& car, TBitmap* bitmap) {
    auto strip = std::make_unique<TBitmap>();
    int frame = 0;
    LoadImageStrip(true, strip.get(), car.PictureStrip, frame, static_cast<int>(car.ObjectId));
    bitmap->SetSize(32, 32);
    Fill(bitmap, CarField);
    int h = strip->Height();
    // One pixel lower than the strip, on the dark field.
    bitmap->Canvas()->CopyRect(Rect(0, 1, CarSmallFrameWidth, 1 + h), strip->Canvas(),
                               Bounds(CarSmallFrameWidth * frame, 0, CarSmallFrameWidth, h));
}

} // namespace

void DrawStripCell(TCanvas* canvas, int x, int y, const TBitmap* strip, const TRect& cell) {
    // A cell wholly inside the strip is drawn directly. With person frames, a strip 156 wide holds
    // frames 0 to 2; frame 3 would span 156 to 208 and takes the copy below.
    if (cell.Left >= 0 && cell.Top >= 0 && cell.Right <= strip->Width() && cell.Bottom <= strip->Height()) {
        canvas->DrawCell(x, y, strip, cell);
        return;
    }
    TBitmap copy;
    copy.SetSize(cell.Width(), cell.Height());
    copy.Canvas()->CopyRect(Rect(0, 0, cell.Width(), cell.Height()), strip->Canvas(), cell);
    copy.SetTransparent(true);
    canvas->Draw(x, y, &copy);
}

void LoadPicture(const GBagItem* item, bool small, TBitmap* bitmap, int32_t& frame) {
    // On null, bitmap and frame keep what the caller had, so frame needs a value beforehand.
    if (item == nullptr) return;
    LoadImageStrip(small, bitmap, "bagitems", frame, static_cast<int>(item->ItemId));
}

void LoadMapIcon(const GGroup* group, bool small, TBitmap* bitmap, int32_t& frame) {
    if (group == nullptr) return;
    LoadImageStrip(small, bitmap, "mapgroups", frame, group->Kind);
}

void DrawPicture(const GGameObject* object, bool small, TBitmap* bitmap, int32_t& frame) {
    if (object == nullptr) return;
    // The linked object replaces this one entirely, and its own Link is followed in turn, so links
    // must not form a ring.
    if (object->Link != nullptr) {
        DrawPicture(object->Link, small, bitmap, frame);
        return;
    }
    if (const GPerson* person = AsPerson(object)) {
        frame = 0;
        if (person->Template.PictureId != 0)
            LoadUserPicture(small, bitmap, static_cast<int>(person->Template.PictureId));
        else
            DrawPersonFromStrip(*object, small, bitmap);
        return;
    }
    if (const GCar* car = AsCar(object)) {
        if (car->Model.PictureId != 0) {
            frame = 0;
            LoadUserPicture(small, bitmap, static_cast<int>(car->Model.PictureId));
            return;
        }
        // A large car without a user picture falls through to the strip below, where frame comes
        // from the strip instead of being 0.
        if (small) {
            frame = 0;
            DrawSmallCarFromStrip(*object, bitmap);
            return;
        }
    }
    LoadImageStrip(small, bitmap, object->PictureStrip, frame, static_cast<int>(object->ObjectId));
}
