// The scene's enemy panels filled and emptied: guards and police brought by the alarm, the victim with the
// loot he carries, the rival racers and the gangsters; who of the crew does a crime step and with which
// tool; the alarm; the target car taken for the gang; witnesses reporting the crew; the crimes counted.
#include <cstdlib>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/StepCodes.h"
#include "scenes/engine/StepTools.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Persist.h"
#include "world/Setup.h"
#include "world/Sounds.h"
#include "world/State.h"

namespace {

// A step that the target's state makes plain work: no actor, no tool.
bool NeedsNoActor(const GActionState& s, uint32_t stepCode) {
    // The target car may be null here, since steps of crimes without a car are asked about too;
    // each test below checks its target before reading it.
    const GCar* car = s.TargetCar;
    if (stepCode == StepOpenHouseDoor) return s.TargetPlace != nullptr && s.TargetPlace->DoorOpen;
    if (stepCode == StepOpenCarDoor)
        return car != nullptr && (car->Security.DoorOpen || car->Security.WindowOpen || car->Security.CodeGrabbed);
    if (stepCode == StepStartIgnition) return car != nullptr && car->Security.KeyInIgnition;
    return false;
}

int32_t PanelOf(const GActionState& s, uint32_t groupId) {
    for (int32_t k = 0; k < EnemyPanelCount; ++k) {
        if (s.EnemyGroups[k] != nullptr && s.EnemyGroups[k]->Id == groupId) return k;
    }
    // RemoveEnemyGroup ignores a negative panel, so this result can be passed straight to it.
    return -1;
}

// Amounts a victim carries are whole tens.
int32_t Tens(int32_t n, int32_t base) { return (Random(n) + base) / 10 * 10; }

// Up to six members of the type, the first always, each later one with even chance; a driver first when
// the group has a car. Gives the first member added.
template <class Leadership>
GPerson* AddMembers(GGroup* group, bool withCar, uint8_t firstType, uint8_t type, Leadership leadership) {
    GPerson* first = nullptr;
    // Six tries with the first certain give 1 + 5 x 0.5 = 3.5 members on average if nothing stops
    // the loop. A failed roll skips one try and the next is still made.
    for (int32_t tries = 0; tries < 6; ++tries) {
        if (tries > 0 && !Chance(0.5)) continue;
        const uint8_t personType = first == nullptr ? firstType : type;
        uint32_t row = 0;
        // A full group or a type without a template ends the filling, since further tries would
        // meet the same obstacle. The members added so far stay.
        if (!group->CanAdd(nullptr, 1) || !PickPersonTemplate(personType, row)) break;
        const uint8_t profession = first == nullptr && withCar ? ProfessionDriver : ProfessionGunman;
        GPerson* person = AddEnemy(group, row, profession);
        if (person == nullptr) break;
        // The caller's function gets both the place in the group and the type, so a boss or a
        // senior officer can be given a higher range than those who follow.
        person->Leadership = leadership(first == nullptr, personType);
        person->GiveStartingItems();
        if (first == nullptr) first = person;
    }
    // The totals are brought up to date before returning because callers read Derived.Members
    // right away to choose a singular or plural name.
    group->Update();
    return first;
}

// False means that no car joined the group. Callers use the answer as their withCar flag, so a
// failed car also means that no driver is asked for. A range of 76 and a base of 25 give a
// condition from 25 to 100.
bool AddCarOfSet(GGroup* group, uint8_t setType, int32_t conditionRange, int32_t conditionBase) {
    uint32_t row = 0;
    if (!PickCarModel(setType, false, row)) return false;
    GCar* car = AddCar(group, row);
    if (car == nullptr) return false;
    car->Condition = static_cast<uint32_t>(Random(conditionRange) + conditionBase);
    return true;
}

void GiveVictimLoot(GPerson* victim, bool passerBy) {
    // With these figures a passer-by's wallet holds 50 to 240 and another victim's 200 to 890. A
    // roll of 137 for a passer-by makes 187, cut to 180.
    const int32_t range = passerBy ? 200 : 700;
    const int32_t base = passerBy ? 50 : 200;
    const uint32_t wallet =
        victim->Template.Male
            ? static_cast<uint32_t>(
                  RandomIntOf5(ItemMensBillfold1, ItemMensBillfold2, ItemBag, ItemMensBillfold4, ItemMensBillfold3))
            : static_cast<uint32_t>(RandomIntOf7(ItemPurse, ItemWallet, ItemLadiesBillfold1, ItemBag,
                                                 ItemLeatherBackpack, ItemLadiesBillfold3, ItemLadiesBillfold2));
    victim->AddItem(wallet, Tens(range, base));
    // The loose money is rolled afresh from the same range, so its sum is independent of the one
    // in the wallet.
    if (Chance(0.25)) victim->AddItem(passerBy ? ItemWadOfDollars : ItemBundleOfDollars, Tens(range, base));
    const int32_t cardTries = passerBy ? 2 : 4;
    for (int32_t i = 0; i < cardTries; ++i) {
        if (!Chance(0.5)) continue;
        // The card is found by adding an offset to the first id, so the credit cards must keep
        // consecutive item ids. Each try draws from the full set, and the same card can come up
        // twice.
        const uint32_t card = static_cast<uint32_t>(FirstCreditCard + Random(CreditCardCount));
        victim->AddItem(card, passerBy ? Tens(500, 50) : Tens(1000, 100));
    }
    if (Chance(passerBy ? 0.33 : 0.5))
        victim->AddItem(static_cast<uint32_t>(RandomIntOf2(ItemBarPhone, ItemFlipPhone)), 1);
}

// ASCII letters only: a GBK lead byte keeps its trail byte as it is.
AnsiString LowerAscii(const AnsiString& text) {
    AnsiString out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // The second byte of a GBK character can lie between 0x41 and 0x5A, the codes of A to Z,
        // and lowering it would turn the character into another one. Both bytes are therefore
        // stepped over; a lead byte at the very end simply ends the loop.
        if (c >= 0x81) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void NarrateVictim(GActionState& s, const GPerson* victim) {
    const AnsiString name = victim->GetName();
    // The line depends on the crime under way. Burglary and the two robberies also bring a victim
    // but have no case here, so he appears without a word.
    switch (s.ActionCode) {
    case ActCarjack:
        AddNarrative(s,
                     name +
                         RandomOf8("端坐在车内。", "坐在车里，似乎在等什么人。", "正打开车门，准备下车。",
                                   "正往车内屈身。", "正在开启车门。", "站在车尾。", "坐在驾驶座上。",
                                   "刚上了车，正准备驾车离开。") +
                         "\n",
                     NarrBlack);
        break;
    // The victim's name is left out on purpose of the scene: the crew hears a voice and does not
    // yet see who speaks.
    case ActStealParked:
    case ActTowAway:
        AddNarrative(s,
                     RandomOf8("突然听得人声：“你在那儿干嘛？” ", "耳旁响起：“嗨，这是我的车！”",
                               "身后有人开口：“什么人，给我出来！”", "耳旁响起：“有坏人，快报警！”",
                               "身后有人开口：“你在干嘛？我要叫警察了！”", "突然听得人声：“嗨，你谁啊？给我出来！”",
                               "耳边传来：“警察！”", "耳边传来：“谁在那儿？！”") +
                         "\n",
                     NarrMaroon);
        break;
    case ActKeyCode: {
        // The wait is 2 to 21 hours. The braces around this case are needed because a later label
        // may not jump past the initialisation of a local variable.
        const AnsiString hours = IntToStr(Random(20) + 2);
        AddNarrative(s,
                     "经过了" + hours + "个小时的耐心守候，你终于看见一个" + LowerAscii(name) +
                         RandomOf3("走近了那辆车。", "正向那辆车走去。", "正准备进入那辆车。") + "\n",
                     NarrBlack);
        break;
    }
    case ActPickpocket:
        AddNarrative(s,
                     "你看见一名" + LowerAscii(name) +
                         RandomOf8("从人行道上匆匆而过。", "在街上悠闲的散步。", "向ATM取款机走去。", "正在使用ATM机。",
                                   "正凝视着商店的橱窗。", "正在看杂志。", "坐在长椅上。", "在一旁叼着烟。") +
                         "\n",
                     NarrBlack);
        break;
    default: break;
    }
}

} // namespace

GPerson* ChooseCrewForStep(GActionState& s, GGroup* group, uint32_t stepCode) {
    if (group == nullptr) return nullptr;
    // The previous step's choice is wiped before anything else is decided, so a step that needs
    // nobody can't inherit an old actor or tool. A null group returns before this and leaves the
    // old choice standing.
    s.StepToolCount = 0;
    s.StepActor = nullptr;
    s.StepSkill = 0;
    s.StepChance = 0;
    s.StepTool = nullptr;
    const GStepToolRow* row = NeedsNoActor(s, stepCode) ? nullptr : FindStepTools(stepCode);
    if (row == nullptr) return nullptr;

    // A rolling code replaces the row's whole list with one device, so an ordinary grabber in
    // somebody's bag does not qualify for such a car.
    if (stepCode == StepRecordCode && s.TargetCar != nullptr && s.TargetCar->Security.RollingCode) {
        s.StepToolIds[s.StepToolCount++] = RollingCodeGrabber;
    } else {
        for (uint32_t tool : row->Tools) {
            // A zero ends the row's list early, and the second test keeps the writes inside
            // StepToolIds.
            if (tool == 0 || s.StepToolCount >= MaxStepTools) break;
            s.StepToolIds[s.StepToolCount++] = tool;
        }
    }

    GPerson* best = nullptr;
    GBagItem* bestTool = nullptr;
    // Starting below zero lets a candidate with a score of 0 be chosen; the step then has an
    // actor, if a poor one.
    double bestScore = -1;
    double bestChance = 0;
    for (int32_t i = 0; i < PersonCount; ++i) {
        GPerson* person = Persons[i];
        if (person == nullptr || person->GroupId != group->Id || person->IsDead() || person->IsUnconscious()) continue;
        const double chance = static_cast<double>(SkillToChance(person->GetEffectiveSkill(row->Skill)));
        // A step without tools is judged on skill alone, and bestTool stays null.
        if (s.StepToolCount == 0) {
            // A tie goes to the later person.
            if (chance >= bestScore) best = person, bestScore = chance, bestChance = chance;
            continue;
        }
        for (int32_t k = 0; k < person->ItemCount; ++k) {
            GBagItem* item = person->Items[k];
            // An item counts only while it is in its preferred section; the right tool carried
            // elsewhere does not help.
            if (item == nullptr || item->Section != item->Info.PreferredSection) continue;
            bool listed = false;
            for (int32_t t = 0; t < s.StepToolCount; ++t) listed = listed || s.StepToolIds[t] == item->ItemId;
            if (!listed) continue;
            // Tool and skill are weighed together: a tool stat of 80 with a chance of 50 scores
            // 40, while 50 with 90 scores 45 and wins. Equal scores go to the later item or
            // person.
            const double score = item->Info.Stats[3] * chance * 0.01;
            if (score >= bestScore) best = person, bestTool = item, bestScore = score, bestChance = chance;
        }
    }
    // The tool list stays filled when nobody qualifies, so it still tells which tools the step
    // asked for.
    if (best == nullptr) return nullptr;
    s.StepActor = best;
    s.StepSkill = row->Skill;
    // What is stored is the person's own chance, without the tool's share: 90 in the example
    // above, not 45.
    s.StepChance = static_cast<float>(bestChance);
    s.StepTool = bestTool;
    return best;
}

void RaiseAlarm(GActionState& s, int32_t amount) {
    // In a plain fight no alarm builds up, and an amount of zero must leave here too, or a quiet
    // step at full alarm would still roll for reinforcements.
    if (s.ActionCode == ActAttack || s.ActionCode == ActAttacked || amount == 0) return;
    // Once the alarm is full the level stays put, and each further raise is just a chance of one
    // more group.
    if (s.AlarmLevel >= FullAlarm) {
        if (Chance(ReinforcementChance)) SpawnGuards(s, true);
        return;
    }
    s.AlarmLevel += amount;
    if (s.AlarmLevel < FullAlarm) return;
    // Any overshoot is cut off. While the level stays full, later calls leave at the test above,
    // so the larger arrival below happens on the call that fills it.
    s.AlarmLevel = FullAlarm;
    SpawnGuards(s, true);
    // A bank brings up to three groups and a shop up to two, counting the one just announced. The
    // extra ones come silently, and each needs a free panel of its own.
    if (s.ActionCode == ActBankRobbery) {
        s.FightStarted = 1;
        SpawnGuards(s, false);
        SpawnGuards(s, false);
    } else if (s.ActionCode == ActShopRobbery) {
        s.FightStarted = 1;
        SpawnGuards(s, false);
    }
}

void AcquireTargetCar(GActionState& s) {
    GCar* car = s.TargetCar;
    // The ownership test makes a second call harmless: the evidence is not rolled again for a car
    // the gang already has.
    if (car == nullptr || car->GangOwned) return;
    car->GangOwned = 1;
    if (s.ActionCode != ActRace) {
        // The loop relies on the evidence slots from make and model to engine number being
        // consecutive. A slot added between them is treated as seen in the theft too.
        for (int32_t slot = EvidenceMakeAndModel; slot <= EvidenceEngineNumber; ++slot) {
            car->EvidenceSlots[slot].Witnessed = 1;
            if (Chance(0.5)) car->EvidenceSlots[slot].Changed = 0;
        }
        // Without the key the car was taken by force, so the ignition's slot is reset, and the
        // door lock's as well unless it is a motorbike.
        if (!car->Security.KeyInIgnition) {
            car->EvidenceSlots[EvidenceIgnitionGuard].Changed = 0;
            if (!IsMotorbikeModel(car->Model)) car->EvidenceSlots[EvidenceDoorLock].Changed = 0;
        }
    }
    // This stands outside the race test, so a car won in a race has its insurance slot reset like
    // a stolen one.
    car->EvidenceSlots[EvidenceInsurance].Changed = 0;
}

void SpawnGuards(GActionState& s, bool announce) {
    const int32_t panel = FindFreeEnemySlot(s);
    if (panel < 0) return;
    GGroup* group = s.EnemyGroups[panel];
    group->SceneDistance = Random(51) + 25;
    uint8_t type = PersonPolice;
    // The comparison relies on the order of the action codes: those from ActBurglary to
    // ActShopRobbery can bring private guards, and only while no law group is counted.
    if (s.ActionCode >= ActBurglary && s.ActionCode <= ActShopRobbery && Chance(0.5) && CountLawGroups(s, true) == 0)
        type = PersonGuard;
    // The tougher squad needs three law groups on the scene and then comes about one time in
    // three.
    if (Chance(0.33) && CountLawGroups(s, true) >= 3) type = PersonSeniorPolice;
    // The order of the tests matters: guards stop at the first, so no car is added for them. The
    // car joins before the members because the first of them becomes its driver.
    const bool withCar = type != PersonGuard && Chance(0.75) && AddCarOfSet(group, SetPolice, 76, 25);
    AddMembers(group, withCar, type, type, [](bool first, uint8_t personType) {
        // A senior officer who leads gets 25 to 75; everybody else gets -25 to 25.
        return first && personType == PersonSeniorPolice ? Random(51) + 25 : Random(51) - 25;
    });
    const bool single = group->Derived.Members == 1;
    switch (type) {
    case PersonGuard: group->Name = single ? "警卫" : "一组警卫"; break;
    case PersonPolice: group->Name = single ? "警官" : "巡警队"; break;
    default: group->Name = single ? "悍警" : "暗杀小组"; break;
    }
    if (announce) {
        AddNarrative(s, "你面前出现了" + group->Name + ".\n", NarrMaroon);
        // The sound follows what really arrived, a car or men on foot, and is given the group's
        // distance.
        s.View->PlaySound(withCar ? SndPoliceCar : SndPoliceOnFoot, group->SceneDistance);
    }
    UpdateGroups(s, GroupsKeepSelections);
}

void SpawnVictim(GActionState& s) {
    // The old victim goes first. That can free the panel the new one needs and clears s.Victim,
    // which is filled below only when it is null.
    RemoveOwnerGroup(s);
    const int32_t panel = FindFreeEnemySlot(s);
    if (panel < 0) return;
    GGroup* group = s.EnemyGroups[panel];
    group->SceneDistance = Random(10);
    uint8_t type = PersonCarOwner;
    // Two crimes draw evenly between a car owner and a passer-by, the robberies bring a clerk, and
    // every other action keeps the car owner. The type also decides the loot, as passers-by carry
    // less.
    if (s.ActionCode == ActPickpocket || s.ActionCode == ActBurglary)
        type = static_cast<uint8_t>(RandomIntOf2(PersonCarOwner, PersonPasserBy));
    else if (s.ActionCode == ActBankRobbery || s.ActionCode == ActShopRobbery)
        type = PersonClerk;
    uint32_t row = 0;
    if (!PickPersonTemplate(type, row)) return;
    GPerson* victim = AddEnemy(group, row, 0);
    if (victim == nullptr) return;
    if (s.Victim == nullptr) s.Victim = victim;
    victim->Leadership = 0;
    victim->GiveStartingItems();
    // One victim in four gets no extra loot and has just his starting items.
    if (Chance(0.75)) GiveVictimLoot(victim, type == PersonPasserBy);
    group->Name = "受害目标";
    group->Update();
    NarrateVictim(s, victim);
    UpdateGroups(s, GroupsKeepSelections);
}

void SpawnDriver(GActionState& s) {
    const int32_t panel = FindFreeEnemySlot(s);
    if (panel < 0) return;
    GGroup* group = s.EnemyGroups[panel];
    group->SceneDistance = 0;
    // Only the first panel may take the target car, as there is just one; racers on later panels
    // get a car from the racing set.
    if (s.TargetCar != nullptr && panel == 0) {
        // The duel's opponent drives the target car.
        MoveToGroup(group, FindGroup(s.TargetCar->GroupId), s.TargetCar);
    } else if (!AddCarOfSet(group, SetRacing, 101, 0)) {
        // A racer without a car is of no use, so the function leaves before adding one.
        return;
    }
    uint32_t row = 0;
    if (PickPersonTemplate(PersonRacer, row)) {
        if (GPerson* racer = AddEnemy(group, row, ProfessionDriver)) {
            racer->Leadership = 0;
            racer->GiveStartingItems();
        }
    }
    group->Name = "车手";
    group->Update();
}

void SpawnGang(GActionState& s) {
    const int32_t panel = FindFreeEnemySlot(s);
    if (panel < 0) return;
    GGroup* group = s.EnemyGroups[panel];
    group->SceneDistance = Random(51) + 25;
    // A boss is due while the scene has an opponent but no boss yet. If none could be added,
    // GangBoss stays null and the next gang tries again.
    const bool bossFirst = s.GangBoss == nullptr && s.Opponent != nullptr;
    const bool withCar = Chance(0.5) && AddCarOfSet(group, SetGang, 76, 25);
    GPerson* first = AddMembers(
        group, withCar, bossFirst ? PersonGangBoss : PersonGangster, PersonGangster,
        [bossFirst](bool isFirst, uint8_t) { return isFirst && bossFirst ? Random(51) + 25 : Random(51) - 25; });
    if (bossFirst && first != nullptr) {
        // The link ties the figure on the scene to the opponent he stands for.
        first->Link = s.Opponent;
        s.GangBoss = first;
    }
    group->Name = group->Derived.Members == 1 ? "匪徒" : "匪帮";
}

void RemoveEnemyGroup(GActionState& s, int32_t panel) {
    if (panel < 0 || panel >= EnemyPanelCount || s.EnemyGroups[panel] == nullptr) return;
    GGroup* group = s.EnemyGroups[panel];
    // A selection in this panel is dealt with first, while the people and cars it may refer to
    // still exist.
    if (s.View->PanelHasSelection(PanelFirstEnemy + panel)) UpdateGroups(s, GroupsAfresh);
    // Both loops run from the end, so a deletion can't disturb the lower places still to be
    // visited.
    for (int32_t i = EnemyCount - 1; i >= 0; --i) {
        GPerson* person = Enemies[i];
        if (person == nullptr || person->GroupId != group->Id) continue;
        // The scene's own pointers are cleared before the deletion, or they would be left pointing
        // at a person who is gone.
        if (person == s.Victim) s.Victim = nullptr;
        if (person == s.GangBoss) s.GangBoss = nullptr;
        DeleteEnemy(i);
    }
    for (int32_t i = CarCount - 1; i >= 0; --i) {
        GCar* car = Cars[i];
        if (car == nullptr || car->GroupId != group->Id) continue;
        // The target car is the world's, not the scene's: it goes back to the target's side.
        if (car == s.TargetCar && s.TargetGroup != nullptr)
            MoveToGroup(s.TargetGroup, group, car);
        else
            DeleteCar(i);
    }
    group->Update();
    UpdateGroups(s, GroupsKeepSelections);
    RefreshScreen(s);
}

void RemoveOwnerGroup(GActionState& s) {
    if (s.Victim == nullptr) return;
    // The victim's group may be on no panel; the result is then -1 and the call does nothing.
    RemoveEnemyGroup(s, PanelOf(s, s.Victim->GroupId));
}

void ReportSuspect(GActionState& s, GGroup* group, GPerson* person, int32_t evidenceSlot, GCar* car,
                   int32_t featureSlot, float chance) {
    GTraceSlot* feature = person != nullptr && featureSlot >= 0 && featureSlot < FeatureSlotCount
                              ? &person->FeatureSlots[featureSlot]
                              : nullptr;
    GTraceSlot* evidence = car != nullptr && evidenceSlot >= 0 && evidenceSlot < EvidenceSlotCount
                               ? &car->EvidenceSlots[evidenceSlot]
                               : nullptr;
    // A report needs a valid feature or a valid evidence slot; one is enough, and both may be
    // given at once.
    if (feature == nullptr && evidence == nullptr) return;
    // The witness mark is set before the roll, so it remains even when the chance fails and the
    // police learn nothing this time.
    if (feature != nullptr) feature->Witnessed = 1;
    if (evidence != nullptr) evidence->Witnessed = 1;
    if (!Chance(chance)) return;
    if (feature != nullptr) feature->Changed = 0;
    if (evidence != nullptr) evidence->Changed = 0;

    GPerson* carrier = nullptr;
    // Without a group there is nobody to carry a scanner, and carrier is read only where one was
    // found.
    GBagItem* scanner = group != nullptr ? group->FindItemCarrier(CatPoliceScanner, true, nullptr, &carrier) : nullptr;
    // In the advanced mode only a police scanner lets the crew hear what the police learnt.
    if (scanner == nullptr && AdvancedMode) return;
    if (scanner != nullptr)
        AddNarrative(s, carrier->GetName() + "听得一则疑犯信息，接收自" + scanner->GetName() + ":\n", NarrBlack);
    AnsiString text = "警方已得知目标的";
    for (GTraceSlot* slot : {feature, evidence}) {
        if (slot == nullptr) continue;
        // This is reached only when the news is heard, so in the advanced mode without a scanner
        // the slots keep their old record and day.
        slot->OnRecord = 1;
        slot->RecordIsOfChange = slot->Changed;
        slot->DayRecorded = GameDay;
    }
    if (feature != nullptr) text += GetPersonFeatureText(featureSlot) + "疑犯" + person->GetName();
    if (evidence != nullptr) text += GetCarEvidenceText(evidenceSlot) + "疑车" + car->GetName();
    AddNarrative(s, text + ".\n", NarrNavy);
}

void CountCrime(GActionState& s, GGroup* group, int32_t crimeKind) {
    (void)s;
    // Kind 0 is refused as well, so valid kinds run from 1 to CrimeKindCount - 1.
    if (group == nullptr || crimeKind < 1 || crimeKind >= CrimeKindCount) return;
    for (int32_t i = 0; i < PersonCount; ++i) {
        GPerson* person = Persons[i];
        if (person == nullptr || person->GroupId != group->Id || person->IsUnconscious() || person->IsDead()) continue;
        ++person->CrimeCounters[crimeKind];
        // The game's own total rises only for a hero who took part on his feet; crimes done
        // without one stay in the members' personal counters.
        if (person->Hero) ++CrimeCounts[crimeKind];
    }
}
