/*
 * Builds the HTML help page by filling marker comments in a UTF-8 template with tables and
 * paragraphs made from the game's own tables and constants. MakeHelpPage first runs the checks
 * that hold the page's fixed words against the engine's data, then builds the parts, converts them
 * from GBK to UTF-8 and puts them in place of their markers. Text and item names are handled as
 * GBK until that conversion. A failed check returns false with a reason in an error string. Some
 * parts read a rule by setting the globals Difficulty, Respect or AdvancedMode for a moment and
 * putting them back, so nothing else may use these while the page is made.
 */
#include "tools/help/HelpPage.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Charset.h"
#include "platform/core/System.h"
#include "rules/Utilities.h"
#include "scenes/engine/ActionState.h"
#include "scenes/engine/StepCodes.h"
#include "scenes/engine/StepScripts.h"
#include "scenes/engine/StepTools.h"
#include "scenes/engine/Steps.h"
#include "world/Debts.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Setup.h"
#include "world/State.h"

namespace {

// The page's own words for a step that needs a tool: the crime, the label of its choice line on the action
// screen, the defence it beats as the player meets it, and what else helps. The tools, their cells and the
// skill come from the engine's and the world's tables; the generator refuses a tool step missing here.
struct StepWords {
    // Joins this entry to a row of StepToolTable. TheftTable demands a match in both directions,
    // so adding or removing a tool step in the engine means changing this list too.
    uint32_t Step;
    // Compared as whole text, both for grouping in the tools table and for picking out car thefts.
    // An entry reading 偷车、拖车 or 截码偷车 therefore does not count as 偷车 in CheckAlarmWords and
    // LoudSteps.
    const char* Crime;
    // Must equal one of the labels GetStepChoiceLabels gives for the step, character for
    // character, or TheftTable fails.
    const char* Label;
    const char* Defence;
    // Plain text that gets escaped, so it cannot carry markup. It is an empty string, not null,
    // when there is nothing to add, and the entry for StepRecordCode is replaced in TheftTable.
    const char* Note;
};

// clang-format off
const StepWords Words[] = {
    {StepOpenCarDoor,          "偷车",     "撬开车门",             "锁着的车门",
     "车门没锁、车窗没关严，或已截获遥控密码时，选“打开车门”，不用工具。"},
    {StepOpenWithSpecialTool,  "偷车",     "使用特殊开门工具",     "锁着的车门", ""},
    {StepBreakCarWindow,       "偷车",     "砸碎车窗",             "锁着的车门（破窗而入）",
     "动静很大，现场警戒升得快；结实的车窗玻璃可能砸不开。"},
    {StepSendGrabbedCode,      "偷车",     "发送密码讯号",         "遥控门锁（密码已经截获）", ""},
    {StepSilenceCarAlarm,      "偷车",     "关掉警报器",           "车门一开就响的防盗警报器", ""},
    {StepPickSteelLock,        "偷车",     "撬锁",                 "方向盘或刹车踏板上的钢锁", ""},
    {StepBreakSteelLock,       "偷车",     "破坏钢锁",             "方向盘或刹车踏板上的钢锁", ""},
    {StepPickBikeLock,         "偷车",     "撬锁",                 "摩托车的链条锁、U形锁", ""},
    {StepCutBikeLock,          "偷车",     "切断锁闩",             "摩托车的链条锁、U形锁", ""},
    {StepBreakIgnitionGuard,   "偷车",     "破坏点火开关保护系统", "没插钥匙的点火开关",
     "保护系统太结实时怎么也弄不开，改选“短接点火开关”。"},
    {StepStartIgnition,        "偷车",     "短接点火开关",         "没插钥匙的点火开关",
     "车钥匙插在车上时，选“发动引擎”，不用工具。"},
    {StepRemoveDashboard,      "偷车",     "仔细移开仪表板",       "点火线路外的保护套管", ""},
    {StepSplitDashboard,       "偷车",     "劈开仪表板",           "点火线路外的保护套管", "动静很大。"},
    {StepBypassImmobiliser,    "偷车",     "绕过引擎防盗锁止系统", "引擎防盗锁止系统（点了火，引擎却发动不了）", ""},
    {StepSwitchOffTracker,     "偷车、拖车", "关闭GPS跟踪仪",      "车里藏着的 GPS 跟踪仪",
     "不关掉它也能“驾车离开”，但离开后警方会循着信号追来，除非己方车辆的 GPS 干扰仪位上装着干扰器并且挡住了信号。"},
    {StepRecordCode,           "截码偷车", "录制密码讯息",         "车主手里的电子遥控钥匙", ""},
    {StepSilenceTowedCarAlarm, "拖车",     "关闭警报",             "被拖车辆的防盗警报器", ""},
    {StepOpenHouseDoor,        "入室盗窃", "撬开门锁",             "住宅锁着的房门", "门开着时，选“打开房门”，不用工具。"},
    {StepCutGlass,             "入室盗窃", "割开玻璃",             "住宅锁着的房门（从门窗玻璃进去）",
     "比“打碎门窗”安静得多；“打碎门窗”不用工具。"},
    {StepShowDriverGun,        "劫车",     "亮出枪械",             "不肯下车的司机", "也可以选“令其出门”，只靠演技，不用工具。"},
    {StepShowBankGun,          "抢银行",   "亮出枪械",             "柜员和顾客", "也可以把打劫的纸条递给柜员，只靠演技。"},
    {StepShowShopGun,          "打劫超市", "亮出枪械",             "店员和顾客", "也可以直接“宣布打劫”，只靠演技。"},
};
// clang-format on

// GBK text of the generator and the world, escaped for the page.
std::string Html(const AnsiString& text) {
    // Going byte by byte is sound for GBK, because the second byte of a two-byte character is 0x40
    // or higher, while the four characters escaped here all lie below that. No half of a Chinese
    // character can be taken for one of them.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Takes 64 bits so that both the signed counts and the unsigned item and step numbers widen into
// it without changing value.
std::string Num(int64_t n) { return IntToStr(n); }

// A chance in percent, with one decimal where it has one.
std::string Percent(double chance) {
    // The argument is a fraction, not a percentage, and the result has no percent sign; callers
    // add it. 0.125 gives "12.5" and 0.05 gives "5.0", which the trimming below turns into "5".
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", chance * 100);
    std::string out = text;
    // Rounding to one decimal has already happened, so a value such as 0.2999 prints as "30.0" and
    // is cut to "30" as well.
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
    return out;
}

// The name of the cell an item is worn in: its section's placeholder, as the items frame shows it.
AnsiString CellName(int32_t section) { return GetItemName(GetSectionPlaceholderItem(section)); }

// The tools of a row, each name once (two grabbers and two tool kits share a name and their numbers).
std::vector<uint32_t> DistinctTools(const GStepToolRow& row) {
    // Keeps table order, and for items that share a name the first id stands for the rest. The
    // second table's rows and their ids therefore use that first id.
    std::vector<uint32_t> tools;
    std::set<AnsiString> names;
    for (uint32_t id : row.Tools) {
        // A row's tool array is filled from the front, and the first 0 ends it.
        if (id == 0) break;
        // The insert reports whether the name was new, which makes the test and the recording one
        // step.
        if (names.insert(GetItemName(id)).second) tools.push_back(id);
    }
    return tools;
}

std::string ToolName(uint32_t id) { return "<b class=\"tool\">" + Html(GetItemName(id)) + "</b>"; }

// Gives the first entry for the step, or null when the page has no words for it. TheftTable turns
// null into an error.
const StepWords* FindWords(uint32_t step) {
    for (const StepWords& w : Words)
        if (w.Step == step) return &w;
    return nullptr;
}

bool Offers(uint32_t step, const char* label) {
    // The label is wrapped in AnsiString so that the text is compared and not the addresses of two
    // literals.
    for (const char* offered : GetStepChoiceLabels(step))
        if (AnsiString(offered) == label) return true;
    return false;
}

// The steps the engine's table gives a tool, each with its row.
std::map<uint32_t, const GStepToolRow*> ToolSteps() {
    // The pointers lead into StepToolTable itself, so they stay good after this function returns.
    // The map also puts the steps in ascending order of their codes, which fixes the order
    // OneOfAKind walks them in.
    std::map<uint32_t, const GStepToolRow*> steps;
    for (int i = 0; i < StepToolRowCount; ++i) {
        const GStepToolRow& row = StepToolTable[i];
        // A row whose first tool is 0 lists steps done without a tool. Leaving it out is what
        // makes TheftTable reject words written for such a step.
        if (row.Tools[0] == 0) continue;
        for (uint32_t step : row.Steps) {
            if (step == 0) break;
            // If two rows named the same step, the later one would take its place.
            steps[step] = &row;
        }
    }
    return steps;
}

// What a theft meets and what beats it: one row a step that needs a tool, in the page's order of a theft;
// then each of their tools once, with where it is worn and what it asks.
bool TheftTable(std::string& html, std::string& error) {
    // First half of the match: each step with tools must have words, and its items must be
    // equipment. The loop over Words further down does the other half, so afterwards both sides
    // name the same steps.
    const std::map<uint32_t, const GStepToolRow*> steps = ToolSteps();
    for (const auto& [step, row] : steps) {
        for (uint32_t id : row->Tools) {
            // Equipment ids run from 1 to EquipmentCount. The zeros that fill the end of a tool
            // array pass this test too, so the loop needs no early stop.
            if (id > static_cast<uint32_t>(EquipmentCount)) {
                error = "item " + Num(id) + " of step " + Num(step) + " is no equipment a store can sell";
                return false;
            }
        }
        if (FindWords(step) == nullptr) {
            error = "step " + Num(step) + " needs a tool but has no words on the help page";
            return false;
        }
    }
    // What the second table needs about one tool, collected while the first table is written. The
    // step pointers lead into the constant Words array.
    struct ToolUse {
        uint32_t Id;
        std::vector<const StepWords*> Steps;
        bool Crafted = false;
    };
    // A vector rather than a map, so that the tools come out in the order the first table mentions
    // them.
    std::vector<ToolUse> tools;
    html = "<table class=\"defences\">\n<tr><th>行动</th><th>行动画面上的选项</th><th>拦路的防范</th>"
           "<th>能破解它的工具（任何一件）</th><th>技能</th></tr>\n";
    for (const StepWords& w : Words) {
        // Second half of the match: words for a step that the engine gives no tool stop the page.
        auto found = steps.find(w.Step);
        if (found == steps.end()) {
            error = "the help page has words for step " + Num(w.Step) + ", which needs no tool";
            return false;
        }
        // The page quotes this label as something the player can click, so a renamed choice in the
        // engine has to fail here instead of leaving the page out of date.
        if (!Offers(w.Step, w.Label)) {
            error = "step " + Num(w.Step) + " is never offered as \"" + GbkToUtf8(w.Label) + "\"";
            return false;
        }
        const GStepToolRow& row = *found->second;
        std::string names;
        for (uint32_t id : DistinctTools(row)) {
            names += (names.empty() ? "" : "、") + ToolName(id);
            auto use = std::find_if(tools.begin(), tools.end(), [id](const ToolUse& t) { return t.Id == id; });
            // Inserting may move the vector's storage, which is why the iterator is taken from
            // insert's result before it is used below.
            if (use == tools.end()) use = tools.insert(tools.end(), ToolUse{id, {}});
            use->Steps.push_back(&w);
            // One craft step is enough to give the tool a success chance in the second table, and
            // a later step of another skill does not take it back.
            use->Crafted = use->Crafted || IsCraftSkill(row.Skill);
        }
        std::string note = Html(w.Note);
        // This note is built after escaping because it contains the markup of ToolName, which Html
        // would turn into visible tags. Taking the name from the item table also keeps it in step
        // with the game.
        if (w.Step == StepRecordCode)
            note = "遥控钥匙用的是滚动码时，只有" + ToolName(RollingCodeGrabber) + "截得下来。";
        if (!note.empty()) note = "<div class=\"hint2\">" + note + "</div>";
        // The row id, such as step-12 for a step with code 12, gives links and tests a fixed
        // handle on the row.
        html += "<tr id=\"step-" + Num(w.Step) + "\"><td>" + Html(w.Crime) + "</td><td><span class=\"choice\">" +
                Html(w.Label) + "</span></td><td>" + Html(w.Defence) + note + "</td><td>" + names +
                "</td><td class=\"skill\">" + Html(GetSkillName(row.Skill)) + "</td></tr>\n";
    }
    html += "</table>\n";

    html += "<p>表中的工具各自的情况如下。“装备位置”就是它起作用的那一格；“装备条件”是放进这一格所需的技能点数；"
            "“成功概率”是工具本身的成功率，开锁和电气类的步骤还要再乘上动手者的技能。黑店的实际开价随店主对你的好感，"
            "在标价上下。</p>\n";
    html += "<table class=\"tools\">\n<tr><th>工具</th><th>装备位置</th><th>装备条件</th><th>成功概率</th><th>标价</th>"
            "<th>用于</th></tr>\n";
    for (const ToolUse& t : tools) {
        // Shared by all the columns below: worn place, skill demand, success chance and price come
        // from this one record.
        const GItemInfo& info = ItemInfo(t.Id);
        // The labels it serves, by crime in the order of first use.
        std::vector<std::pair<AnsiString, std::vector<AnsiString>>> byCrime;
        // Groups the labels under their crimes with linear searches, which keeps the order of
        // first use that a map would lose.
        for (const StepWords* w : t.Steps) {
            auto crime =
                std::find_if(byCrime.begin(), byCrime.end(), [w](const auto& c) { return c.first == w->Crime; });
            if (crime == byCrime.end()) crime = byCrime.insert(byCrime.end(), {w->Crime, {}});
            // Different steps can carry the same label under one crime: 撬锁 stands for both the
            // steel lock and the bike lock of 偷车. A tool serving both shows it once.
            if (std::find(crime->second.begin(), crime->second.end(), w->Label) == crime->second.end())
                crime->second.push_back(w->Label);
        }
        std::string uses;
        // Joins the labels of a crime with 、 and the crimes with ；, giving text of the shape
        // "crime：label、label；crime：label".
        for (const auto& [crime, labels] : byCrime) {
            uses += (uses.empty() ? "" : "；") + Html(crime) + "：";
            for (size_t k = 0; k < labels.size(); ++k)
                uses += (k == 0 ? "" : "、") + std::string("<span class=\"choice\">") + Html(labels[k]) + "</span>";
        }
        // Stats[1] holds the skill points asked for wearing the item, and zero or less is written
        // as 无.
        const std::string level =
            info.Stats[1] > 0 ? Html(GetSkillName(info.Skill)) + " " + Num(info.Stats[1]) + " 点" : "无";
        // Stats[3] is already a whole percentage, so it goes through Num and not Percent, which
        // would multiply it by 100. Tools with no craft step get a dash, since their success
        // chance plays no part in the steps listed.
        const std::string chance = t.Crafted ? Num(info.Stats[3]) + "%" : "—";
        html += "<tr id=\"item-" + Num(t.Id) + "\"><td>" + ToolName(t.Id) + "</td><td class=\"worn\">" +
                Html(CellName(info.PreferredSection)) + "</td><td>" + level + "</td><td>" + chance + "</td><td>" +
                Html(FormatMoney(info.Price)) + "</td><td>" + uses + "</td></tr>\n";
    }
    html += "</table>\n";
    return true;
}

// ---- The items frame as the game draws it, from its own pictures ----

struct Cell {
    // Pixel offsets of the cell's top left corner inside the frame, used directly as CSS left and
    // top.
    int32_t X, Y;
    uint32_t Item;    // 0 for an empty bag cell
    // Must not be null, because CellHtml looks at its first character and adds the text as a class
    // name.
    const char* Mark; // "", "drag" or "drop"
};

std::string CellHtml(const Cell& c) {
    std::string style = "left:" + Num(c.X) + "px;top:" + Num(c.Y) + "px";
    if (c.Item != 0) {
        // The pictures lie ten to a strip, each 32 pixels wide, and ids start at 1. Item 23 gives
        // (23 - 1) / 10 + 1 = 3, so strip 03, and 22 % 10 = 2, so an offset of 64 pixels. Item 10
        // is still in strip 01, at offset 288.
        const int k = static_cast<int>(c.Item);
        char file[32];
        std::snprintf(file, sizeof file, "bagitems%02ds.bmp", (k - 1) / 10 + 1);
        style += ";background-image:url(\"../Images/" + std::string(file) + "\");background-position:-" +
                 Num(32 * ((k - 1) % 10)) + "px 0";
    }
    std::string cls = "cell";
    // The test for 0 has to come first, since an empty bag cell has no item record to look up.
    if (c.Item != 0 && ItemInfo(c.Item).Placeholder) cls += " ph";
    if (c.Mark[0] != 0) cls += std::string(" ") + c.Mark;
    // The style attribute stands in single quotes because the picture's url inside it uses double
    // ones.
    return "<span class=\"" + cls + "\" style='" + style + "'></span>";
}

// A person's frame: the tool just bought lies in the bag and is dragged onto the free pocket, beside a tool
// already worn; the hands and the body are empty, as their placeholders show.
std::string ItemsFrameFigure() {
    // A local person, set up only to read the layout of the sections. The sections pointer below
    // belongs to it, so it must outlive the drawing.
    GPerson person;
    person.SetupItemSections();
    const GItemSection* sections = person.ItemSections;
    // These two are not really given to the person. They are just painted into the cell list, so
    // no rule about wearing items is run.
    const uint32_t bought = ItemWrench, worn = ItemWireCutter;
    std::vector<Cell> cells;
    const GItemSection& bag = sections[SectionBag];
    for (int32_t k = 0; k < bag.Capacity; ++k)
        cells.push_back({bag.Cells[k].X, bag.Cells[k].Y, k == 0 ? bought : 0u, k == 0 ? "drag" : ""});
    // Empty cells of the hands, body and pocket show the section's placeholder, unlike bag cells,
    // which are left blank with item 0.
    for (int32_t s : {SectionHands, SectionBody, SectionPocket}) {
        const GItemSection& section = sections[s];
        for (int32_t k = 0; k < section.Capacity; ++k) {
            // The first pocket holds the worn tool and the second is the target. The figure
            // therefore needs a pocket section of at least two cells, and a bag of at least one.
            const bool wornHere = s == SectionPocket && k == 0;
            const bool target = s == SectionPocket && k == 1;
            cells.push_back(
                {section.Cells[k].X, section.Cells[k].Y, wornHere ? worn : section.Placeholder, target ? "drop" : ""});
        }
    }
    const GCell from = bag.Cells[0], to = sections[SectionPocket].Cells[1];
    // The arrow starts at the middle of the bag cell's width, 16 of 32 pixels, and ends a little
    // inside the target pocket, so that its head lies over the cell.
    const int x1 = from.X + 16, y1 = from.Y + 22, x2 = to.X + 10, y2 = to.Y + 16;
    const AnsiString bagName = "背包", pocket = CellName(SectionPocket), hands = CellName(SectionHands),
                     body = CellName(SectionBody);
    // The frame is marked as a single image, so this sentence is what a screen reader gets instead
    // of the cells. Its counts and names come from the same sections as the drawing and change
    // with them.
    const AnsiString alt = "物品面板示意图：左边是背包的 " + Num(bag.Capacity) + " 格，第一格里是刚买来的" +
                           GetItemName(bought) + "；右边上排是" + hands + "（" + Num(sections[SectionHands].Capacity) +
                           " 格），中间是" + body + "（" + Num(sections[SectionBody].Capacity) + " 格），下排是" +
                           pocket + "（" + Num(sections[SectionPocket].Capacity) + " 格，盾牌形的图案），第一个" +
                           pocket + "里已经装着" + GetItemName(worn) + "。一个箭头把" + GetItemName(bought) +
                           "从背包拖到空着的那个" + pocket + "里。";
    std::string html =
        "<figure class=\"items\">\n<div class=\"row\">\n<div class=\"frame\" role=\"img\" aria-label=\"" + Html(alt) +
        "\">\n<div class=\"inner\">\n";
    for (const Cell& c : cells) html += CellHtml(c) + "\n";
    // The path is a cubic curve that drops below the start and comes into the target from the
    // left. The polygon is its head, with the tip at the end point: for x2 = 100 and y2 = 50 the
    // corners are 100,50 and 91,45 and 93,55.
    html += "<svg class=\"arrow\" width=\"198\" height=\"110\" viewBox=\"0 0 198 110\" aria-hidden=\"true\">"
            "<path d=\"M" +
            Num(x1) + " " + Num(y1) + " C" + Num(x1 + 40) + " " + Num(y1 + 70) + " " + Num(x2 - 60) + " " +
            Num(y2 + 10) + " " + Num(x2) + " " + Num(y2) + "\"/>" + "<polygon points=\"" + Num(x2) + "," + Num(y2) +
            " " + Num(x2 - 9) + "," + Num(y2 - 5) + " " + Num(x2 - 7) + "," + Num(y2 + 5) +
            "\"/></svg>\n</div>\n</div>\n";
    html += "<ul class=\"legend\">\n<li><b>" + Html(bagName) + "</b>（左边 " + Num(bag.Capacity) +
            " 格）：买来、拿到的东西先放在这里，放在背包里的工具<b>不起作用</b>。</li>\n<li><b>" + Html(hands) +
            "</b>（右上 " + Num(sections[SectionHands].Capacity) + " 格）：枪械和近身武器。</li>\n<li><b>" +
            Html(body) + "</b>（右中 " + Num(sections[SectionBody].Capacity) + " 格）：防弹马甲。</li>\n<li><b>" +
            Html(pocket) + "</b>（右下 " + Num(sections[SectionPocket].Capacity) +
            " 格，盾牌形图案）：作案工具。</li>\n</ul>\n</div>\n";
    html += "<figcaption>把" + Html(GetItemName(bought)) + "从背包拖进空着的" + Html(pocket) + "；另一个" +
            Html(pocket) + "里已经装着" + Html(GetItemName(worn)) + "。</figcaption>\n</figure>\n";
    return html;
}

// Tools of one kind that no person wears two of: the theft tools, grouped by their kind.
std::string OneOfAKind() {
    // Keyed by the category number, which also decides the order of the list items.
    std::map<int, std::vector<uint32_t>> kinds;
    std::set<AnsiString> seen;
    for (const auto& [step, row] : ToolSteps()) {
        for (uint32_t id : DistinctTools(*row)) {
            const GItemInfo& info = ItemInfo(id);
            // Names are remembered across all steps, so a tool that serves several of them is
            // listed once. Firearms are turned away before their names are recorded.
            if (info.Category == CatFirearm || !seen.insert(info.Name).second) continue;
            kinds[info.Category].push_back(id);
        }
    }
    std::string html = "<ul class=\"kinds\">\n";
    for (const auto& [kind, ids] : kinds) {
        // A kind with a single tool has nothing to clash with, so it gets no line.
        if (ids.size() < 2) continue;
        std::string names;
        for (uint32_t id : ids) names += (names.empty() ? "" : "、") + Html(GetItemName(id));
        html += "<li>" + names + "</li>\n";
    }
    return html + "</ul>\n";
}

// The theft tools that ask no skill to be worn, cheapest first, with the choices they serve: what a
// newcomer can use on the first day.
std::string NoLevelTools() {
    // Works in two passes: first it collects and sorts the tools, then for each one it goes
    // through Words again to find the labels.
    std::vector<uint32_t> ids;
    std::set<AnsiString> seen;
    for (const StepWords& w : Words) {
        const GStepToolRow* row = FindStepTools(w.Step);
        if (row == nullptr) continue;
        for (uint32_t id : DistinctTools(*row)) {
            const GItemInfo& info = ItemInfo(id);
            // The name is recorded last, after the tests for firearms and skill demand, so just
            // the tools that make the list enter the set.
            if (info.Category == CatFirearm || info.Stats[1] > 0 || !seen.insert(info.Name).second) continue;
            ids.push_back(id);
        }
    }
    // A stable sort, so tools of equal price stay in the order in which Words first needs them.
    std::stable_sort(ids.begin(), ids.end(),
                     [](uint32_t a, uint32_t b) { return ItemInfo(a).Price < ItemInfo(b).Price; });
    std::string html = "<ul class=\"kinds\">\n";
    for (uint32_t id : ids) {
        std::string labels;
        // Belongs to one tool and keeps a label shared by two steps from being printed twice in
        // its line.
        std::set<AnsiString> shown;
        for (const StepWords& w : Words) {
            const GStepToolRow* row = FindStepTools(w.Step);
            if (row == nullptr) continue;
            bool listed = false;
            // The t != 0 keeps the filling zeros of the tool array from counting as a match.
            for (uint32_t t : row->Tools) listed = listed || (t != 0 && t == id);
            if (!listed || !shown.insert(w.Label).second) continue;
            labels += (labels.empty() ? "" : "、") + std::string("<span class=\"choice\">") + Html(w.Label) + "</span>";
        }
        html += "<li>" + ToolName(id) + "（" + Html(FormatMoney(ItemInfo(id).Price)) + "，成功概率 " +
                Num(ItemInfo(id).Stats[3]) + "%）：" + labels + "</li>\n";
    }
    return html + "</ul>\n";
}

// Where tools come from: the store of the black shop and its stock, as the day's rules move it.
std::string Stores() {
    // This group and the place below are throwaway objects. The world's setup functions fill them,
    // and the page takes just their names.
    GGroup shop;
    shop.Kind = GroupBlackShop;
    SetupGroupKind(&shop);
    GServPlace store;
    store.PlaceType = ServStore;
    SetupServPlace(&store);
    // A steady stock: what comes in on a day (a piece not held yet) equals what is sold.
    const double p = StoreRestockChance, q = StoreSaleChance, n = EquipmentCount;
    // With h items held, a random new piece is not held yet with chance 1 - h / n, so p * (1 - h /
    // n) come in a day and q * h are sold. Setting these equal gives h = p * n / (p + q * n). As a
    // made-up example, p = 0.5, q = 0.05 and n = 100 give 50 / 5.5, about 9.1.
    const double held = p * n / (p + q * n);
    // Adding 0.5 before the cast rounds to the nearest whole number, since the cast alone drops
    // the fraction. With the made-up numbers above this gives 9 items, a share of 9 percent, and 1
    // / 0.05 = 20 days on the shelf.
    const int heldRounded = static_cast<int>(held + 0.5);
    const int sharePercent = static_cast<int>(100.0 * held / n + 0.5);
    const int keepDays = static_cast<int>(1.0 / q + 0.5);
    std::string html;
    html += "<p>作案工具、武器和各种器材只有一个地方卖：地图上的<b>" + Html(shop.Name) + "</b>图钉里的<b>" +
            Html(store.Name) + "</b>。它从全部 " + Num(EquipmentCount) +
            " 种装备里进货，本页表中的每一种工具都可能上架。这家店也收购赃物；同一个图钉里还有一位黑店老板，"
            "收购偷来的车辆。</p>\n";
    html += "<ul>\n<li>店里的货<b>天天在变</b>：每过一天，每家" + Html(store.Name) + "有 " + Percent(p) +
            "% 的机会从全部装备中随机进一件新货（已经有的不会再进），架上的每件货每天也有 " + Percent(q) +
            "% 的机会被别人买走，平均摆上 " + Num(keepDays) + " 天左右。</li>\n<li>所以店里通常只有 " +
            Num(heldRounded) + " 件左右的货，某一件工具在某一天有货的机会大约只有 " + Num(sharePercent) +
            "%。想要的工具没有货，就<b>休息一天再来看</b>，或者去另一座城市的" + Html(store.Name) +
            "看看；也可以找工具表里“用于”一栏相同、你装得上的别的工具。</li>\n</ul>\n";
    return html;
}

// ---- The debts a new game starts with, and what one overdue brings ----

const int32_t DifficultyLevels = 4; // 1 easy to 4 miracle

// The world's factor of a difficulty, as the new game reads it.
double FactorOf(int32_t difficulty) {
    // GetDifficultyFactor takes no argument, so the global is switched and restored around the
    // call. The current game's difficulty is the same afterwards.
    const int32_t kept = Difficulty;
    Difficulty = difficulty;
    const double f = GetDifficultyFactor();
    Difficulty = kept;
    return f;
}

// A lender's daily rate as his group starts, before any goodwill.
double StartingRate(uint8_t kind) {
    // A fresh group with only its kind set, so the rate is the one that setup gives and not that
    // of a lender in a running game.
    GGroup lender;
    lender.Kind = kind;
    SetupGroupKind(&lender);
    return GetLenderDailyRate(&lender);
}

// A daily rate as the lender's panel writes it, with two decimals.
std::string RateText(double rate) {
    // Unlike Percent, this keeps both decimals and adds the sign itself: 0.0125 becomes "1.25%".
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", 100.0 * rate);
    return text;
}

// A figure of a generated part, marked with its id so the tests find it.
std::string Figure(const std::string& id, const std::string& text) {
    // The text goes in as it is, so callers must pass something already fit for HTML. The id has
    // to be unique on the whole page.
    return "<b class=\"n\" id=\"" + id + "\">" + text + "</b>";
}

// The days between two starting debts when they fall due at even steps; 0 when they do not.
int32_t DebtStep() {
    // Also answers 0 for fewer than two debts and for days that do not rise. Days 10, 20, 30 give
    // 10, while 10, 20, 35 give 0 at the last gap. CheckStartingDebts relies on 0 meaning that the
    // page's sentence would be untrue.
    if (StartingDebtCount < 2) return 0;
    const int32_t step = StartingDebtDays[1] - StartingDebtDays[0];
    for (int32_t i = 1; i < StartingDebtCount; ++i)
        if (StartingDebtDays[i] - StartingDebtDays[i - 1] != step || step <= 0) return 0;
    return step;
}

int32_t StartingDebtTotal(int32_t difficulty) {
    // Debts are numbered from 1 in StartingDebtAmount, while StartingDebtDays is indexed from 0.
    // The sum is kept in 64 bits, but the result is cut to 32, so the total of a difficulty has to
    // fit there.
    int64_t total = 0;
    for (int32_t i = 1; i <= StartingDebtCount; ++i) total += StartingDebtAmount(FactorOf(difficulty), i);
    return static_cast<int32_t>(total);
}

bool CheckStartingDebts(std::string& error) {
    // NewGameDebts prints the even step as a fact, so this has to hold before that part is used.
    if (StartingDebtCount < 2 || DebtStep() == 0) {
        error = "the help page says the starting debts fall due one after another at even steps; the table's "
                "days do not";
        return false;
    }
    // The page tells the player that the rate goes up to the penalty rate, which is true only if
    // that rate lies strictly above both lenders' starting rates.
    if (OverdueDailyRate <= StartingRate(GroupMafiaBoss) || OverdueDailyRate <= StartingRate(GroupLoanShark)) {
        error = "the help page says an overdue debt's rate rises; the penalty rate is not above the lenders' own";
        return false;
    }
    return true;
}

// What the new-game section tells of the debts: how many, by when, how much at the normal difficulty.
std::string NewGameDebts() {
    // Listed in table order, which is also the order of falling due once CheckStartingDebts has
    // passed.
    std::string days;
    for (int32_t i = 0; i < StartingDebtCount; ++i) days += (i == 0 ? "" : "、") + Num(StartingDebtDays[i]);
    std::string others;
    for (int32_t d = 1; d <= DifficultyLevels; ++d) {
        // Difficulty 2 is the one quoted in the main sentence, so the bracket after it lists the
        // others.
        if (d == 2) continue;
        others +=
            (others.empty() ? "" : "，") + Html(GetDifficultyName(d)) + " " + Html(FormatMoney(StartingDebtTotal(d)));
    }
    return "<p>新游戏一开始，主角就已经<b>欠着 " + Num(StartingDebtCount) +
           " 位黑帮老大的钱</b>，他们在随机的城市里，各有一笔：还债期分别是 " + days + " 天（每隔 " + Num(DebtStep()) +
           " 天到期一笔），" + Html(GetDifficultyName(2)) + "难度下一共 " + Html(FormatMoney(StartingDebtTotal(2))) +
           "（" + others +
           "）。状态栏的“负债”就是它们的总和。点它左边的 <span class=\"btn\">债务</span><span "
           "class=\"hint\">当前债务一览</span>，"
           "“负债情况”（联络人本子的债务页）逐笔列出债主、他所在的城市、还债期和债款额。不必马上还，但要在到期前凑够钱"
           "：详见“债务与"
           "放贷人”。</p>\n";
}

// The five starting debts: when each falls due, its amount at each difficulty, and the rate.
std::string StartingDebts() {
    std::string html = "<p>每局新游戏开始时，主角欠 " + Num(StartingDebtCount) +
                       " 位黑帮老大各一笔钱（欠债的理由各不相同，写在“债务”页上）。每位老大在七座城市中随机的一座，"
                       "他的图钉（黑帮老大）就是还钱的地方。各笔的还债期和数额（随游戏难度而定）：</p>\n";
    html += "<table class=\"debts\">\n<tr><th>债务</th><th>还债期</th>";
    for (int32_t d = 1; d <= DifficultyLevels; ++d) html += "<th>" + Html(GetDifficultyName(d)) + "</th>";
    html += "</tr>\n";
    // i is the debt's number as shown, so the days are read at i - 1 and the amount at i.
    for (int32_t i = 1; i <= StartingDebtCount; ++i) {
        html += "<tr id=\"debt-" + Num(i) + "\"><td>第 " + Num(i) + " 笔</td><td class=\"due\">" +
                Num(StartingDebtDays[i - 1]) + " 天</td>";
        for (int32_t d = 1; d <= DifficultyLevels; ++d)
            html += "<td class=\"amount-" + Num(d) + "\">" + Html(FormatMoney(StartingDebtAmount(FactorOf(d), i))) +
                    "</td>";
        html += "</tr>\n";
    }
    // The total row repeats the amount classes of the rows above, so a cell is found by its row id
    // and its difficulty class.
    html += "<tr id=\"debt-total\"><td>合计</td><td></td>";
    for (int32_t d = 1; d <= DifficultyLevels; ++d)
        html += "<td class=\"amount-" + Num(d) + "\">" + Html(FormatMoney(StartingDebtTotal(d))) + "</td>";
    html += "</tr>\n</table>\n";
    html +=
        "<ul>\n<li>"
        "“还债期”是开局那一天“债务”页上显示的天数，每过一天少一天；到了“今日”就该还了，再过一天就是“期限已过”。</li>\n"
        "<li>欠款每天计息，利息加进欠款里：黑帮老大开局时的日利率是 " +
        Figure("boss-rate", RateText(StartingRate(GroupMafiaBoss))) + "（放贷人是 " +
        Figure("shark-rate", RateText(StartingRate(GroupLoanShark))) +
        "），债主对你的好感越高，新借的钱利率越低。</li>\n"
        "<li>到黑帮老大的图钉里选中他，点 <span class=\"btn\">支付</span><span class=\"hint\">偿还贷款</span>"
        "还钱：数额框里先填着全部欠款，也可以改成一部分。</li>\n</ul>\n";
    return html;
}

// What an overdue debt brings, each day, from the day's debt rules.
std::string OverdueDebts() {
    // Both globals are put back right after the loop, before any text is built. Leaving early
    // between the two places would change the running game.
    const int32_t keptRespect = Respect;
    const bool keptMode = AdvancedMode;
    AdvancedMode = true;
    std::string grace;
    int32_t last = 0;
    // Tries each respect from 0 to 100 and writes an entry just where the number of days changes.
    // Since last starts at 0, a stretch without grace at the bottom is left out. If the days were
    // 0 below 40, 1 from 40 and 2 from 70, the text would name 40 and 70.
    for (int32_t r = 0; r <= 100; ++r) {
        Respect = r;
        const int32_t days = GetRespectGraceDays();
        if (days == last) continue;
        grace += (grace.empty() ? "" : "，") + std::string("声望 ") + Num(r) + " 起宽限 " + Num(days) + " 天";
        last = days;
    }
    Respect = keptRespect;
    AdvancedMode = keptMode;
    const auto percent = [](double chance) { return Percent(chance) + "%"; };
    std::string html = "<p>还债期过了还没还清（高级模式下再加上声望带来的宽限：" + grace +
                       "），这笔债就<b>逾期</b>了。从那天起，每一天：</p>\n<ul>\n";
    // The goodwill loss is cast to a whole number, so a fraction in the constant would not show on
    // the page.
    html += "<li>它的日利率升到 " + Figure("overdue-rate", percent(OverdueDailyRate)) + "，债主的好感降 " +
            Figure("overdue-goodwill", Num(static_cast<int64_t>(OverdueGoodwillLoss))) + " 点；</li>\n";
    // The respect change is negated because the sentence already says that points are taken away,
    // so the figure has to be the size of the loss.
    html += "<li>债主有 " + Figure("overdue-complaint", percent(OverdueComplaintChance)) +
            " 的机会发来抱怨，高级模式下每次还要扣 " + Figure("overdue-respect", Num(-OverdueComplaintRespect)) +
            " 点声望；</li>\n";
    html += "<li>欠的是黑帮老大时，他有 " + Figure("boss-follow", percent(BossFollowChance)) +
            " 的机会追到主角所在的城市；每次休息的最后一天，他还有 " +
            Figure("collector-visit", percent(CollectorVisitChance)) +
            " 的机会派<b>讨债人</b>去找他所在城市街头的团伙（藏身处里的同伴躲得过）；</li>\n"
            "<li>"
            "欠的是放贷人（地下钱庄）的钱时，在他那座城市里，黑店不卖东西给你，医院、学校、车辆技师、造型师和改装车行不"
            "接待你，"
            "车库和藏身处也不收你的人和车，直到还清。</li>\n</ul>\n";
    html +=
        "<p>讨债人上门时报出欠款：点 <span class=\"btn\">支付</span>，现金够就一次还清；点 <span "
        "class=\"btn\">拒付</span>"
        "<span class=\"hint\">拒不支付</span>，他有 " +
        Figure("collector-attack", percent(CollectorAttackChance)) +
        " 的机会当场动手，变成一场火拼（像帮派袭击一样在行动画面上打），否则他这次先走了。还没逾期的黑帮老大也不总待"
        "在原地："
        "每天有 " +
        Figure("boss-wander", percent(BossWanderChance)) +
        " 的机会搬到另一座城市，找他之前先看看“债务”页上写的城市。</p>\n";
    return html;
}

// ---- The alarm on the scene ----

// The choice line that makes a started car the gang's.
const char DriveAwayLabel[] = "驾车离开";

// Alarm and FirstAlarm both quote the drive-away label and the turn actions in fixed sentences.
// This check ties those words, and the claims about the alarm's rise, to the engine before either
// part is used.
bool CheckAlarmWords(std::string& error) {
    if (!Offers(StepDriveAway, DriveAwayLabel)) {
        error = "step " + Num(StepDriveAway) + " is never offered as \"" + GbkToUtf8(DriveAwayLabel) + "\"";
        return false;
    }
    GTurnActionInfo leave, surrender;
    GetTurnActionInfo(TurnLeave, leave);
    GetTurnActionInfo(TurnSurrender, surrender);
    // The hints are compared as whole text, so any rewording on the action screen stops the page
    // until its sentences are changed too.
    if (leave.Hint != "离开作案现场" || surrender.Hint != "向警方投降") {
        error = "the help page quotes the turn actions 离开作案现场 and 向警方投降, which the action screen names "
                "otherwise";
        return false;
    }
    // A turn has to add something and must not reach the top by itself, or the page's account of
    // an alarm climbing turn by turn would be wrong.
    if (TurnAlarm <= 0 || FullAlarm <= TurnAlarm) {
        error = "the help page says the alarm rises each turn to its top";
        return false;
    }
    for (const StepWords& w : Words) {
        if (AnsiString(w.Crime) != "偷车") continue;
        const int32_t alarm = GetCarTheftStepAlarm(w.Step);
        // An alarm of 0 means that the step sets none of its own and the turn's usual amount
        // applies, so it is no contradiction.
        if (alarm != 0 && alarm < TurnAlarm) {
            error = "step " + Num(w.Step) +
                    " raises the alarm less than a turn does; the page says a step done "
                    "raises it more";
            return false;
        }
    }
    return true;
}

// The car theft's steps of the defence table that set their own alarm, loudest first.
std::string LoudSteps() {
    // Sorted from the highest alarm down, which gives the list its order without a separate sort.
    // The label pointers lead into Words and outlive the map.
    std::map<int32_t, std::vector<const char*>, std::greater<int32_t>> byAlarm;
    for (const StepWords& w : Words) {
        if (AnsiString(w.Crime) != "偷车") continue;
        const int32_t alarm = GetCarTheftStepAlarm(w.Step);
        if (alarm == 0) continue;
        auto& labels = byAlarm[alarm];
        // Compares text and not pointers, so that two steps with the same label and the same
        // alarm, as 撬锁 may be, share one entry.
        if (std::find_if(labels.begin(), labels.end(), [&](const char* l) { return AnsiString(l) == w.Label; }) ==
            labels.end())
            labels.push_back(w.Label);
    }
    std::string html;
    for (const auto& [alarm, labels] : byAlarm) {
        std::string names;
        for (const char* label : labels)
            names +=
                (names.empty() ? "" : "、<wbr>") + std::string("<span class=\"choice\">") + Html(label) + "</span>";
        // The map has one entry for each alarm value, which keeps these ids unique.
        html += "<li id=\"alarm-step-" + Num(alarm) + "\"><b class=\"n\">+" + Num(alarm) + "</b>：" + names + "</li>\n";
    }
    return html;
}

// How the alarm rises in a turn and what its top brings, from the engine's own numbers.
std::string Alarm() {
    // The numbers follow the engine's constants, but the sentences around them are fixed text.
    // CheckAlarmWords tests just a few of their claims, so a change to how police, escape or
    // surrender work means reading this text again.
    std::string html =
        "<p>行动画面左下角的“警方响应指数”就是现场的警戒。它从所在城市的警方通缉指数起步（量表上的细线），"
        "每一回合往上涨，涨到 " +
        Figure("alarm-full", Num(FullAlarm)) + " 就到了顶：</p>\n";
    html += "<table class=\"alarm\">\n<tr><th>这一回合</th><th>警戒</th></tr>\n";
    html += "<tr id=\"alarm-turn\"><td>每一回合，不论做什么：按兵不动、失手、口袋里没有对应的工具</td><td>" +
            Figure("alarm-turn-n", "+" + Num(TurnAlarm)) + "</td></tr>\n";
    // LoudSteps gives bare list items, and the list element around them is opened and closed here.
    html +=
        "<tr id=\"alarm-steps\"><td colspan=\"2\">偷车时做成一步（砸车窗不论砸没砸开），按这一步的动静，代替上面那 " +
        Num(TurnAlarm) + " 点：<ul class=\"kinds\">\n" + LoudSteps() + "</ul></td></tr>\n";
    html += "<tr id=\"alarm-witness\"><td>隐匿类的一步（如砸碎车窗）被旁人看见，或扒窃时被对方发觉（机会是 100% "
            "减去隐匿技能的成功率）"
            "</td><td>" +
            Figure("alarm-witness-n", "再 +" + Num(WitnessAlarm)) + "</td></tr>\n";
    html += "<tr id=\"alarm-lost\"><td>高级模式下，头目让团伙白白丧失一回合 / 赢得一个额外回合</td><td>" +
            Figure("alarm-lost-n", "+" + Num(LostTurnAlarm)) + " / +0</td></tr>\n";
    html +=
        "<tr id=\"alarm-top\"><td>涨到 " + Num(FullAlarm) +
        "：<b>警察赶到</"
        "b>，画面上说“你面前出现了警官”（或巡警队，入室盗窃、抢银行、打劫超市时也可能是警卫），多半开着警车；"
        "抢银行时同时再来两组，打劫超市时再来一组，而且马上开火。扒窃到了这时不能再下手，飚车赛就此中断。</td><td>" +
        Num(FullAlarm) + "</td></tr>\n";
    html += "<tr id=\"alarm-more\"><td>到顶以后，每一回合</td><td>" +
            Figure("alarm-more-n", Percent(ReinforcementChance) + "%") + " 的机会再来一组警察</td></tr>\n</table>\n";
    html += "<h3>警察来了以后</h3>\n<ul>\n";
    html += "<li>警察在场的每一回合，他们都在记下你的人的相貌特征和车辆的痕迹；每一组警察还有 " +
            Figure("alarm-shout", Percent(PoliceShoutChance) + "%") +
            " 的机会喊话（“不许动！”“警告你，马上停车！”），喊过之后就<b>开枪</"
            "b>：他们一边靠近一边射击。被打昏的同伴，只要团伙没坐在车里，或者团伙里已经没有能动的人，就当场被捕。"
            "</li>\n";
    html += "<li><b>离开作案现场照样可以选</b>（<kbd>,</kbd>）。每选一次，团伙按车速和司机的驾驶技能拉开距离，离你 " +
            Figure("alarm-edge", Num(SceneEdge)) + " 远的一组就被甩掉了；警察在场时你离开满 " +
            Figure("alarm-chase", Num(ChaseTurns)) + " 个回合，他们就不再追上来。场上没有警察了，行动就结束。</li>\n";
    html += "<li>引擎发动了，车还不算到手：回合动作仍选“对目标实施行动”，在选项里勾上<span class=\"choice\">" +
            Html(DriveAwayLabel) +
            "</"
            "span>"
            "，画面说“……你赚得了一辆……”之类，车才是你的。之后选离开，第一回合你的人先坐进那辆车（这一回合只做这件事；开"
            "着自己的车来的，"
            "车到手之前离开也是先坐回停在附近的自己的车），"
            "然后开着它走。车到手之前就离开，选项上写着“(终止对目标车辆的行动)”，这辆车就放弃了。选过离开之后，"
            "就不能再回头对目标下手。</li>\n";
    html += "<li>离你近的敌人有两组以上时，每多一组就有 " + Figure("alarm-surround", Percent(SurroundChance) + "%") +
            " 的机会把你<b>包围</b>：被包围时不能离开，只能还击，直到近处只剩一组。也可以 <kbd>G</kbd> "
            "向警方投降，那就是被捕。</li>\n";
    html += "<li>车上的 GPS 跟踪仪没关掉就开车离开，离开时警戒直接到顶，一下来两组警察。</li>\n</ul>\n";
    return html;
}

// The first theft's advice: what the alarm's top brings, in short.
std::string FirstAlarm() {
    // Returns a single list item, so its marker in the template has to stand inside a list.
    return "<li>每一回合现场的警戒至少涨 " + Num(TurnAlarm) +
           " 点（左下角的“警方响应指数”），做成动静大的一步涨得更多；涨到 " + Num(FullAlarm) +
           " 时警察就来了，一旦喊话就开枪。这时<b>照样可以</b>选 <kbd>,</kbd> "
           "离开作案现场：一回合一回合地离开，直到把他们甩掉（" +
           Num(ChaseTurns) + " 个回合之后他们不再追）；选过<span class=\"choice\">" + Html(DriveAwayLabel) +
           "</span>、车到了手，就开着它走。没有把握时，趁早离开，备好工具再来（见“行动画面与回合”）。</li>\n";
}

// ---- How a skill becomes the chance of a step ----

// The example of the chance table: wiring the ignition with a wire cutter.
const uint32_t ChanceStep = StepStartIgnition;
// The pair is checked by CheckChanceExample, so choosing another example means naming a craft step
// together with a tool from its row.
const uint32_t ChanceTool = ItemWireCutter;
// Each value becomes a row with the id chance-N, so the values must differ from one another, the
// cap at the end included.
const int32_t ChanceSkills[] = {0, 10, 30, 60, MaxEffectiveSkill};

// The skill chance of an actor with this much skill, kept as the step keeps it.
float SkillChance(int32_t skill) { return static_cast<float>(static_cast<double>(SkillToChance(skill))); }

// Must pass before Chances runs, because that function uses the step's row without testing it for
// null.
bool CheckChanceExample(std::string& error) {
    const GStepToolRow* row = FindStepTools(ChanceStep);
    bool listed = false;
    if (row != nullptr)
        for (uint32_t id : row->Tools) listed = listed || (id != 0 && id == ChanceTool);
    // A step of another kind does not multiply in the tool's success chance, so the two-stage
    // explanation would be wrong for it.
    if (row == nullptr || !listed || !IsCraftSkill(row->Skill)) {
        error = "the help page's chance example is step " + Num(ChanceStep) + " with item " + Num(ChanceTool) +
                ", which is no craft step done with that tool";
        return false;
    }
    return true;
}

std::string Chances() {
    // Not null here, because MakeHelpPage stops earlier if CheckChanceExample fails.
    const GStepToolRow& row = *FindStepTools(ChanceStep);
    const GItemInfo& tool = ItemInfo(ChanceTool);
    const StepWords* words = FindWords(ChanceStep);
    const std::string skill = Html(GetSkillName(row.Skill));
    const std::string toolName = ToolName(ChanceTool);
    const int32_t toolPercent = tool.Stats[3];
    const double base = static_cast<double>(SkillToChance(0));
    // The gain for one point is the difference between the chances at 1 and at 0. The printed
    // formula, base plus points times this gain, holds as long as SkillToChance is a straight line
    // up to the cap.
    const double perPoint = static_cast<double>(SkillToChance(1)) - base;
    std::string html = "<p>开锁类和电气类的一步，每试一次要过<b>两关</b>，两关都过了才算做成：</p>\n<ol>\n";
    html += "<li><b>技能这一关</b>：成功率 = " + Figure("chance-base", Percent(base) + "%") + " + 技能点数 × " +
            Figure("chance-point", Percent(perPoint) + "%") +
            "。技能按动手时的点数算：人物本身的点数，职业对口时再加 " + Num(ProfessionSkillBonus) +
            " 点，再加上装在格子里、能加这项技能的物品，最多算 " + Num(MaxEffectiveSkill) + " 点（即最多 " +
            Num(ShownSkillPercent(SkillChance(MaxEffectiveSkill))) + "%）。</li>\n";
    html += "<li><b>工具这一关</b>：工具表里的“成功概率”。</li>\n</ol>\n";
    // The sample message is worked out for 9 skill points, and the sentence after it names the
    // same number, so the two have to be changed together.
    html += "<p>没过的那一关，行动画面会说出来：“……" + skill + "不够出色，尝试失败 (成功率 " +
            Num(ShownSkillPercent(SkillChance(9))) +
            "% ～ 当前技能值)”里的百分比只是<b>技能这一关</b>（这个例子是 9 点" + skill +
            "），不是这一步的总成功率；“无法正确使用工具 (成功率 " + Num(toolPercent) +
            "% ～ 当前技能值)”说的是工具这一关。一步真正做成的机会是两者相乘。下表是用" + toolName + "（" +
            Num(toolPercent) + "%）<span class=\"choice\">" + Html(words != nullptr ? words->Label : "") +
            "</span>的例子；每试一次警戒至少涨 " + Num(TurnAlarm) + " 点：</p>\n";
    html += "<table class=\"chances\">\n<tr><th>" + skill +
            "技能</th><th>技能这一关（画面上的“成功率”）</th><th>这一步做成的机会</th><th>平均要试几回合</th><th>"
            "试这么多回合，警戒涨多少</th></tr>\n";
    for (int32_t points : ChanceSkills) {
        const float chance = SkillChance(points);
        // The tool's percentage is a whole number, hence the factor 0.01. A skill chance of 0.5
        // with a tool of 60 gives 0.5 * 60 * 0.01 = 0.3, shown as 30%.
        const double step = static_cast<double>(chance) * toolPercent * 0.01;
        // The average number of tries until the first success at a fixed chance is its reciprocal,
        // so 0.3 gives 3.33, rounded to 3 below. This needs a chance above zero even at skill 0.
        const double tries = 1.0 / step;
        const int32_t roundTries = static_cast<int32_t>(tries + 0.5);
        // The alarm column multiplies the rounded number of tries by the turn's alarm, so it
        // agrees with the tries shown beside it.
        html += "<tr id=\"chance-" + Num(points) + "\"><td>" + Num(points) + " 点</td><td class=\"skill-chance\">" +
                Num(ShownSkillPercent(chance)) + "%</td><td class=\"step-chance\">" + Percent(step) +
                "%</td><td class=\"tries\">" + Num(roundTries) + "</td><td>约 " + Num(roundTries * TurnAlarm) +
                " 点</td></tr>\n";
    }
    html += "</table>\n";
    html +=
        "<p>所以技能很低时，成功概率再高的工具也要试上许多回合，警戒早早到顶：这不是运气不好，而是换一个技能高的同伴、"
        "或者先去学校练一练的信号。隐匿类的一步（如砸碎车窗）不过这两关，技能决定的是被旁人看见、警戒多涨 " +
        Num(WitnessAlarm) + " 点的机会；演技类的一步（亮出枪械、令其出门）技能决定对方肯不肯听你的。</p>\n";
    return html;
}

bool Replace(std::string& page, const std::string& marker, const std::string& part, std::string& error) {
    const std::string tag = "<!--@" + marker + "-->";
    const size_t at = page.find(tag);
    // The second search starts one character after the first hit. A missing marker and a repeated
    // one are both refused, so no part can be left out or filled in at just one of two places.
    if (at == std::string::npos || page.find(tag, at + 1) != std::string::npos) {
        error = "the help page's template needs the marker " + tag + " once";
        return false;
    }
    // The part goes in as finished HTML in the page's encoding; nothing is escaped here.
    page.replace(at, tag.size(), part);
    return true;
}

} // namespace

// Returns true only with a complete page. If a check fails, page is left untouched, but if a
// marker is wrong it may already be partly filled, so a caller should use it on true alone. The
// error text is meaningful on false.
bool MakeHelpPage(const std::string& templateUtf8, std::string& page, std::string& error) {
    std::string thefts;
    if (!TheftTable(thefts, error)) return false;
    // These come before the parts are built because Chances and the debt and alarm sentences
    // depend on them. The first failure ends the chain, so error describes that one.
    if (!CheckStartingDebts(error) || !CheckAlarmWords(error) || !CheckChanceExample(error)) return false;
    page = templateUtf8;
    // All parts are built and converted before the first one is inserted. A new part needs an
    // entry here and its marker once in the template.
    const struct {
        const char* Marker;
        std::string Part;
    } parts[] = {
        {"thefts", GbkToUtf8(thefts)},
        {"itemsframe", GbkToUtf8(ItemsFrameFigure())},
        {"onekind", GbkToUtf8(OneOfAKind())},
        {"nolevel", GbkToUtf8(NoLevelTools())},
        {"stores", GbkToUtf8(Stores())},
        {"newgamedebts", GbkToUtf8(NewGameDebts())},
        {"startdebts", GbkToUtf8(StartingDebts())},
        {"overdue", GbkToUtf8(OverdueDebts())},
        {"alarm", GbkToUtf8(Alarm())},
        {"firstalarm", GbkToUtf8(FirstAlarm())},
        {"chances", GbkToUtf8(Chances())},
    };
    // Parts go in one after another, and each marker is looked for in the page as filled so far,
    // so a part must not contain marker text itself.
    for (const auto& part : parts)
        if (!Replace(page, part.Marker, part.Part, error)) return false;
    // With the known markers replaced, anything that still opens like one is misspelt or has no
    // entry in the list above, and would otherwise vanish from view as an HTML comment.
    if (page.find("<!--@") != std::string::npos) {
        error = "the help page's template has a marker the generator does not know";
        return false;
    }
    return true;
}
