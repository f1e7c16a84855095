/*
 * Tests the information sheets in two layers. The sheet functions turn game state into a caption
 * and text, so most tests set a few fields and compare strings, whole where order and missing
 * lines matter. TfrmDebts shows such a text as a modal form; its tests set driver.OnModal before
 * the call, because the call returns just after the sheet is closed. The sheets read game-wide
 * figures such as the day, the current city and the city table, so the fixture saves those before
 * it sets its own and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "panels/Sheets.h"
#include "rules/Utilities.h"
#include "shell/DialogShots.h"
#include "support/PaintedRows.h"
#include "support/RecordingSound.h"
#include "support/WorldFixture.h"
#include "world/CityMap.h"
#include "world/Game.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// Keeps the game-wide figures the sheets read, and puts them back.
struct SavedGame {
    // These initializers copy the globals as the object is constructed. An array cannot be copied
    // this way, so the constructor body copies the city table.
    int32_t city = CurrentCity, day = GameDay, difficulty = Difficulty;
    bool advanced = AdvancedMode, cheat = CheatUsed;
    GCityInfo cities[CityCount];
    SavedGame() { std::copy(Cities, Cities + CityCount, cities); }
    // Restoring in the destructor also covers a test that stops early at a failed assertion.
    ~SavedGame() {
        CurrentCity = city, GameDay = day, Difficulty = difficulty, AdvancedMode = advanced, CheatUsed = cheat;
        std::copy(cities, cities + CityCount, Cities);
    }
};

class Sheets : public WorldTest {
protected:
    // As a member it is constructed before SetUp runs, so it holds the figures from before the
    // fixture changed them, and it is destroyed after the test has finished.
    SavedGame saved;
    void SetUp() override {
        WorldTest::SetUp();
        // City numbers start at 1 and the table at 0, so city c is Cities[c - 1]. Readiness is ten
        // times the number, which makes a wrong or misplaced city visible: city 4 must show 40.
        // The figures are set after SetupCity, so that it cannot overwrite them.
        for (int32_t c = 1; c <= CityCount; ++c) {
            SetupCity(c);
            Cities[c - 1].PoliceReadiness = 10 * c;
            Cities[c - 1].MinPoliceReadiness = 5;
        }
        CurrentCity = 3;
        GameDay = 20;
    }
};

TEST_F(Sheets, PoliceReadinessAtTheMinimumListsTheOtherCitiesInOrder) {
    // Index 2 is city 3, the current one. Its readiness of 5 equals the minimum, which brings the
    // sentence that it can go no lower.
    Cities[2].PoliceReadiness = 5;
    auto map = std::make_unique<GCityMap>();
    TSheetText s = PoliceReadinessSheet(*map);
    EXPECT_EQ(s.Caption, GetCityName(3) + "城市档案");
    AnsiString others;
    // The expected list leaves out city 3, whose figure stands at the top of the sheet. It runs
    // from city 1 with 10 to city 7 with 70.
    for (int32_t c : {1, 2, 4, 5, 6, 7}) others += GetCityName(c) + ": " + IntToStr(10 * c) + "\n";
    EXPECT_EQ(s.Text,
              "你在这个城市的警方通缉指数为 5.\n这已是当前所能达到的最低水平了。\n\n"
              "如果该指数上升到80，你很可能有幸在电视中见到自己的尊容。指数越高，被当地警方设伏围捕的可能性越大。"
              "\n\n明日围捕概率: 2%.\n\n在其他城市的通缉指数:\n" +
                  others);
    // At 30 the figure is above the minimum of 5, so the sheet names that minimum instead.
    Cities[2].PoliceReadiness = 30;
    EXPECT_NE(PoliceReadinessSheet(*map).Text.find("此地的最低水平为5.\n\n"), AnsiString::npos);
}

TEST_F(Sheets, HeroSheetHasDifficultyModeAndCheatButNoPayLines) {
    GGroup* crew = MakeGroup(GroupCrew, 3);
    GPerson* hero = MakePerson(crew, 1);
    hero->Hero = 1;
    hero->Name = "老周";
    hero->Profession = ProfessionGunman;
    hero->Arrests = 2;
    // Counter 1 supplies the line for stolen cars and counter 8 the one for bank robberies; the
    // counters left alone give no line.
    hero->CrimeCounters[1] = 3;
    hero->CrimeCounters[8] = 1;
    Difficulty = 2;
    AdvancedMode = false;
    CheatUsed = true;
    const uint32_t months = GetSentenceMonths(hero->CrimeCounters);
    // The sentence line is expected below, so the test first makes sure that these crimes lead to
    // one.
    ASSERT_NE(months, 0u);
    TSheetText s = PersonSheet(*hero);
    EXPECT_EQ(s.Caption, "个人信息");
    // Comparing the whole text also proves what is missing: the hero's sheet has no hiring day and
    // no wage.
    EXPECT_EQ(s.Text, hero->GetTitle() +
                          "\n\n游戏主角，为了还债而\"拼搏\"。\n\n职业: " + GetProfessionName(ProfessionGunman) +
                          "\n被捕次数: 两次\n下次就得蹲监狱了。\n\n盗取车辆数: 3\n打劫银行次数: 1\n预计判刑期限: " +
                          IntToStr(months) + " 个月\n\n游戏难度: " + GetDifficultyName(2) +
                          "\n游戏模式: 简略\n作弊模式: 开启\n");
}

TEST_F(Sheets, CrewMemberSheetShowsHireDayPayAndArrests) {
    GGroup* crew = MakeGroup(GroupCrew, 3);
    GPerson* member = MakePerson(crew, 2);
    // The hiring day is counted back from day 20, set by the fixture: 20 is today, 19 yesterday,
    // and 13 gives 20 - 13 = 7 days ago.
    struct Case {
        const char* name;
        uint32_t hireDay, arrests;
        const char* hired;
        const char* arrested;
    } cases[] = {
        {"today, never caught", 20, 0, "入伙时间: 今日\n", "被捕次数: 无\n\n"},
        {"yesterday, once", 19, 1, "入伙时间: 昨天\n", "被捕次数: 一次\n\n"},
        {"days ago, three times", 13, 3, "入伙时间: 7天前\n", "被捕次数: \n"},
    };
    member->Wage = 150;
    // For a hired member the sheet prints Money as the total wages paid so far.
    member->Money = 900;
    for (const Case& c : cases) {
        member->HireDay = c.hireDay;
        member->Arrests = c.arrests;
        AnsiString text = PersonSheet(*member).Text;
        // The pieces are searched for as one joined string, so their order and the line breaks
        // between them are tested too.
        EXPECT_NE(text.find(AnsiString(c.hired) + "薪水: " + FormatMoney(150) +
                            " / 天\n累计支付薪水: " + FormatMoney(900) + "\n" + c.arrested + "尚无案底。\n\n"),
                  AnsiString::npos)
            << c.name;
        EXPECT_EQ(text.find("游戏难度"), AnsiString::npos) << c.name;
    }
}

TEST_F(Sheets, DailyExpensesEmptyAndFull) {
    // This must come before any group is made, as it checks the text for a world without expenses.
    EXPECT_EQ(DailyExpensesSheet().Text, "没有支出款项纪录。\n");
    GGroup* crew = MakeGroup(GroupCrew, 1);
    MakePerson(crew, 1)->Hero = 1;
    GPerson* paid = MakePerson(crew, 2);
    paid->Name = "阿明";
    paid->Wage = 200;
    // Neither this member nor the hero is given a wage, and neither may appear in the expected
    // text.
    MakePerson(crew, 3)->Name = "白干";
    GGroup* hospital = MakeGroup(GroupHospital, 1);
    hospital->Name = "圣心医院";
    hospital->PriceBase = 100;
    GPerson* patient = MakePerson(hospital, 4);
    patient->Name = "伤员";
    GGroup* garage = MakeGroup(GroupGarage, 2);
    garage->Name = "车库";
    garage->PriceBase = 40;
    MakeCar(garage, 1)->Name = "旧车";
    // The fees are asked from the groups rather than written here, so the test follows the pricing
    // rule. They must be above 0 for the two rent lines to show a real charge.
    const int32_t hospitalFee = hospital->GetServicePrice(), garageFee = garage->GetServicePrice();
    ASSERT_GT(hospitalFee, 0);
    ASSERT_GT(garageFee, 0);
    // Wages come first, then the patient's bed, then the car's place. The city in each rent line
    // is the one its group was made in, 1 for the hospital and 2 for the garage.
    EXPECT_EQ(DailyExpensesSheet().Text, "每日支付给阿明: " + FormatMoney(200) + "\n租 圣心医院 于 " + GetCityName(1) +
                                             " 安置伤员: " + FormatMoney(hospitalFee) + "\n租 车库 于 " +
                                             GetCityName(2) + " 存放旧车: " + FormatMoney(garageFee) + "\n");
}

TEST_F(Sheets, MovementOnFootAndLeadershipWithoutLeader) {
    GGroup* crew = MakeGroup(GroupCrew, 3);
    GPerson* walker = MakePerson(crew, 1);
    crew->Update();
    // Two nulls ask for the speed with nothing to help or hinder it, which is what a crew without
    // a car should show.
    const int32_t speed = GetMoveSpeed(nullptr, nullptr);
    EXPECT_EQ(MovementSpeedSheet(*crew).Text, "步行状态下，移动速度不会受到任何技能或工具的影响。\n\n"
                                              "移动速度决定了每回合角色移动的距离。\n\n实际移动速度: " +
                                                  IntToStr(speed) + "～" + IntToStr(RangeTop(speed)));
    // Three states are compared: a crew as updated, a crew whose leader id is 0, and a person
    // whose group id is 0. The last gives the general part alone.
    const AnsiString general = LeadershipSheet(*walker).Text;
    crew->Derived.LeaderId = 0;
    EXPECT_TRUE(LeadershipSheet(*walker).Text.ends_with("当前团伙中没有头目，团伙行动不受领导力的影响。"));
    walker->GroupId = 0;
    const AnsiString alone = LeadershipSheet(*walker).Text;
    EXPECT_TRUE(alone.ends_with("头目的领导力数值将根据行动的成败而产生变化。\n\n"));
    // The sheet for a member in a crew must begin with that general part, so belonging to a group
    // just adds text at the end.
    EXPECT_EQ(general.substr(0, alone.size()), alone);
}

TEST_F(Sheets, CrimeLinesFollowTheSheetOrderAndSkipZeroes) {
    GHighScore record{};
    // The expected lines run 1, 10, 5, so the sheet keeps an order of its own and not that of the
    // indexes. A record of zeroes gives an empty text.
    record.CrimeCounts[5] = 2;
    record.CrimeCounts[10] = 1;
    record.CrimeCounts[1] = 4;
    EXPECT_EQ(CrimeStatisticsSheet(record).Text, "盗取车辆数: 4\n击毙或伤害的平民人数: 1\n窃得路人钱包数: 2\n");
    EXPECT_EQ(CrimeStatisticsSheet(GHighScore{}).Text, "");
}

TEST_F(Sheets, FormPlaysThePageSoundShowsAndClosesOnEsc) {
    RecordingSoundManager sound;
    TDriver driver;
    TfrmDebts sheet(nullptr);
    int shown = 0;
    driver.OnModal = [&](TForm* modal) {
        ++shown;
        EXPECT_EQ(modal->Caption, "物理防御等级");
        driver.Key(VK_ESCAPE);
    };
    // Escape closes the sheet with mrOk, as its OK would. A missing person returns mrCancel
    // without opening, so the count stays at 1 and the sounds are those of the first call.
    EXPECT_EQ(sheet.ShowPhysicalDefenseInfo(), mrOk);
    EXPECT_EQ(sheet.ShowPersonInfo(nullptr), mrCancel);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(sound.Played, (std::vector<int>{SndOpenPage, SndConfirm}));
}

// The sheet with its skin in reach, to tell what its painting put over the skin.
struct SheetOverItsSkin : TfrmDebts {
    using TfrmDebts::TfrmDebts;
    using TSkinnedForm::Background;
};

// What the sheet paints where, read off its capture: the black frame and caption lines of its skin, the white
// caption at (6, 5), the text in black from (16, 32) within its 320 pixels, the glyph of its button.
TEST_F(Sheets, PaintsItsCaptionTextAndButtonWhereTheSheetGivesThem) {
    GGroup* crew = MakeGroup(GroupCrew, 3);
    GPerson* member = MakePerson(crew, 2);
    member->Name = "阿飞";
    member->Wage = 120;
    member->HireDay = 18;
    member->CrimeCounters[1] = 2;
    TDriver driver;
    SheetOverItsSkin sheet(nullptr);
    TBitmap shot;
    // The sheet is on screen just during the call below, so its picture is kept in a bitmap
    // declared outside.
    driver.OnModal = [&](TForm* modal) {
        ASSERT_TRUE(driver.Capture(modal, shot));
        driver.Key(VK_ESCAPE);
    };
    sheet.ShowPersonInfo(member);
    ASSERT_EQ(shot.Width(), 345);
    const TBitmap* glyph = sheet.btnOk->Glyph();
    ASSERT_FALSE(glyph->Empty());
    // The sheet is 345 by 435, so its last column is 344 and its last row 434. The text spans 16
    // to 335, and the 8 columns from 336 up to the frame must show bare skin. The glyph's corner
    // pixels give its place: 243 + 97 = 340 and 407 + 23 = 430.
    const PaintedRow rows[] = {
        RunAcross("the skin's frame, top", 0, 0, 345, clBlack),
        RunDown("the skin's frame, left", 0, 0, 435, clBlack),
        RunDown("the skin's frame, right", 344, 0, 435, clBlack),
        RunAcross("the skin's frame, bottom", 0, 434, 345, clBlack),
        RunAcross("the line over the caption strip", 0, 1, 345, clBlack),
        RunAcross("the line under the caption strip", 0, 21, 345, clBlack),
        SomeIn("the caption, white, from (6, 5)", 6, 5, 80, 14, clWhite),
        AsBelowIn("nothing left of the caption", 1, 2, 5, 19),
        SomeIn("the text, black, from (16, 32)", 16, 32, 320, 16, clBlack),
        AsBelowIn("nothing above the text", 1, 22, 343, 10),
        AsBelowIn("nothing left of the text", 1, 22, 15, 380),
        AsBelowIn("nothing right of the text's 320 pixels", 336, 22, 8, 380),
        PixelIs("btnOk's glyph from (243, 407)", 243, 407, glyph->Canvas()->Pixels(0, 0)),
        PixelIs("btnOk's glyph ends at (340, 430)", 340, 430, glyph->Canvas()->Pixels(97, 23)),
    };
    ExpectPaintedRows("a crew member's sheet", shot, rows, sheet.Background());
}

TEST_F(Sheets, Screenshots) {
    GGroup* crew = MakeGroup(GroupCrew, 3);
    GPerson* member = MakePerson(crew, 2);
    member->Name = "阿飞";
    member->Wage = 120;
    member->HireDay = 18;
    member->CrimeCounters[1] = 2;
    member->CrimeCounters[6] = 1;
    TDriver driver;
    TfrmDebts sheet(nullptr);
    driver.OnModal = [&](TForm* modal) {
        SaveDialogShot(driver, modal, "sheet-person");
        driver.Key(VK_ESCAPE);
    };
    sheet.ShowPersonInfo(member);
    auto map = std::make_unique<GCityMap>();
    // The same form shows a second sheet, so the handler is replaced first; otherwise the shot
    // would be saved under the first name again.
    driver.OnModal = [&](TForm* modal) {
        SaveDialogShot(driver, modal, "sheet-police");
        driver.Key(VK_ESCAPE);
    };
    sheet.ShowPoliceReadinessInfo(*map);
}

} // namespace
