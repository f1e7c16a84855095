/*
 * Turns game values into short explanatory texts and shows them in a small modal dialog. Free
 * builder functions read the globals and the objects handed to them and return a caption with a
 * text; the form's Show operations turn away null pointers, call the matching builder and pass the
 * result to Present. Present stores the text in the form before the modal loop starts, because
 * PaintOver draws from that stored copy whenever the picture is made. The OK button and Escape
 * both end the loop through the same handler.
 */
#include "panels/Sheets.h"

#include <cmath>
#include <cstdlib>

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/Game.h"
#include "world/Sounds.h"
#include "world/State.h"

TfrmDebts* frmDebts = nullptr;

namespace {

// Held as text because it is only pasted into the skill and profession sheets. The level itself
// comes from GetEffectiveSkill, so changing the number here changes the words and no skill.
const char ProfessionBonus[] = "15";

// Takes a chance as a fraction and returns digits without a percent sign; the callers add it, so a
// range of two figures can share one sign.
AnsiString Percent(long double chance) { return IntToStr(WholePercent(chance)); }

// Lower case of the Latin letters only: a GBK pair is copied untouched, so its trail byte is never changed.
AnsiString LowerLatin(const AnsiString& text) {
    AnsiString out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        // A byte from 0x80 up begins a pair: this step and the loop's own pass over both bytes. A
        // GBK trail byte can have the value of a capital letter, so the bytes C4 41 42 become C4
        // 41 62: the 41 belongs to the pair and stays, the 42 is a real B. A lead byte at the very
        // end simply ends the loop.
        if (c >= 0x80) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Writes the span from n up to RangeTop(n), for figures that vary between two bounds.
AnsiString Range(int32_t n) { return IntToStr(n) + "～" + IntToStr(RangeTop(n)); }

} // namespace

AnsiString FormatCrimeStatistics(const uint32_t* counters) {
    struct Line {
        // The index into the caller's counters, not a position in the sheet.
        int kind;
        const char* label;
    };
    // The rows are in display order, which differs from counter order: 10, 9 and 11 come between 4
    // and 5. The highest index is 11, so the caller's array needs at least twelve entries.
    static const Line lines[] = {
        {1, "盗取车辆数: "},
        {2, "劫持车辆数: "},
        {3, "牵引车辆数: "},
        {4, "窃得车内财物次数: "},
        {10, "击毙或伤害的平民人数: "},
        {9, "击毙或伤害的警员人数: "},
        {11, "击毙或伤害的匪徒人数: "},
        {5, "窃得路人钱包数: "},
        {6, "入室盗窃次数: "},
        {7, "洗劫商店次数: "},
        {8, "打劫银行次数: "},
    };
    AnsiString text;
    // A crime never committed gets no line, so counters that are all zero give an empty text.
    for (const Line& l : lines)
        if (counters[l.kind] > 0) text += AnsiString(l.label) + IntToStr(counters[l.kind]) + "\n";
    return text;
}

TSheetText PoliceReadinessSheet(const GCityMap& map) {
    TSheetText s;
    s.Caption = GetCityName(CurrentCity) + "城市档案";
    // Outside 1 to CityCount there is no entry to read, so the sheet keeps its caption and has an
    // empty text. This must stay ahead of the array access below.
    if (CurrentCity < 1 || CurrentCity > CityCount) return s;
    // Cities are numbered from 1 and the array from 0: city 3 is Cities[2].
    const GCityInfo& c = Cities[CurrentCity - 1];
    s.Text = "你在这个城市的警方通缉指数为 " + IntToStr(c.PoliceReadiness) + ".\n";
    if (c.PoliceReadiness == c.MinPoliceReadiness)
        s.Text += "这已是当前所能达到的最低水平了。\n\n";
    else
        s.Text += "此地的最低水平为" + IntToStr(c.MinPoliceReadiness) + ".\n\n";
    // The 80 is plain wording here and is compared with nothing. The leading AnsiString makes the
    // plus signs join texts; two bare literals can't be added.
    s.Text += AnsiString("如果该指数上升到") + "80" + "，你很可能有幸在电视中见到自己的尊容。" +
              "指数越高，被当地警方设伏围捕的可能性越大。\n\n" +
              "明日围捕概率: " + Percent(map.RaidChance(CurrentCity)) + "%.\n\n" + "在其他城市的通缉指数:\n";
    // The current city is left out because its figure already stands at the top.
    for (int32_t city = 1; city <= CityCount; ++city)
        if (city != CurrentCity) s.Text += GetCityName(city) + ": " + IntToStr(Cities[city - 1].PoliceReadiness) + "\n";
    return s;
}

TSheetText PhysicalDefenseSheet() {
    return {"物理防御等级", AnsiString("该目标对常规撬窃手段的防御等级。") +
                                "此等级数值越高，对其下手时越可能遇到意想不到的困难，例如目标可能安装了强力门锁，额外的"
                                "方向盘锁，或者配备了点火系统保护装置等等。"};
}

TSheetText ElectronicDefenseSheet() {
    return {"电子防御等级",
            AnsiString("该目标对电子工具等撬窃手段的防御等级。") +
                "此等级数值越高，对其下手时越可能遇到意想不到的困难，例如目标可能安装了智能报警系统，或者GPS跟踪仪"
                "等电子防护设备。"};
}

TSheetText GangThreatSheet(const GMiscPlace& gang) {
    return {
        "黑帮威胁值",
        AnsiString("卧榻之侧，岂容他人酣睡？当你在城中声名鹊起之时，当地的黑帮开始嫉恨你，暗中谋划着清除行动……\n\n") +
            "黑帮袭击概率: " + Percent(gang.GetAttackChance()) + "%."};
}

// Everybody gets a title and a description; the job, pay, arrests and crimes follow only for crew.
// The hero shares the crew part but skips the hiring and pay lines, and gets the game settings at
// the end.
TSheetText PersonSheet(const GPerson& p) {
    TSheetText s{"个人信息", p.GetTitle() + "\n\n"};
    const bool hero = p.Hero != 0;
    if (hero) {
        s.Text += "游戏主角，为了还债而\"拼搏\"。\n\n";
    } else {
        AnsiString name, description;
        GetPersonTypeInfo(p.Template.PersonType, name, description);
        s.Text += description + "\n\n";
    }
    // The hero's closing lines also lie beyond this return, so they appear only when the hero's
    // person type is PersonCrew.
    if (p.Template.PersonType != PersonCrew) return s;
    if (p.Profession != 0) s.Text += "职业: " + LowerLatin(GetProfessionName(p.Profession)) + "\n";
    if (!hero) {
        s.Text += "入伙时间: ";
        // Both days are widened to signed 64 bits before subtracting, so the difference can't
        // wrap. Hired on day 10 and seen on day 12 gives 2, shown as a count of days; 0 and 1 have
        // words of their own.
        const int64_t days = static_cast<int64_t>(GameDay) - static_cast<int64_t>(p.HireDay);
        if (days == 0)
            s.Text += "今日\n";
        else if (days == 1)
            s.Text += "昨天\n";
        else
            s.Text += IntToStr(days) + "天前\n";
        // The daily wage and the share of the takings are tested separately, so a member with both
        // gets two lines and one with neither gets none.
        if (p.Wage > 0) s.Text += "薪水: " + FormatMoney(p.Wage) + " / 天\n";
        if (p.Share > 0) s.Text += "薪水: " + IntToStr(p.Share) + "% 团队收入提成\n";
        s.Text += "累计支付薪水: " + FormatMoney(static_cast<int32_t>(p.Money)) + "\n";
    }
    s.Text += "被捕次数: ";
    if (p.Arrests == 0) s.Text += "无\n";
    if (p.Arrests == 1) s.Text += "一次\n";
    if (p.Arrests == 2) s.Text += "两次\n";
    // An extra line after the wording for two arrests, for the hero alone.
    if (p.Arrests == 2 && hero) s.Text += "下次就得蹲监狱了。\n";
    s.Text += "\n";
    s.Text += FormatCrimeStatistics(p.CrimeCounters);
    // The sentence is worked out from the same counters as the list above; zero months is reported
    // as having no record.
    const uint32_t months = GetSentenceMonths(p.CrimeCounters);
    if (months != 0)
        s.Text += "预计判刑期限: " + IntToStr(months) + " 个月\n\n";
    else
        s.Text += "尚无案底。\n\n";
    // These are settings of the whole game, not of the person, so they are shown on the hero's
    // sheet only.
    if (hero) {
        s.Text += "游戏难度: " + LowerLatin(GetDifficultyName(Difficulty)) + "\n" +
                  "游戏模式: " + (AdvancedMode ? "高级\n" : "简略\n");
        if (CheatUsed) s.Text += "作弊模式: 开启\n";
    }
    return s;
}

TSheetText CrimeStatisticsSheet(const GHighScore& record) {
    return {"犯案综合统计", FormatCrimeStatistics(record.CrimeCounts)};
}

// The general explanation always appears; the figures after it depend on the person being in a
// group and that group having a leader.
TSheetText LeadershipSheet(const GPerson& p) {
    TSheetText s{"领导力信息", p.GetTitle() + "\n\n"};
    s.Text += AnsiString("在两人或两人以上组成的团伙中，领导力方能发挥效用。") +
              "如果未加以指定，系统会自动任命领导力最高的成员为团伙头目。\n\n" +
              "如果团伙头目领导力较高，整个团队在作案或遇敌时有机会获得额外的行动回合。" +
              "如果头目领导力较低，整个团队在某回合中可能丧失行动的机会。\n\n" +
              "头目的领导力数值将根据行动的成败而产生变化。\n\n";
    const GGroup* group = FindGroup(p.GroupId);
    // Without a group there is no leader to speak of, so the explanation stands alone.
    if (group == nullptr) return s;
    const GPerson* leader = group->FindMember(group->Derived.LeaderId);
    // The sign of the leader's own Leadership chooses between losing and gaining a turn, while the
    // figure comes from the group's bonus. Since the words carry the direction, the bonus is shown
    // without its sign.
    if (leader != nullptr)
        s.Text += leader->GetName() + "是本团伙的头目。\n" +
                  (leader->Leadership < 0 ? "丧失行动回合的几率: " : "额外行动回合的几率: ") +
                  Percent(std::fabs(group->GetLeaderBonus())) + "%";
    else
        s.Text += "当前团伙中没有头目，团伙行动不受领导力的影响。";
    return s;
}

// The person supplies only the title; the crew limit is asked for without reference to the person
// passed in.
TSheetText RespectSheet(const GPerson& p) {
    return {"声望信息", p.GetTitle() + "\n\n" + "主角的声望高低，决定了团伙的人数规模。" +
                            "声望值也影响了游戏中的其他狠角儿，如高利贷商人，对你的态度。\n\n" +
                            "每次行动的成败都将影响主角的声望值。" +
                            "应尽量避免一些败坏名声的举动，比如拒付债款等等。\n\n" +
                            "团队人数上限: " + IntToStr(GetCrewSizeLimit())};
}

TSheetText SkillSheet(const GPerson& p, int32_t skill) {
    TSheetText s{"技能信息", p.GetTitle() + "\n之 " + GetSkillName(skill) + " 技能\n\n"};
    const int32_t raw = p.GetSkill(skill), effective = p.GetEffectiveSkill(skill);
    // The chance comes from the effective level, so the percentages below already include the
    // bonuses listed in the breakdown.
    const long double chance = SkillToChance(effective);
    // The breakdown only explains a difference between the two levels. When they are equal, the
    // current level alone is shown.
    if (raw != effective) {
        s.Text += "个人等级: " + IntToStr(raw) + "\n";
        if (skill == p.Profession) s.Text += AnsiString("职业加成: +") + ProfessionBonus + "\n";
        // This loop only lists bonuses and adds nothing up; the total was fetched above. A rule
        // changed in GetEffectiveSkill must be matched here, or the lines would no longer explain
        // the level shown.
        for (int32_t i = 0; i < p.ItemCount; ++i) {
            const GBagItem* item = p.Items[i];
            // Skips empty slots, items for another skill and items that give no positive bonus.
            if (item == nullptr || item->Info.Skill != skill || item->Info.Stats[0] <= 0) continue;
            // An item is listed only while it lies in the section it prefers; carried elsewhere,
            // it is left out.
            if (item->Section != item->Info.PreferredSection) continue;
            s.Text += "加成 -  " + item->GetName() + ": +" + IntToStr(item->Info.Stats[0]) + "\n";
        }
    }
    s.Text += "当前等级: " + IntToStr(effective) + "\n\n";
    const AnsiString t = GetTrainingName(skill);
    // Each case adds the skill's meaning and how to train it. A skill without a case ends after
    // its levels.
    switch (skill) {
    case SkillActing:
        s.Text += "令得他人对你信任有加，并服从你的命令。" + AnsiString("当前技能值下，影响他人成功率为") +
                  Percent(chance) + "%。\n\n" + "要提升该技能，可去报名" + t + "或在现实中锻炼成长。";
        break;
    case SkillShooting:
        s.Text += AnsiString("使用枪支命中目标的几率。\n\n") + "当前技能值下，射击命中率为" + Percent(chance) +
                  "%，枪支因素尚未计算在内。" + "注意：枪支固有的设计缺陷也会妨碍射击准度。\n\n" +
                  "要提升该技能，可去报名" + t + "，或在实战中锻炼成长。";
        break;
    case SkillStealth:
        // The sheet states the risk of being noticed, hence the complement: a chance of 0.75 is
        // passed on as 0.25.
        s.Text += AnsiString("在犯罪现场隐匿行踪，不被外人发现的能力。") + "当前技能值下，在作案时被旁人发觉的几率为" +
                  Percent(1 - chance) + "%，几率越低行动越隐秘。\n\n" + "要提升该技能，可去报名" + t +
                  "，或在行窃及偷车实践中积累相关的经验。";
        break;
    case SkillDriving:
        // Driving has no success percentage here, so the chance goes unused in this case.
        s.Text += AnsiString("凭借高超的驾驶技巧，才能淋漓尽致地发挥车辆的最大潜能，使车速提升至极致。") +
                  "要提升该技能，可去报名" + t + "，或参加街头赛车的竞逐。";
        break;
    case SkillLockPicking:
        s.Text += AnsiString("破解各种物理防护设施的能力。") + "当前技能值下，破解物理防护设施的成功几率为" +
                  Percent(chance) + "%，工具因素尚未计算在内。" + "注意：工具本身的设计局限性也会影响破解成功率。\n\n" +
                  "要提升该技能，可去学习" + t + "，或者直接找把锁，撬撬试试。";
        break;
    case SkillElectronics:
        s.Text += AnsiString("破解各种电子防护设施的能力。") + "当前技能值下，破解电子防护设施的成功几率为" +
                  Percent(chance) + "%，设备因素尚未计算在内。" + "注意：设备本身的设计局限性也会影响破解成功率。\n\n" +
                  "要提升该技能，可去学习" + t + "，或在实践中熟悉掌握。";
        break;
    default: break;
    }
    return s;
}

TSheetText DifficultySheet() {
    return {"选择游戏难度", AnsiString("以下参数在不同的游戏难度之下会有所变化：\n") + "- 初始技能点数和声望值。\n" +
                                "- 初始资金和债务。\n" + "- 初始时所有城市的最低警方通缉指数。\n" +
                                "- 敌对角色的各项能力。\n"};
}

TSheetText ModeSheet() {
    return {"选择游戏模式",
            AnsiString("某些游戏细节只有在高级模式下方会显现。这些细节增加了游戏的趣味性，但也增加了游戏的难度。所涉"
                       "细节如下: \n") +
                "- 由头目带领的团伙在行动时，有可能获得额外的行动机会，也可能白白丧失一回合的行动能力。\n" +
                "- 团伙人数规模以及他人的态度好坏将取决于主角的声望。\n" +
                "- 无法确切了解警方已掌握的己方团伙资料的内容，面容体态或所驾车辆是否暴露都无从得知。\n"};
}

TSheetText ProfessionSheet() {
    return {"选择主角职业", AnsiString("选择职业，也就意味着选择何种能力成为主角的特长。") +
                                "每一种职业都对应着一项技能专长，职业对技能的加成点为" + ProfessionBonus +
                                "。进入游戏后，所选的职业无法更改，请慎重决定。"};
}

// Lists the fixed daily costs: first the wages of hired crew, then the fee of each paid group
// place for every person and car in it.
TSheetText DailyExpensesSheet() {
    TSheetText s{"每日支出", ""};
    // Never shown: it only tells whether anything was listed.
    int64_t total = 0;
    for (int32_t i = 0; i < PersonCount; ++i) {
        const GPerson* p = Persons[i];
        // The hero, people outside the crew and members without a daily wage cost nothing here. A
        // member paid only by a share is therefore not listed.
        if (p == nullptr || p->Hero != 0 || p->Template.PersonType != PersonCrew || p->Wage < 1) continue;
        s.Text += "每日支付给" + p->GetName() + ": " + FormatMoney(p->Wage) + "\n";
        total += p->Wage;
    }
    for (int32_t g = 0; g < GroupCount; ++g) {
        const GGroup* group = Groups[g];
        if (group == nullptr) continue;
        const int32_t fee = group->GetServicePrice();
        // A group without a positive fee is skipped along with its occupants.
        if (fee <= 0) continue;
        const AnsiString where = "租 " + group->GetName() + " 于 " + GetCityName(static_cast<int32_t>(group->City));
        // The fee is charged per occupant, not per group: at a fee of 50, two persons and one car
        // give three lines and add 150. Occupants are found by matching their GroupId.
        for (int32_t i = 0; i < PersonCount; ++i)
            if (Persons[i] != nullptr && Persons[i]->GroupId == group->Id) {
                s.Text += where + " 安置" + Persons[i]->GetName() + ": " + FormatMoney(fee) + "\n";
                total += fee;
            }
        for (int32_t i = 0; i < CarCount; ++i)
            if (Cars[i] != nullptr && Cars[i]->GroupId == group->Id) {
                s.Text += where + " 存放" + Cars[i]->GetName() + ": " + FormatMoney(fee) + "\n";
                total += fee;
            }
    }
    // Each amount added is above zero, so a zero total means that no line was written.
    if (total == 0) s.Text += "没有支出款项纪录。\n";
    return s;
}

TSheetText CarConditionSheet() {
    return {"车辆成色",
            AnsiString("车辆的新旧程度，即车辆成色，不仅决定了出售时的价格，还可能制约着驾驶时速。") +
                "长途旅行的颠簸或是行驶过程中因碰撞而产生的磨损，都可能降低车辆的成色。" +
                "想要使车辆回复原有的光彩，把它交给车辆技师吧，然后耐心等待几日便可（将车辆图标拖曳至车辆技师下方的"
                "空栏中）。"};
}

TSheetText CarSpeedSheet(const GCar& car) {
    int32_t speed = 0, condition = 0, tuning = 0;
    // Returns the overall rating and fills in its three parts. The base is always shown, the other
    // two only when positive.
    const int32_t rating = car.GetSpeedRating(&speed, &condition, &tuning);
    TSheetText s{"车辆速度表现", "车型: " + car.GetName() + "\n\n" + "速度基值: " + IntToStr(speed) + "\n"};
    if (condition > 0) s.Text += "成色加成值: +" + IntToStr(condition) + "\n";
    if (tuning > 0) s.Text += "改装加成值: +" + IntToStr(tuning) + "\n";
    s.Text += "总评: " + IntToStr(rating) + "\n\n";
    // Only the civilian and racing sets have a closing remark; a car of another set ends with its
    // rating.
    if (car.Model.SetType == SetCivilian)
        s.Text += "综观此车的速度及引擎表现，比起标准的赛车还有相当差距，根本无法参加竞速比赛。";
    if (car.Model.SetType == SetRacing) s.Text += "一辆相当优秀的比赛跑车。";
    return s;
}

TSheetText MovementSpeedSheet(const GGroup& group) {
    const GCar* car = group.GetCar();
    const GPerson* driver = group.FindMember(group.Derived.DriverId);
    int32_t carPart = 0, driverPart = 0;
    // Called before the check for a missing car or driver, so it is handed null pointers for a
    // group on foot and still has to return the speed used at the end.
    const int32_t speed = GetMoveSpeed(car, driver, &carPart, &driverPart);
    TSheetText s{"移动速度", ""};
    // Lacking either a car or a driver counts as walking, and the two parts are then left out of
    // the text.
    if (car == nullptr || driver == nullptr)
        s.Text = "步行状态下，移动速度不会受到任何技能或工具的影响。\n\n";
    else
        s.Text = AnsiString("团伙移动速度首先取决于所乘车辆的速度表现。") + "这一基本数值不受司机驾驶水平的影响。\n\n" +
                 "移动速度基值: " + Range(carPart) + "\n\n\n" +
                 "次要因素便是司机的技能，一名优秀的司机能够熟练驾驭方向盘并将车速提升至极致。\n\n" +
                 "司机技能加成: +" + IntToStr(driverPart) + "～+" + IntToStr(RangeTop(driverPart)) + "\n\n\n";
    s.Text += "移动速度决定了每回合角色移动的距离。\n\n" + AnsiString("实际移动速度: ") + Range(speed);
    return s;
}

TSheetText GroupSafetySheet(const GGroup& group) {
    int32_t low = 0, high = 0;
    // Both ends of the range are fetched; when they are equal, one number is shown instead of a
    // span.
    group.GetMeanSafetyIndex(low, high);
    double lowest = 0, highest = 0;
    group.GetExposureChance(&lowest, &highest);
    TSheetText s{"团伙安全指数",
                 AnsiString("团伙中所有成员及车辆安全指数的均值即为团伙安全指数，指数越高，遭遇警方巡逻或搜查时暴露的"
                            "几率就越小。") +
                     "一般情况下，很难通晓警方究竟对你了解多少，因此安全指数的确切数值无法得知。\n\n" +
                     "安全指数均值: " + IntToStr(low)};
    if (low != high) s.Text += "～" + IntToStr(high);
    s.Text += "\n遇警暴露几率: " + Percent(lowest);
    // The finished texts are compared, not the raw chances, so two chances that differ only below
    // the shown precision don't appear as a span of equal numbers.
    if (Percent(lowest) != Percent(highest)) s.Text += "～" + Percent(highest);
    // The one percent sign here serves both a single figure and a span.
    s.Text +=
        "%\n\n" + AnsiString("为了尽量避免身份的暴露，可将团伙成员送去医院造型，也可把车辆送去技师处进行车体改装。");
    return s;
}

// ---- The form ----

namespace {

using D = TfrmDebts;
// member, name, left, top, width, height, glyph, hint, handler
const TControlRow<D> DebtsControls[] = {
    {&D::btnOk, "btnOk", 242, 406, 100, 26, Sheet1(4), "单击关闭当前窗口", &D::btnOkClick},
};

} // namespace

TfrmDebts::TfrmDebts(TComponent* AOwner) : TSkinnedForm(AOwner, true) {
    Name = "frmDebts";
    BorderStyle = bsNone;
    SetClientSize(345, 435);
    Color = WindowColour;
    // Lets the form see a key press before the focused control does, which Escape relies on.
    KeyPreview = true;
    ShowHint = true;

    // Has to come before SkinControls, which works on the controls of this same table.
    MakeControls(this, DebtsControls);

    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };

