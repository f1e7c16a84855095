/*
 * Plays out one group's attack on another. DoAttack gathers the attacking group's members and
 * gives each a randomly picked victim; ResolveAttack then chooses a weapon by range, cars and
 * expected damage, rolls for a hit, and writes the wound, the narrative and the sounds. Shots may
 * strike the victim's car instead, which CarHit handles without harming a person. A wound can
 * count a crime against the attacking group, and a fall can change the scene's state, so the
 * health is written before the fall is judged.
 */
#include "scenes/engine/Combat.h"

#include <cstdlib>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Sounds.h"

namespace {

// Compared with the absolute distance, and the limit itself still counts as close: at 10 a knife
// can be used, at 11 only a firearm.
const int32_t CloseRange = 10;

// An item without a sound of its own gives 0, which Play treats as silence, so a new firearm
// missing from this list still shoots but is not heard.
int32_t ShotSound(uint32_t itemId) {
    switch (itemId) {
    case ItemPistolBeretta:
    case ItemPistolWalther:
    case ItemPistolMagnum:
    case ItemPistolGlock:
    case ItemSniperRifleAR50:
    case ItemSniperRiflePSG1: return SndPistolShot;
    case ItemShotgunRemington:
    case ItemShotgunMossberg: return SndShotgunShot;
    case ItemMachinePistol:
    case ItemCarbine: return SndBurstShot;
    default: return 0;
    }
}

int32_t BlowSound(uint32_t itemId) {
    switch (itemId) {
    case ItemStunGun:
    case ItemStunBaton:
    case ItemTaser: return SndSpark;
    case ItemCombatDagger:
    case ItemShortKnife: return SndKnifeBlow;
    case ItemSteelBaton:
    case ItemKnuckleDuster:
    case ItemNunchaku:
    case ItemHands: return SndPunch;
    default: return 0;
    }
}

// Takes the 0 of ShotSound and BlowSound as "no sound" and keeps it from reaching the view.
void Play(GActionState& s, int32_t sound, int32_t distance) {
    if (sound != 0) s.View->PlaySound(sound, distance);
}

bool HasAble(const GGroup* group) { return group != nullptr && group->Derived.Able > 0; }

// The second roll is made only when the first fails, so the outcomes come at about 40% for a body
// hit, 0.6 x 0.66 = 39.6% for a hit on the glass or lights, and 20.4% for a crash. Motorbikes get
// plainer lines and leave the window, bumper and fender slots alone. Whatever the outcome, the
// car's condition is lowered at the end.
void CarHit(GActionState& s, GPerson* attacker, GCar* car, int32_t distance) {
    const AnsiString name = car->GetName();
    const bool twoWheeler = IsMotorbikeModel(car->Model);
    // The attacker's words come after the roll, and a crash names no attacker, so it draws none.
    AnsiString a;
    if (Chance(0.4)) {
        a = attacker->GetWord(WordSubject) + attacker->GetWord(WordAlready);
        car->EvidenceSlots[EvidenceBulletHoles].Changed = 0;
        if (twoWheeler) {
            AddNarrative(s, a + "正中" + name + ".", NarrBlack);
        } else {
            AddNarrative(s,
                         a +
                             RandomOf6("击中保险杠，伤到了", "击中前盖，伤到了", "击中后备箱，伤到了",
                                       "击中轮毂，伤到了", "击中挡泥板，伤到了", "击穿了车门，伤到了") +
                             name + ".",
                         NarrBlack);
        }
        Play(s, SndCarHit, distance);
    } else if (Chance(0.66)) {
        a = attacker->GetWord(WordSubject) + attacker->GetWord(WordAlready);
        if (twoWheeler) {
            AddNarrative(s, a + "击中了" + name + ".", NarrBlack);
            Play(s, SndCarHit, distance);
        } else {
            car->EvidenceSlots[EvidenceRearWindow].Changed = 0;
            AddNarrative(s,
                         a +
                             RandomOf6("击穿了挡风玻璃，伤到了", "击穿了侧面的车窗，伤到了", "击穿了后车窗，伤到了",
                                       "打碎了后视镜，伤到了", "打碎了刹车灯，伤到了", "打碎了转向灯，伤到了") +
                             name + ".",
                         NarrBlack);
            Play(s, SndGlassHit, 0);
        }
    } else {
        if (!twoWheeler) car->EvidenceSlots[Chance(0.5) ? EvidenceBumper : EvidenceFender].Changed = 0;
        AddNarrative(s,
                     name + RandomOf6("一时间失控，撞上了路边障碍。", "的车体上出现了几道新的刮痕。",
                                      "车身又生出几道凹痕。", "一头撞上了道上的安全护栏。", "的车体已经损坏。",
                                      "撞上了另一辆行进中的车。"),
                     NarrBlack);
    }
    const int32_t loss = Random(7);
    // The condition is unsigned, so it is compared before subtracting: a condition of 3 with a
    // loss of 5 becomes 0 instead of wrapping round to a huge number.
    car->Condition = car->Condition > static_cast<uint32_t>(loss) ? car->Condition - loss : 0;
}

} // namespace

