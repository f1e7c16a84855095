/*
 * One dialog serves four purposes, and the mode given to SetMode decides its picture, texts,
 * prices and selectable pins. A press on the map runs HitTestPins, copies the hovered pin into the
 * choice and calls UpdateInfo, which prices the trip and shows the OK button only while something
 * is picked. btnOkClick checks the cash, announces the departure and clears Cancelled. The
 * TfrmMain methods at the end call SetMode before ShowModal, then read Cancelled and the choice to
 * carry out the trip, the switch or the retirement.
 */
#include "shell/Location.h"

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Msgbox.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "panels/Objectinfo.h"
#include "platform/core/System.h"
#include "rules/Utilities.h"
#include "shell/Main.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Sounds.h"
#include "world/State.h"

TfrmLocation* frmLocation = nullptr;

// Entry i belongs to city i + 1, because 0 stands for no city; the destination tables count the
// same way. Points are top-left corners before MapTop is added, so the first pin, at 48, 156, is
// painted at 48, 176. An entry's pin and label must stay at the same index.
const GPoint CityPins[TravelCities] = {{48, 156},  {164, 220}, {32, 188}, {260, 232},
                                       {256, 124}, {288, 104}, {164, 156}};
const GPoint CityLabels[TravelCities] = {{44, 172},  {148, 236}, {8, 204},  {256, 248},
                                         {208, 140}, {276, 120}, {140, 172}};
const GPoint DestinationPins[RetireDestinations] = {{60, 240}, {176, 112}, {188, 200}, {272, 192}};
const GPoint DestinationLabels[RetireDestinations] = {{78, 240}, {108, 128}, {156, 216}, {248, 208}};

namespace {

const TColor ChosenNameColour = 598916;
// Side of the square around a pin's point that reacts to the mouse.
const int PinSize = 16;

void Play(int32_t number) {
    if (SoundManager) SoundManager->Play(static_cast<uint8_t>(number), 0);
}

// The narration holds the departure line on screen this long.
const uint32_t DepartureWait = 1000;
void PauseNarration() {
    if (SoundManager) SoundManager->Pause(DepartureWait);
}

void Warn(const AnsiString& text) { ShowMsgBox(text, GameCaption, MB_ICONWARNING); }

} // namespace

// A person is counted through the city of their group, a car only if it is also GangOwned. With 3
// persons and 2 cars both parts appear with a comma between them; if one count is zero, its part
// and the comma are dropped. Two zeros give a sentence of their own that still names the city.
AnsiString GetCityCrewText(int32_t city) {
    if (city == 0) return "";
    int32_t persons = 0, cars = 0;
    for (int32_t i = 0; i < PersonCount; ++i)
        if (GetGroupCity(Persons[i]->GroupId) == static_cast<uint32_t>(city)) ++persons;
    for (int32_t i = 0; i < CarCount; ++i)
        if (Cars[i]->GangOwned && GetGroupCity(Cars[i]->GroupId) == static_cast<uint32_t>(city)) ++cars;
    if (persons == 0 && cars == 0) return "此地没有伙伴或寄存车辆 —— " + GetCityName(city);
    AnsiString text;
    if (persons > 0) text = IntToStr(persons) + "名伙伴";
    if (persons > 0 && cars > 0) text = text + "，";
    if (cars > 0) text = text + IntToStr(cars) + "辆车";
    return text + "位于" + GetCityName(city);
}

// City 0 is what HitTestPins leaves after a miss, and the three city modes treat it as disabled,
// so a press beside the pins clears the choice just as a press on a disabled pin does.
bool IsPinDisabled(uint8_t mode, int32_t city) {
    switch (mode) {
    case LocationFly:
    case LocationDrive: return city == 0 || city == CurrentCity;
    case LocationSwitch: return city == 0 || !HasCrewInCity(static_cast<uint32_t>(city));
    default: return false;
    }
}

