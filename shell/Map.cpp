/*
 * Draws the current city as one picture with a pin for each group that HasMapPin accepts, and
 * turns mouse positions on that picture into a hovered and a selected group. Drawing and hit
 * testing ask the same HasMapPin, so a group without a pin cannot be hit. A click runs the hit
 * test, then SelectGroup, then OnGroupSelected. The selection is kept in the GCityMap passed in,
 * not in the frame, and DrawCity reads it for the halo. Selecting draws nothing by itself: the
 * halo moves at the next DrawCity.
 */
#include "shell/Map.h"

#include <memory>

#include "foundation/Cursors.h"
#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

const TColor OccupantFrameColour = 13562879; // light yellow around the gang's icons
const int HaloPixels = 46;
const int OccupantPixels = 16;

// City counts from 1 and Cities from 0, so city 1 reads Cities[0]. The range check comes first
// because a city of 0 or beyond CityCount would read outside the table; such a group counts as not
// fixed.
bool IsFixedGroupOf(const GGroup* group) {
    if (group->City < 1 || group->City > static_cast<uint32_t>(CityCount)) return false;
    const GCityInfo& city = Cities[group->City - 1];
    return group->Id == city.CrewGroupId || group->Id == city.GarageGroupId || group->Id == city.HideoutGroupId;
}

bool IsFixedKind(const GGroup* group) {
    return group->Kind == GroupCrew || group->Kind == GroupGarage || group->Kind == GroupHideout;
}

} // namespace

// Being fixed is tested both by kind and by the ids its city lists, and either one is enough to
// deny the pin.
bool HasMapPin(const GGroup* group) {
    if (group == nullptr) return false;
    if (group->City != static_cast<uint32_t>(CurrentCity) || group->Hidden) return false;
    return !IsFixedKind(group) && !IsFixedGroupOf(group);
}

// The right and bottom bounds are exclusive: with left at 100, x from 100 to 132 hits, which makes
// the 33 pixels. Where pins overlap, the lower index in Groups wins.
GGroup* FindGroupAtPoint(int x, int y) {
    for (int32_t i = 0; i < GroupCount; ++i) {
        GGroup* g = Groups[i];
        if (!HasMapPin(g)) continue;
        int left = MapCellPixels * g->PinX + PinInset, top = MapCellPixels * g->PinY + PinInset;
        if (x >= left && x < left + PinHitPixels && y >= top && y < top + PinHitPixels) return g;
    }
    return nullptr;
}

TfMap::TfMap(TComponent* AOwner, GCityMap& map)
    : TFrame(AOwner), Map(map), selection(new TBitmap), selectionMask(new TBitmap) {
    Name = "fMap";
    SetBounds(Left, Top, MapFramePixels, MapFramePixels);
    Color = WindowColour;
    Font->Name = "Arial";
    Font->SetHeight(-10);
    Font->Color = clMaroon;
    VertScrollBar->Visible = false;

    imgMap = new TImage(this);
    imgMap->Name = "imgMap";
    imgMap->SetParent(this);
    imgMap->SetBounds(0, 0, MapFramePixels, MapFramePixels);
    imgMap->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        imgMapMouseDown(s, b, sh, x, y);
    };
    imgMap->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { imgMapMouseMove(s, sh, x, y); };

    Map.ResetSelection();
    Cursor = crMain;
    imgMap->Cursor = crMain;
    LoadImage(selection, "selmap");
    LoadImage(selectionMask, "selmap_a");
}

// The two bitmaps have no owner component, so they are deleted here; Map belongs to whoever passed
// it in.
TfMap::~TfMap() {
    delete selection;
    delete selectionMask;
}

