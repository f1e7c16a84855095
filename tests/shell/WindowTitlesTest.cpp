// Every window of the game as the desktop lists it: the title its window is given is the caption the window
// sets, the action screen's the action's own, and a window that shows no title of its own is listed under the
// game's name.
#include <functional>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "panels/Contact.h"
#include "panels/Objectinfo.h"
#include "panels/Pickobject.h"
#include "scenes/Hijack.h"
#include "shell/Popup.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Trade.h"

namespace {

// Checks the title the desktop would list for each window by opening the windows one after another
// against a scripted driver. While a window is modal, the driver's hook first records its form
// name and title in the shared list, then answers it so that the call that opened it can return.
// The test first checks the windows of the game's start, then runs a table of cases, each
// comparing the windows it opened with the expected pairs. All cases run in one started game, so
// what one changes in the world is still there for the next.
class WindowTitles : public MainWindowTest {
protected:
    // (form name, title) of each modal window as it showed, in order; a window shown again with the same title
    // counts once.
    std::vector<std::pair<AnsiString, AnsiString>> listed;

    // Looks the title up by the form's address among those the backend holds. A form without an
    // entry yields a marker text, so a missing window shows up as a plain mismatch.
    AnsiString TitleOf(const TForm* f) const {
        auto it = driver.Backend->Titles.find(f);
        return it == driver.Backend->Titles.end() ? AnsiString("(no window)") : it->second;
    }
    void Note(TForm* f) {
        std::pair<AnsiString, AnsiString> entry{f->Name, TitleOf(f)};
        // Only a repeat of the last entry is dropped: A, A, B, A is kept as A, B, A.
        if (listed.empty() || listed.back() != entry) listed.push_back(entry);
    }

    void SetUp() override {
        // The base runs first, so that the hooks and the round limit set below are the ones in
        // force.
        MainWindowTest::SetUp();
        driver.MaxRounds = 400;
        driver.OnModal = [this](TForm* f) {
            // The title is read before the answer, which may end the window.
            Note(f);
            Answer(f);
        };
        OnOtherModal = [this](TForm* f) { return Dismiss(f); };
    }

