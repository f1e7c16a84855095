/*
 * Tests the rules of the game's objects: item sections and moves, persons' skills and health, car
 * ratings and prices, what a group derives from its members, loot, the global lists and the
 * notices sent before something is freed. Most tests build a small world with MakeGroup,
 * MakePerson and MakeCar, change fields directly and read back results. A group keeps computed
 * values in Derived, which are refreshed by Update or by the operations that call it, so a test
 * that sets a member's field by hand calls Update before it looks. Random results are pinned with
 * scripted draws.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "rules/Utilities.h"
#include "support/KeptRecords.h"
#include "support/ScriptedRandom.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

namespace {

// Of the items used below, the Remington needs shooting 40 and the advanced night vision, stealth +10 in the
// pocket, needs stealth 70; the others need no skill.

int CountInSection(const GGameObject& o, int section, bool placeholders) {
    int n = 0;
    for (int i = 0; i < o.ItemCount; ++i)
        if (o.Items[i]->Section == section && (o.Items[i]->Info.Placeholder != 0) == placeholders) ++n;
    return n;
}

// Gives the position of the first item with this id, or -1. Check for -1 before using the result
// as an index.
int IndexOfId(const GGameObject& o, uint32_t id) {
    for (int i = 0; i < o.ItemCount; ++i)
        if (o.Items[i]->ItemId == id) return i;
    return -1;
}

// ---- Bag items and titles ----

TEST(BagItem, DealerPricesRoundDownToFives) {
    struct Case {
        int32_t price, count;
        double goodwill;
        int32_t sell, buy;
    } cases[] = {
        {1000, 1, 0, 510, 1010},
        {1000, 1, 100, 760, 760},
        {7, 1, 0, 0, 5}, // 3.57 sells for nothing
        {300, 3, 50, 570, 795},
        // A damaged file: a stack worth more than the range and an unreadable goodwill stay in range.
        {INT32_MAX, 2, 0, 1095216655, 2147483645},
        {1000, 1, std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        GBagItem item;
        item.Info.Price = c.price;
        item.Count = c.count;
        EXPECT_EQ(item.GetSellPrice(c.goodwill), c.sell) << c.price << " at " << c.goodwill;
        EXPECT_EQ(item.GetBuyPrice(c.goodwill), c.buy) << c.price << " at " << c.goodwill;
    }
}

TEST(BagItem, PlaceholderDescriptionSaysEmptyBeforeTheName) {
    GBagItem item;
    item.Name = "手";
    std::strcpy(item.Info.Description, "说明");
    EXPECT_EQ(item.GetDescription(), "手.\n说明");
    item.Info.Placeholder = 1;
    EXPECT_EQ(item.GetDescription(), "空空的手.\n说明");
}

// Places of types 1, 2 and 9 show their name in lower case, some other types add a role after it,
// and type 5 does neither. The two-byte character has to come through the lowering unchanged,
// though its second byte looks like a capital letter.
TEST(ObjectTitle, PlacesAndPersonsByKind) {
    // The literal is split because a hex escape takes in every hex digit that follows: written as
    // one string, the A would become part of the escape.
    const AnsiString gbkWithUpperTrail = "\x81"
                                         "A"; // a Chinese character whose second byte reads as 'A'
    GMiscPlace gang;
    gang.Name = "Red";
    gang.PlaceType = 6;
    GMiscPlace house;
    house.Name = "House";
    house.PlaceType = 3;
    EXPECT_EQ(gang.GetTitle(), "Red，黑帮老大");
    EXPECT_EQ(house.GetTitle(), "House");

    struct Case {
        uint8_t placeType;
        AnsiString title;
    } cases[] = {
        {1, "dr. " + gbkWithUpperTrail + "wu"},
        {2, "dr. " + gbkWithUpperTrail + "wu"},
        {9, "dr. " + gbkWithUpperTrail + "wu"},
        {7, "Dr. " + gbkWithUpperTrail + "WU，黑店老板"},
        {8, "Dr. " + gbkWithUpperTrail + "WU，黑手党头目"},
        {11, "Dr. " + gbkWithUpperTrail + "WU，高利贷商人"},
        {12, "Dr. " + gbkWithUpperTrail + "WU，一名线人"},
        {5, "Dr. " + gbkWithUpperTrail + "WU"},
    };
    for (const Case& c : cases) {
        GServPlace place;
        place.Name = "Dr. " + gbkWithUpperTrail + "WU";
        place.PlaceType = c.placeType;
        EXPECT_EQ(place.GetTitle(), c.title) << int(c.placeType);
    }

    // Without a profession the title is the bare name; with one it adds the level of the skill
    // that belongs to it.
    GPerson nobody;
    nobody.Name = "Ann";
    EXPECT_EQ(nobody.GetTitle(), "Ann");
    GPerson hero;
    hero.Name = "Ann";
    hero.Profession = ProfessionLocksmith;
    // Skill numbers start at 1 and the array at 0, hence the minus one throughout these tests.
    hero.Skills[SkillLockPicking - 1] = 45;
    AnsiString level = GetSkillLevelName(45), profession = GetProfessionName(ProfessionLocksmith);
    EXPECT_EQ(hero.GetTitle(), "Ann, " + level + " " + profession);
}

TEST(ObjectTitle, LinkShowsTheLinkedNameAndTitleButOwnDescription) {
    GMiscPlace real;
    real.Name = "Boss";
    real.PlaceType = 6;
    real.Description = "real";
    GPerson stand;
    stand.Name = "stand-in";
    stand.Description = "own";
    // The link does not hand over ownership: both objects are locals here, and the person only
    // points at the place.
    stand.Link = &real;
    EXPECT_EQ(stand.GetName(), "Boss");
    EXPECT_EQ(stand.GetTitle(), "Boss，黑帮老大");
    EXPECT_EQ(stand.GetDescription(), "own");
}

// ---- Item sections and moves ----

class Items : public WorldTest {
protected:
    GGroup* crew = nullptr;
    GPerson* ann = nullptr;
    GPerson* bob = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        // Some items, such as the scanner, are refused outside the advanced mode, so the fixture
        // switches it on.
        AdvancedMode = true;
        ActionScreenOpen = false;
        crew = MakeGroup(2);
        ann = MakePerson(crew, 1);
        bob = MakePerson(crew, 2);
    }
    // Both flags are globals and would otherwise carry over into the tests that run next.
    void TearDown() override {
        AdvancedMode = false;
        ActionScreenOpen = false;
        WorldTest::TearDown();
    }
};

TEST_F(Items, SectionsByObjectKindWithTheirPlaceholders) {
    // The placeholders alone: two hands, one body slot and two pockets. Each free cell of these
    // sections holds one, while the bag's nine cells hold none.
    EXPECT_EQ(ann->ItemCount, 5);
    struct Case {
        int section, capacity, placeholders;
    } personSections[] = {{0, 9, 0}, {1, 2, 2}, {2, 1, 1}, {3, 2, 2}, {4, 0, 0}};
    for (const Case& c : personSections) {
        EXPECT_EQ(ann->ItemSections[c.section].Capacity, c.capacity) << c.section;
        EXPECT_EQ(CountInSection(*ann, c.section, true), c.placeholders) << c.section;
    }
    EXPECT_EQ(ann->ItemSections[1].Cells[1].X, 161);
    EXPECT_EQ(ann->ItemSections[0].Cells[5].X, 73);
    EXPECT_EQ(ann->ItemSections[0].Cells[5].Y, 39);

    GCar* car = MakeCar(crew, 1, 4, 0);
    // The fourth argument is the body style. A two-wheeler has no sections 4 and 7, so it starts
    // with two placeholders where the car has four.
    GCar* bike = MakeCar(crew, 2, 2, 17);
    EXPECT_EQ(car->ItemCount, 4);
    EXPECT_EQ(bike->ItemCount, 2);
    EXPECT_EQ(bike->ItemSections[4].Capacity, 0);
    EXPECT_EQ(bike->ItemSections[7].Capacity, 0);
    EXPECT_EQ(bike->ItemSections[6].Capacity, 1);

    GMiscPlace atm;
    atm.PlaceType = 1;
    // Objects made by hand have no sections until this is called; the helpers that build persons
    // and cars return them ready.
    atm.SetupItemSections();
    EXPECT_EQ(atm.ItemSections[8].Capacity, 1);
    EXPECT_EQ(atm.ItemCount, 1);
    GServPlace store;
    store.SetupItemSections();
    EXPECT_EQ(store.ItemSections[0].Capacity, 15);
    EXPECT_EQ(store.ItemSections[0].Cells[14].X, 151);
    EXPECT_EQ(store.ItemCount, 0);
}

// A real item replaces the placeholder of its slot and the removal puts a new one in, so the item
// count stays at 5 through both.
TEST_F(Items, AddedItemTakesItsSlotFromThePlaceholderAndRemovalGivesItBack) {
    GBagItem* gun = ann->AddItem(ItemPistolBeretta, 1);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->Section, 1);
    EXPECT_EQ(ann->ItemSections[1].Used, 1);
    EXPECT_EQ(CountInSection(*ann, 1, true), 1);
    EXPECT_EQ(ann->ItemCount, 5);

    ASSERT_TRUE(ann->RemoveItem(ann->IndexOfItem(gun)));
    EXPECT_EQ(CountInSection(*ann, 1, true), 2);
    EXPECT_EQ(ann->ItemSections[1].Used, 0);

    int placeholder = IndexOfId(*ann, GetSectionPlaceholderItem(2));
    // A removed placeholder is not replaced, so the count drops to 4 and the slot has no entry. To
    // empty a slot, remove the real item in it.
    ASSERT_TRUE(ann->RemoveItem(placeholder));
    EXPECT_EQ(ann->ItemCount, 4) << "removing a placeholder never adds one";
    EXPECT_FALSE(ann->RemoveItem(-1));
    EXPECT_FALSE(ann->RemoveItem(ann->ItemCount));
}

// AddItem reports a refusal by returning null, so its result has to be checked before use.
TEST_F(Items, AddRefusesScannersInTheSimplifiedModeAndAFullList) {
    AdvancedMode = false;
    EXPECT_EQ(ann->AddItem(ItemScannerBC60, 1), nullptr);
    AdvancedMode = true;
    EXPECT_NE(ann->AddItem(ItemScannerBC60, 1), nullptr);

    GServPlace store;
    store.SetupItemSections();
    for (int i = 0; i < 15; ++i) ASSERT_NE(store.AddItem(ItemJewels1, 1), nullptr);
    EXPECT_EQ(store.AddItem(ItemJewels1, 1), nullptr) << "a full bag";
    int real = 0;
    while (ann->AddItem(ItemJewels1, 1) != nullptr) ++real;
    // Nine is the size of the bag. The scanner added before takes none of it, and the placeholders
    // in the other sections do not give way to loot.
    EXPECT_EQ(real, 9) << "loot goes only into the bag";
}

// The same lack of skill has two outcomes: a move within one person's own sections is refused with
// a message, while an item coming from somebody else is accepted and put into the bag.
TEST_F(Items, WeaponBeyondTheSkillGoesToTheBagAndCannotBeEquippedFromIt) {
    ann->Name = "Ann";
    ann->Skills[SkillShooting - 1] = 10;
    GBagItem* shotgun = ann->AddItem(ItemShotgunRemington, 1);
    ASSERT_NE(shotgun, nullptr);
    EXPECT_EQ(shotgun->Section, 0);

    AnsiString message;
    // The first argument is the section wanted, followed by the present owner and the item's
    // position with that owner. The object the call is made on is the receiver.
    EXPECT_FALSE(ann->MoveItem(1, ann, ann->IndexOfItem(shotgun), message));
    EXPECT_EQ(message, "Ann只具备了10点" + GetSkillName(SkillShooting) + "技能。" + shotgun->GetName() +
                           "此工具需要相关技能达到40点才能使用。");
    EXPECT_EQ(shotgun->Section, 0);

    // Straight from another person onto her hands it lands in her bag without a word.
    bob->Skills[SkillShooting - 1] = 90;
    GBagItem* other = bob->AddItem(ItemShotgunRemington, 1);
    // Bob has skill 90 against the 40 needed, so the gun went straight to his hand and the next
    // move really is one from hand to hand.
    ASSERT_EQ(other->Section, 1);
    message.clear();
    ASSERT_TRUE(ann->MoveItem(1, bob, bob->IndexOfItem(other), message));
    EXPECT_EQ(message, "");
    // The item object itself changes owner and stays valid, so its Section can be read through the
    // old pointer.
    EXPECT_EQ(other->Section, 0);
    EXPECT_EQ(ann->IndexOfItem(other) >= 0, true);
    EXPECT_EQ(CountInSection(*bob, 1, true), 2) << "the giver's hand gets its placeholder back";
}

// AddItem fills both hands with pistols, yet a move from the bag refuses a second item of a
// category that is already equipped. The same pistol coming from another person ends up in the bag
// instead.
TEST_F(Items, SecondItemOfAnEquippedCategory) {
    ann->AddItem(ItemPistolBeretta, 1);
    GBagItem* spare = ann->AddItem(ItemPistolWalther, 1);
    ASSERT_EQ(spare->Section, 1) << "two hands";
    GBagItem* third = bob->AddItem(ItemPistolWalther, 1);
    // Put a second one into Ann's bag first.
    AnsiString message;
    ASSERT_TRUE(ann->MoveItem(0, bob, bob->IndexOfItem(third), message));
    ASSERT_EQ(third->Section, 0);
    // Frees one hand, so the refusal that follows comes from the category and not from a lack of
    // room.
    ASSERT_TRUE(ann->RemoveItem(ann->IndexOfItem(spare)));
    EXPECT_FALSE(ann->MoveItem(1, ann, ann->IndexOfItem(third), message));
    GBagItem* held = ann->FindItemByCategory(1, true);
    EXPECT_EQ(message, "无法同时装备" + third->GetName() + " 及 " + held->GetName() + "，两者同属一类，多备无用。");

    GBagItem* fromBob = bob->AddItem(ItemPistolWalther, 1);
    ASSERT_TRUE(ann->MoveItem(1, bob, bob->IndexOfItem(fromBob), message));
    EXPECT_EQ(fromBob->Section, 0);
}

// A null owner and positions just outside the list are refused without touching an item, and the
// first refusal's message is checked.
TEST_F(Items, MoveRefusals) {
    AnsiString message;
    EXPECT_FALSE(ann->MoveItem(0, nullptr, 0, message));
    EXPECT_EQ(message, "无法移除该物品。");
    EXPECT_FALSE(ann->MoveItem(0, bob, -1, message));
    EXPECT_FALSE(ann->MoveItem(0, bob, bob->ItemCount, message)) << "a position past the end";

    // Exactly 32 items: not even a move between her own sections.
    GBagItem* vest = ann->AddItem(ItemVest, 1);
    ASSERT_NE(vest, nullptr);
    // AddItem would stop when the nine bag cells are taken, so the list is filled directly, past
    // the section's capacity, to reach the limit of the list itself.
    while (ann->ItemCount < MaxItems) {
        GBagItem* extra = new GBagItem;
        extra->ItemId = ItemJewels1;
        GetItemInfo(ItemJewels1, &extra->Info);
        extra->Section = 0;
        ann->Items[ann->ItemCount++] = extra;
    }
    EXPECT_FALSE(ann->MoveItem(0, ann, ann->IndexOfItem(vest), message));
    EXPECT_EQ(message, "无法放入更多物品。");
}

// The name in the message is the receiver's, whose bag is full, and not that of the person handing
// the jewel over.
TEST_F(Items, FullBagRefusesWithTheOwnersName) {
    bob->Name = "Bob";
    for (int i = 0; i < 9; ++i) ASSERT_NE(bob->AddItem(ItemJewels1, 1), nullptr);
    GBagItem* jewel = ann->AddItem(ItemJewels1, 1);
    AnsiString message;
    EXPECT_FALSE(bob->MoveItem(0, ann, ann->IndexOfItem(jewel), message));
    EXPECT_EQ(message, "暂时无法存放" + jewel->GetName() + "，Bob的背囊已满。");
}

// A tracker can be mounted on a car only while the action screen is open. A jammer is refused
// where a tracker sits, and a navigator where a jammer sits, so the order of the moves decides
// which message appears.
TEST_F(Items, TrackersAndJammersOnCars) {
    GCar* car = MakeCar(crew, 1);
    AnsiString message;
    GBagItem* tracker = ann->AddItem(ItemPocketTracker, 1);
    ASSERT_NE(tracker, nullptr);
    EXPECT_FALSE(car->MoveItem(5, ann, ann->IndexOfItem(tracker), message));
    EXPECT_EQ(message, "已不再需要装备" + tracker->GetName() + "了。");

    ActionScreenOpen = true;
    ASSERT_TRUE(car->MoveItem(5, ann, ann->IndexOfItem(tracker), message)) << message;
    EXPECT_EQ(tracker->Section, 5);
    GBagItem* jammer = ann->AddItem(ItemGpsJammer, 1);
    EXPECT_FALSE(car->MoveItem(6, ann, ann->IndexOfItem(jammer), message));
    EXPECT_EQ(message, "这台" + jammer->GetName() + "暂时无法安装。");

    // The second car carries no tracker, so it accepts the jammer that the first one refused.
    GCar* other = MakeCar(crew, 2);
    ASSERT_TRUE(other->MoveItem(6, ann, ann->IndexOfItem(jammer), message)) << message;
    GBagItem* navigator = ann->AddItem(ItemNavigatorC330, 1);
    EXPECT_FALSE(other->MoveItem(4, ann, ann->IndexOfItem(navigator), message));
    EXPECT_EQ(message, "这台" + navigator->GetName() + "会同GPS干扰器发生冲突，暂时无法安装。");
}

// These calls only answer whether a drag may start or end. They move nothing, so the same gun can
// be tried against one target after another.
TEST_F(Items, DragAndDropTests) {
    GBagItem* gun = ann->AddItem(ItemPistolBeretta, 1);
    GBagItem* hand = ann->Items[IndexOfId(*ann, GetSectionPlaceholderItem(1))];
    EXPECT_TRUE(ann->CanReleaseItem(gun));
    EXPECT_FALSE(ann->CanReleaseItem(hand)) << "placeholders are never dragged";
    EXPECT_FALSE(ann->CanReleaseItem(nullptr));

    GGroup* street = MakeGroup(7);
    // The third argument is the person type. This one is a policeman in a street group, so the
    // player can neither take his things nor give him any.
    GPerson* cop = MakePerson(street, 3, 5);
    GBagItem* copGun = cop->AddItem(ItemPistolBeretta, 1);
    EXPECT_FALSE(cop->CanReleaseItem(copGun));
    EXPECT_FALSE(cop->CanTakeItem(0, ann, gun));

    GCar* car = MakeCar(crew, 1);
    EXPECT_TRUE(car->CanTakeItem(0, ann, gun));
    ActionScreenOpen = true;
    // Compare with the line above: opening the action screen is enough to close the car's bag to
    // the gun.
    EXPECT_FALSE(car->CanTakeItem(0, ann, gun));
    ActionScreenOpen = false;

    struct Case {
        int section;
        // Section 9 lies past the last one, 8, and must be refused before it is used as an index.
        bool ok;
    } own[] = {{1, false} /* where it lies */, {0, true}, {2, false} /* not its section */, {9, false}};
    for (const Case& c : own) EXPECT_EQ(ann->CanTakeItem(c.section, ann, gun), c.ok) << c.section;
    // Only a move within one object is checked for the right section. For another receiver the
    // section is settled later, when MoveItem runs.
    EXPECT_TRUE(bob->CanTakeItem(2, ann, gun)) << "another object's section is not checked here";
}

