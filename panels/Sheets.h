// The information sheet: a small dialog with a caption and one word-wrapped text explaining a game value with
// its current figures. Each sheet's words come from a plain builder returning caption and text, so they are
// read without a window; the form's Show operations play the page sound, fill the sheet and show it.
#pragma once

#include "foundation/SkinnedForm.h"
#include "platform/Controls.h"
#include "world/Objects.h"

class GCityMap;

struct TSheetText {
    AnsiString Caption;
    AnsiString Text;
};

TSheetText PoliceReadinessSheet(const GCityMap& map);
TSheetText PhysicalDefenseSheet();
TSheetText ElectronicDefenseSheet();
TSheetText GangThreatSheet(const GMiscPlace& gang);
TSheetText PersonSheet(const GPerson& person);
TSheetText CrimeStatisticsSheet(const GHighScore& record);
TSheetText LeadershipSheet(const GPerson& person);
TSheetText RespectSheet(const GPerson& person);
TSheetText SkillSheet(const GPerson& person, int32_t skill);
TSheetText DifficultySheet();
TSheetText ModeSheet();
TSheetText ProfessionSheet();
TSheetText DailyExpensesSheet();
TSheetText CarConditionSheet();
TSheetText CarSpeedSheet(const GCar& car);
TSheetText MovementSpeedSheet(const GGroup& group);
TSheetText GroupSafetySheet(const GGroup& group);

// The crime lines of twelve crime counters (entry 0 unused), in the sheet's order, each ending in a line feed.
AnsiString FormatCrimeStatistics(const uint32_t* counters);

class TfrmDebts : public TSkinnedForm {
public:
    explicit TfrmDebts(TComponent* AOwner);

    TSpeedButton* btnOk;
    AnsiString SheetText;

    // Each shows the sheet modally and returns the modal result; those that take a person return mrCancel
    // without showing anything for null.
    TModalResult ShowPoliceReadinessInfo(const GCityMap& map);
    TModalResult ShowPhysicalDefenseInfo();
    TModalResult ShowElectronicDefenseInfo();
    TModalResult ShowGangThreatInfo(const GMiscPlace* gang);
    TModalResult ShowPersonInfo(const GPerson* person);
    TModalResult ShowCrimeStatistics(const GHighScore& record);
    TModalResult ShowLeadershipInfo(const GPerson* person);
    TModalResult ShowRespectInfo(const GPerson* person);
    TModalResult ShowSkillInfo(const GPerson* person, int32_t skill);
    TModalResult ShowDifficultyInfo();
    TModalResult ShowModeInfo();
    TModalResult ShowProfessionInfo();
    TModalResult ShowDailyExpenses();
    TModalResult ShowCarConditionInfo();
    TModalResult ShowCarSpeedInfo(const GCar* car);
    TModalResult ShowMovementSpeedInfo(const GGroup* group);
    TModalResult ShowGroupSafetyInfo(const GGroup* group);

    void btnOkClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);

protected:
    void PaintOver(TBitmap& picture) override;

private:
    TModalResult Present(const TSheetText& sheet);
};

// The sheet the caller made and shows; null when none is open.
extern TfrmDebts* frmDebts;
