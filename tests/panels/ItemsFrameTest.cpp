/*
 * Tests how an object's bag items are laid out and shown, first through the placement rules and
 * then through the frame that paints them and takes mouse drags. The rule tests build slots with
 * PlaceItems from an object and a show mode, then pass them to FindSlotAt or MarkDropSlots. The
 * drag tests share one fixture that puts a person's frame on a shown form, sends it mouse input
 * through a driver and records its change and move events. Cell numbers in the drags mean
 * positions at that moment, so the order of the moves matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/Skin.h"
#include "panels/Items.h"
#include "panels/ItemsRules.h"
#include "rules/Utilities.h"
#include "support/Driver.h"
#include "support/PaintedRows.h"
#include "support/WorldFixture.h"
#include "world/Items.h"
#include "world/Sounds.h"

namespace {

// Of the items used here, the machine pistol needs shooting 60; the others need no skill.

int CountIn(const GGameObject* object, int section, bool placeholders) {
    int n = 0;
    for (int i = 0; i < object->ItemCount; ++i)
        if (object->Items[i]->Section == section && (object->Items[i]->Info.Placeholder != 0) == placeholders) ++n;
    return n;
}

// Takes the first match in the object's list order, the same order in which slots are laid out,
// and returns null when the section has no placeholder.
const GBagItem* FirstPlaceholder(const GGameObject* object, int section) {
    for (int i = 0; i < object->ItemCount; ++i)
        if (object->Items[i]->Section == section && object->Items[i]->Info.Placeholder) return object->Items[i];
    return nullptr;
}

class ItemsFrameRules : public WorldTest {};

// Caption and mode are decided separately: the officer gets a full caption although none of his
// items may be shown, and a store's caption is its bare name without a suffix. Both are read
// straight after SetObject, before anything is drawn.
TEST_F(ItemsFrameRules, CaptionAndModeByObject) {
    GGroup* street = MakeGroup(GroupDowntown);
    GPerson* member = MakePerson(street, 1, 0);
    member->Name = "阿健";
    GPerson* officer = MakePerson(street, 2, 5);
    officer->Name = "警员";
    GCar* gangCar = MakeCar(street, 1, 4, 0, true);
    gangCar->Name = "皮卡";
    GCar* parked = MakeCar(street, 2, 4, 0, false);
    parked->Name = "轿车";
    // Enters the new place in the world's table and returns it, so that each row below can create
    // its own object in place.
    auto misc = [&](uint8_t type, const char* name) {
        auto* place = new GMiscPlace;
        place->PlaceType = type;
        place->Name = name;
        MiscPlaces[MiscPlaceCount++] = place;
        return place;
    };
    auto serv = [&](uint8_t type, const char* name) {
        auto* place = new GServPlace;
        place->PlaceType = type;
        place->Name = name;
        ServPlaces[ServPlaceCount++] = place;
        return place;
    };
    // One object with the caption and mode expected for it; the last row passes null, which must
    // be accepted and drawn like the others.
    struct Case {
        const char* name;
        GGameObject* object;
        const char* caption;
        uint8_t mode;
    } cases[] = {
        {"crew member", member, "阿健的随身背囊:", ItemsShowAll},
        {"police officer", officer, "警员的随身背囊:", ItemsShowNone},
        {"gang car", gangCar, "皮卡的储物空间:", ItemsShowAll},
        {"someone's car", parked, "轿车的储物空间:", ItemsShowTraceable},
        {"house", misc(MiscHouse, "别墅"), "别墅的收藏物品:", ItemsShowTraceable},
        {"ATM", misc(MiscAtm, "取款机"), "取款机的收藏物品:", ItemsShowTraceable},
        {"race area", misc(MiscRaceArea, "赛场"), "", ItemsShowNone},
        {"gang", misc(MiscGang, "帮会"), "", ItemsShowNone},
        {"store", serv(ServStore, "商店"), "商店", ItemsShowAll},
        {"doctor", serv(ServDoctor, "医生"), "", ItemsShowNone},
        {"nothing", nullptr, "", ItemsShowNone},
    };
    for (const Case& c : cases) {
        // A new frame per row keeps the caption or mode of the previous object from carrying over
        // into the next check.
        TfItems frame(nullptr);
        frame.SetObject(c.object);
        EXPECT_EQ(frame.GetCaption(), c.caption) << c.name;
        EXPECT_EQ(frame.Mode, c.mode) << c.name;
        frame.Draw(); // paints whatever the mode allows
    }
}

// Visibility goes by the item's category, not its kind: the two jewels are the same item, but only
// the one changed to category 26 appears. The hidden first item takes no slot, so the tracker
// comes first, and a count of exactly two also rules out slots for free cells.
TEST_F(ItemsFrameRules, SomeonesCarShowsOnlyTraceableItemsAndNoFreeCells) {
    GCar* car = MakeCar(MakeGroup(GroupCarPark), 1, 4, 0, false);
    car->AddItem(ItemJewels1, 1);
    GBagItem* tracker = car->AddItem(ItemPocketTracker, 1);
    GBagItem* goods = car->AddItem(ItemJewels1, 1);
    goods->Info.Category = 26;
    std::vector<GItemSlot> slots = PlaceItems(car, ItemsShowTraceable);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].Item, tracker);
    EXPECT_EQ(slots[1].Item, goods);
    EXPECT_TRUE(PlaceItems(car, ItemsShowNone).empty());
    // These four categories count as traceable. Each is tried on a bare item with nothing else
    // set, and the same item must stay hidden when the mode shows nothing.
    for (uint8_t category : {12, 13, 15, 26}) {
        GBagItem item;
        item.Info.Category = category;
        EXPECT_TRUE(IsItemShownInMode(ItemsShowTraceable, &item)) << int(category);
        EXPECT_FALSE(IsItemShownInMode(ItemsShowNone, &item));
    }
}

TEST_F(ItemsFrameRules, SlotsFollowListOrderUpToEachSectionsCapacity) {
    GPerson* person = MakePerson(MakeGroup(GroupCrew), 1);
    GBagItem* a = person->AddItem(ItemJewels1, 1);
    GBagItem* b = person->AddItem(ItemJewels1, 1);
    GBagItem* c = person->AddItem(ItemJewels1, 1);
    // Three items are already in the bag when its capacity drops to two, so the list holds more
    // than the cells can show. The first two in list order get slots and the third gets none.
    person->ItemSections[0].Capacity = 2;
    std::vector<GItemSlot> slots = PlaceItems(person, ItemsShowAll);
    // The slots of all sections come in one list, so those of the bag are picked out before their
    // order is compared.
    std::vector<GBagItem*> bag;
    for (const GItemSlot& s : slots)
        if (s.Section == 0) bag.push_back(s.Item);
    EXPECT_EQ(bag, (std::vector<GBagItem*>{a, b}));
    // The second bag cell starts at 39, 5 and a slot is 32 pixels wide, so offset 31 is its last
    // pixel, here 70, 36. It must still count as a hit.
    EXPECT_EQ(FindSlotAt(slots, 39 + 31, 5 + 31)->Item, b);
    // The third item has no cell, so nothing under its would-be cell is hit.
    EXPECT_EQ(FindSlotAt(slots, 73 + 10, 5 + 10), nullptr);
    (void)c;

    // Whatever a damaged file says, no cell beyond the table is addressed and an item of no section is not shown.
    person->ItemSections[0].Capacity = 1000;
    a->Section = 200;
    slots = PlaceItems(person, ItemsShowAll);
    // The count includes free cells: two items remain in the bag, yet a capacity of 1000 gives
    // MaxSectionCells slots, neither more nor just two.
    EXPECT_EQ(std::count_if(slots.begin(), slots.end(), [](const GItemSlot& s) { return s.Section == 0; }),
              MaxSectionCells);
    for (const GItemSlot& s : slots) EXPECT_NE(s.Item, a);
    // A negative capacity must act like zero: the section gets no slots, even though its
    // placeholders are still in the list.
    person->ItemSections[1].Capacity = -3;
    slots = PlaceItems(person, ItemsShowAll);
    for (const GItemSlot& s : slots) EXPECT_NE(s.Section, 1);
}

TEST_F(ItemsFrameRules, EachSectionMarksOnlyItsFirstSlotThatCanTakeTheItem) {
    GPerson* person = MakePerson(MakeGroup(GroupCrew), 1);
    GBagItem* knife = person->AddItem(ItemCombatDagger, 1);
    ASSERT_EQ(knife->Section, 1);
    // Lays out the slots afresh on each call, because moving the knife between calls changes which
    // item or free cell each slot holds. Returns the section and item of every marked slot; a null
    // item means a free cell.
    auto marks = [&](const GBagItem* selected) {
        std::vector<GItemSlot> slots = PlaceItems(person, ItemsShowAll);
        MarkDropSlots(person, selected, slots);
        std::vector<std::pair<int, const GBagItem*>> marked;
        for (const GItemSlot& s : slots)
            if (s.DropMark) marked.push_back({s.Section, s.Item});
        return marked;
    };
    // From the hand only the bag takes it: its first free cell.
    auto fromHand = marks(knife);
    ASSERT_EQ(fromHand.size(), 1u);
    EXPECT_EQ(fromHand[0].first, 0);
    EXPECT_EQ(fromHand[0].second, nullptr);
    // From the bag only the hands take it, on their first placeholder.
    AnsiString message;
    // Moves the knife to section 0, the bag, by the rules alone, without the frame. Its hand place
    // becomes a placeholder again, so the first placeholder of the hands is now the expected
    // target.
    ASSERT_TRUE(person->MoveItem(0, person, person->IndexOfItem(knife), message));
    auto fromBag = marks(knife);
    ASSERT_EQ(fromBag.size(), 1u);
    EXPECT_EQ(fromBag[0].first, 1);
    EXPECT_EQ(fromBag[0].second, FirstPlaceholder(person, 1));
    EXPECT_TRUE(marks(nullptr).empty());
}

// ---- The frame on a form, driven by the mouse ----

class ItemsFrameDrags : public WorldTest {
protected:
    TDriver driver;
    TForm* form = nullptr;
    TfItems* frame = nullptr;
    GPerson* person = nullptr;
    // Counts OnChange calls. An accepted drag gives two, one for the press and one for the drop; a
    // refused one gives only the first.
    int changes = 0;
    // Items reported by OnItemMoved, in order. The pointers are only compared, not owned, and a
    // refused drop must add nothing here.
    std::vector<GBagItem*> moved;

    void SetUp() override {
        WorldTest::SetUp();
        person = MakePerson(MakeGroup(GroupCrew), 1);
        person->Name = "阿健";
        form = new TForm(Application);
        form->SetBounds(0, 0, 240, 140);
        frame = new TfItems(form);
        frame->SetBounds(10, 10, ItemsFrameWidth, ItemsFrameHeight);
        frame->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, frame);
            ++changes;
        };
        frame->OnItemMoved = [this](GBagItem* item) { moved.push_back(item); };
        // The handlers are already attached here, yet this call must not raise OnChange: later
        // tests count changes from zero and expect only those made by the mouse.
        frame->SetObject(person);
        form->Show();
    }
    void TearDown() override {
        // The frame was created with the form as its owner and goes with it, so it is not deleted
        // separately. This happens before the base fixture clears up the world that the frame's
        // object belongs to.
        delete form;
        WorldTest::TearDown();
    }
    // Drags from one cell of a section to another's (cells by number, centre of the slot).
    void DragCell(int fromSection, int fromCell, int toSection, int toCell) {
        // Slots are 32 pixels square, so adding 16 aims at the centre. The cell number picks a
        // place, not an item: what is dragged depends on what the earlier moves left there.
        const GCell a = person->ItemSections[fromSection].Cells[fromCell];
        const GCell b = person->ItemSections[toSection].Cells[toCell];
        driver.Drag(frame->Img, a.X + 16, a.Y + 16, frame->Img, b.X + 16, b.Y + 16);
    }
};

// What the frame paints where, read off its capture: its border, each slot's frame, the free cells of the bag
// darkened over the background, the drag mark reaching two pixels beyond the chosen item's slot.
TEST_F(ItemsFrameDrags, PaintsSlotsFreeCellsAndMarksWhereTheFrameGivesThem) {
    // A TColor holds red in its lowest byte, so the border is red 0x92, green 0x63, blue 0x3D.
    const TColor Border = 0x3D6392, Mark = 0x000E40;
    GBagItem* jewels = person->AddItem(ItemJewels1, 1);
    ASSERT_EQ(jewels->Section, SectionBag);
    // Choosing the jewels brings up both kinds of mark: the one around their own slot and the drop
    // mark on the free cell that would take them.
    frame->SelectedItem = jewels;
    frame->Draw();
    TBitmap shot;
    ASSERT_TRUE(driver.Capture(form, shot));
    TBitmap items;
    // The capture covers the whole form, so the frame's part is cut out at its position; the rows
    // below can then use the frame's own coordinates.
    CutOut(shot, frame->Left, frame->Top, ItemsFrameWidth, ItemsFrameHeight, items);
    TBitmap ground;
    LoadImage(&ground, "items_bgcar");
    ground.SetPixelFormat(pf32bit);
    // The bag: the jewels, then a free cell that takes them (marked for the drop), then plain free cells.
    const GItemSection& bag = person->ItemSections[SectionBag];
    ASSERT_GE(bag.Capacity, 3);
    const GCell k = bag.Cells[0], plain = bag.Cells[2];
    // Slots cover offsets 0 to 31 from their cell, so the chosen item's mark, two pixels wider on
    // each side, runs from -2 to 33. The outer border likewise ends at 197 and 109 for a frame of
    // 198 by 110.
    const PaintedRow rows[] = {
        RunAcross("the border's top edge", 0, 0, 198, Border),
        RunDown("the border's left edge", 0, 0, 110, Border),
        RunDown("the border's right edge", 197, 0, 110, Border),
        RunAcross("the border's bottom edge", 0, 109, 198, Border),
        RunAcross("a free cell's frame, top", plain.X, plain.Y, 32, Border),
        RunDown("a free cell's frame, left", plain.X, plain.Y, 32, Border),
        RunDown("a free cell's frame, right", plain.X + 31, plain.Y, 32, Border),
        RunAcross("a free cell's frame, bottom", plain.X, plain.Y + 31, 32, Border),
        BlendOver("a free cell: black at 38 over the background", plain.X + 15, plain.Y + 15, clBlack, 38),
        BlendOver("a free cell: the darkening starts at x + 1", plain.X + 1, plain.Y + 1, clBlack, 38),
        AsBelow("outside the cells the background shows", plain.X - 1, plain.Y + 15),
        BlendOver("the drag mark's corner, two pixels beyond the slot", k.X - 2, k.Y - 2, Mark, 127),
        BlendOver("the drag mark's far corner", k.X + 33, k.Y + 33, Mark, 127),
    };
    ExpectPaintedRows("a member's bag with the jewels chosen", items, rows, &ground);
}

TEST_F(ItemsFrameDrags, ItemsMoveBetweenBagHandsAndPocketWithPlaceholdersReturning) {
    GBagItem* knife = person->AddItem(ItemCombatDagger, 1);
    GBagItem* kit = person->AddItem(ItemCarToolKit1, 1);
    GBagItem* jewels = person->AddItem(ItemJewels1, 1);
    ASSERT_EQ(knife->Section, 1);
    ASSERT_EQ(kit->Section, 3);
    ASSERT_EQ(jewels->Section, 0);
    // One drag from cell to cell, with the section the item must be in afterwards. The rows run on
    // the same person, so each starts from the result of the one before.
    struct Step {
        const char* name;
        GBagItem* item;
        int fromSection, fromCell, toSection, toCell;
        int section;
    } steps[] = {
        {"hand to a free bag cell", knife, 1, 0, 0, 4, 0},
        {"bag back onto a hand placeholder", knife, 0, 1, 1, 1, 1},
        {"pocket onto the bag's real item", kit, 3, 0, 0, 0, 0},
        {"bag onto a pocket placeholder", kit, 0, 1, 3, 1, 3},
    };
    // A drop chooses the section, not the cell. The knife dropped on bag cell 4 is picked up from
    // bag cell 1 in the next step, because slots follow list order and it comes after the jewels.
    // Dropping the kit on the jewels likewise puts it beside them, at cell 1, rather than
    // replacing them.
    for (const Step& s : steps) {
        changes = 0;
        host.Sounds.clear();
        DragCell(s.fromSection, s.fromCell, s.toSection, s.toCell);
        EXPECT_EQ(s.item->Section, s.section) << s.name;
        EXPECT_EQ(changes, 2) << s.name; // the press and the drop
        EXPECT_EQ(host.Sounds, (std::vector<int32_t>{SndSelect, SndDrop})) << s.name;
        EXPECT_EQ(moved.back(), s.item) << s.name;
        frame->Draw();
    }
    EXPECT_TRUE(host.MsgBoxes.empty());
    // The knife and the kit are back in their sections with one placeholder beside each, so the
    // round trips neither lost nor doubled any. The jewels alone remain in the bag, and the
    // untouched body section keeps its placeholder.
    EXPECT_EQ(CountIn(person, 1, false), 1);
    EXPECT_EQ(CountIn(person, 1, true), 1);
    EXPECT_EQ(CountIn(person, 3, false), 1);
    EXPECT_EQ(CountIn(person, 3, true), 1);
    EXPECT_EQ(CountIn(person, 0, false), 1);
    EXPECT_EQ(CountIn(person, 2, true), 1);
}

TEST_F(ItemsFrameDrags, EquippingWithoutTheSkillIsRefusedAndTheItemStaysInTheBag) {
    GBagItem* uzi = person->AddItem(ItemMachinePistol, 1);
    ASSERT_EQ(uzi->Section, 0); // no shooting skill: the bag, not the hands
    // The drop lands on a hand placeholder, the right section for the weapon, so the refusal comes
    // from the skill alone: the person has 0 points and 60 are needed.
    DragCell(0, 0, 1, 0);
    EXPECT_EQ(uzi->Section, 0);
    ASSERT_EQ(host.MsgBoxes.size(), 1u);
    EXPECT_EQ(host.MsgBoxes[0].Text.find("阿健只具备了0点"), 0u);
    EXPECT_NE(host.MsgBoxes[0].Text.find("此工具需要相关技能达到60点才能使用。"), std::string::npos);
    EXPECT_EQ(host.MsgBoxes[0].Flags, MB_ICONWARNING);
    EXPECT_EQ(changes, 1); // the press only
    EXPECT_TRUE(moved.empty());
    // Both hand placeholders are still there: a refused move must not use one up.
    EXPECT_EQ(CountIn(person, 1, true), 2);
}

TEST_F(ItemsFrameDrags, RefusedTargetsTakeNoDrop) {
    GBagItem* knife = person->AddItem(ItemCombatDagger, 1);
    const GCell hand = person->ItemSections[1].Cells[0];
    const GCell body = person->ItemSections[2].Cells[0];
    // The knife belongs in the hands, not on the body, nor back onto its own hand.
    driver.DragTo(frame->Img, hand.X + 16, hand.Y + 16, frame->Img, body.X + 16, body.Y + 16);
    // The cursor is read while the button is still held, since it belongs to the running drag; the
    // release that follows ends it.
    EXPECT_EQ(Application->CurrentCursor(), 7);
    driver.Release(frame->Img, body.X + 16, body.Y + 16);
    // Moves 8 pixels within the same 32-pixel slot, so source and target are one cell and the drop
    // must count as no move.
    driver.Drag(frame->Img, hand.X + 16, hand.Y + 16, frame->Img, hand.X + 24, hand.Y + 24);
    EXPECT_EQ(knife->Section, 1);
    EXPECT_TRUE(moved.empty());
    // Unlike a lack of skill, a wrong section is refused without any message.
    EXPECT_TRUE(host.MsgBoxes.empty());
}

TEST_F(ItemsFrameDrags, ClicksSelectAndOnlyARealLeftPressStartsADrag) {
    GBagItem* vest = person->AddItem(ItemVest, 1);
    ASSERT_EQ(vest->Section, 2);
    const GBagItem* hand = FirstPlaceholder(person, 1);
    const GCell handCell = person->ItemSections[1].Cells[0];
    const GCell bodyCell = person->ItemSections[2].Cells[0];

    driver.Press(frame->Img, handCell.X + 16, handCell.Y + 16);
    driver.MoveTo(frame->Img, handCell.X + 30, handCell.Y + 40);
    EXPECT_FALSE(Application->DragActive()); // a placeholder cannot be dragged
    driver.Release(frame->Img, handCell.X + 30, handCell.Y + 40);
    // A placeholder can still be selected, with the usual sound, even though it cannot be dragged.
    EXPECT_EQ(frame->SelectedItem, hand);
    EXPECT_EQ(host.Sounds, std::vector<int32_t>{SndSelect});

    driver.Click(frame->Img, bodyCell.X + 16, bodyCell.Y + 16, mbRight);
    EXPECT_EQ(frame->SelectedItem, vest);
    EXPECT_EQ(host.Sounds.size(), 1u);  // the right click is silent
    driver.Click(frame->Img, 100, 100); // the background
    EXPECT_EQ(frame->SelectedItem, nullptr);
    // One change each for the placeholder, the vest and the click on the background, which clears
    // the selection without a sound.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(host.Sounds.size(), 1u);

    driver.MoveTo(frame->Img, bodyCell.X + 5, bodyCell.Y + 5);
    EXPECT_EQ(frame->Img->Hint, vest->GetName());
    driver.MoveTo(frame->Img, 5 + 16, 5 + 16); // a free bag cell is never hit
    EXPECT_EQ(frame->Img->Hint, "");
}

// The frame draws again only the slots whose picture or marks changed, and nothing when none did; after every
// change it shows what a frame drawing the same from nothing shows, and after none it leaves its picture alone,
// so the window does not show it again.
TEST_F(ItemsFrameDrags, DrawnAgainItShowsWhatAFreshFrameDrawsOfTheSame) {
    GBagItem* knife = person->AddItem(ItemCombatDagger, 1);
    GBagItem* jewels = person->AddItem(ItemJewels1, 1);
    GGroup* others = MakeGroup(GroupCrew);
    GPerson* other = MakePerson(others, 2);
    other->AddItem(ItemCarToolKit1, 1);
    GCar* car = MakeCar(others, 3);
    GCar* parked = MakeCar(MakeGroup(GroupCarPark), 4, 4, 0, false);
    // One change to what is shown, and whether Draw must then touch the picture. The steps build
    // on each other, so their order matters.
    struct Step {
        const char* name;
        std::function<void()> act;
        bool changes;
    };
    const std::vector<Step> steps = {
        {"a member with a knife and jewels", [&] { frame->SetObject(person); }, true},
        {"the jewels chosen", [&] { frame->SelectedItem = jewels; }, true},
        {"the knife chosen instead", [&] { frame->SelectedItem = knife; }, true},
        {"nothing changed", [] {}, false},
        {"another member, with a tool kit",
         [&] {
             frame->SetObject(other);
             frame->SelectedItem = nullptr;
         },
         true},
        {"jewels put into that member's bag", [&] { other->AddItem(ItemJewels1, 1); }, true},
        {"a car, on the other background", [&] { frame->SetObject(car); }, true},
        {"someone's car with jewels and a tracker",
         [&] {
             frame->SetObject(parked);
             parked->AddItem(ItemJewels1, 1);
             parked->AddItem(ItemPocketTracker, 1);
         },
         true},
        {"that car stolen while shown", [&] { parked->GangOwned = 1; }, true},
        {"the first member again, the knife chosen",
         [&] {
             frame->SetObject(person);
             frame->SelectedItem = knife;
         },
         true},
        {"the knife taken away",
         [&] {
             frame->SelectedItem = nullptr;
             person->RemoveItem(person->IndexOfItem(knife));
         },
         true},
        {"the picture drawn over by someone else",
         [&] {
             frame->Img->Canvas()->Brush.Color = clRed;
             frame->Img->Canvas()->FillRect(Rect(0, 0, ItemsFrameWidth, ItemsFrameHeight));
         },
         true},
    };
    // Some steps change the world without telling the frame. Setting GangOwned on the shown car
    // makes its hidden jewels visible, and Draw has to notice that by itself.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Read after the step has acted, so the red fill in the last step is already counted and a
        // difference can come only from Draw. There Draw must see that its picture was
        // overwritten, although the object and selection are unchanged.
        const uint64_t before = frame->Img->Picture->Bitmap()->Generation();
        frame->Draw();
        EXPECT_EQ(frame->Img->Picture->Bitmap()->Generation() != before, step.changes);
        // A new frame has no earlier picture to build on, so it has to draw everything; comparing
        // all pixels with it reveals any slot that the partial redraw left stale.
        auto* fresh = new TfItems(form);
        fresh->SetObject(frame->Object);
        fresh->SelectedItem = frame->SelectedItem;
        fresh->Draw();
        TDriver::ExpectSamePixels(*frame->Img->Picture->Bitmap(), *fresh->Img->Picture->Bitmap(), step.name);
        delete fresh;
    }
}

} // namespace
