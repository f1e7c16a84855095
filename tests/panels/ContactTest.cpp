/*
 * Tests how a contact is hired, from the wording of the offer and the limit on the crew's size to
 * the dialogs a player clicks through. The first tests call ContactPrompt and HireRefusal
 * directly. The others open the contact book as a modal form and steer it with a driver callback,
 * which runs once for each modal turn and picks its action by a step counter. A hire is first
 * noted in the dialog, and the book turns it into a gang member after the dialog closes. Contacts,
 * persons, money and the game mode are shared world state that the fixture sets up.
 */
#include <gtest/gtest.h>

#include <set>

#include "panels/Contact.h"
#include "panels/Contacts.h"
#include "panels/Objectinfo.h"
#include "rules/Random.h"
#include "rules/Utilities.h"
#include "shell/DialogShots.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// The two texts differ, so a test can tell which mode's limit refused the hire.
const char SimplifiedRefusal[] = "由于游戏初始时选择了简略模式，当前的团伙成员人数已达上限。";
const char AdvancedRefusal[] = "凭你的声望，目前人手够多了。规模扩充后再来找我吧！";

// Starts each test with a crew in the first city and the hero as its sole member, so PersonCount
// is 1 before anyone is hired.
class ContactDialog : public CityWorldTest {
protected:
    GGroup* crew = nullptr;
    GPerson* hero = nullptr;
    void SetUp() override {
        // The base fixture has to run first, since the crew, the city and the hero are placed in
        // the world it prepares.
        CityWorldTest::SetUp();
        crew = MakeGroup(GroupCrew, 1);
        Cities[0].CrewGroupId = crew->Id;
        hero = MakePerson(crew, 1);
        hero->Hero = 1;
        hero->Name = "老大";
    }
    // Adds a contact with the given terms. A wage or a share of 0 means that this part is not
    // asked for, and the prompt then leaves it out.
    GContact* Seeker(uint32_t id, const char* name, int32_t wage, int32_t share, bool male = true) {
        GContact* c = AddContact(id, 2);
        c->Name = name;
        c->Template.Male = male ? 1 : 0;
        c->Wage = wage;
        c->Share = share;
        return c;
    }
};