// Resolves one attacker's single shot or blow. It does nothing without an attacker, an attacking
// group or a victim, or when the attacker has already fallen, so DoAttack may pass members in any
// condition. The car arguments may be null, meaning that side is on foot.
void ResolveAttack(GActionState& s, GCar* attackerCar, GPerson* attacker, int32_t distance, GGroup* targetGroup,
                   GPerson* victim, GCar* targetCar, GGroup* attackingGroup, int32_t turnAction) {
    if (attacker == nullptr || attackingGroup == nullptr || victim == nullptr) return;
    if (attacker->IsUnconscious() || attacker->IsDead() || turnAction != TurnAttack) return;
    // The side under attack decides colours and sound distances. The crew stands at distance 0, so
    // when it is the target the attacker is heard from his group's distance and the impact at 0;
    // when it is not, the two are the other way round.
    const bool targetIsCrew = targetGroup == s.CrewGroup;
    const uint32_t hitColour = targetIsCrew ? NarrMaroon : NarrGreen;
    const int32_t attackerDistance = targetIsCrew ? attackingGroup->SceneDistance : 0;
    const int32_t targetDistance = targetIsCrew || targetGroup == nullptr ? 0 : targetGroup->SceneDistance;

    GBagItem* melee = attacker->FindItemByCategory(CatCloseCombat, true);
    // Bare hands are looked up only when no close-combat item was found, so a carried weapon is
    // never weighed against them.
    if (melee == nullptr) melee = attacker->FindItemByCategory(CatBareHands, true);
    GBagItem* gun = attacker->FindItemByCategory(CatFirearm, true);
    GBagItem* weapon = nullptr;
    if (std::abs(distance) > CloseRange) {
        if (gun == nullptr) {
            AddNarrative(s,
                         attacker->GetWord(WordSubject) + "只有近身武器，" + victim->GetWord(WordObject) +
                             "在其攻击范围之外。\n",
                         NarrBlack);
            return;
        }
        // Out of close range the gun is taken without any comparison, as a blow could not reach.
        weapon = gun;
    } else if (attackerCar != nullptr && targetCar != nullptr) {
        // With both sides in cars a blow is ruled out even at close range; with one side on foot
        // the choice below applies.
        if (gun == nullptr) {
            AddNarrative(
                s, attacker->GetWord(WordSubject) + "无法伤及" + victim->GetWord(WordObject) + "，因为对方没带枪。\n",
                NarrBlack);
            return;
        }
        weapon = gun;
    } else {
        // Both scores are the damage limit times the hit percentage, the gun's scaled by shooting
        // skill as well. A melee weapon with 10 and 60 scores 600, and a gun with 30 and 80 at a
        // skill chance of 0.2 scores 480, so the melee weapon is used. A tie also goes to melee.
        const long double meleeScore =
            melee == nullptr ? 0 : static_cast<long double>(melee->Info.Stats[2]) * melee->Info.Stats[3];
        const long double gunScore = gun == nullptr ? 0
                                                    : SkillToChance(attacker->GetEffectiveSkill(SkillShooting)) *
                                                          gun->Info.Stats[2] * gun->Info.Stats[3];
        weapon = melee != nullptr && meleeScore >= gunScore ? melee : gun;
    }
    // Reached with null when the attacker has neither a melee item, nor bare hands, nor a gun.
    if (weapon == nullptr) return;

    int32_t damage = 0;
    if (weapon->Info.Category == CatFirearm) {
        GPerson* aimedPerson = victim;
        GCar* aimedCar = nullptr;
        // One shot in five at a victim with a car goes for the car. Exactly one of aimedPerson and
        // aimedCar is set from here on, and the code below tells the two cases apart by
        // aimedPerson being null.
        if (targetCar != nullptr && Chance(0.2)) {
            aimedPerson = nullptr;
            aimedCar = targetCar;
        }
        AnsiString line = attacker->GetWord(WordSubject) + attacker->GetWord(WordProgress) +
                          RandomOf2("举起", "用随身携带的") + weapon->GetName();
        if (aimedPerson != nullptr) line += "对着" + aimedPerson->GetWord(WordObject);
        AddNarrative(s, line + "...", NarrBlack);
        Play(s, ShotSound(weapon->ItemId), attackerDistance);
        // The weapon's figure is a percentage and the skill chance a fraction: 0.5 with a weapon
        // of 80 gives 0.5 x 80 x 0.01 = 0.4.
        const double hit = static_cast<double>(SkillToChance(attacker->GetEffectiveSkill(SkillShooting))) *
                           weapon->Info.Stats[3] * 0.01;
        if (Chance(hit)) {
            if (aimedPerson != nullptr) {
                damage = RandomInRange(weapon->Info.Stats[2]);
                GBagItem* vest = aimedPerson->FindItemByCategory(CatArmour, true);
                // The vest's own percentage decides whether it stops anything; when that roll
                // fails, the shot does full damage just as without a vest.
                if (vest != nullptr && Chance(vest->Info.Stats[3] * 0.01)) {
                    AddNarrative(s,
                                 RandomOf3("防弹背心化解了子弹50%的伤害。", "防弹背心减轻了子弹造成的伤害。",
                                           "子弹击中了防弹背心的保护层。"),
                                 NarrBlack);
                    Play(s, SndVestHit, targetDistance);
                    // Integer halving rounds down, so 7 becomes 3 and 1 becomes 0, which ends
                    // below as no wound at all.
                    damage /= 2;
                } else {
                    const AnsiString v = aimedPerson->GetWord(WordPossessive);
                    const AnsiString a = attacker->GetWord(WordSubject) + attacker->GetWord(WordAlready);
                    AddNarrative(s,
                                 a + RandomOf8("打伤了" + v + "大腿.", "伤到了" + v + "小腿。", "击中" + v + "肩膀。",
                                               "打伤了" + v + "脖子。", "伤及" + v + "头部。", "伤到了" + v + "手臂.",
                                               "击中" + v + "手。", "击中" + v + "腹部。"),
                                 hitColour);
                    Play(s, SndBodyHit, targetDistance);
                }
            } else {
                CarHit(s, attacker, aimedCar, targetDistance);
            }
        } else {
            AddNarrative(s, "没打中.", NarrBlack);
            Play(s, SndShotMissed, targetDistance);
        }
        AnsiString text;
        // Practice follows every shot, hit or miss, and comes after the hit roll, so it cannot
        // help the shot just fired. Blows give no practice here.
        if (GPerson::PracticeSkill(attacker, SkillShooting, text)) AddNarrative(s, text, NarrNavy);
        AddNarrative(s, "\n", NarrBlack);
        // A shot at the car leaves victim null, which stops the wounding steps below from touching
        // the person first picked.
        victim = aimedPerson;
    } else {
        AnsiString line =
            attacker->GetWord(WordSubject) + attacker->GetWord(WordProgress) + "攻击" + victim->GetWord(WordObject);
        line += weapon->Info.Category == CatBareHands ? AnsiString("，仅凭着赤手空拳...")
                                                      : "，并拿出了" + weapon->GetName() + "...";
        AddNarrative(s, line, NarrBlack);
        // A blow depends on the weapon's percentage alone; the attacker's skill plays no part, and
        // armour is not consulted.
        if (Chance(weapon->Info.Stats[3] * 0.01)) {
            const AnsiString v = victim->GetWord(WordPossessive);
            const AnsiString a = attacker->GetWord(WordSubject) + attacker->GetWord(WordAlready);
            AddNarrative(s,
                         a + RandomOf7("正中" + v + "腹股沟.", "伤及" + v + "颈部。", "重创" + v + "的胸部.",
                                       "重创" + v + "下巴.", "一记钩拳打向" + v + "的头。", "正中" + v + "大腿.",
                                       "一记直拳打向" + v + "的肚子。"),
                         hitColour);
            damage = RandomInRange(weapon->Info.Stats[2]);
            Play(s, BlowSound(weapon->ItemId), attackerDistance);
        } else {
            AddNarrative(s, "没打中.", NarrBlack);
            Play(s, SndBlowMissed, targetDistance);
        }
        AddNarrative(s, "\n", NarrBlack);
    }

    // Misses, shots at a car and hits halved to nothing all leave here, before any crime is
    // counted.
    if (damage < 1 || victim == nullptr) return;
    // Must be read before the health is lowered: only a wound dealt to someone at full health
    // counts, so a second hit on the same victim adds no further crime. Attacks on the crew count
    // none.
    if (victim->Health == 100 && !targetIsCrew) {
        if (victim->IsGangster()) {
            CountCrime(s, attackingGroup, CrimeWoundGangster);
        } else if (victim->IsLawman()) {
            CountCrime(s, attackingGroup, CrimeWoundLawman);
        } else if (victim->IsCivilian()) {
            CountCrime(s, attackingGroup, CrimeWoundCivilian);
        }
    }
    int32_t health = victim->Health - damage;
    // A blow that would bring health to 0 or below leaves 1 point about two times in three. From
    // 30 health, 45 damage gives -15, which becomes 1 or 0 by this roll.
    if (health <= 0) health = Chance(0.66) ? 1 : 0;
    victim->SetHealth(health);
    // A gang boss is not left unconscious: his health goes to 0 at once. This has to precede the
    // test below, which sorts the fallen from those still standing.
    if (victim == s.GangBoss && victim->IsUnconscious()) victim->SetHealth(0);
    if (!victim->IsUnconscious() && !victim->IsDead()) return;
    const uint32_t fallColour = victim->Template.PersonType == PersonCrew ? NarrMaroon : NarrGreen;
    AnsiString fall = victim->GetWord(WordSubject) + victim->GetWord(WordProgress);
    if (victim->IsUnconscious()) {
        fall += "已昏迷不醒。\n";
    } else {
        fall += "倒下。";
        if (victim->Hero != 0) fall += "你的生涯就此终结...";
        fall += "\n";
    }
    AddNarrative(s, fall, fallColour);
    // The boss's fall makes the photo a suggested turn action and earns 20 outcome points.
    // GangBoss may be null in scenes without one; victim is not null here, so the comparison then
    // simply fails.
    if (victim == s.GangBoss) {
        s.TurnActionTable[TurnPhoto].Preferred = 1;
        AwardOutcome(s, 20);
    }
    if (victim->IsCivilian()) s.VictimSubmitted = 1;
    Play(s, SndFall, targetDistance);
}

