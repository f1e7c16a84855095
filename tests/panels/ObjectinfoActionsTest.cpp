/*
 * Calls the delete and fire actions on a hand-built TObjectInfoState, with no frame in between,
 * and reads the result both from the outcome's Done flag and from the world counters and recorded
 * message boxes.
 */
#include <gtest/gtest.h>

#include "panels/ObjectinfoActions.h"
#include "support/TradeWorld.h"
#include "world/Items.h"

namespace {

class ObjectInfoActions : public TradeWorld {};

// The delete button throws away the item shown before anything else, else abandons the car shown; the fire
// button fires nobody during a call and asks nothing.
TEST_F(ObjectInfoActions, TheSmallButtonsActOnWhatIsShown) {
    MakeHero();
    GPerson* member = MakePerson(crew, 2);
    GCar* car = MakeNamedCar(crew, "破车", true);
    GBagItem* knife = car->AddItem(ItemPistolBeretta, 1);
    int removals = 0;
    // Counts item removals, so a throw that bypassed this callback would show.
    TRemover remove{.Item =
                        [&](GGameObject* owner, GBagItem* item, int32_t) {
                            ++removals;
                            return owner->RemoveItem(owner->IndexOfItem(item));
                        },
                    .Object = [](GGameObject* object) { return DeleteWorldObject(object, -1); }};
    host.Answer = IDYES;

    TObjectInfoState state;
    state.Object = car;
    state.ItemOwner = car;
    state.Item = knife;
    GObjectInfoOutcome thrown = DeleteShown(state, remove);
    EXPECT_TRUE(thrown.Done);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(CarCount, 1);
    // The car stayed in state.Object during the first call; only with the item cleared does the
    // same call reach it.
    state.Item = nullptr;
    state.ItemOwner = nullptr;
    EXPECT_TRUE(DeleteShown(state, remove).Done);
    EXPECT_EQ(CarCount, 0);

    host.MsgBoxes.clear();
    state = TObjectInfoState{};
    state.Object = member;
    state.ContactMode = true;
    EXPECT_FALSE(FireShownPerson(state, remove).Done);
    EXPECT_TRUE(host.MsgBoxes.empty());
    state.ContactMode = false;
    EXPECT_TRUE(FireShownPerson(state, remove).Done);
    // Hero and member made two people; one is left after the single successful firing.
    EXPECT_EQ(PersonCount, 1);
}

} // namespace