// ---- Persons ----

class PersonRules : public WorldTest {};

// Health is kept within 0 to 100, where 0 is dead and 1 is unconscious; only from 2 up can a
// person be able. SetHealth also refreshes the group, so no Update is needed here, unlike after
// writing Health directly.
TEST_F(PersonRules, HealthClampsAndTheGroupCountsAtOnce) {
    GGroup* crew = MakeGroup(2);
    GPerson* p = MakePerson(crew, 1);
    struct Case {
        int32_t set, health, able;
        bool unconscious, dead;
    } cases[] = {
        {150, 100, 1, false, false}, {1, 1, 0, true, false}, {-5, 0, 0, false, true}, {40, 40, 1, false, false}};
    for (const Case& c : cases) {
        p->SetHealth(c.set);
        EXPECT_EQ(p->Health, c.health);
        EXPECT_EQ(crew->Derived.Able, c.able) << c.set;
        EXPECT_EQ(p->IsUnconscious(), c.unconscious);
        EXPECT_EQ(p->IsDead(), c.dead);
    }
}

// The effective skill is the person's own value, plus 15 for the matching profession, plus the
// bonus of equipped items, cut off at 100.
TEST_F(PersonRules, EffectiveSkillCountsProfessionAndEquippedItemsUpTo100) {
    GGroup* crew = MakeGroup(2);
    GPerson* p = MakePerson(crew, 1);
    p->Profession = ProfessionThief;
    p->Skills[SkillStealth - 1] = 75;
    EXPECT_EQ(p->GetEffectiveSkill(SkillStealth), 90);
    GBagItem* goggles = p->AddItem(ItemAdvancedNightVision, 1);
    // The goggles need stealth 70 and the thief has 75, so they go to the pocket. With less skill
    // they would lie in the bag and give no bonus.
    ASSERT_EQ(goggles->Section, 3);
    EXPECT_EQ(p->GetEffectiveSkill(SkillStealth), 100) << "75 + 15 + 10";
    p->Skills[SkillStealth - 1] = 90;
    EXPECT_EQ(p->GetEffectiveSkill(SkillStealth), 100) << "never above 100";

    AnsiString message;
    // Moved while the skill is still high. Afterwards 70 + 15 gives 85, without the 10 for the
    // goggles.
    ASSERT_TRUE(p->MoveItem(0, p, p->IndexOfItem(goggles), message));
    p->Skills[SkillStealth - 1] = 70;
    EXPECT_EQ(p->GetEffectiveSkill(SkillStealth), 85) << "goggles in the bag give nothing";
    p->Profession = 0;
    EXPECT_EQ(p->GetEffectiveSkill(0), 0) << "no profession is no skill";
}