// The base is rebuilt only when the city changes; pins, halo and icons go on the image's own
// bitmap, so the base stays free of them and can start the next drawing.
void TfMap::DrawCity(TObject*) {
    if (cityBase.Empty() || cityBaseOf != CurrentCity) {
        cityBase.SetSize(MapFramePixels, MapFramePixels);
        cityBase.SetPixelFormat(pf32bit);
        TCanvas* base = cityBase.Canvas();
        base->Brush.Color = WindowColour;
        base->Brush.Style = bsSolid;
        base->FillRect(Rect(0, 0, MapFramePixels, MapFramePixels));
        TBitmap city;
        LoadNumberedImage(&city, "city", CurrentCity);
        base->Draw(MapPictureInset, MapPictureInset, &city);
        base->Brush.Color = FrameColour;
        base->FrameRect(Rect(0, 0, MapFramePixels, MapFramePixels));
        cityBaseOf = CurrentCity;
    }
    // The map's own picture takes the base's pixels and copies them once, at the first pin drawn on it.
    TBitmap& map = *imgMap->Picture->Bitmap();
    map.SharePixels(cityBase);
    TCanvas* canvas = map.Canvas();

    // One strip per group kind at most; most pins share a few.
    std::unique_ptr<TBitmap> strips[GroupKindCount + 1];
    // Kind is used directly as the index, hence the extra slot; the array keeps the frame that
    // LoadMapIcon gave along with each strip.
    int32_t frames[GroupKindCount + 1] = {};
    TBitmap icon;
    icon.SetSize(PinPixels, PinPixels);
    for (int32_t i = 0; i < GroupCount; ++i) {
        GGroup* g = Groups[i];
        if (!HasMapPin(g)) continue;
        int cx = MapCellPixels * g->PinX, cy = MapCellPixels * g->PinY;
        // A kind beyond the arrays gets no icon, yet its halo and occupants are still drawn below.
        if (g->Kind <= GroupKindCount) {
            if (!strips[g->Kind]) {
                strips[g->Kind] = std::make_unique<TBitmap>();
                LoadMapIcon(g, true, strips[g->Kind].get(), frames[g->Kind]);
            }
            TBitmap* strip = strips[g->Kind].get();
            // A strip that stayed empty keeps its slot, so loading is not tried again for the
            // other groups of that kind in this drawing.
            if (!strip->Empty()) {
                icon.SetTransparent(false);
                icon.Canvas()->CopyRect(Rect(0, 0, PinPixels, PinPixels), strip->Canvas(),
                                        Bounds(PinPixels * frames[g->Kind], 0, PinPixels, PinPixels));
                icon.SetTransparent(true);
                canvas->Draw(cx + PinInset, cy + PinInset, &icon);
            }
        }
        // The halo goes over the pin just drawn and starts 4 pixels left of and above the cell's
        // corner; selectionMask gives its shape and selection its colours.
        if (g == Map.SelectedGroup)
            AlphaBlendBitmap(&map, cx - 4, cy - 4, 255, selectionMask, HaloPixels, HaloPixels, 0, 0, clBlack,
                             selection);
        {
            int n = 0;
            DrawOccupants(&map, g->Id, cx, cy + 21, n);
            if (n > 0) {
                canvas->Brush.Color = OccupantFrameColour;
                canvas->Brush.Style = bsSolid;
                // One pixel outside the icons on each side. With n = 3 the icons start at cx, cx +
                // 4 and cx + 8, the last ends before cx + 24, and the frame's right bound is cx +
                // 4 * 3 + 13 = cx + 25.
                canvas->FrameRect(Rect(cx - 1, cy + 20, cx + 4 * n + 13, cy + 38));
            }
        }
    }
    imgMap->Invalidate();
}

// Continues the row from the n it is given, so the caller sets n to 0 for a new row. Later icons
// overlap earlier ones, leaving a 4 pixel strip of each visible. A group id of 0 draws nothing, so
// cars and persons whose GroupId is 0 are not gathered.
void TfMap::DrawOccupants(TBitmap* target, uint32_t groupId, int x, int y, int& n) {
    if (groupId == 0 || target == nullptr) return;
    TCanvas* canvas = target->Canvas();
    TBitmap picture;
    // The inset shrinks a car to 15 x 15, against 16 x 16 for a person. An empty picture still
    // gets its frame and takes its place in the row.
    auto draw = [&](const GGameObject* object, int inset) {
        int32_t frame = 0;
        DrawPicture(object, true, &picture, frame);
        int left = x + 4 * n;
        if (!picture.Empty())
            canvas->CopyRect(Rect(left + inset, y, left + OccupantPixels, y + OccupantPixels - inset), picture.Canvas(),
                             Rect(PinPixels * frame, 0, PinPixels * frame + PinPixels, picture.Height()));
        canvas->Brush.Color = FrameColour;
        canvas->Brush.Style = bsSolid;
        canvas->FrameRect(Rect(left, y, left + OccupantPixels, y + OccupantPixels));
        ++n;
    };
    for (int32_t i = 0; i < CarCount; ++i)
        if (Cars[i]->GroupId == groupId && Cars[i]->GangOwned) draw(Cars[i], 1);
    for (int32_t i = 0; i < PersonCount; ++i)
        if (Persons[i]->GroupId == groupId) draw(Persons[i], 0);
}

void TfMap::HitTestGroup(int x, int y) { HoverGroup = FindGroupAtPoint(x, y); }

// The selection is set before the event is raised, so a listener reads the new group from Map. A
// refused fixed group leaves the old selection and raises nothing.
void TfMap::SelectGroup(GGroup* group) {
    if (group != nullptr && (IsFixedKind(group) || IsFixedGroupOf(group))) return;
    Map.SelectedGroup = group;
    if (OnGroupSelected) OnGroupSelected(this);
}

void TfMap::ClearSelection(bool notify) {
    Map.SelectedGroup = nullptr;
    if (notify && OnGroupSelected) OnGroupSelected(this);
}

// Compares pointers only, and has to be called while the group still exists. The hint goes too, as
// it holds the group's name.
void TfMap::LetGoOf(const GGroup* group) {
    if (group == nullptr) return;
    if (Map.SelectedGroup == group) Map.ResetSelection();
    if (HoverGroup == group) {
        HoverGroup = nullptr;
        imgMap->Hint = "";
    }
}

// Tests the point again instead of relying on the last move. A click beside the pins gives null
// and so clears the selection; the sound plays either way.
void TfMap::imgMapMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    HitTestGroup(X, Y);
    SelectGroup(HoverGroup);
    if (SoundManager) SoundManager->Play(SndSelect, 0);
}

void TfMap::imgMapMouseMove(TObject*, TShiftState, int X, int Y) {
    GGroup* before = HoverGroup;
    HitTestGroup(X, Y);
    AnsiString hint = HoverGroup ? HoverGroup->GetName() : AnsiString();
    // Comparing the text as well as the pointer lets a renamed group update its hint while the
    // pointer stays on it; otherwise moves within one pin leave the application's hint alone.
    if (HoverGroup == before && imgMap->Hint == hint) return;
    imgMap->Hint = hint;
    if (Application) Application->SetHint(hint);
}
