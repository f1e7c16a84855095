// The city map frame: the current city as a 360 x 360 picture with a pin for every visible map group, the
// hovered group's name as the hint and a click to select a group. It shows the world's map it is given, whose
// selection it sets; the map's placement grid, generation and simulation are the world's own.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "world/CityMap.h"

class GGroup;

const int MapFramePixels = 360;
// The rectangle around a pin that a point hits, both edges inclusive: 33 pixels each way.
const int PinHitPixels = 33;

// True when the group has a pin on the current city's map: in the current city, not hidden, and none of the
// city's three fixed groups (crew, garage, hideout).
bool HasMapPin(const GGroup* group);
// The first group in list order whose pin holds the point of the map picture; null when none.
GGroup* FindGroupAtPoint(int x, int y);

class TfMap : public TFrame {
public:
    TfMap(TComponent* AOwner, GCityMap& map);
    ~TfMap() override;

    GCityMap& Map; // the map shown; not owned

    TImage* imgMap;

    GGroup* HoverGroup = nullptr; // not owned
    TNotifyEvent OnGroupSelected;

    // Renders the current city into imgMap: the picture, the pins, the selection halo, the gang's icons.
    void DrawCity(TObject* host);
    // The gang's cars and then its persons in the group, a row of small icons 4 pixels apart; n counts them.
    void DrawOccupants(TBitmap* target, uint32_t groupId, int x, int y, int& n);
    void HitTestGroup(int x, int y);
    // A fixed group is never selected; null clears the selection. Raises OnGroupSelected.
    void SelectGroup(GGroup* group);
    void ClearSelection(bool notify);
    // A group the world is about to free is neither selected nor under the pointer; nothing is raised.
    void LetGoOf(const GGroup* group);

    void imgMapMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void imgMapMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

private:
    TBitmap* selection;
    TBitmap* selectionMask;
    // The field, the city's picture and the frame, drawn once for the city they show; each drawing of the map
    // starts from them.
    TBitmap cityBase;
    int32_t cityBaseOf = 0;
};