// Unlike AddItem, which puts an item beyond the skill into the bag, GiveItemIfUsable leaves it out
// altogether.
TEST_F(PersonRules, ItemIfUsableSkipsALackingSkillAndAHeldCategory) {
    GGroup* crew = MakeGroup(2);
    GPerson* p = MakePerson(crew, 1);
    p->GiveItemIfUsable(ItemShotgunRemington);
    EXPECT_EQ(IndexOfId(*p, ItemShotgunRemington), -1);
    p->AddItem(ItemJewels1, 1);
    GBagItem* gun = p->AddItem(ItemPistolBeretta, 1);
    AnsiString message;
    ASSERT_TRUE(p->MoveItem(0, p, p->IndexOfItem(gun), message));
    // The other pistol lies in the bag and not in a hand, but it still blocks a second one of its
    // category.
    p->GiveItemIfUsable(ItemPistolWalther);
    EXPECT_EQ(IndexOfId(*p, ItemPistolWalther), -1) << "a firearm already in the bag";
    p->GiveItemIfUsable(ItemVest);
    EXPECT_NE(IndexOfId(*p, ItemVest), -1);
}

TEST_F(PersonRules, StartingWeaponsSkipACategoryAlreadyHeld) {
    GGroup* crew = MakeGroup(2);
    GPerson* p = MakePerson(crew, 1);
    p->Profession = ProfessionGunman;
    p->Skills[SkillShooting - 1] = 50;
    // The script offers two choices of weapon. Together they fill both hands, so the later pistol
    // is skipped because its category is already held.
    ScriptedRandom draws({{"which firearm", 2, 1}, {"which close-combat weapon", 5, 0}}); // 28 of 3 or 28; 12
    p->GiveStartingItems();
    EXPECT_NE(IndexOfId(*p, 28), -1);
    EXPECT_EQ(IndexOfId(*p, ItemPistolWalther), -1) << "a second firearm is not given";
    ASSERT_NE(IndexOfId(*p, 12), -1);
    EXPECT_EQ(p->Items[IndexOfId(*p, 12)]->Section, 1);
    EXPECT_EQ(p->ItemSections[1].Used, 2);
}

// Each of the six skills gets 100 plus a draw, the profession's skill another 200, and the shares
// are then scaled so that their sum comes near the budget.
TEST(Person, SkillsRollAroundTheBudgetWithTheProfessionAhead) {
    GPerson p;
    p.Profession = ProfessionGunman;
    ScriptedRandom draws(Repeat("a skill's share", 200, 0, 2) + TDraws{{"a skill's share", 200, 100}} +
                         Repeat("a skill's share", 200, 0, 3));
    // With a sum of 900 and a budget of 100, a share of 300 becomes 33.3, cut to 33, and one of
    // 200 becomes 22. Cutting the fractions leaves 99 points in total, so the budget is not hit
    // exactly.
    p.RollSkills(100);
    // Draws 100, 300 (+200 profession), 200, 100, 100, 100: sum 900.
    int32_t expected[] = {11, 33, 22, 11, 11, 11};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.Skills[i], expected[i]) << i;
}

TEST(Person, ChangeSkillClampsAndIgnoresSkillZero) {
    GPerson p;
    p.Skills[SkillActing - 1] = 95;
    p.ChangeSkill(SkillActing, 10);
    EXPECT_EQ(p.Skills[SkillActing - 1], 100);
    p.ChangeSkill(SkillActing, -150);
    EXPECT_EQ(p.Skills[SkillActing - 1], 0);
    // Numbers outside 1 to 6 must be ignored on writing and read as 0. Without that guard, skill 0
    // would reach the element before the array.
    p.ChangeSkill(0, 5);
    p.ChangeSkill(7, 5);
    EXPECT_EQ(p.GetSkill(0), 0);
    EXPECT_EQ(p.GetSkill(7), 0);
}

