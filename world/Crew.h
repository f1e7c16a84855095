// The gang's own arrangements, each a decision of the player: who leads a group and who drives it, a person or a
// car moved into another group and an item handed from one bag to another. Like the dealings of world/Trade.h
// they check first (a refusal goes through the world host's message box), then apply and give back what
// happened.
#pragma once

#include "platform/core/System.h"
#include "world/Trade.h"

class GBagItem;
class GGameObject;
class GGroup;
class GPerson;

// The person becomes his group's chosen leader (driver) and the group's figures follow: the one rule of the main
// window and the action screen. Null, and nothing changed, when he or his group is missing.
GGroup* ChooseLeader(GPerson* person);
GGroup* ChooseDriver(GPerson* person);
// The main window's choice: the rule above, its line in the events log and its sound.
GObjectInfoOutcome AppointLeader(GPerson* person);
GObjectInfoOutcome AppointDriver(GPerson* person);

// GGroup::CanAdd for a person or car.
bool CanAddToGroup(const GGroup* group, const GGameObject* object);
// The refusal by the group's kind when the group has no room for the object; "" when it has.
AnsiString GetGroupRoomRefusal(const GGroup* group, const GGameObject* object);
// A garage, hideout, hospital, school or mechanic whose keeper will not deal while a loan in the current
// city is overdue: the keeper's words (one of six, drawn at random); "" when he deals.
AnsiString GetKeeperRefusal(const GGroup* group);

// A person or gang car moved from one group into another: refused when the group has no room, then when its
// keeper will not deal; else it moves, with the confirming sound.
GObjectInfoOutcome MoveObjectToGroup(GGroup* to, GGroup* from, GGameObject* object);
// An item handed from its owner into the target's bag: refused with the bag's own words; else it moves, with the
// sound of the drop.
GObjectInfoOutcome HandItemTo(GGameObject* target, GGameObject* owner, GBagItem* item);