    MakeBackground();
    SkinControls(this, DebtsControls);
    Cursor = crMain;
    CenterOnMainForm(this);
    Brush.Style = bsClear;
}

void TfrmDebts::btnOkClick(TObject*) {
    if (SoundManager) SoundManager->Play(SndConfirm, 0);
    // Setting a result is what ends the modal loop; the handler doesn't hide the form itself.
    ModalResult = mrOk;
}

void TfrmDebts::FormKeyPress(TObject* Sender, char& Key) {
    if (Key != VK_ESCAPE) return;
    // A cleared key goes no further, so the focused control doesn't get the Escape as well.
    // Closing this way plays the same sound and gives the same mrOk as the button.
    Key = 0;
    btnOkClick(Sender);
}

void TfrmDebts::PaintOver(TBitmap& picture) {
    TCanvas* canvas = picture.Canvas();
    canvas->Font.SetSize(10);
    canvas->Font.Color = clBlack;
    // Draws the stored text anew each time, so replacing SheetText needs a repaint to show.
    DrawTextInRect(canvas, SheetText, 16, 32, 320, 0);
    PaintButtonGlyph(canvas, btnOk);
}

// Common end of all the Show operations. The sound and the text come first because ShowModal
// doesn't return until the sheet is closed.
TModalResult TfrmDebts::Present(const TSheetText& sheet) {
    if (SoundManager) SoundManager->Play(SndOpenPage, 0);
    Caption = sheet.Caption;
    SheetText = sheet.Text;
    // The form can be shown again with another text, so the picture of the earlier one must not be
    // reused.
    Invalidate();
    return ShowModal();
}