// GetWord supplies the piece of a sentence that suits the person: the hero is addressed as "you",
// an owner appears by a lower-case name with a lead word, others by name or pronoun. A form
// outside the known ones gives an empty text.
TEST(Person, NarrativeWords) {
    GPerson hero;
    hero.Hero = 1;
    GPerson owner;
    owner.Name = "Mr. X";
    owner.Template.PersonType = 2;
    owner.Template.Male = 0;
    GPerson gangster;
    gangster.Name = "Vic";
    gangster.Template.PersonType = 7;
    gangster.Template.Male = 1;
    struct Case {
        const GPerson* p;
        int form;
        AnsiString word;
    } cases[] = {
        {&hero, 1, "你"},  {&hero, 4, "你"},      {&hero, 8, "开始"},   {&owner, 2, "那个mr. x"}, {&owner, 3, "她"},
        {&owner, 8, "正"}, {&gangster, 1, "Vic"}, {&gangster, 6, "他"}, {&gangster, 9, ""},       {&hero, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.p->GetWord(c.form), c.word) << c.form;
    // This form has two wordings and draws one of them, so the same call can return different
    // texts.
    ScriptedRandom draws({{"which word", 2, 1}});
    EXPECT_EQ(owner.GetWord(WordAlready), "已经");
}

TEST(Person, SkillsFiveAndSixOnlyForTheCrew) {
    // A new GPerson counts as one of the crew until its type is set.
    GPerson crew, cop;
    cop.Template.PersonType = 5;
    EXPECT_TRUE(crew.CanHaveSkill(SkillLockPicking));
    EXPECT_FALSE(cop.CanHaveSkill(SkillElectronics));
    EXPECT_TRUE(cop.CanHaveSkill(SkillDriving));
}

// The true index adds up the weights of the changed slots, up to 100. The shown range is what can
// be told from outside: a trackable slot never witnessed counts fully in both ends, even
// unchanged, while a changed one that was witnessed but is not on record may count for 0 or for
// its whole weight.
TEST(SafetyIndex, TrueValueAndShownRange) {
    struct Slot {
        uint8_t changed, trackable, witnessed, onRecord, ofChange;
        int32_t weight;
    };
    struct Case {
        const char* name;
        std::vector<Slot> slots;
        int32_t safety, low, high;
    } cases[] = {
        {"all unchanged", {{0, 0, 0, 0, 0, 40}, {0, 0, 0, 0, 0, 60}}, 0, 0, 0},
        {"simplified mode: nothing trackable, the range is the truth", {{1, 0, 0, 0, 0, 40}}, 40, 40, 40},
        {"advanced mode: trackable, never witnessed", {{0, 1, 0, 0, 0, 15}}, 0, 15, 15},
        {"witnessed, not on record", {{1, 1, 1, 0, 0, 20}}, 20, 0, 20},
        {"witnessed, on record of the old state", {{1, 1, 1, 1, 0, 20}}, 20, 0, 0},
        {"witnessed, on record of the change", {{1, 1, 1, 1, 1, 20}}, 20, 0, 20},
        {"capped", {{1, 0, 0, 0, 0, 80}, {1, 0, 0, 0, 0, 80}}, 100, 100, 100},
    };
    for (const Case& c : cases) {
        GCar car;
        for (size_t i = 0; i < c.slots.size(); ++i) {
            GTraceSlot& s = car.EvidenceSlots[i];
            s.Changed = c.slots[i].changed;
            s.Trackable = c.slots[i].trackable;
            s.Witnessed = c.slots[i].witnessed;
            s.OnRecord = c.slots[i].onRecord;
            s.RecordIsOfChange = c.slots[i].ofChange;
            s.Weight = c.slots[i].weight;
        }
        // Starting at -1, which no case expects, shows that both ends of the range are written.
        int32_t low = -1, high = -1;
        EXPECT_EQ(car.GetSafetyIndex(low, high), c.safety) << c.name;
        EXPECT_EQ(low, c.low) << c.name;
        EXPECT_EQ(high, c.high) << c.name;
    }
    GPerson p;
    // A person keeps such slots in FeatureSlots and a car in EvidenceSlots; the index is computed
    // alike for both.
    p.FeatureSlots[0] = GTraceSlot{1, {}, 40, 0, 0, 0, 0, {}, 0, 0, {}};
    int32_t low, high;
    EXPECT_EQ(p.GetSafetyIndex(low, high), 40);
}

// ---- Cars ----

TEST(CarRules, SpeedRatingMoveSpeedAndTuning) {
    GCar car;
    car.Model.Speed = 100;
    car.Condition = 100;
    car.TuningSlots[0] = GTuningSlot{1, {}, 70, 0};
    car.TuningSlots[1] = GTuningSlot{1, {}, 50, 0};
    // Not fitted, so its 50 does not count. The other two add up to 120, which is cut to 100.
    car.TuningSlots[2] = GTuningSlot{0, {}, 50, 0};
    EXPECT_EQ(car.GetTuning(), 100);
    int32_t speed, condition, tuning;
    // The three optional pointers receive the parts of the sum: at most 40 for speed, 30 for
    // condition and 30 for tuning.
    EXPECT_EQ(car.GetSpeedRating(&speed, &condition, &tuning), 100);
    EXPECT_EQ(speed, 40);
    EXPECT_EQ(condition, 30);
    EXPECT_EQ(tuning, 30);

    GCar slow;
    slow.Model.Speed = 55;
    slow.Condition = 33;
    // The condition part is 30 % cut to a whole number: 33 gives 9.9 and so 9. The call without
    // pointers shows that the parts may be left out.
    EXPECT_EQ(slow.GetSpeedRating(), 26 + 9 + 0);

    GPerson driver;
    driver.Skills[SkillDriving - 1] = 80;
    int32_t carPart, driverPart;
    EXPECT_EQ(GetMoveSpeed(&car, &driver, &carPart, &driverPart), 16 + 6);
    // Someone on foot moves at 8, all of it reported as the car's part. A car without a driver
    // gives the same 8, so the tuning and speed above help only when somebody drives.
    EXPECT_EQ(GetMoveSpeed(nullptr, &driver, &carPart, &driverPart), 8);
    EXPECT_EQ(carPart, 8);
    EXPECT_EQ(driverPart, 0);
    EXPECT_EQ(GetMoveSpeed(&car, nullptr), 8);
}

// A car fetches 10 % of its prime cost, up to 20 % more for condition and 20 % for goodwill, and
// another 40 % for full safety and tuning together. Example: 12345 at condition 30 and goodwill 70
// gives 10 + 6 + 14 = 30 %, or 3703.5. The largest result is the top of the 32-bit range cut to
// hundreds.
TEST(CarRules, PriceAtBoundaries) {
    struct Case {
        uint32_t primeCost, condition;
        double goodwill;
        int32_t safety, tuning, price;
    } cases[] = {
        {10000, 100, 100, 100, 100, 9000}, // the best a car can fetch: 90 %
        {10000, 0, 0, 0, 0, 1000},
        {10000, 100, 0, 0, 0, 3000},
        {10000, 50, 50, 0, 0, 3000},
        {123456, 100, 100, 100, 100, 111100},
        {12345, 30, 70, 0, 0, 3700}, // 3703.5 rounds down to hundreds
        {99999, 100, 100, 100, 100, 89900},
        // Goodwill from a damaged file: unreadable counts as nothing, a huge one stops at the top.
        {10000, 0, std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
        {4000000000u, 100, 1e300, 100, 100, 2147483600},
    };
    for (const Case& c : cases) {
        GCar car;
        car.Model.PrimeCost = c.primeCost;
        car.Condition = c.condition;
        // The safety index cannot be set directly, so one changed slot with that weight produces
        // it.
        car.EvidenceSlots[0].Changed = c.safety > 0;
        car.EvidenceSlots[0].Weight = c.safety;
        car.TuningSlots[0] = GTuningSlot{uint8_t(c.tuning > 0), {}, c.tuning, 0};
        EXPECT_EQ(car.GetPrice(c.goodwill), c.price) << c.primeCost << " " << c.condition << " " << c.goodwill;
    }
}

// ---- Groups ----

class Groups_ : public WorldTest {};

// Gaps are filled first, whatever the order of the list: 3, 2, 1 and 5 leave 4. An id can
// therefore be used again after its group is gone, so an old id kept elsewhere may name a new
// group.
TEST_F(Groups_, NewIdIsTheSmallestUnused) {
    struct Case {
        std::vector<uint32_t> ids;
        uint32_t next;
    } cases[] = {{{}, 1}, {{2, 1}, 3}, {{1, 3}, 2}, {{3, 2, 1, 5}, 4}};
    for (const Case& c : cases) {
        ClearTestWorld();
        for (uint32_t id : c.ids) {
            GGroup* g = new GGroup;
            g->Id = id;
            // Put into the list by hand, since AddGroup would choose the id itself.
            Groups[GroupCount++] = g;
        }
        GGroup fresh;
        fresh.AssignId();
        EXPECT_EQ(fresh.Id, c.next);
    }
}

// A crew without a car has six cells. In a car the capacity is the number of seats plus one for
// the car itself, so four seats give 5.
TEST_F(Groups_, CrewCapacityAndCellsFollowTheCarsSeats) {
    GGroup* crew = MakeGroup(2);
    EXPECT_EQ(crew->Derived.Where, CrewEmpty);
    EXPECT_EQ(crew->Derived.Capacity, 6);
    GCar* car = MakeCar(crew, 7, 4);
    // A reference into the group, so the later checks see what each Update has changed.
    const GGroupDerived& d = crew->Derived;
    EXPECT_EQ(d.Where, CrewInCar);
    EXPECT_EQ(d.CarId, 7u);
    EXPECT_EQ(d.Capacity, 5);
    EXPECT_EQ(d.MaxCars, 1);
    EXPECT_EQ(d.PersonPlaces, 4);
    // Cells lie 34 pixels apart, three to a row. With five cells the second row has only two,
    // which start at 19 instead of 3 to stand in the middle.
    GCell expected[] = {{3, 3}, {37, 3}, {71, 3}, {19, 37}, {53, 37}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.Cells[i].X, expected[i].X) << i;
        EXPECT_EQ(d.Cells[i].Y, expected[i].Y) << i;
    }
    EXPECT_EQ(crew->GetCar(), car);
    EXPECT_EQ(d.PlayerSide, 1);

    car->Model.Seats = 5;
    // The seats were changed behind the group's back, so it has to recompute. Six cells fill both
    // rows, and the second one starts at 3 again.
    crew->Update();
    EXPECT_EQ(d.Capacity, 6);
    EXPECT_EQ(d.Cells[3].X, 3);
    EXPECT_EQ(d.Cells[4].X, 37);

    car->Model.BodyStyle = 16;
    crew->Update();
    EXPECT_EQ(d.TwoWheeler, 1);
}

// A service place in the same group outranks the car: the crew counts as being at the place, has
// no current car and gets the six cells of a crew on foot. The car still belongs to the group and
// is counted.
TEST_F(Groups_, CrewAtAPlaceIsNotInItsCar) {
    GGroup* crew = MakeGroup(2);
    MakeCar(crew, 1, 2);
    EXPECT_EQ(crew->Derived.Where, CrewInCar);
    GServPlace* doctor = new GServPlace;
    doctor->GroupId = crew->Id;
    // Writing to the list does not refresh the group; adding the person below does.
    ServPlaces[ServPlaceCount++] = doctor;
    MakePerson(crew, 1);
    const GGroupDerived& d = crew->Derived;
    EXPECT_EQ(d.Where, CrewAtServPlace);
    EXPECT_EQ(d.CarId, 0u);
    EXPECT_EQ(crew->GetCar(), nullptr);
    EXPECT_EQ(d.Capacity, 6);
    EXPECT_EQ(d.Objects, 3);
    EXPECT_EQ(d.Cars, 1);
}

// For kinds 4 and 5 the capacity is the level, so a garage at level 0 holds nothing and at level 5
// holds five cars. The other kinds here have a fixed size. MaxCars and PersonPlaces tell which
// sort of object fits.
TEST_F(Groups_, CapacityByKind) {
    struct Case {
        uint8_t kind;
        int32_t level, priceBase, capacity, maxCars, personPlaces;
    } cases[] = {
        {3, 0, 0, 2, 6, 0},   {15, 0, 100, 5, 0, 6}, {18, 0, 100, 5, 6, 0}, {16, 0, 100, 4, 0, 6},
        {4, 0, 100, 0, 6, 0}, {4, 5, 100, 5, 6, 0},  {5, 2, 100, 2, 0, 6},  {7, 0, 0, 6, 6, 6},
    };
    for (const Case& c : cases) {
        GGroup* g = MakeGroup(c.kind);
        g->Level = c.level;
        g->PriceBase = c.priceBase;
        g->Update();
        EXPECT_EQ(g->Derived.Capacity, c.capacity) << int(c.kind);
        EXPECT_EQ(g->Derived.MaxCars, c.maxCars) << int(c.kind);
        EXPECT_EQ(g->Derived.PersonPlaces, c.personPlaces) << int(c.kind);
    }
}

// The leader is the able member with the highest leadership and the driver the one with the
// highest driving skill. A choice by the player wins even over better members, but only while the
// chosen one is able.
TEST_F(Groups_, LeaderAndDriverChoice) {
    struct Member {
        int32_t leadership, driving, health;
    };
    struct Case {
        const char* name;
        std::vector<Member> members;
        uint32_t chosenLeader, chosenDriver, leader, driver;
    } cases[] = {
        {"highest leadership, ties to the later", {{30, 10, 100}, {50, 20, 100}, {50, 20, 100}}, 0, 0, 3, 3},
        {"chosen leader holds the post", {{90, 90, 100}, {10, 10, 100}}, 2, 2, 2, 2},
        {"an unconscious chosen leader is passed over", {{20, 5, 100}, {90, 50, 1}, {40, 5, 100}}, 2, 0, 3, 3},
        {"all negative leadership: nobody leads", {{-10, 10, 100}, {-5, 30, 100}}, 0, 0, 0, 2},
        {"one able member: a driver but no leader", {{80, 60, 100}, {90, 90, 0}}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        ClearTestWorld();
        GGroup* crew = MakeGroup(2);
        crew->ChosenLeaderId = c.chosenLeader;
        crew->ChosenDriverId = c.chosenDriver;
        uint32_t id = 1;
        for (const Member& m : c.members) {
            GPerson* p = MakePerson(nullptr, id++);
            // The group is set without a refresh, so all values are in place before the single
            // Update below. Ids run from 1 in list order, which is what the expected numbers refer
            // to.
            p->GroupId = crew->Id;
            p->Leadership = m.leadership;
            p->Skills[SkillDriving - 1] = m.driving;
            p->Health = m.health;
        }
        crew->Update();
        EXPECT_EQ(crew->Derived.LeaderId, c.leader) << c.name;
        EXPECT_EQ(crew->Derived.DriverId, c.driver) << c.name;
    }
}

TEST_F(Groups_, EnemyGroupCountsItsPersonsByType) {
    GGroup* scene = MakeGroup(1);
    // Set before the members are made, so that they go into the list of enemies and not among the
    // gang's persons.
    scene->EnemyGroup = 1;
    for (uint8_t type : {1, 2, 4, 6, 7, 9, 9}) MakePerson(scene, type, type);
    const GGroupDerived& d = scene->Derived;
    EXPECT_EQ(EnemyCount, 7);
    // The four counts add up to seven, so each person falls into exactly one class.
    EXPECT_EQ(d.Civilians, 2);
    EXPECT_EQ(d.Lawmen, 2);
    EXPECT_EQ(d.Gangsters, 1);
    EXPECT_EQ(d.Racers, 2);
    EXPECT_EQ(d.Members, 7);
    EXPECT_EQ(d.LeaderId, 0u) << "only a crew group has a leader";
}

// With a price base of 100, enlarging a garage costs 5000 plus 10000 per level reached, and a
// hideout 10000 plus 20000 per level. Kinds that cannot be enlarged give 0.
TEST_F(Groups_, PricesGoodwillAndTitles) {
    GGroup* garage = MakeGroup(4);
    garage->PriceBase = 100;
    struct Case {
        uint8_t kind;
        int32_t level, expand;
    } expands[] = {{4, 0, 5000}, {4, 5, 55000}, {5, 0, 10000}, {5, 3, 70000}, {15, 3, 0}};
    for (const Case& c : expands) {
        garage->Kind = c.kind;
        garage->Level = c.level;
        garage->Update();
        EXPECT_EQ(garage->GetExpandPrice(), c.expand) << int(c.kind) << " level " << c.level;
    }

    GGroup* doctor = MakeGroup(15);
    // The price is the base times 1.5 less one percent per goodwill point, rounded down to fives:
    // 77 at goodwill 33 is 77 * 1.17 = 90.09, so 90. Goodwill that is no number gives 0, and a
    // price too large is held at the top of the 32-bit range.
    struct Price {
        double goodwill;
        int32_t base, price;
    } prices[] = {{0, 100, 150},
                  {100, 100, 50},
                  {50, 333, 330},
                  {33, 77, 90},
                  {std::numeric_limits<double>::quiet_NaN(), 100, 0},
                  {-1e300, 100, 2147483645}};
    for (const Price& p : prices) {
        doctor->Goodwill = p.goodwill;
        doctor->PriceBase = p.base;
        EXPECT_EQ(doctor->GetServicePrice(), p.price) << p.goodwill << " " << p.base;
    }

    doctor->Goodwill = 90;
    // A scale of 0 means that money buys no goodwill here, and it must not be divided by.
    doctor->GoodwillScale = 0;
    doctor->AddGoodwill(5000);
    EXPECT_EQ(doctor->Goodwill, 90);
    doctor->GoodwillScale = 3000;
    doctor->AddGoodwill(1000);
    EXPECT_EQ(doctor->Goodwill, 100) << "90 + 33.3 is capped";
    doctor->Goodwill = 10;
    // An amount equal to the scale is worth 100 points, so 300 of 3000 adds 10.
    doctor->AddGoodwill(300);
    EXPECT_DOUBLE_EQ(doctor->Goodwill, 20);

    GGroup* school = MakeGroup(16);
    school->Name = "Lee";
    EXPECT_EQ(school->GetTitle(), "教员 - 教授Lee");
    struct Title {
        uint8_t kind;
        AnsiString title;
    } titles[] = {{4, "车库保管员"}, {5, "出租屋房东"}, {2, "Lee"}};
    for (const Title& t : titles) {
        // Garage and hideout keepers go by their role alone; a crew group shows its plain name.
        school->Kind = t.kind;
        EXPECT_EQ(school->GetTitle(), t.title);
    }
}

// The chance is 0.5 less 0.005 for each point of the mean safety index, so a crew without members
// has the full 0.5.
TEST_F(Groups_, ExposureChanceFromTheMeanSafetyIndex) {
    GGroup* crew = MakeGroup(2);
    EXPECT_DOUBLE_EQ(crew->GetExposureChance(), 0.5);
    GPerson* a = MakePerson(crew, 1);
    GPerson* b = MakePerson(crew, 2);
    a->FeatureSlots[0] = GTraceSlot{1, {}, 40, 0, 0, 0, 0, {}, 0, 0, {}};
    b->FeatureSlots[0] = GTraceSlot{1, {}, 40, 0, 1, 0, 0, {}, 0, 1, {}}; // trackable and witnessed
    b->FeatureSlots[1] = GTraceSlot{1, {}, 20, 0, 0, 0, 0, {}, 0, 0, {}};
    MakeCar(crew, 1, 4, 0, false); // a street car does not count
    int32_t low, high;
    // Person a has 40 and b 40 + 20 = 60, which makes a mean of 50. Seen from outside, b's
    // witnessed slot may count for nothing, so the low end is (40 + 20) / 2 = 30.
    EXPECT_EQ(crew->GetMeanSafetyIndex(low, high), 50);
    EXPECT_EQ(low, 30);
    EXPECT_EQ(high, 50);
    double lowest, highest;
    // The ends swap places here: the highest index, 50, gives the lowest chance, and the index of
    // 30 gives 0.5 - 0.15 = 0.35.
    EXPECT_DOUBLE_EQ(crew->GetExposureChance(&lowest, &highest), 0.25);
    EXPECT_DOUBLE_EQ(lowest, 0.25);
    EXPECT_DOUBLE_EQ(highest, 0.35);
}

TEST_F(Groups_, LeaderBonusAndItemCarrier) {
    GGroup* crew = MakeGroup(2);
    GPerson* a = MakePerson(crew, 1);
    GPerson* b = MakePerson(crew, 2);
    a->Leadership = -20;
    b->Leadership = 60;
    crew->Update();
    // Compared exactly, so the expected value is worked out in long double just like the result.
    EXPECT_EQ(crew->GetLeaderBonus(), 60 * 0.005L);
    b->Leadership = 0;
    crew->Update();
    EXPECT_EQ(crew->GetLeaderBonus(), 0);

    a->AddItem(ItemPistolBeretta, 1);
    b->AddItem(ItemPistolWalther, 1);
    a->SetHealth(1);
    int32_t index = -1;
    GPerson* carrier = nullptr;
    // Returns the item itself and fills in its position and its carrier. Person a comes first in
    // the list but is passed over for being unconscious.
    GBagItem* gun = crew->FindItemCarrier(1, true, &index, &carrier);
    EXPECT_EQ(carrier, b) << "an unconscious member carries nothing";
    EXPECT_EQ(b->Items[index], gun);
}

// Deleting a group does not delete its members: they keep an id that leads nowhere. Each lookup
// has to take that as an ordinary case and answer with zero, false or null.
TEST_F(Groups_, AQueriedGroupOrObjectThatIsGoneGivesNothing) {
    GGroup* crew = MakeGroup(2);
    GPerson* p = MakePerson(crew, 1);
    GCar* car = MakeCar(crew, 3);
    uint32_t id = crew->Id;
    ASSERT_TRUE(DeleteGroup(0));
    EXPECT_EQ(FindGroup(id), nullptr);
    EXPECT_EQ(GetGroupCity(id), 0u);
    EXPECT_EQ(GetGroupGoodwill(p), 0);
    EXPECT_FALSE(IsInHiddenGroup(car));
    // SetHealth normally refreshes the group, so it has to cope when the lookup finds none.
    p->SetHealth(20); // its group is gone: nothing to update
    // The orphans are still in their lists and have to be deletable, although no group is there to
    // recount.
    EXPECT_TRUE(DeleteCar(0));
    EXPECT_TRUE(DeletePerson(0));
}

// ---- Places ----

TEST(Places, AttackChanceAndBankLoot) {
    GMiscPlace gang;
    gang.GangThreat = 40;
    // Threat is counted in tenths of a percent, so 40 means a chance of 4 %.
    EXPECT_EQ(gang.GetAttackChance(), 40 * 0.001L);

    GMiscPlace bank;
    bank.PlaceType = 4;
    bank.SetupItemSections();
    // The draws are seeded and not scripted, so the checks state only what each piece of loot must
    // satisfy.
    RandSeed(7);
    bank.FillLoot();
    EXPECT_LE(bank.ItemCount, 15) << "a full vault simply gets no more";
    for (int i = 0; i < bank.ItemCount; ++i) {
        const GBagItem* item = bank.Items[i];
        EXPECT_TRUE(item->ItemId == 101 || item->ItemId == 132);
        if (item->ItemId == 101) {
            EXPECT_EQ(item->Count % 100, 0);
            EXPECT_GE(item->Count, 1000);
        }
    }
}

// Pins down the order of the draws as well as the results. A chance that fails skips its detail
// draws, so no amount follows the missing wad, and changing the order inside FillLoot means
// changing this script.
TEST(Places, HouseLootWithScriptedDraws) {
    GMiscPlace house;
    house.PlaceType = 3;
    house.Wealth = 100;
    house.SetupItemSections();
    // Every chance succeeds (draw 0) except where a draw of 10000 fails it.
    const int32_t Yes = 0, No = 10000;
    ScriptedRandom draws({{"a stack of cash is found", ChanceRange, Yes},
                          {"how much cash", 2000, 1234}, // (1234 + 200) / 100 * 100 = 1400
                          {"a wad of cash is found", ChanceRange, No},
                          {"a wallet is found", ChanceRange, Yes},
                          {"which wallet", 7, 2},       // 108
                          {"the cash in it", 2000, 99}, // (99 + 200) -> 200
                          {"a bag is found", ChanceRange, Yes},
                          {"which bag", 6, 5},          // 105
                          {"the cash in it", 500, 449}, // (449 + 100) / 50 * 50 = 500
                          {"jewels are found", ChanceRange, No},
                          {"a weapon is found", ChanceRange, No},
                          {"a phone is found", ChanceRange, Yes},
                          {"which phone", 2, 1}, // 120
                          {"a camera or a laptop is found", ChanceRange, No},
                          {"a trinket is found", ChanceRange, No},
                          {"the television is found", ChanceRange, Yes},
                          {"the video recorder is found", ChanceRange, No}});
    house.FillLoot();
    // For cash, wallets and bags the count is the money, while things such as the phone count 1.
    // The items lie in the order in which they were found.
    struct Expect {
        uint32_t id;
        int32_t count;
    } expected[] = {{103, 1400}, {108, 200}, {105, 500}, {120, 1}, {123, 1}};
    ASSERT_EQ(house.ItemCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(house.Items[i]->ItemId, expected[i].id) << i;
        EXPECT_EQ(house.Items[i]->Count, expected[i].count) << i;
    }
}

// ---- Lists ----

class Lists : public WorldTest {};

// A full list returns null and tells the player once for each refusal, so three refusals leave
// three boxes in the order of the calls.
TEST_F(Lists, AFullListRefusesInAnErrorBox) {
    for (int i = 0; i < MaxGroups; ++i) {
        // Filled by hand, so that the single AddGroup call below meets a list that is already
        // full. Debts and quests go through their own functions, which also shows that every place
        // up to the limit can be used.
        GGroup* g = new GGroup;
        g->Id = i + 1;
        Groups[GroupCount++] = g;
    }
    EXPECT_EQ(AddGroup(1, 2), nullptr);
    EXPECT_EQ(GroupCount, MaxGroups);
    for (int i = 0; i < MaxDebts; ++i) ASSERT_NE(AddDebt(), nullptr);
    EXPECT_EQ(AddDebt(), nullptr);
    for (int i = 0; i < MaxQuests; ++i) ASSERT_NE(AddQuest(QuestCarOrder), nullptr);
    EXPECT_EQ(AddQuest(QuestCarOrder), nullptr);
    ASSERT_EQ(host.MsgBoxes.size(), 3u);
    const char* texts[] = {"Cannot add more groups.", "Cannot enter more debts.", "Cannot add more quests."};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.MsgBoxes[i].Text, texts[i]);
        EXPECT_EQ(host.MsgBoxes[i].Caption, "Error");
        EXPECT_EQ(host.MsgBoxes[i].Flags, 16);
    }
    EXPECT_EQ(Quests[0]->Kind, QuestCarOrder);
}

