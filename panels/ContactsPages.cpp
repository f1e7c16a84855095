/*
 * Turns world state into the plain rows that the contacts book shows, and works out which of them
 * fit on a page. BuildContactsPage picks a row builder by page kind and then sets the row count
 * and height for that kind; LayoutPage does the paging arithmetic on numbers alone. Nothing here
 * changes the world. Rows borrow pointers to world objects as icons and, where they can be acted
 * on, keep the entry's position in its world array as Index, because skipped entries make row
 * numbers differ from it.
 */
#include "panels/ContactsPages.h"

#include <cmath>
#include <cstring>

#include "panels/ServicePages.h"
#include "rules/Utilities.h"
#include "world/Game.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

// Asked before each row is added, so the lists that use it stop at exactly MaxContactRows.
bool Full(const TContactsPage& page) { return static_cast<int>(page.Rows.size()) >= MaxContactRows; }

// Starts with the text for no debts, which stands unless a row is added. A debt whose lender no
// longer exists gets no row.
void DebtRows(TContactsPage& page) {
    page.IntroText = "你已付清了所有债务。";
    page.Headers[0] = "欠债原因", page.Headers[1] = "还债期", page.Headers[2] = "债款额";
    for (int32_t i = 0; i < DebtCount && !Full(page); ++i) {
        const GDebt* debt = Debts[i];
        if (debt == nullptr) continue;
        const GServPlace* lender = FindServPlace(debt->LenderPlaceType, debt->LenderId);
        if (lender == nullptr) continue;
        EntryDescr row;
        row.Icon = lender;
        row.Index = i;
        row.Text =
            "借款人为" + lender->GetTitle() + "，在" + GetCityName(static_cast<int32_t>(GetGroupCity(lender->GroupId)));
        if (!debt->Reason.empty()) row.Text += " " + debt->Reason;
        row.Text += ".";
        // Exactly one of these matches: -1 is overdue, 0 today, 1 tomorrow, and 2 or more gives
        // the number of days.
        const int32_t d = debt->DaysLeft;
        if (d < 0) row.State = "期限已过", row.StateColour = RowMaroon;
        if (d == 0) row.State = "今日", row.StateColour = RowMaroon;
        if (d == 1) row.State = "明天";
        if (d > 1) row.State = IntToStr(d) + " 天";
        row.Price = FormatMoney(debt->Amount);
        page.Rows.push_back(row);
        // Only a debt somebody can collect bars retirement, so only a shown one asks to be paid first.
        page.IntroText = "要想安安静静退隐江湖，必须先偿清所有债务。";
    }
}

void QuestRows(TContactsPage& page) {
    page.IntroText = "以下为当前可接的任务一览。";
    page.Headers[0] = "任务描述", page.Headers[1] = "当前进度", page.Headers[2] = "行动";
    for (int32_t i = 0; i < QuestCount && !Full(page); ++i) {
        const GQuest* quest = Quests[i];
        if (quest == nullptr) continue;
        EntryDescr row;
        row.Index = i;
        row.Action = "交谈";
        // Unlike a debt, a quest whose giver is missing keeps its row and talk link, only without
        // text, state and price.
        if (const GServPlace* giver = FindServPlace(quest->GiverPlaceType, quest->GiverId)) {
            row.Icon = giver;
            row.Text = giver->GetTitle() + " -- " + GetCityName(static_cast<int32_t>(GetGroupCity(giver->GroupId))) +
                       ": " + quest->Text;
            // With 2 of 5 delivered this reads "2/5" and done; with none delivered it says not
            // started.
            row.State = quest->Delivered != 0 ? IntToStr(quest->Delivered) + "/" + IntToStr(quest->Count) + "已完成"
                                              : AnsiString("尚未启动");
            row.Price = IntToStr(quest->DaysLeft) + " 天期限\n";
        }
        page.Rows.push_back(row);
    }
}

// Lists the contacts first, then the friendly places, both under the same row limit.
void ContactRows(TContactsPage& page) {
    page.IntroText = "以下是你的联系人列表：";
    page.Headers[0] = "人物", page.Headers[1] = "状态", page.Headers[2] = "行动";
    for (int32_t i = 0; i < ContactCount && !Full(page); ++i) {
        const GContact* c = Contacts[i];
        if (c == nullptr) continue;
        EntryDescr row;
        row.Icon = c;
        row.Index = i;
        row.Action = "雇佣";
        row.Text = c->GetTitle();
        // Cleared for the dead and the jailed, who cannot be hired and so show no wage or share.
        bool terms = true;
        // The order matters. Current membership is tested before Hired, because Hired stays set
        // for someone who has left, and he must show as a former member.
        if (c->Dead) {
            row.Text += ".", row.State = "死亡", row.StateColour = RowMaroon, terms = false;
        } else if (c->Jailed) {
            row.Text += ".", row.State = "监禁中", row.StateColour = RowMaroon, terms = false;
        } else if (const GPerson* member = FindPerson(c->ObjectId)) {
            row.Text += "，已是团伙中的一分子。 现身处" +
                        GetCityName(static_cast<int32_t>(GetGroupCity(member->GroupId))) + ".";
            row.State = "受雇", row.StateColour = RowNavy;
        } else if (c->Hired) {
            row.Text += ".", row.State = "下岗";
        } else {
            row.Text += "，正在找工作。", row.State = "待业";
        }
        if (terms) {
            if (c->Wage > 0) row.Price = FormatMoney(c->Wage) + " /日薪";
            if (c->Share > 0) row.Price = IntToStr(c->Share) + "% 分成";
        }
        page.Rows.push_back(row);
    }
    for (int32_t g = 0; g < GroupCount && !Full(page); ++g) {
        const GGroup* group = Groups[g];
        // Only visible groups with a goodwill of at least 25 appear: 24.9 is left out.
        if (group == nullptr || group->Hidden || group->Goodwill < 25.0) continue;
        const GServPlace* place = FindServPlaceInGroup(0, group->Id);
        if (place == nullptr) continue;
        EntryDescr row;
        row.Icon = place;
        row.Text =
            place->GetTitle() + "位于" + GetCityName(static_cast<int32_t>(group->City)) + "。你是他们的头等客户。";
        // Cuts off the fraction rather than rounding, so 67.8 shows as 67%.
        row.State = IntToStr(static_cast<int64_t>(std::trunc(group->Goodwill))) + "% 好感";
        page.Rows.push_back(row);
    }
}

