#include "tools/help/HelpPage.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Charset.h"
#include "platform/core/System.h"
#include "rules/Utilities.h"
#include "scenes/engine/StepCodes.h"
#include "scenes/engine/StepTools.h"
#include "scenes/engine/Steps.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Setup.h"

namespace {

// The page's own words for a step that needs a tool: the crime, the label of its choice line on the action
// screen, the defence it beats as the player meets it, and what else helps. The tools, their cells and the
// skill come from the engine's and the world's tables; the generator refuses a tool step missing here.
struct StepWords {
    uint32_t Step;
    const char* Crime;
    const char* Label;
    const char* Defence;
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

std::string Num(int64_t n) { return IntToStr(n); }

// A chance in percent, with one decimal where it has one.
std::string Percent(double chance) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", chance * 100);
    std::string out = text;
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
    return out;
}

// The name of the cell an item is worn in: its section's placeholder, as the items frame shows it.
AnsiString CellName(int32_t section) { return GetItemName(GetSectionPlaceholderItem(section)); }

bool SkillCrafted(uint8_t skill) { return skill == SkillLockPicking || skill == SkillElectronics; }

// The tools of a row, each name once (two grabbers and two tool kits share a name and their numbers).
std::vector<uint32_t> DistinctTools(const GStepToolRow& row) {
    std::vector<uint32_t> tools;
    std::set<AnsiString> names;
    for (uint32_t id : row.Tools) {
        if (id == 0) break;
        if (names.insert(GetItemName(id)).second) tools.push_back(id);
    }
    return tools;
}

std::string ToolName(uint32_t id) { return "<b class=\"tool\">" + Html(GetItemName(id)) + "</b>"; }

const StepWords* FindWords(uint32_t step) {
    for (const StepWords& w : Words)
        if (w.Step == step) return &w;
    return nullptr;
}

bool Offers(uint32_t step, const char* label) {
    for (const char* offered : GetStepChoiceLabels(step))
        if (AnsiString(offered) == label) return true;
    return false;
}

// The steps the engine's table gives a tool, each with its row.
std::map<uint32_t, const GStepToolRow*> ToolSteps() {
    std::map<uint32_t, const GStepToolRow*> steps;
    for (int i = 0; i < StepToolRowCount; ++i) {
        const GStepToolRow& row = StepToolTable[i];
        if (row.Tools[0] == 0) continue;
        for (uint32_t step : row.Steps) {
            if (step == 0) break;
            steps[step] = &row;
        }
    }
    return steps;
}

// What a theft meets and what beats it: one row a step that needs a tool, in the page's order of a theft;
// then each of their tools once, with where it is worn and what it asks.
bool TheftTable(std::string& html, std::string& error) {
    const std::map<uint32_t, const GStepToolRow*> steps = ToolSteps();
    for (const auto& [step, row] : steps) {
        for (uint32_t id : row->Tools) {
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
    struct ToolUse {
        uint32_t Id;
        std::vector<const StepWords*> Steps;
        bool Crafted = false;
    };
    std::vector<ToolUse> tools;
    html = "<table class=\"defences\">\n<tr><th>行动</th><th>行动画面上的选项</th><th>拦路的防范</th>"
           "<th>能破解它的工具（任何一件）</th><th>技能</th></tr>\n";
    for (const StepWords& w : Words) {
        auto found = steps.find(w.Step);
        if (found == steps.end()) {
            error = "the help page has words for step " + Num(w.Step) + ", which needs no tool";
            return false;
        }
        if (!Offers(w.Step, w.Label)) {
            error = "step " + Num(w.Step) + " is never offered as \"" + GbkToUtf8(w.Label) + "\"";
            return false;
        }
        const GStepToolRow& row = *found->second;
        std::string names;
        for (uint32_t id : DistinctTools(row)) {
            names += (names.empty() ? "" : "、") + ToolName(id);
            auto use = std::find_if(tools.begin(), tools.end(), [id](const ToolUse& t) { return t.Id == id; });
            if (use == tools.end()) use = tools.insert(tools.end(), ToolUse{id, {}});
            use->Steps.push_back(&w);
            use->Crafted = use->Crafted || SkillCrafted(row.Skill);
        }
        std::string note = Html(w.Note);
        if (w.Step == StepRecordCode)
            note = "遥控钥匙用的是滚动码时，只有" + ToolName(RollingCodeGrabber) + "截得下来。";
        if (!note.empty()) note = "<div class=\"hint2\">" + note + "</div>";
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
        const GItemInfo& info = ItemInfo(t.Id);
        // The labels it serves, by crime in the order of first use.
        std::vector<std::pair<AnsiString, std::vector<AnsiString>>> byCrime;
        for (const StepWords* w : t.Steps) {
            auto crime =
                std::find_if(byCrime.begin(), byCrime.end(), [w](const auto& c) { return c.first == w->Crime; });
            if (crime == byCrime.end()) crime = byCrime.insert(byCrime.end(), {w->Crime, {}});
            if (std::find(crime->second.begin(), crime->second.end(), w->Label) == crime->second.end())
                crime->second.push_back(w->Label);
        }
        std::string uses;
        for (const auto& [crime, labels] : byCrime) {
            uses += (uses.empty() ? "" : "；") + Html(crime) + "：";
            for (size_t k = 0; k < labels.size(); ++k)
                uses += (k == 0 ? "" : "、") + std::string("<span class=\"choice\">") + Html(labels[k]) + "</span>";
        }
        const std::string level =
            info.Stats[1] > 0 ? Html(GetSkillName(info.Skill)) + " " + Num(info.Stats[1]) + " 点" : "无";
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
    int32_t X, Y;
    uint32_t Item;    // 0 for an empty bag cell
    const char* Mark; // "", "drag" or "drop"
};

std::string CellHtml(const Cell& c) {
    std::string style = "left:" + Num(c.X) + "px;top:" + Num(c.Y) + "px";
    if (c.Item != 0) {
        const int k = static_cast<int>(c.Item);
        char file[32];
        std::snprintf(file, sizeof file, "bagitems%02ds.bmp", (k - 1) / 10 + 1);
        style += ";background-image:url(\"../Images/" + std::string(file) + "\");background-position:-" +
                 Num(32 * ((k - 1) % 10)) + "px 0";
    }
    std::string cls = "cell";
    if (c.Item != 0 && ItemInfo(c.Item).Placeholder) cls += " ph";
    if (c.Mark[0] != 0) cls += std::string(" ") + c.Mark;
    return "<span class=\"" + cls + "\" style='" + style + "'></span>";
}

// A person's frame: the tool just bought lies in the bag and is dragged onto the free pocket, beside a tool
// already worn; the hands and the body are empty, as their placeholders show.
std::string ItemsFrameFigure() {
    GPerson person;
    person.SetupItemSections();
    const GItemSection* sections = person.ItemSections;
    const uint32_t bought = ItemWrench, worn = ItemWireCutter;
    std::vector<Cell> cells;
    const GItemSection& bag = sections[SectionBag];
    for (int32_t k = 0; k < bag.Capacity; ++k)
        cells.push_back({bag.Cells[k].X, bag.Cells[k].Y, k == 0 ? bought : 0u, k == 0 ? "drag" : ""});
    for (int32_t s : {SectionHands, SectionBody, SectionPocket}) {
        const GItemSection& section = sections[s];
        for (int32_t k = 0; k < section.Capacity; ++k) {
            const bool wornHere = s == SectionPocket && k == 0;
            const bool target = s == SectionPocket && k == 1;
            cells.push_back(
                {section.Cells[k].X, section.Cells[k].Y, wornHere ? worn : section.Placeholder, target ? "drop" : ""});
        }
    }
    const GCell from = bag.Cells[0], to = sections[SectionPocket].Cells[1];
    const int x1 = from.X + 16, y1 = from.Y + 22, x2 = to.X + 10, y2 = to.Y + 16;
    const AnsiString bagName = "背包", pocket = CellName(SectionPocket), hands = CellName(SectionHands),
                     body = CellName(SectionBody);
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
    std::map<int, std::vector<uint32_t>> kinds;
    std::set<AnsiString> seen;
    for (const auto& [step, row] : ToolSteps()) {
        for (uint32_t id : DistinctTools(*row)) {
            const GItemInfo& info = ItemInfo(id);
            if (info.Category == CatFirearm || !seen.insert(info.Name).second) continue;
            kinds[info.Category].push_back(id);
        }
    }
    std::string html = "<ul class=\"kinds\">\n";
    for (const auto& [kind, ids] : kinds) {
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
    std::vector<uint32_t> ids;
    std::set<AnsiString> seen;
    for (const StepWords& w : Words) {
        const GStepToolRow* row = FindStepTools(w.Step);
        if (row == nullptr) continue;
        for (uint32_t id : DistinctTools(*row)) {
            const GItemInfo& info = ItemInfo(id);
            if (info.Category == CatFirearm || info.Stats[1] > 0 || !seen.insert(info.Name).second) continue;
            ids.push_back(id);
        }
    }
    std::stable_sort(ids.begin(), ids.end(),
                     [](uint32_t a, uint32_t b) { return ItemInfo(a).Price < ItemInfo(b).Price; });
    std::string html = "<ul class=\"kinds\">\n";
    for (uint32_t id : ids) {
        std::string labels;
        std::set<AnsiString> shown;
        for (const StepWords& w : Words) {
            const GStepToolRow* row = FindStepTools(w.Step);
            if (row == nullptr) continue;
            bool listed = false;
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
    GGroup shop;
    shop.Kind = GroupBlackShop;
    SetupGroupKind(&shop);
    GServPlace store;
    store.PlaceType = ServStore;
    SetupServPlace(&store);
    // A steady stock: what comes in on a day (a piece not held yet) equals what is sold.
    const double p = StoreRestockChance, q = StoreSaleChance, n = EquipmentCount;
    const double held = p * n / (p + q * n);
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

bool Replace(std::string& page, const std::string& marker, const std::string& part, std::string& error) {
    const std::string tag = "<!--@" + marker + "-->";
    const size_t at = page.find(tag);
    if (at == std::string::npos || page.find(tag, at + 1) != std::string::npos) {
        error = "the help page's template needs the marker " + tag + " once";
        return false;
    }
    page.replace(at, tag.size(), part);
    return true;
}

} // namespace

bool MakeHelpPage(const std::string& templateUtf8, std::string& page, std::string& error) {
    std::string thefts;
    if (!TheftTable(thefts, error)) return false;
    page = templateUtf8;
    const struct {
        const char* Marker;
        std::string Part;
    } parts[] = {
        {"thefts", GbkToUtf8(thefts)},        {"itemsframe", GbkToUtf8(ItemsFrameFigure())},
        {"onekind", GbkToUtf8(OneOfAKind())}, {"nolevel", GbkToUtf8(NoLevelTools())},
        {"stores", GbkToUtf8(Stores())},
    };
    for (const auto& part : parts)
        if (!Replace(page, part.Marker, part.Part, error)) return false;
    if (page.find("<!--@") != std::string::npos) {
        error = "the help page's template has a marker the generator does not know";
        return false;
    }
    return true;
}