// The entries behind a deleted one move up by one, so positions kept from before are out of date,
// while pointers to the remaining records stay good.
TEST_F(Lists, DeletesCloseTheGapInOrderAndRefuseBadPositions) {
    GQuest* q[3];
    for (auto& quest : q) quest = AddQuest(QuestTheft);
    ASSERT_TRUE(DeleteQuest(0));
    EXPECT_EQ(QuestCount, 2);
    EXPECT_EQ(Quests[0], q[1]);
    EXPECT_EQ(Quests[1], q[2]);
    // The place freed at the end is set to null and not left pointing at a record that has moved.
    EXPECT_EQ(Quests[2], nullptr);
    // Position 2 was good before the deletion and now equals the count, the first one to be
    // refused.
    for (int32_t bad : {-1, 2, 99}) EXPECT_FALSE(DeleteQuest(bad)) << bad;
    EXPECT_FALSE(DeleteCar(0));
    EXPECT_FALSE(DeleteGroup(-1));

    GGroup* crew = MakeGroup(2);
    MakePerson(crew, 1);
    MakePerson(crew, 2);
    ASSERT_EQ(crew->Derived.Members, 2);
    ASSERT_TRUE(DeletePerson(0));
    EXPECT_EQ(crew->Derived.Members, 1) << "the group recounts";
    EXPECT_EQ(Persons[0]->ObjectId, 2u);
}