void HighScoreRows(TContactsPage& page, int32_t tab) {
    page.IntroText = "该难度下尚无纪录。";
    page.Headers[0] = "大盗姓名", page.Headers[1] = "现金", page.Headers[2] = "罪行簿";
    // Tabs count from 1. One without a table keeps the headers and the text for no records.
    if (tab < 1 || tab > HighScoreTables) return;
    for (int32_t i = 0; i < HighScoresPerTable; ++i) {
        const GHighScore& r = HighScores[tab - 1][i];
        if (r.Used == 0) continue;
        EntryDescr row;
        row.Index = i;
        row.Action = "查看";
        // The name is a fixed array that may be filled to the end without a terminator, so its
        // length is bounded by the array size.
        row.Text = AnsiString(r.Name, strnlen(r.Name, sizeof(r.Name))) + ":职业" + GetProfessionName(r.Profession) +
                   ", " + IntToStr(r.Days) + "天中共赢得了 ";
        if (r.AdvancedMode) row.Text += IntToStr(r.Respect) + "点声望，假想刑期为";
        row.Text += IntToStr(GetSentenceMonths(r.CrimeCounts)) + "个月（假设其案发且被捕入狱）。";
        if (r.CheatUsed) row.Text += "使用作弊码。";
        // Marks the entries that belong to the game now running.
        if (r.GameId == GameId) row.TextColour = RowNavy;
        row.State = FormatMoney(r.Cash);
        page.Rows.push_back(row);
        page.IntroText = "大盗排行榜 - " + GetDifficultyName(tab) + "难度：";
    }
}

} // namespace

TContactsPage BuildContactsPage(uint8_t pageKind, int32_t difficultyTab, const GGameObject* object,
                                const GGameObject* place) {
    TContactsPage page;
    switch (pageKind) {
    case PageDebts: DebtRows(page); break;
    case PageQuests: QuestRows(page); break;
    case PageContacts: ContactRows(page); break;
    case PageTuning:
    case PageCarDisguiseKind:
    case PagePersonDisguiseKind:
        BuildServiceRows(page, pageKind, object);
        // The rows are still listed without a service place, so the player can see what exists;
        // the footer says it cannot be done here.
        if (AsServPlace(place) == nullptr) page.FooterText = "在此城市，无法采取相关行动。";
        break;
    case PageHighScores: HighScoreRows(page, difficultyTab); break;
    default: break;
    }
    // The longer debt and quest texts get fewer, taller rows. Both layouts fill about the same
    // height: 5 * 54 = 270 and 7 * 40 = 280.
    const bool tall = pageKind == PageDebts || pageKind == PageQuests;
    page.RowsPerPage = tall ? 5 : 7;
    page.RowHeight = tall ? 54 : 40;
    return page;
}

// Clamps the wanted page and derives the rest from it. For 15 rows, 7 to a page and index 5, the
// last page is 2, so the first row is 14, one row shows, Prev is true and Next is false.
TPageLayout LayoutPage(int32_t rowCount, int32_t rowsPerPage, int32_t pageIndex) {
    TPageLayout l;
    // Guards the division below; the caller gets the default layout.
    if (rowsPerPage < 1) return l;
    // Subtracting 1 keeps a full last page from being followed by an empty one: 14 rows at 7 end
    // on page 1. An empty list stays on page 0 with no rows and neither button.
    const int32_t lastPage = rowCount > 0 ? (rowCount - 1) / rowsPerPage : 0;
    l.PageIndex = pageIndex < 0 ? 0 : pageIndex > lastPage ? lastPage : pageIndex;
    l.FirstRow = l.PageIndex * rowsPerPage;
    l.RowsShown = rowCount - l.FirstRow < rowsPerPage ? rowCount - l.FirstRow : rowsPerPage;
    l.Prev = l.PageIndex >= 1;
    l.Next = l.FirstRow + rowsPerPage < rowCount;
    return l;
}