namespace {

using L = TfrmLocation;
// member, name, left, top, width, height, glyph, hint, handler; the OK button's glyph follows the trip.
const TControlRow<L> LocationControls[] = {
    {&L::imgIcon, "imgIcon", 324, 26, 153, 253},
    {&L::btnCancel, "btnCancel", 322, 291, 100, 26, Sheet1(2), "取消", &L::btnCancelClick},
    {&L::btnOk, "btnOk", 222, 291, 100, 26, {}, nullptr, &L::btnOkClick},
};

} // namespace

TfrmLocation::TfrmLocation(TComponent* AOwner) : TSkinnedForm(AOwner, true) {
    Name = "frmLocation";
    BorderStyle = bsNone;
    SetClientSize(483, 321);
    Color = WindowColour;
    KeyPreview = true;
    ShowHint = true;

    MakeControls(this, LocationControls);

    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };
    OnDblClick = [this](TObject* s) { FormDblClick(s); };

    MakeBackground();
    SkinControls(this, LocationControls);
    Cursor = crMain;
    CenterOnMainForm(this);
    frmLocation = this;
}

TfrmLocation::~TfrmLocation() {
    if (frmLocation == this) frmLocation = nullptr;
}

// Has to run before the dialog is shown, since the constructor sets no mode, picture or text. It
// also drops any earlier choice, so the dialog starts with the OK button hidden.
void TfrmLocation::SetMode(uint8_t mode, GGroup* group) {
    Mode = mode;
    Group = group;
    ChosenCity = ChosenDestination = 0;
    // Stays in force for the flight and the retirement; the other two modes replace it.
    const char* picture = "liner";
    switch (mode) {
    case LocationFly:
        Caption = GetCityAirportName(CurrentCity);
        SetupButton(btnOk, 3, "即刻启程前往该城市");
        break;
    case LocationDrive:
        Caption = GetCityName(CurrentCity);
        picture = "highway";
        SetupButton(btnOk, 3, "即刻启程前往该城市");
        break;
    case LocationSwitch:
        Caption = GetCityName(CurrentCity);
        picture = "aerial";
        SetupButton(btnOk, 5, "选择该城为下一步作案据点");
        break;
    default:
        Caption = GetCityAirportName(CurrentCity);
        SetupButton(btnOk, 3, "即刻启程前往该城市");
        break;
    }
    TBitmap* icon = imgIcon->Picture->Bitmap();
    LoadImage(icon, picture);
    if (!icon->Empty()) {
        icon->Canvas()->Brush.Style = bsSolid;
        icon->Canvas()->Brush.Color = FrameColour;
        icon->Canvas()->FrameRect(Rect(0, 0, icon->Width(), icon->Height()));
    }
    // Only btnOkClick sets this to 0, so leaving by the cancel button or Escape counts as
    // cancelled without further work.
    Cancelled = 1;
    UpdateInfo();
}

// Also runs while nothing is picked, so PriceFlight and PriceDrive must cope with city 0. A mode
// without a case here keeps the values GTripPrice starts with.
void TfrmLocation::ComputeTripCost() {
    GTripPrice price;
    const int32_t to = static_cast<int32_t>(ChosenCity);
    switch (Mode) {
    case LocationFly: price = PriceFlight(Group, to); break;
    case LocationDrive: price = PriceDrive(to); break;
    case LocationRetire: price.Cost = RetirementPrice; break;
    default: break;
    }
    Cost = price.Cost;
    Days = price.Days;
}