TEST_F(Lists, CarNeedsAGroupAndWorldObjectDeleteFindsItsPosition) {
    EXPECT_EQ(AddCar(nullptr, 1), nullptr);
    EXPECT_EQ(CarCount, 0);
    GGroup* crew = MakeGroup(2);
    GCar* a = MakeCar(crew, 1);
    GCar* b = MakeCar(crew, 2);
    // The position is only a hint. Slot 0 holds the other car, so the object is searched for;
    // trusting the hint would have deleted the wrong one. Passing -1 means that no hint is given.
    EXPECT_TRUE(DeleteWorldObject(b, 0)) << "a position that holds another car is not used";
    EXPECT_EQ(CarCount, 1);
    EXPECT_EQ(Cars[0], a);
    // It lies on the stack and in no list, so the call has to refuse it and must not free it.
    GPerson enemy;
    EXPECT_FALSE(DeleteWorldObject(&enemy, -1)) << "not a gang person";
    EXPECT_FALSE(DeleteWorldObject(nullptr, -1));
    EXPECT_TRUE(DeleteWorldObject(a, -1));
    EXPECT_EQ(CarCount, 0);
}

// The casts look at the real kind of the object: a contact is also a person, while the two sorts
// of place are distinct. A null object gives null.
TEST_F(Lists, CastsByKind) {
    GCar car;
    GContact contact;
    GMiscPlace place;
    GServPlace serv;
    EXPECT_EQ(AsCar(&car), &car);
    EXPECT_EQ(AsPerson(&car), nullptr);
    EXPECT_EQ(AsPerson(&contact), &contact);
    EXPECT_EQ(AsMiscPlace(&place), &place);
    EXPECT_EQ(AsServPlace(&serv), &serv);
    EXPECT_EQ(AsServPlace(&place), nullptr);
    // The null needs a type so that the call matches the parameter.
    EXPECT_EQ(AsCar(static_cast<GGameObject*>(nullptr)), nullptr);
}