    // Ends each window the way its own buttons do.
    bool Dismiss(TForm* f) {
        if (auto* screen = dynamic_cast<TfrmHijack*>(f)) {
            // The state is marked finished directly, so the action need not be played to its end.
            screen->State.Finished = 1;
            driver.Advance(1000);
            driver.Click(screen->btnOk);
            return true;
        }
        if (auto* popup = dynamic_cast<TfrmPopup*>(f)) {
            // Paying is preferred where it is offered. With neither button visible, only one tick
            // interval of time passes; should the popup come by again, Note drops the repeat.
            if (popup->btnPay->Visible)
                driver.Click(popup->btnPay);
            else if (popup->btnOk->Visible)
                driver.Click(popup->btnOk);
            else
                driver.Advance(PopupTickInterval);
            return true;
        }
        if (f->Name == "frmSystemBox") {
            driver.Click(driver.Find<TControl>(f, "btnOk"));
            return true;
        }
        // The remaining forms end by their modal result alone, with no button clicked.
        f->ModalResult = mrOk;
        return true;
    }
};

TEST_F(WindowTitles, EachWindowIsListedUnderTheCaptionItSets) {
    Start();
    ASSERT_FALSE(Closed());
    Application->Idle();
    EXPECT_EQ(TitleOf(main), "Kestrane Ⅵ - Ostrel汉化版");
    // Stops the test here if fewer than two windows came, as the next lines index the list.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0], std::make_pair(AnsiString("frmWelcome"), AnsiString("Quarno Games Kestrane Ⅵ [6.0.0.7]")));
    EXPECT_EQ(listed[1], std::make_pair(AnsiString("frmStartNew"), AnsiString("重新开始游戏")));

    // City numbers start at 1: city 1 is Cities[0].
    GGroup* crew = FindGroup(Cities[CurrentCity - 1].CrewGroupId);
    ASSERT_NE(crew, nullptr);
    GPerson* hero = nullptr;
    for (int32_t i = 0; i < PersonCount; ++i)
        if (Persons[i]->Hero) hero = Persons[i];
    ASSERT_NE(hero, nullptr);
    // A lender come for a debt, and a contact calling.
    GGroup* home = MakeGroup(GroupMafiaBoss, static_cast<uint32_t>(CurrentCity));
    auto* lender = new GServPlace;
    lender->PlaceType = ServBoss;
    lender->ObjectId = 3;
    lender->Name = "Vasko";
    lender->GroupId = home->Id;
    lender->SetupItemSections();
    ServPlaces[ServPlaceCount++] = lender;
    GDebt* debt = AddDebt();
    // The debt names its lender by id and place type, the same 3 and ServBoss given to the lender
    // above.
    debt->LenderId = 3, debt->LenderPlaceType = ServBoss, debt->Amount = 1;
    GContact* contact = ContactCount > 0 ? Contacts[0] : AddContact(1, 2);
    ASSERT_NE(contact, nullptr);
    const AnsiString city = GetCityName(CurrentCity);

    struct Case {
        const char* window;
        std::function<void()> open;
        std::vector<std::pair<AnsiString, AnsiString>> titles; // every window it shows, in order
    };
    // The expected titles are worked out here, before any case opens a window; the openers run
    // later and use the locals by reference.
    const std::vector<Case> cases = {
        {"about", [&] { main->PopupAboutClick(nullptr); }, {{"frmAbout", GameCaption}}},
        {"options", [&] { main->PopupOptionsClick(nullptr); }, {{"frmOptions", "设置"}}},
        {"events history", [&] { main->btnEventsHistoryClick(nullptr); }, {{"frmEventsHistory", GameCaption}}},
        {"daily costs sheet", [&] { main->btnMoreExpensesClick(nullptr); }, {{"frmDebts", "每日支出"}}},
        {"police sheet", [&] { main->btnPoliceReadinessesClick(nullptr); }, {{"frmDebts", city + "城市档案"}}},
        {"contacts book", [&] { main->btnContactsClick(nullptr); }, {{"frmContacts", "联络人一览"}}},
        {"quests page", [&] { main->btnQuestsClick(nullptr); }, {{"frmContacts", "任务列表"}}},
        {"debts page", [&] { main->btnMoreDebtClick(nullptr); }, {{"frmContacts", "负债情况"}}},
        {"high scores", [&] { main->PopupScoresClick(nullptr); }, {{"frmContacts", "排行榜"}}},
        {"persons editor", [&] { main->PopupEditCharacterClick(nullptr); }, {{"frmUserData", "浏览/编辑 角色"}}},
        {"cars editor", [&] { main->PopupEditCarsClick(nullptr); }, {{"frmUserData", "浏览/编辑 车辆"}}},
        {"load box", [&] { driver.Key(VK_F6); }, {{"frmFileBox", "打开"}}},
        {"save box", [&] { driver.Key(VK_F7); }, {{"frmFileBox", "另存为"}}},
        {"switch city", [&] { main->btnSwitchClick(nullptr); }, {{"frmLocation", city}}},
        {"message box", [&] { main->ShowMsgBox("?", GameCaption, MB_ICONWARNING); }, {{"frmMsgBox", GameCaption}}},
        {"system box",
         [&] {
             // The hook stays cleared for the cases after this one.
             driver.Backend->OnMessageBox = nullptr;
             Application->MessageBox("?", GameCaption, MB_ICONWARNING);
         },
         {{"frmSystemBox", GameCaption}}},
        {"debt collector", [&] { main->ShowDebtCollector(lender); }, {{"frmPopup", "Vasko想要回他借你的钱"}}},
        {"contact calling", [&] { OfferContact(main, contact); }, {{"frmContact", "打电话给" + contact->GetTitle()}}},
        {"pick dialog",
         [&] {
             TPickItemRequest request;
             request.Caption = "把东西放在哪儿？";
             request.Giver = hero;
             request.Receivers = crew;
             main->ObjectInfo->OnPickItemReceiver(request, nullptr);
         },
         {{"frmPickObject", "把东西放在哪儿？"}}},
        {"action screen and the arrest over it",
         [&] {
             // The hero stays caught afterwards, so of the cases only the game over runs after
             // this.
             hero->Caught = 1;
             hero->CrimeCounters[1] = 1;
             main->PerformAction(ActPoliceCheck, crew, false, nullptr);
         },
         {{"frmHijack", "警方发现了你的可疑身份。 "}, {"frmPopup", "警察把你抓了起来！"}}},
        {"game over", [&] { main->GameOver(true, 1); }, {{"frmGameOver", GameCaption}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        listed.clear();
        c.open();
        // Compares the whole list, so a window that is missing, extra or out of order fails as
        // well as a wrong title; the remaining cases still run.
        EXPECT_EQ(listed, c.titles);
    }
}

} // namespace
