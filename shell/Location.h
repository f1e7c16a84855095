// The travel dialog: a map with pins on which the player picks a city to fly or drive to, the city the main
// window shows, or a destination abroad to retire to; it shows the trip's price (world/Travel.h), takes the
// price of a retirement and narrates the departure. Which pins can be picked is a plain rule beside the form.
#pragma once

#include <cstdint>

#include "foundation/SkinnedForm.h"
#include "platform/Controls.h"
#include "world/Travel.h"

class GGroup;

enum TLocationMode : uint8_t { LocationFly = 1, LocationDrive = 2, LocationSwitch = 3, LocationRetire = 4 };

const int32_t RetireDestinations = 4;
const int32_t MapTop = 20; // the map and its pins are drawn this much lower than their points say

struct GPoint {
    int32_t X;
    int32_t Y;
};
extern const GPoint CityPins[TravelCities];
extern const GPoint CityLabels[TravelCities];
extern const GPoint DestinationPins[RetireDestinations];
extern const GPoint DestinationLabels[RetireDestinations];

// What the gang has in the city: its persons and its own cars; empty for city 0.
AnsiString GetCityCrewText(int32_t city);
// A pin that cannot be picked in that mode: no city, the city the gang stands in (fly and drive), a city
// without crew members (switch); no destination is ever disabled.
bool IsPinDisabled(uint8_t mode, int32_t city);

class TfrmLocation : public TSkinnedForm {
public:
    explicit TfrmLocation(TComponent* AOwner);
    ~TfrmLocation() override;

    TImage* imgIcon;
    TSpeedButton* btnCancel;
    TSpeedButton* btnOk;

    AnsiString StatusText;
    AnsiString CrewText;
    uint8_t HoveredCity = 0;
    uint8_t HoveredDestination = 0;
    uint8_t Mode = 0;
    GGroup* Group = nullptr; // the group that travels (fly and drive)
    uint32_t ChosenCity = 0;
    uint32_t ChosenDestination = 0;
    int32_t Cost = 0;
    int32_t Days = 1;
    uint8_t Cancelled = 1;

    void SetMode(uint8_t mode, GGroup* group);
    void UpdateInfo();
    void ComputeTripCost();
    void HitTestPins(int x, int y);
    bool IsPinDisabled(int32_t city) const { return ::IsPinDisabled(Mode, city); }

    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    // A press below the caption strip picks a pin, and a move hovers one.
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
    void FormDblClick(TObject* Sender);

protected:
    void PaintOver(TBitmap& picture) override;
};

// Set while the dialog exists.
extern TfrmLocation* frmLocation;