TEST_F(Lists, PickRandomMemberSkipsTheCaughtButTakesEnemies) {
    GGroup* g = MakeGroup(2);
    GPerson* caught = MakePerson(g, 1);
    caught->Caught = 1;
    GPerson* free = MakePerson(g, 2);
    GPerson* out = MakePerson(g, 3);
    // Health 1 is unconscious, which rules this member out as well. The range of 2 in the script
    // shows that just two candidates are left.
    out->Health = 1;
    GPerson* enemy = new GPerson;
    enemy->GroupId = g->Id;
    Enemies[EnemyCount++] = enemy;
    {
        ScriptedRandom draws({{"which member", 2, 0}, {"which member", 2, 1}});
        EXPECT_EQ(PickRandomMember(g->Id), free);
        EXPECT_EQ(PickRandomMember(g->Id), enemy);
    }
    // The script has ended by now, and with no candidate there is nothing to choose between.
    EXPECT_EQ(PickRandomMember(g->Id + 1), nullptr) << "no candidates, no draw";
}

// Returns the position of the matching debt with the fewest days left, the first one on a tie,
// while count gets the number of all matches. Here positions 1 and 3 both have 10 days, and
// position 0 matches too but is not due.
TEST_F(Lists, FindDebtTakesTheEarliestOfTheFewestDays) {
    struct Row {
        uint8_t type;
        uint32_t lender;
        int32_t days;
    } rows[] = {{11, 5, 10000}, {11, 5, 10}, {8, 5, 1}, {11, 5, 10}, {11, 6, 3}};
    for (const Row& r : rows) {
        GDebt* d = AddDebt();
        d->LenderPlaceType = r.type;
        d->LenderId = r.lender;
        d->DaysLeft = r.days;
    }
    int32_t count = 0;
    EXPECT_EQ(FindDebt(11, 5, &count), 1);
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(DeleteDebt(1));
    // The former position 3 moved up to 2 with the deletion before, so this removes the second
    // debt of 10 days.
    ASSERT_TRUE(DeleteDebt(2));
    EXPECT_EQ(FindDebt(11, 5, &count), -1) << "10000 days or more is never the next due";
    EXPECT_EQ(count, 1);
    // The count may be left out, and a lender without debts gives -1.
    EXPECT_EQ(FindDebt(9, 9), -1);
}

// CanAdd judges the group as it would be afterwards: the persons together have to fit the seats of
// its car, or the six places when there is none, and a crew takes only one car. An offer of
// nothing is refused.
TEST_F(Lists, CanAddHonoursCapacityCarsAndSeats) {
    GGroup* crew = MakeGroup(2);
    GCar* car = MakeCar(crew, 1, 2);
    MakePerson(crew, 1);
    MakePerson(crew, 2);
    GCar other;
    other.Model.Seats = 5;
    struct Case {
        const char* name;
        const GCar* car;
        int32_t persons;
        bool ok;
    } cases[] = {
        {"nothing offered", nullptr, 0, false},
        {"a third person in a two-seater", nullptr, 1, false},
        {"a second car", &other, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(crew->CanAdd(c.car, c.persons), c.ok) << c.name;
    EXPECT_EQ(crew->Derived.Capacity, 3);

    GGroup* onFoot = MakeGroup(2);
    MakePerson(onFoot, 3);
    MakePerson(onFoot, 4);
    // Two on foot and three more make five, which just fill the new car's seats.
    EXPECT_TRUE(onFoot->CanAdd(&other, 3));
    EXPECT_FALSE(onFoot->CanAdd(car, 1)) << "three persons do not fit two seats";
    // Without a car the limit is six: 2 + 4 fits and 2 + 5 does not.
    EXPECT_TRUE(onFoot->CanAdd(nullptr, 4));
    EXPECT_FALSE(onFoot->CanAdd(nullptr, 5));
    GGroup* gone = nullptr;
    MoveToGroup(gone, crew, car); // nothing happens without a new group
    EXPECT_EQ(car->GroupId, crew->Id);
    // The two on foot fit the two seats. The move refreshes both groups, the one that gains the
    // car and the one that loses it.
    MoveToGroup(onFoot, crew, car);
    EXPECT_EQ(onFoot->Derived.CarId, 1u);
    EXPECT_EQ(crew->Derived.Cars, 0);
}

// An object on the scene may stand for another one through its link. Quests compare the name that
// is shown, so the linked car matches although its own name is different.
TEST_F(Lists, QuestMatchingLooksAtTheShownObject) {
    GGroup* street = MakeGroup(7, 3);
    GCar* wanted = MakeCar(street, 1, 4, 0, false);
    wanted->Name = "Falcon";
    GCar* sceneCar = MakeCar(nullptr, 2, 4, 0, false);
    sceneCar->Name = "Other";
    GQuest* order = AddQuest(QuestCarOrder);
    order->TargetName = "Falcon";
    EXPECT_EQ(FindQuestFor(wanted, nullptr), 0);
    EXPECT_EQ(FindQuestFor(sceneCar, nullptr), -1);
    sceneCar->Link = wanted;
    EXPECT_EQ(FindQuestFor(sceneCar, nullptr), 0);

    GQuest* theft = AddQuest(QuestTheft);
    theft->ItemName = "Ring";
    GBagItem ring;
    ring.Name = "Ring";
    EXPECT_EQ(FindQuestFor(nullptr, &ring), 1);
    // Both a new item's name and the car order's item name are empty, and two empty names must not
    // count as a match.
    GBagItem other;
    EXPECT_EQ(FindQuestFor(nullptr, &other), -1) << "empty names never match";

    GGameObject* object = nullptr;
    GBagItem* item = nullptr;
    EXPECT_TRUE(FindQuestTarget(order, false, 3, &object, &item));
    EXPECT_EQ(object, wanted);
    // The third argument is the city. On a failure the outputs are cleared, so an earlier find
    // cannot be taken for a result.
    EXPECT_FALSE(FindQuestTarget(order, false, 4, &object, &item));
    EXPECT_EQ(object, nullptr);
    // The second argument asks for the gang's own objects, and the wanted car stands in the
    // street.
    EXPECT_FALSE(FindQuestTarget(order, true, 0, &object, &item));

    GBagItem* loot = wanted->AddItem(ItemJewels1, 1);
    loot->Name = "Ring";
    // For a theft the object is whatever holds the item, here the car with the ring in its bag.
    EXPECT_TRUE(FindQuestTarget(theft, false, 3, &object, &item));
    EXPECT_EQ(object, wanted);
    EXPECT_EQ(item, loot);
    EXPECT_EQ(PickRandomCarToSteal(false), nullptr) << "the wanted car and the scene car are both taken";
}

TEST_F(Lists, TrackerQuestPrefersTheCarThatCarriesATracker) {
    // The tracker goes to its place on the car only while this flag is set. It is reset at the end
    // because other tests share it.
    ActionScreenOpen = true;
    GGroup* street = MakeGroup(7);
    GCar* first = MakeCar(street, 1, 4, 0, false);
    GCar* second = MakeCar(street, 2, 4, 0, false);
    first->Name = second->Name = "Falcon";
    GQuest* quest = AddQuest(QuestTracker);
    quest->TargetName = "Falcon";
    GGameObject* object = nullptr;
    GBagItem* item = nullptr;
    // Without a tracker anywhere, the first car of the right name is taken and the item stays
    // null. Once the second car carries one, it wins although it comes later in the list.
    EXPECT_TRUE(FindQuestTarget(quest, false, 0, &object, &item));
    EXPECT_EQ(object, first);
    EXPECT_EQ(item, nullptr);
    GBagItem* tracker = second->AddItem(ItemPocketTracker, 1);
    ASSERT_EQ(tracker->Section, 5);
    EXPECT_TRUE(FindQuestTarget(quest, false, 0, &object, &item));
    EXPECT_EQ(object, second);
    EXPECT_EQ(item, tracker);
    EXPECT_FALSE(FindQuestTarget(quest, true, 0, &object, &item)) << "no gang car of that name";
    ActionScreenOpen = false;
}

TEST_F(Lists, AddOperationsFillTheGivenFieldsAndUpdateTheGroup) {
    RandSeed(11);
    // AddGroup takes the city first and the kind second, the other way round from the MakeGroup
    // helper.
    GGroup* crew = AddGroup(3, 2);
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->Id, 1u);
    EXPECT_EQ(crew->City, 3u);
    // A person without a group is valid and keeps group id 0, as a contact does.
    GPerson* loner = AddPerson(nullptr, 1, 4, false);
    ASSERT_NE(loner, nullptr);
    EXPECT_EQ(loner->GroupId, 0u);
    EXPECT_EQ(loner->Profession, 4);
    GPerson* hero = AddPerson(crew, 1, 2, true);
    EXPECT_EQ(hero->Hero, 1);
    EXPECT_EQ(hero->GroupId, crew->Id);
    EXPECT_EQ(crew->Derived.Members, 1);
    GCar* car = AddCar(crew, 1);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(crew->Derived.Cars, 1);
    GContact* contact = AddContact(2, 5);
    EXPECT_EQ(contact->GroupId, 0u);
    EXPECT_EQ(ContactCount, 1);
    GGroup* town = AddGroup(3, 11);
    GMiscPlace* bank = AddMiscPlace(town, 4, 1);
    EXPECT_EQ(bank->ObjectId, 1u);
    EXPECT_EQ(town->Derived.Objects, 1);
    EXPECT_EQ(town->Id, 2u);
    // Adding within the limits must not bring up any of the error boxes.
    EXPECT_TRUE(host.MsgBoxes.empty());
}

// A loan is found in two steps: the debt names its lender by type and id, and the lender's group
// tells the city. A debt whose lender is gone therefore counts as nothing to pay.
TEST_F(Lists, CityQueries) {
    GGroup* crew = MakeGroup(2, 2);
    GGroup* garage = MakeGroup(4, 5);
    MakeCar(garage, 1);
    GGroup* lenders = MakeGroup(22, 2);
    GServPlace* lender = new GServPlace;
    lender->PlaceType = 11;
    lender->ObjectId = 4;
    lender->GroupId = lenders->Id;
    ServPlaces[ServPlaceCount++] = lender;
    GDebt* debt = AddDebt();
    debt->LenderPlaceType = 11;
    debt->LenderId = 4;
    // Below zero means that the day of payment has passed.
    debt->DaysLeft = -1;
    MakePerson(crew, 1);
    AdvancedMode = false;
    EXPECT_TRUE(HasOverdueLoanInCity(2));
    EXPECT_FALSE(HasOverdueLoanInCity(5));
    debt->Amount = 0;
    EXPECT_FALSE(HasDebtToPay()) << "a paid-off amount";
    debt->Amount = 100;
    EXPECT_TRUE(HasDebtToPay());
    debt->LenderId = 5;
    EXPECT_FALSE(HasDebtToPay()) << "a lender who is no longer in the world";
    debt->LenderId = 4;
    EXPECT_TRUE(HasCrewInCity(2));
    EXPECT_FALSE(HasCrewInCity(5));
    // The gang counts as present wherever it has something of its own, here a car in the garage,
    // while a crew has to be there in person. City 0 is no city.
    EXPECT_TRUE(IsGangInCity(5));
    EXPECT_FALSE(IsGangInCity(0));
    EXPECT_EQ(FindServPlaceInCity(11, 2), lender);
    // Hiding the group takes its places out of the searches by city and by chance. The search
    // within the group still finds them, and type 0 there accepts any type.
    lenders->Hidden = 1;
    EXPECT_EQ(FindServPlaceInCity(11, 2), nullptr);
    EXPECT_EQ(FindServPlaceInGroup(0, lenders->Id), lender);
    EXPECT_EQ(PickRandomFreeServPlace(11), nullptr) << "its group is hidden";
}

// WalkList has to go on correctly when its callback removes entries, both the current one and
// others further along.
TEST_F(Lists, AWalkSurvivesAHostThatDeletesDuringIt) {
    GGroup* street = MakeGroup(7);
    for (uint32_t id = 1; id <= 5; ++id) MakeCar(street, id, 4, 0, false);
    std::vector<uint32_t> visited;
    GCar* current = nullptr;
    host.OnEventAdded = [&current]() {
        // The main window's handler removes the car being reported, and also the last one.
        bool second = current->ObjectId == 2;
        // This frees the car, so its id has to be read beforehand. The handler sees the car being
        // visited through a reference to current, which the walk sets before each event.
        DeleteWorldObject(current, -1);
        if (second) DeleteWorldObject(Cars[CarCount - 1], -1);
    };
    // Car 1 raises no event. At car 2 the handler removes 2 and the last car, 5; the walk goes on
    // with 3 and then 4, which is removed in turn. Car 5 is never visited, and 1 and 3 remain.
    WalkList(Cars, CarCount, [&](GCar* car, int32_t) {
        visited.push_back(car->ObjectId);
        current = car;
        if (car->ObjectId % 2 == 0) AddEvent("gone", 0, false);
    });
    EXPECT_EQ(visited, (std::vector<uint32_t>{1, 2, 3, 4}));
    ASSERT_EQ(CarCount, 2);
    EXPECT_EQ(Cars[0]->ObjectId, 1u);
    EXPECT_EQ(Cars[1]->ObjectId, 3u);
    EXPECT_EQ(street->Derived.Cars, 2);
}

// The name comes from the first entry of the person list, whatever its Hero flag says, and is
// empty when there is nobody.
TEST_F(Lists, HeroNameIsTheFirstGangPersons) {
    EXPECT_EQ(GetHeroName(), "");
    GPerson* hero = MakePerson(nullptr, 1);
    hero->Name = "Kai";
    EXPECT_EQ(GetHeroName(), "Kai");
}

} // namespace