TModalResult TfrmDebts::ShowPoliceReadinessInfo(const GCityMap& map) { return Present(PoliceReadinessSheet(map)); }
TModalResult TfrmDebts::ShowPhysicalDefenseInfo() { return Present(PhysicalDefenseSheet()); }
TModalResult TfrmDebts::ShowElectronicDefenseInfo() { return Present(ElectronicDefenseSheet()); }
// A null pointer returns mrCancel before Present is reached, so no sound plays and the previous
// text stays. The other Show operations that take a pointer do the same.
TModalResult TfrmDebts::ShowGangThreatInfo(const GMiscPlace* gang) {
    return gang == nullptr ? mrCancel : Present(GangThreatSheet(*gang));
}
TModalResult TfrmDebts::ShowPersonInfo(const GPerson* person) {
    return person == nullptr ? mrCancel : Present(PersonSheet(*person));
}
TModalResult TfrmDebts::ShowCrimeStatistics(const GHighScore& record) { return Present(CrimeStatisticsSheet(record)); }
TModalResult TfrmDebts::ShowLeadershipInfo(const GPerson* person) {
    return person == nullptr ? mrCancel : Present(LeadershipSheet(*person));
}
TModalResult TfrmDebts::ShowRespectInfo(const GPerson* person) {
    return person == nullptr ? mrCancel : Present(RespectSheet(*person));
}
// The skill number is passed on unchecked by the form; the builder uses it for the name, the
// levels and the explanation.
TModalResult TfrmDebts::ShowSkillInfo(const GPerson* person, int32_t skill) {
    return person == nullptr ? mrCancel : Present(SkillSheet(*person, skill));
}
TModalResult TfrmDebts::ShowDifficultyInfo() { return Present(DifficultySheet()); }
TModalResult TfrmDebts::ShowModeInfo() { return Present(ModeSheet()); }
TModalResult TfrmDebts::ShowProfessionInfo() { return Present(ProfessionSheet()); }
TModalResult TfrmDebts::ShowDailyExpenses() { return Present(DailyExpensesSheet()); }
TModalResult TfrmDebts::ShowCarConditionInfo() { return Present(CarConditionSheet()); }
TModalResult TfrmDebts::ShowCarSpeedInfo(const GCar* car) {
    return car == nullptr ? mrCancel : Present(CarSpeedSheet(*car));
}
TModalResult TfrmDebts::ShowMovementSpeedInfo(const GGroup* group) {
    return group == nullptr ? mrCancel : Present(MovementSpeedSheet(*group));
}
TModalResult TfrmDebts::ShowGroupSafetyInfo(const GGroup* group) {
    return group == nullptr ? mrCancel : Present(GroupSafetySheet(*group));
}