void TfrmLocation::UpdateInfo() {
    ComputeTripCost();
    // HitTestPins sets at most one of the two hovered values, so at most one choice is nonzero and
    // this single test covers all modes.
    bool picked = ChosenCity != 0 || ChosenDestination != 0;
    switch (Mode) {
    case LocationFly:
        StatusText = picked ? "本次航程您须支付 " + FormatMoney(Cost) + "，作为机票费用。"
                            : AnsiString("选择想要前往的目标城市。");
        break;
    case LocationDrive:
        StatusText = picked ? "预计这次旅程需花费" + IntToStr(Days) + "天。" : AnsiString("选择想要前往的目标城市。");
        break;
    case LocationSwitch:
        StatusText = picked ? AnsiString("要切换到当前选择的城市，请单击“切换”按钮。")
                            : AnsiString("请选择你要切换的目标城市；没有同伴驻留的城市无法作为切换目标。");
        break;
    default:
        StatusText = picked ? "本次行程报价:" + FormatMoney(Cost) + "。祝您旅途愉快，好运常伴！"
                            : AnsiString("经过一段灰色的岁月，你终于还清了所有债务，可以自由选择人生的道路了。如果打算"
                                         "现在退隐，那么本游戏也就此告一段落了。希望您不会在现实生活中重复游戏里经历的"
                                         "酸涩……");
        break;
    }
    CrewText = GetCityCrewText(static_cast<int32_t>(ChosenCity));
    btnOk->Visible = picked;
    btnCancel->Visible = true;
    Invalidate();
}

// Takes map coordinates, so callers subtract MapTop first: a press at window position 50, 180
// becomes 50, 160 and falls within the first city's pin. Both hovered values are reset at the
// start, so a miss leaves them at 0. Where areas overlap, the earlier table entry wins.
void TfrmLocation::HitTestPins(int x, int y) {
    HoveredCity = HoveredDestination = 0;
    // The tiny bitmap exists only to supply a canvas for measuring names. The font size must match
    // the one PaintOver uses for the labels, or the sensitive area would no longer fit the drawn
    // text.
    TBitmap measure;
    measure.SetSize(1, 1);
    TCanvas* canvas = measure.Canvas();
    canvas->Font.Name = "Arial";
    canvas->Font.SetSize(9);
    auto hit = [&](const GPoint& pin, const GPoint& label, const AnsiString& name) {
        if (PointInRect(pin.X, pin.Y, pin.X + PinSize, pin.Y + PinSize, x, y)) return true;
        TPoint extent = canvas->TextExtent(name);
        return PointInRect(label.X, label.Y, label.X + extent.x, label.Y + extent.y, x, y);
    };
    if (Mode == LocationRetire) {
        for (int i = 0; i < RetireDestinations; ++i)
            if (hit(DestinationPins[i], DestinationLabels[i], GetRetireDestinationName(i + 1))) {
                HoveredDestination = static_cast<uint8_t>(i + 1);
                return;
            }
        return;
    }
    for (int i = 0; i < TravelCities; ++i)
        if (hit(CityPins[i], CityLabels[i], GetCityName(i + 1))) {
            HoveredCity = static_cast<uint8_t>(i + 1);
            return;
        }
}

void TfrmLocation::FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Only the left button drags; any other press in the strip is a press on the map like any other.
    if (Button == mbLeft && InCaptionStrip(Y)) {
        TSkinnedForm::FormMouseDown(Sender, Button, Shift, X, Y);
        return;
    }
    HitTestPins(X, Y - MapTop);
    // A miss or a disabled pin clears the choice. In retirement mode the other branch is taken
    // even on a miss, and copying the two zeros has the same effect.
    if (Mode != LocationRetire && IsPinDisabled(HoveredCity)) {
        ChosenCity = ChosenDestination = 0;
    } else {
        ChosenCity = HoveredCity;
        ChosenDestination = HoveredDestination;
    }
    UpdateInfo();
    Play(SndSelect);
}

void TfrmLocation::FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    // While the window is being dragged by its caption, moves belong to the base class and must
    // not change the hovered pin.
    if (CaptionDragRunning()) {
        TSkinnedForm::FormMouseMove(Sender, Shift, X, Y);
        return;
    }
    HitTestPins(X, Y - MapTop);
    // HoveredCity is 0 between pins and throughout retirement mode, which gives an empty hint.
    Hint = GetCityCrewText(HoveredCity);
}

void TfrmLocation::FormDblClick(TObject* Sender) {
    // The OK button is visible only with a pick, so its visibility serves as the test for a valid
    // choice.
    if (btnOk->Visible) btnOkClick(Sender);
}