// Gives each member of the attacking group one attack. Both groups need someone able, and any turn
// action other than an attack does nothing.
void DoAttack(GActionState& s, GGroup* attacker, int32_t turnAction, GGroup* target) {
    if (!HasAble(attacker) || !HasAble(target) || turnAction != TurnAttack) return;
    GCar* attackerCar = attacker->GetCar();
    GCar* targetCar = target->GetCar();
    // The crew is the fixed point at distance 0, so the other group's own distance is the gap
    // between them: an enemy group at 25 is beyond CloseRange whichever side attacks.
    const int32_t distance = attacker == s.CrewGroup ? target->SceneDistance : attacker->SceneDistance;
    // The members are gathered first: a victim falling may change the lists the walk would read.
    GPerson* members[MaxEnemies > MaxPersons ? MaxEnemies : MaxPersons];
    int32_t count = 0;
    // Enemies and other persons live in separate lists, and the group's EnemyGroup flag tells
    // which one holds its members.
    GPerson* const* list = attacker->EnemyGroup != 0 ? Enemies : Persons;
    const int32_t listCount = attacker->EnemyGroup != 0 ? EnemyCount : PersonCount;
    for (int32_t i = 0; i < listCount; ++i) {
        if (list[i]->GroupId == attacker->Id) members[count++] = list[i];
    }
    for (int32_t i = 0; i < count; ++i) {
        // Picked anew for each attacker, so the blows of one group may spread over several
        // victims. When no member can be picked, the remaining attackers lose their turn.
        GPerson* victim = PickRandomMember(target->Id);
        if (victim == nullptr) break;
        ResolveAttack(s, attackerCar, members[i], distance, target, victim, targetCar, attacker, turnAction);
    }
}