// Whatever frees a group, an object or an item, the host and the listener of an action being played hear of it
// before the free: what they kept of it they let go, and reading the rest of what they keep is safe.
TEST_F(Lists, EveryFreeOfAGroupObjectOrItemIsToldFirst) {
    // Forwards each kind of notice to its own set of records, so that what the action's listener
    // was told can be checked apart from what the host was told.
    struct KeptListener : GFreeListener {
        KeptRecords Kept;
        void LetGoOf(const GGameObject* object) override { Kept.LetGoOf(object); }
        void LetGoOf(const GBagItem* item) override { Kept.LetGoOf(item); }
        void LetGoOf(const GGroup* group) override { Kept.LetGoOf(group); }
    };
    struct Case {
        const char* name;
        // Makes the world, keeps what is about to be freed in both, and frees it.
        std::function<void(KeptRecords& kept, KeptRecords& action)> run;
    } cases[] = {
        {"an object deleted, its items with it",
         [](KeptRecords& kept, KeptRecords& action) {
             GCar* car = MakeCar(MakeGroup(GroupCrew), 1);
             GBagItem* item = car->AddItem(ItemVest, 1);
             // Keeps the car, its new item and its first item, so a missing notice for either item
             // would leave something behind.
             for (KeptRecords* k : {&kept, &action}) k->Show(car), k->Show(item), k->Show(car->Items[0]);
             ASSERT_TRUE(DeleteWorldObject(car, -1));
         }},
        {"an item taken from its owner",
         [](KeptRecords& kept, KeptRecords& action) {
             GPerson* person = MakePerson(MakeGroup(GroupCrew), 1);
             GBagItem* item = person->AddItem(ItemWadOfDollars, 100);
             for (KeptRecords* k : {&kept, &action}) k->Show(item);
             // With -1 as the position, the item is looked up in its owner's list.
             ASSERT_TRUE(RemoveOwnedItem(person, item, -1));
         }},
        {"an empty slot filled by a move",
         [](KeptRecords& kept, KeptRecords& action) {
             GPerson* person = MakePerson(MakeGroup(GroupCrew), 1);
             GBagItem* vest = person->AddItem(ItemVest, 1);
             AnsiString message;
             // The vest may have gone straight onto the body. Moving it to the bag makes sure that
             // a placeholder lies in that slot to be freed by the move below.
             if (vest->Section != SectionBag) {
                 ASSERT_TRUE(person->MoveItem(SectionBag, person, person->IndexOfItem(vest), message));
             }
             for (int32_t i = 0; i < person->ItemCount; ++i)
                 if (person->Items[i]->Info.Placeholder && person->Items[i]->Section == vest->Info.PreferredSection)
                     for (KeptRecords* k : {&kept, &action}) k->Show(person->Items[i]);
             // Exactly one placeholder was kept; with none, the case would pass without testing
             // anything.
             ASSERT_EQ(kept.Items(), 1u) << "the body slot is empty";
             ASSERT_TRUE(person->MoveItem(vest->Info.PreferredSection, person, person->IndexOfItem(vest), message));
         }},
        {"a group deleted",
         [](KeptRecords& kept, KeptRecords& action) {
             GGroup* street = MakeGroup(GroupCarPark);
             // A second group makes the deletion close a gap in the list and not merely empty it.
             MakeGroup(GroupMainRoad);
             for (KeptRecords* k : {&kept, &action}) k->Show(street);
             ASSERT_EQ(Groups[0], street);
             ASSERT_TRUE(DeleteGroup(0));
         }},
        {"the world freed",
         [](KeptRecords& kept, KeptRecords& action) {
             GGroup* crew = MakeGroup(GroupCrew);
             GPerson* person = MakePerson(crew, 1);
             GGroup* garage = MakeGroup(GroupGarage);
             GCar* car = MakeCar(garage, 2);
             for (KeptRecords* k : {&kept, &action})
                 k->Show(crew), k->Show(garage), k->Show(person), k->Show(car), k->Show(car->Items[0]);
             FreeWorld();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, while the host is shared by all of them and has to be cleared by
        // hand.
        KeptListener action;
        SetActionListener(&action);
        host.Kept.Clear();
        c.run(host.Kept, action.Kept);
        // Taken off before the listener goes out of scope, because the global keeps a pointer to
        // it.
        SetActionListener(nullptr);
        EXPECT_EQ(host.Kept.Groups() + host.Kept.Objects() + host.Kept.Items(), 0u)
            << "the host let go of everything freed";
        EXPECT_EQ(action.Kept.Groups() + action.Kept.Objects() + action.Kept.Items(), 0u)
            << "the action's listener too";
        // Reads through whatever is still kept, which must not include anything that was freed.
        host.Kept.ReadAll();
        ClearTestWorld();
    }
}