void TfrmLocation::btnOkClick(TObject*) {
    // Cash equal to the cost is enough: 500 pays for 500, 499 does not. On refusal ModalResult
    // stays unset, so the dialog remains open with its choice and the player can pick another pin.
    if (Cash < Cost) {
        Warn("此次旅行花费共计 " + FormatMoney(Cost) + "，你的现金不足，无法支付。");
        return;
    }
    // Hidden before the messages are processed below, so that the departure line is painted
    // without the buttons.
    btnOk->Hide();
    btnCancel->Hide();
    // A trip's fare is taken by the world once nothing can refuse the trip any more; a retirement pays here.
    if (Mode == LocationRetire) Cash -= Cost;
    switch (Mode) {
    case LocationFly:
    case LocationRetire:
        StatusText = "飞机飞往" +
                     (Mode == LocationFly ? GetCityName(static_cast<int32_t>(ChosenCity))
                                          : GetRetireDestinationName(static_cast<int32_t>(ChosenDestination))) +
                     "...";
        Invalidate();
        // Paints the new StatusText at once; otherwise the sound and the pause would run with the
        // old text still on screen.
        Application->ProcessMessages();
        Play(SndTakeOff);
        PauseNarration();
        break;
    case LocationDrive:
        StatusText = "驾车驶向" + GetCityName(static_cast<int32_t>(ChosenCity)) + "...";
        Invalidate();
        Application->ProcessMessages();
        // The engine sound depends on the car's model, so a missing group or car means neither
        // sound nor pause, and the trip still goes ahead.
        if (Group != nullptr)
            if (GCar* car = Group->GetCar()) {
                Play(GetVehicleDriveSound(car->Model));
                PauseNarration();
            }
        break;
    default: Play(SndSelect); break;
    }
    Cancelled = 0;
    ModalResult = mrOk;
}

void TfrmLocation::btnCancelClick(TObject*) {
    Play(SndConfirm);
    ModalResult = mrCancel;
}

void TfrmLocation::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != VK_ESCAPE) return;
    Key = 0;
    btnCancelClick(Sender);
}

// Draws back to front: texts, then the map, then pins and names over it, and the button glyphs
// last. The map pictures have fixed window positions, while pins and labels are shifted by MapTop,
// the same amount the mouse handlers subtract.
void TfrmLocation::PaintOver(TBitmap& picture) {
    TCanvas* canvas = picture.Canvas();
    canvas->Font.SetSize(10);
    canvas->Font.Color = clBlack;
    DrawTextInRect(canvas, StatusText, 8, 25, 309, 0);
    canvas->Font.SetSize(8);
    canvas->TextOut(6, ClientHeight() - 17, CrewText);

    // One bitmap is reloaded for each pin, so transparency is set again after each load.
    TBitmap pin;
    auto drawPin = [&](const char* name, const GPoint& at) {
        LoadImage(&pin, name);
        pin.SetTransparent(true);
        canvas->Draw(at.X, at.Y + MapTop, &pin);
    };
    canvas->Font.SetSize(9);
    TBitmap map;
    if (Mode != LocationRetire) {
        LoadImage(&map, "map_usa");
        map.SetTransparent(true);
        canvas->Draw(8, 84, &map);
        for (int i = 0; i < TravelCities; ++i) {
            int32_t city = i + 1;
            const char* name = "pin_unfocused";
            TColor colour = clNavy;
            // The disabled state is tested before the chosen one, so a city that cannot be picked
            // is always grey.
            if (IsPinDisabled(city)) {
                name = "pin_disabled";
                colour = clGray;
            } else if (ChosenCity == static_cast<uint32_t>(city)) {
                name = "pin_focused";
                colour = ChosenNameColour;
            }
            drawPin(name, CityPins[i]);
            canvas->Font.Color = colour;
            canvas->TextOut(CityLabels[i].X, CityLabels[i].Y + MapTop, GetCityName(city));
        }
    } else {
        LoadImage(&map, "map_world");
        canvas->Draw(60, 100, &map);
        for (int i = 0; i < RetireDestinations; ++i) {
            bool chosen = ChosenDestination == static_cast<uint32_t>(i + 1);
            drawPin(chosen ? "pin_focused" : "pin_unfocused", DestinationPins[i]);
            canvas->Font.Color = clNavy;
            canvas->TextOut(DestinationLabels[i].X, DestinationLabels[i].Y + MapTop, GetRetireDestinationName(i + 1));
        }
    }
    PaintButtonGlyph(canvas, btnOk);
    PaintButtonGlyph(canvas, btnCancel);
}