// The second argument of ContactPrompt selects the thanks after a hire and the third the line for
// a call that nobody answers. The offer joins the wage and the share when both are set, and the
// pronoun in the thanks follows Template.Male.
TEST_F(ContactDialog, PromptGivesTheTermsTheThanksOrThatNobodyAnswers) {
    GContact* both = Seeker(5, "小马", 120, 15);
    const AnsiString t = both->GetTitle();
    struct Case {
        const char* name;
        int32_t wage, share;
        AnsiString text;
    } cases[] = {
        {"a wage", 120, 0, t + "的加入条件是" + FormatMoney(120) + "按日支付。是否雇佣此人？"},
        {"a share", 0, 15, t + "的加入条件是15% 团伙收入的提成。是否雇佣此人？"},
        {"both in one sentence", 120, 15,
         t + "的加入条件是" + FormatMoney(120) + "按日支付。15% 团伙收入的提成。是否雇佣此人？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        both->Wage = c.wage, both->Share = c.share;
        EXPECT_EQ(ContactPrompt(both, false, false), c.text);
    }
    {
        // The no-answer line is one of two, chosen by a draw, so the script asks for both in turn.
        ScriptedRandom draws({{"the no-answer line", 2, 0}, {"the no-answer line", 2, 1}});
        EXPECT_EQ(ContactPrompt(both, false, true), t + "不接你的电话。");
        EXPECT_EQ(ContactPrompt(both, false, true), t + "总是不接电话。");
    }
    EXPECT_EQ(ContactPrompt(both, true, false), "“多谢了，老大, ” 他说，“希望我们在一起共事愉快。”");
    both->Template.Male = 0;
    EXPECT_EQ(ContactPrompt(both, true, false), "“多谢了，老大, ” 她说，“希望我们在一起共事愉快。”");
}

// The hero counts towards the limit, and so do people in the hideout and the hospital. In the
// simplified mode the limit is 2 whatever the respect. In the advanced mode respect 35 allows
// four: the hero and two more leave a place, the hero and three more do not.
TEST_F(ContactDialog, CrewSizeLimitCountsEveryGangPersonAndNamesTheMode) {
    struct Case {
        const char* name;
        bool advanced;
        int32_t respect;
        int persons; // besides the hero, in the hideout and the hospital
        const char* refusal;
    } cases[] = {
        {"simplified: the hero and one more", false, 90, 0, ""},
        {"simplified: two is the limit, wherever they are", false, 90, 1, SimplifiedRefusal},
        {"advanced without respect: the hero alone", true, 5, 0, AdvancedRefusal},
        {"advanced with respect 35: four", true, 35, 2, ""},
        {"advanced with respect 35, four already", true, 35, 3, AdvancedRefusal},
    };
    for (const Case& c : cases) {
        // The hero is Persons[0], so deleting from the end down to a count of 1 removes the people
        // of the case before and keeps him.
        SCOPED_TRACE(c.name);
        while (PersonCount > 1) delete Persons[--PersonCount];
        for (int i = 0; i < c.persons; ++i) MakePerson(MakeGroup(i % 2 ? GroupHospital : GroupHideout, 2), 9);
        AdvancedMode = c.advanced, Respect = c.respect;
        EXPECT_EQ(HireRefusal(), AnsiString(c.refusal));
    }
}

// Walks through five modal turns: the book, the first contact's dialog, the book again, the second
// contact's dialog, and the book once more, where Esc closes it. The first hire brings the crew to
// the simplified mode's limit of two, so the second is refused.
TEST_F(ContactDialog, TheBookHiresOneMemberInTheSimplifiedModeAndRefusesTheSecond) {
    AdvancedMode = false;
    Cash = 5000;
    RandSeed(7);
    GContact* first = Seeker(5, "小马", 120, 0);
    first->AddItem(ItemPistolBeretta, 1);
    GContact* second = Seeker(6, "阿芳", 0, 15, false);
    TDriver driver;
    TfrmContacts book(nullptr);
    int step = 0;
    driver.OnModal = [&](TForm* modal) {
        // The cast gives null while the book is in front, so the steps that need the dialog check
        // it first. A failed ASSERT leaves just this callback, not the test, and the step count at
        // the end shows whether the whole path was run.
        auto* dialog = dynamic_cast<TfrmContact*>(modal);
        switch (step++) {
        case 0: driver.Click(book.LinkLabels[0]); break;
        case 1:
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Caption, "打电话给" + first->GetTitle());
            EXPECT_EQ(dialog->lblCash->Caption, "现金: " + FormatMoney(5000));
            EXPECT_EQ(dialog->lblPersonPrompt->Caption, ContactPrompt(first, false, false));
            EXPECT_TRUE(dialog->btnHire->Visible);
            EXPECT_EQ(dialog->ObjectInfo->Object, first);
            EXPECT_TRUE(dialog->ObjectInfo->ContactMode);
            EXPECT_FALSE(dialog->ObjectInfo->btnFire->Visible);
            EXPECT_FALSE(dialog->ObjectInfo->btnPersonDisguise->Visible);
            SaveDialogShot(driver, modal, "contact-offer");
            driver.Click(dialog->btnHire);
            EXPECT_EQ(dialog->Hired, 1);
            EXPECT_FALSE(dialog->btnHire->Visible);
            EXPECT_EQ(host.Sounds.back(), SndNextTurn);
            // The member is made after the dialog has closed, so the count still holds the hero
            // alone.
            EXPECT_EQ(PersonCount, 1) << "the dialog itself makes no member";
            SaveDialogShot(driver, modal, "contact-hired");
            driver.Key(VK_ESCAPE); // closing with Esc keeps the hire
            break;
        case 2:
            EXPECT_EQ(modal, &book);
            EXPECT_EQ(book.Page.Rows[0].State, "受雇");
            driver.Click(book.LinkLabels[1]);
            break;
        case 3:
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Contact, second);
            driver.Click(dialog->btnHire);
            // Exactly one box also proves that the first hire raised none. After the refusal the
            // dialog stays open with the hire button still there.
            ASSERT_EQ(host.MsgBoxes.size(), 1u);
            EXPECT_EQ(host.MsgBoxes[0].Text, SimplifiedRefusal);
            EXPECT_EQ(host.MsgBoxes[0].Flags, MB_ICONWARNING);
            EXPECT_EQ(dialog->Hired, 0);
            EXPECT_TRUE(dialog->btnHire->Visible);
            driver.Click(dialog->btnOk);
            break;
        default: driver.Key(VK_ESCAPE); break;
        }
    };
    book.ShowContacts();
    EXPECT_EQ(step, 5);
    EXPECT_EQ(frmContact, nullptr);
    ASSERT_EQ(PersonCount, 2);
    GPerson* member = Persons[1];
    // The member takes over the contact's id, which is how a hired contact is matched to a living
    // member later.
    EXPECT_EQ(member->ObjectId, 5u);
    EXPECT_EQ(member->GroupId, crew->Id);
    // The member holds the contact's items, with no second set of empty-slot markers.
    std::multiset<uint32_t> held, given;
    // Multisets compare the items without regard to order but still notice a duplicate.
    for (int32_t k = 0; k < member->ItemCount; ++k) held.insert(member->Items[k]->ItemId);
    for (int32_t k = 0; k < first->ItemCount; ++k) given.insert(first->Items[k]->ItemId);
    EXPECT_EQ(held, given);
    EXPECT_GT(first->ItemCount, 0);
    EXPECT_EQ(first->Hired, 1);
    EXPECT_EQ(second->Hired, 0);
    ASSERT_EQ(EventCount, 1);
}

// Hired is 1 but no person has id 5, and this pair of facts is what makes the call go unanswered.
// The dialog still opens, without a hire button.
TEST_F(ContactDialog, AContactWhoLeftTheGangNoLongerAnswers) {
    RandSeed(3);
    GContact* gone = Seeker(5, "小马", 120, 0);
    gone->Hired = 1; // hired once, fired since: no member has his id
    TDriver driver;
    TfrmContacts book(nullptr);
    int step = 0;
    driver.OnModal = [&](TForm* modal) {
        auto* dialog = dynamic_cast<TfrmContact*>(modal);
        switch (step++) {
        case 0: driver.Click(book.LinkLabels[0]); break;
        case 1:
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->NoAnswer, 1);
            EXPECT_FALSE(dialog->btnHire->Visible);
            // The line is drawn at random, so either of the two texts is accepted.
            EXPECT_TRUE(dialog->lblPersonPrompt->Caption == gone->GetTitle() + "不接你的电话。" ||
                        dialog->lblPersonPrompt->Caption == gone->GetTitle() + "总是不接电话。")
                << dialog->lblPersonPrompt->Caption;
            driver.Key(VK_ESCAPE);
            break;
        default: driver.Key(VK_ESCAPE); break;
        }
    };
    book.ShowContacts();
    // Three turns: the book, the dialog and the book again. An unanswered call adds nobody and
    // shows no message box, unlike a refused hire.
    EXPECT_EQ(step, 3);
    EXPECT_EQ(PersonCount, 1);
    EXPECT_TRUE(host.MsgBoxes.empty());
}

} // namespace