// ---------------------------------------------------------------------------------------------------------------
// The main window's travel operations.

void TfrmMain::FlyToCity() {
    // The check comes before the dialog, so a null crew ends the command before Busy is set or a
    // sound starts.
    GGroup* crew = CheckFlight();
    if (crew == nullptr || Busy) return;
    Busy = true;
    Play(SndAirport);
    ModalDialog<TfrmLocation> dialog(this);
    dialog->SetMode(LocationFly, crew);
    dialog->ShowModal();
    // The choice is read while the dialog still exists; Free comes afterwards.
    if (!dialog->Cancelled) ShowTrip(::Fly(crew, static_cast<int32_t>(dialog->ChosenCity)));
    // Outside the condition above, so the airport sound stops after a cancelled dialog as well.
    if (SoundManager) SoundManager->Stop(static_cast<uint8_t>(SndAirport));
    dialog.Free();
    Busy = false;
}

void TfrmMain::DriveToCity() {
    // The car is taken from the object panel once, before the dialog opens, so the check and the
    // trip use the same car.
    GCar* car = AsCar(ObjectInfo->Object);
    GGroup* crew = CheckDrive(car);
    if (crew == nullptr || Busy) return;
    Busy = true;
    ModalDialog<TfrmLocation> dialog(this);
    dialog->SetMode(LocationDrive, crew);
    dialog->ShowModal();
    if (!dialog->Cancelled) ShowTrip(::Drive(crew, car, static_cast<int32_t>(dialog->ChosenCity)));
    dialog.Free();
    Busy = false;
}

// The two requests are independent, and an outcome may carry both. The action runs first, so the
// status update that follows shows its results.
void TfrmMain::ShowTrip(const GObjectInfoOutcome& o) {
    if (o.Ask == GObjectInfoOutcome::PerformAction) PerformAction(o.Action, o.Crew, true, o.Target);
    if (o.StatusUpdate) UpdateStatus();
}

void TfrmMain::btnSwitchClick(TObject*) {
    if (Busy) return;
    Busy = true;
    ModalDialog<TfrmLocation> dialog(this);
    dialog->SetMode(LocationSwitch, nullptr);
    dialog->ShowModal();
    if (!dialog->Cancelled) {
        // Changes only which city is current: no fare is charged and no trip is run. The
        // assignment must precede the refresh, so that the panels and the status are rebuilt for
        // the new city.
        CurrentCity = static_cast<int32_t>(dialog->ChosenCity);
        RefreshPanels(PanelsAfterChange);
        UpdateStatus();
    }
    dialog.Free();
    Busy = false;
}

void TfrmMain::Retire() {
    // Debts are checked before the dialog opens, so a debtor never reaches the point where
    // btnOkClick takes the price.
    if (HasDebtToPay()) {
        Warn("人在江湖，身不由己..." + GetHeroName() + "，你得先偿还现有的一切债务之后才能退隐，否则债主不会放过你。");
        return;
    }
    ModalDialog<TfrmLocation> dialog(this);
    dialog->SetMode(LocationRetire, nullptr);
    dialog->ShowModal();
    if (!dialog->Cancelled) {
        // The price has already left Cash by now; updating and painting here lets the main window
        // show the reduced sum before GameOver takes over.
        UpdateStatus();
        Application->ProcessMessages();
        GameOver(true, static_cast<int32_t>(dialog->ChosenDestination));
    }
}
