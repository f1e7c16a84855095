// The turn actions besides acting on the target, moving and attacking: waiting, surrendering, looting,
// fitting a tracker, a jammer or a spy camera, the instant photo, cashing out cards and the police database.
#include <vector>

#include "rules/Utilities.h"
#include "scenes/engine/ActionView.h"
#include "scenes/engine/Combat.h"
#include "scenes/engine/Steps.h"
#include "scenes/engine/TurnDriver.h"
#include "world/Game.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Rules.h"
#include "world/Sounds.h"

namespace {

// Every refused action ends here: one black line and the next-turn sound, with nothing else in the
// scene changed. It returns void, so callers can write "return Refuse(...)" to narrate and leave
// in one statement.
void Refuse(GActionState& s, const AnsiString& line) {
    AddNarrative(s, line, NarrBlack);
    s.View->PlaySound(SndNextTurn, 0);
}

// Builds the name from the category alone, because it is called when the search found no item
// whose own name could be used.
AnsiString MissingTool(uint8_t category) {
    return "需要一件特别的工具，如" + GetItemNameByCategory(category) + "，但你的背囊里没有。\n";
}

// Moves the carrier's item into its own section of the receiver; a refusal is narrated.
bool Fit(GActionState& s, GPerson* carrier, int32_t index, GGameObject* receiver) {
    // The index must come from FindItemCarrier for this same carrier, with nothing moved in
    // between, since it is used directly as a position in his items.
    GBagItem* item = carrier->Items[index];
    AnsiString message;
    if (!receiver->MoveItem(item->Info.PreferredSection, carrier, index, message)) {
        // The reason is the text MoveItem left in message; only the line break is added here.
        Refuse(s, message + "\n");
        return false;
    }
    return true;
}

// Shared by the tracker and the jammer. All checks come before the move, so a refusal leaves the
// item with its carrier. The order decides which reason the player reads: no device, no car,
// watchers, then a device already fitted.
void FitToCar(GActionState& s, uint8_t category) {
    int32_t index = -1;
    GPerson* carrier = nullptr;
    GBagItem* item = s.CrewGroup->FindItemCarrier(category, false, &index, &carrier);
    if (item == nullptr || carrier == nullptr) return Refuse(s, MissingTool(category));
    GCar* car = s.TargetCar;
    if (car == nullptr) return Refuse(s, "附近没有合适的车辆可供安装。\n");
    // Only the tracker needs privacy: a single law, civilian or gang group is enough to refuse it,
    // while a jammer can be fitted in front of them.
    if (category == CatGpsTracker &&
        (CountLawGroups(s, false) > 0 || CountCivilianGroups(s, false) > 0 || CountGangGroups(s, false) > 0)) {
        return Refuse(s, "有人正盯着你看，现在无法暗中下手！\n");
    }
    if (car->FindItemByCategory(category, true) != nullptr)
        return Refuse(s, "你已经在这辆车上装过一个了，无需再安装。\n");
    // The name is read while the item is still with its carrier, so the success line does not
    // depend on its state after the move.
    const AnsiString name = item->GetName();
    if (!Fit(s, carrier, index, car)) return;
    AddNarrative(s, "你的" + name + "已成功安装于" + car->GetName() + ".\n", NarrBlack);
    if (category == CatGpsTracker) {
        s.View->PlaySound(SndTrackerFitted, 0);
        // The carrier is remembered as the installer, and he may be a different person from the
        // one whose turn it is. The jammer branch keeps its own separate field.
        s.TrackerInstaller = carrier;
        // A negative result means that no quest concerns this car. A quest of another kind may
        // also match it, so the kind is checked before awarding; without a tracker quest the
        // device is fitted but earns nothing here.
        const int32_t quest = FindQuestFor(car, nullptr);
        if (quest >= 0 && Quests[quest]->Kind == QuestTracker) AwardOutcome(s, 10);
    } else {
        s.View->PlaySound(SndJammerFitted, 0);
        s.JammerInstaller = carrier;
    }
}

// Follows the same pattern as fitting to a car, but the receiver is the target place, which must
// be a cash machine. The camera pays off later: LearnPin looks for it on the target place when a
// bank card is taken from a pocket.
void FitSpyCamera(GActionState& s) {
    int32_t index = -1;
    GPerson* carrier = nullptr;
    GBagItem* item = s.CrewGroup->FindItemCarrier(CatSpyCamera, false, &index, &carrier);
    if (item == nullptr || carrier == nullptr) return Refuse(s, MissingTool(CatSpyCamera));
    GMiscPlace* atm = s.TargetPlace;
    if (atm == nullptr || atm->PlaceType != MiscAtm) return Refuse(s, "附近没有ATM取款机。\n");
    if (atm->FindItemByCategory(CatSpyCamera, true) != nullptr)
        return Refuse(s, "已在该取款机上方安装了一架照相机。\n");
    const AnsiString name = item->GetName();
    if (!Fit(s, carrier, index, atm)) return;
    AddNarrative(s, "你的" + name + "已安装妥当，镜头正对着ATM的密码输入键盘。\n", NarrBlack);
    s.View->PlaySound(SndDrop, 0);
}

// Needs a camera in hand and one subject, either the gang boss or the car. The picture becomes a
// new item in the holder's bag, named after its subject.
void TakePhoto(GActionState& s) {
    GPerson* holder = nullptr;
    GBagItem* camera = s.CrewGroup->FindItemCarrier(CatInstantCamera, true, nullptr, &holder);
    if (camera == nullptr || holder == nullptr) {
        // The second search drops the in-hand condition and serves only to pick the refusal: a
        // camera carried but not held gets a different line from no camera in the group.
        const bool elsewhere = s.CrewGroup->FindItemCarrier(CatInstantCamera, false) != nullptr;
        return Refuse(s, elsewhere ? "必须先将照相机拿在手中，才能拍摄。\n" : "团伙中没人带着照相机，无法拍摄照片。\n");
    }
    if (s.GangBoss == nullptr && s.TargetCar == nullptr) return Refuse(s, "没有合适的拍摄对象。\n");
    if (s.GangBoss != nullptr && s.TargetCar != nullptr) return;
    // Either state lets the photo go ahead, so a boss who is merely unconscious passes as well as
    // a dead one.
    if (s.GangBoss != nullptr && !s.GangBoss->IsUnconscious() && !s.GangBoss->IsDead()) {
        return Refuse(s, "那个黑帮老大没死，所以你的活儿还没完！\n");
    }
    // Exactly one of the two pointers is set by now, so when there is no boss the car can be used
    // without another null check, here and in the choice of photo below.
    GGameObject* subject = s.GangBoss != nullptr ? static_cast<GGameObject*>(s.GangBoss) : s.TargetCar;
    AddNarrative(s,
                 holder->GetWord(WordSubject) + holder->GetWord(WordProgress) + "用枪射击" + subject->GetName() +
                     "，并拿出了" + camera->GetName() + "...",
                 NarrBlack);
    s.View->PlaySound(SndPhoto, 0);
    const uint32_t photoId = s.GangBoss != nullptr                  ? ItemPhotoOfBody
                             : IsMotorbikeModel(s.TargetCar->Model) ? ItemPhotoOfBike
                                                                    : ItemPhotoOfCar;
    GBagItem* photo = holder->AddItem(photoId, 1);
    // The picture has already been narrated when the bag turns out to be full. The turn then ends
    // without a photo and without reaching the quest award.
    if (photo == nullptr) {
        AddNarrative(s,
                     holder->GetWord(WordPronounSubject) + holder->GetWord(WordAlready) + "没有足够空间存放更多物品，" +
                         holder->GetWord(WordPossessive) + "的包已塞满.\n",
                     NarrBlack);
        s.View->PlaySound(SndNextTurn, 0);
        return;
    }
    // The new item is renamed to include its subject, so photos of different subjects can be told
    // apart. This must precede the line below, which prints the name.
    photo->Name = GetItemDisplayName(photoId, subject->GetName());
    AddNarrative(s,
                 holder->GetWord(WordPronounSubject) + holder->GetWord(WordAlready) + "将" + photo->GetName() + "放入" +
                     holder->GetWord(WordPossessive) + "背包。\n",
                 NarrNavy);
    s.View->PlaySound(SndNextTurn, 0);
    // Only vehicle photos are matched with a quest here; a photo of the boss brings no award in
    // this function.
    if (photoId != ItemPhotoOfBody) {
        const int32_t quest = FindQuestFor(s.TargetCar, nullptr);
        if (quest >= 0 && Quests[quest]->Kind == QuestPhoto) AwardOutcome(s, 10);
    }
}

bool Able(const GPerson* person) { return !person->IsUnconscious() && !person->IsDead(); }

// This relies on the order of the action codes: every code from ActStealParked to ActKeyCode, both
// included, counts as car theft. A code inserted between them joins the group, and with it the
// car's loot source, crime and quest handling.
bool CarTheft(int32_t actionCode) { return actionCode >= ActStealParked && actionCode <= ActKeyCode; }

bool Robbery(int32_t actionCode) { return actionCode == ActBankRobbery || actionCode == ActShopRobbery; }

// What a loot searches, and the actor's line for it; null when the action has nothing to loot.
GGameObject* LootSource(GActionState& s, AnsiString& phrase) {
    // The car may be null here; Loot checks the returned source before it uses the phrase.
    if (CarTheft(s.ActionCode)) {
        phrase = RandomOf2("将车辆彻底搜查一遍", "彻底搜查车辆内部");
        return s.TargetCar;
    }
    switch (s.ActionCode) {
    case ActPickpocket:
        // The phrase asks the victim for a word, so the null check has to come before it is built.
        if (s.Victim == nullptr) return nullptr;
        phrase = RandomOf2("仔细翻查" + s.Victim->GetWord(WordPossessive) + "的口袋",
                           "清点" + s.Victim->GetWord(WordPossessive) + "的东西");
        return s.Victim;
    case ActBurglary: phrase = RandomOf2("拿走财物", "拿走所有值钱的东西"); return s.TargetPlace;
    case ActBankRobbery:
        if (s.TargetPlace == nullptr) return nullptr;
        // CashTaken doubles as the stage of a bank robbery: 0 means the counters, anything else
        // the deposit boxes. LootRobbery sets it once no cash is left.
        phrase = s.CashTaken == 0 ? RandomOf3("将塑料袋交给柜员，命令她将钱尽数装入袋中",
                                              "将出纳柜中的钱捞出，装入一只袋子", "将出纳柜洗劫一空，把钱装进一个袋子")
                                  : RandomOf3("将盒中所有财物尽皆取出", "将盒内洗劫一空", "取走盒中所有物品");
        return s.TargetPlace;
    case ActShopRobbery:
        if (s.TargetPlace == nullptr) return nullptr;
        phrase = RandomOf2("将抽屉中的钱捞出，装入一只袋子", "将抽屉洗劫一空，把所有钱都装进一个袋子");
        return s.TargetPlace;
    default: return nullptr;
    }
}

// The source's items a loot may take: a person's worn and held items stay on him, and a robbery takes only
// cash until the cash is gone. Gathered before anything moves, so each item is looked at exactly once.
std::vector<GBagItem*> EligibleLoot(const GActionState& s, const GGameObject* source) {
    std::vector<GBagItem*> items;
    const bool person = AsPerson(source) != nullptr;
    // While this holds, an empty result means "no cash left", not "nothing left", and LootRobbery
    // uses that to move the robbery to its next stage.
    const bool cashOnly = Robbery(s.ActionCode) && s.CashTaken == 0;
    for (int32_t i = 0; i < source->ItemCount; ++i) {
        GBagItem* item = source->Items[i];
        if (item == nullptr || item->Info.Placeholder) continue;
        if (person && item->Section != SectionBag) continue;
        if (cashOnly && item->Info.Category != CatCash) continue;
        items.push_back(item);
    }
    return items;
}

// The first able member of the group who has room takes the item into his bag; null when nobody could.
GPerson* TakeLoot(GGroup* group, GGameObject* source, GBagItem* item) {
    // Candidates are tried in the order of the global person list, so the taker need not be the
    // step's actor. A failed move simply passes the item on to the next member.
    for (int32_t i = 0; i < PersonCount; ++i) {
        GPerson* person = Persons[i];
        if (person == nullptr || person->GroupId != group->Id || !Able(person)) continue;
        // The position is looked up again for each attempt, because items taken earlier may have
        // shifted the rest. A caller's loop counter could point at the wrong item.
        const int32_t index = source->IndexOfItem(item);
        if (index < 0) return nullptr;
        AnsiString message;
        if (person->MoveItem(SectionBag, source, index, message)) return person;
    }
    return nullptr;
}

// Reads the item after it has moved, so it must be called before anything that may remove the
// item, such as LearnPin.
AnsiString TakenLine(const GPerson* person, const GBagItem* item) {
    return person->GetWord(WordSubject) + person->GetWord(WordAlready) + "找到了" + item->GetName() + "并收进" +
           person->GetWord(WordPossessive) + "的背囊。\n";
}

// A bank or a shop gives up one item a turn, and says which counter, vault box or till comes next.
void LootRobbery(GActionState& s, GGroup* group, GGameObject* source) {
    const std::vector<GBagItem*> items = EligibleLoot(s, source);
    // The loop ends at the first item that somebody can take. Items that fit nobody are each
    // reported and left behind, so a later, smaller one may still be taken in the same turn.
    for (GBagItem* item : items) {
        const AnsiString name = item->GetName();
        GPerson* taker = TakeLoot(group, source, item);
        if (taker == nullptr) {
            AddNarrative(s, "背囊已满，已经塞不下" + name + ".\n", NarrBlack);
            continue;
        }
        AddNarrative(s, "\n", NarrBlack);
        s.View->PlaySound(SndDrop, 0);
        AddNarrative(s, TakenLine(taker, item), NarrNavy);
        AwardOutcome(s, 20);
        // The crime is counted with the first item actually taken and then never again while the
        // flag stays set, however many turns of looting follow.
        if (s.RobberyCounted == 0) {
            s.RobberyCounted = 1;
            CountCrime(s, s.CrewGroup, s.ActionCode == ActBankRobbery ? CrimeBankRobbery : CrimeShopRobbery);
        }
        break;
    }
    // This tells whether there was anything eligible, not whether it was taken. With full bags it
    // is still true, so the same stage is offered again instead of the next one.
    const bool found = !items.empty();
    if (!found) {
        AddNarrative(s, "\n", NarrBlack);
        AddNarrative(s, s.StepActor->GetWord(WordPronounSubject) + "搜了半天，却一无所获。\n", NarrBlack);
        s.View->PlaySound(SndNextTurn, 0);
    }
    // A shop has one stage: further tills are offered while cash turns up, and then leaving
    // becomes the preferred action.
    if (s.ActionCode == ActShopRobbery) {
        if (s.CashTaken == 0 && found) {
            SetChoice(s, 1, StepOpenTill, "打开其他收银机");
        } else {
            s.CashTaken = 1;
            s.TurnActionTable[TurnLeave].Preferred = 1;
        }
    } else if (s.CashTaken == 0) {
        // For a bank with three cash items, and room for them, three turns take one each and offer
        // the next counter. The fourth finds none, sets CashTaken and offers the vault. From then
        // on EligibleLoot lets through items of every category, and deposit boxes are offered
        // until nothing is left.
        if (found) {
            SetChoice(s, 1, StepEmptyCounter, "走向下一个柜台");
        } else {
            s.CashTaken = 1;
            SetChoice(s, 1, StepOpenVault, "进入金库");
        }
    } else if (found) {
        SetChoice(s, 1, StepOpenDepositBox, "打开新的保管箱");
    } else {
        s.TurnActionTable[TurnLeave].Preferred = 1;
    }
    // Looting is switched off after every pass, successful or not, so it cannot simply be
    // repeated; the robbery goes on through the choice offered above.
    s.TurnActionTable[TurnLoot].Enabled = 0;
}

// A card taken from a pocket is worth something only with its PIN: written down, or seen by a spy camera.
void LearnPin(GActionState& s, GPerson* taker, GBagItem* card) {
    // Copied first because the last branch removes the card, and every line here prints its name.
    const AnsiString name = card->GetName();
    // The first roll needs no equipment. If it fails, a spy camera on the target place gives a
    // second one. The PIN is thus learned with a chance of 0.25 without a camera, and 0.25 + 0.75
    // × 0.5 = 0.625 with one.
    if (Chance(0.25)) {
        AddNarrative(s,
                     "偶然间你发现了一组数字，看样子像是" + name +
                         RandomOf5("的密码，就写在银行卡背面。\n", "的密码，写在一张纸片上。\n",
                                   "的密码，就写在卡的另一面。\n", "的密码，写在一张名片背面。\n",
                                   "的密码，夹在文件之中。\n"),
                     NarrGreen);
        s.TurnActionTable[TurnCashOut].Preferred = 1;
        return;
    }
    const bool camera = s.TargetPlace != nullptr && s.TargetPlace->FindItemByCategory(CatSpyCamera, true) != nullptr;
    if (camera && Chance(0.5)) {
        AddNarrative(s, "通过间谍照相机对目标取款过程的回放，你得到了" + name + "的密码。\n", NarrGreen);
        s.TurnActionTable[TurnCashOut].Preferred = 1;
        return;
    }
    AddNarrative(s, "你无法获悉密码，因此这张" + name + "对你而言一文不值。\n", NarrBlack);
    // A card without a PIN is destroyed at once. This keeps the rule CashOut relies on: it cashes
    // any bank card it finds without asking about a PIN.
    RemoveOwnedItem(taker, card, -1);
}

// Rolls against the step's chance of success: a StepChance of 0.8 leaves 0.2 for a slip. A slip
// adds 10 to the turn's alarm increment, if the caller passed one, and never undoes the loot.
void StealthSlip(GActionState& s, int32_t* increment) {
    if (!Chance(1 - s.StepChance)) return;
    if (increment != nullptr) *increment += 10;
    const GPerson* actor = s.StepActor;
    AnsiString line;
    if (s.ActionCode == ActBurglary) {
        const AnsiString already = actor->GetWord(WordAlready);
        line = RandomOf4(actor->GetWord(WordSubject) + " 在寂暗的房间内不慎撞落了灯罩，发出骇人的声响。\n",
                         actor->GetWord(WordSubject) + "在穿过走廊时，不小心暴露了自己的身影。\n",
                         actor->GetWord(WordSubject) + "不小心碰开了房间的灯，暴露了自己的身影。\n",
                         actor->GetWord(WordSubject) + already + "被窗外路过的一个人看见了。\n");
    } else {
        line = actor->GetWord(WordPronounSubject) +
               RandomOf4("的举动差点暴露了自己。\n", "的举动很业余。\n", "的举动非常笨拙。\n", "的举动有些鲁莽。\n");
    }
    AddNarrative(s, line, NarrMaroon);
}

// A car, a pocket or a house gives up everything it holds in one turn.
void LootAll(GActionState& s, GGroup* group, GGameObject* source, int32_t* increment) {
    // The list is fixed before the loop, so moving items out of the source, or LearnPin destroying
    // a card, cannot make the loop skip or repeat one.
    const std::vector<GBagItem*> items = EligibleLoot(s, source);
    for (size_t i = 0; i < items.size(); ++i) {
        GBagItem* item = items[i];
        // Skill practice, the sound and the crime count belong to the haul as a whole and happen
        // once, on the first item. They come before the attempt to take it, so the crime counts
        // even if nobody has room.
        if (i == 0) {
            AnsiString text;
            if (GPerson::PracticeSkill(s.StepActor, s.StepSkill, text)) AddNarrative(s, text, NarrNavy);
            AddNarrative(s, "\n", NarrBlack);
            s.View->PlaySound(SndDrop, 0);
            // Burglary can be the fallback because robberies go to LootRobbery and LootSource
            // gives no source for other actions.
            const int32_t crime = CarTheft(s.ActionCode)          ? CrimeTheftFromCar
                                  : s.ActionCode == ActPickpocket ? CrimeWallet
                                                                  : CrimeBurglary;
            CountCrime(s, s.CrewGroup, crime);
        }
        const AnsiString name = item->GetName();
        GPerson* taker = TakeLoot(group, source, item);
        if (taker == nullptr) {
            AddNarrative(s, "没有多余的空间安放" + name + ".\n", NarrBlack);
            continue;
        }
        AddNarrative(s, TakenLine(taker, item), NarrNavy);
        // Awards differ by source: car loot pays only for an item wanted by a theft quest, a bank
        // card pays nothing until CashOut, and everything else from a pocket or a house pays 10 an
        // item.
        if (CarTheft(s.ActionCode)) {
            const int32_t quest = FindQuestFor(nullptr, item);
            if (quest >= 0 && Quests[quest]->Kind == QuestTheft) AwardOutcome(s, 10);
        } else if (s.ActionCode == ActPickpocket && item->Info.Category == CatBankCard) {
            LearnPin(s, taker, item);
        } else {
            AwardOutcome(s, 10);
        }
    }
    if (items.empty()) {
        AddNarrative(s, "\n", NarrBlack);
        AddNarrative(s,
                     s.StepActor->GetWord(WordPronounSubject) +
                         RandomOf4("没寻出啥有用的东西。\n", "没翻出什么好玩意儿。\n", "没找到什么有价值的财物。\n",
                                   "没发现任何令人兴奋的东西。\n"),
                     NarrBlack);
        s.View->PlaySound(SndNextTurn, 0);
    }
    // The roll is made even when nothing was found, so an empty search can raise the alarm too.
    StealthSlip(s, increment);
    if (s.ActionCode == ActPickpocket) SetChoice(s, 1, StepLookForVictim, "寻找其他目标");
    if (s.ActionCode == ActBurglary) s.TurnActionTable[TurnLeave].Preferred = 1;
}

// The actor must be chosen first, since the sentence and both kinds of looting use StepActor.
// Without one the action ends silently; without a source it ends with a line and no alarm roll.
void Loot(GActionState& s, GGroup* group, int32_t* increment) {
    ChooseCrewForStep(s, group, StepLoot);
    if (s.StepActor == nullptr) return;
    AnsiString phrase;
    GGameObject* source = LootSource(s, phrase);
    if (source == nullptr) {
        AddNarrative(s, "没有值得一取的财物。\n", NarrBlack);
        return;
    }
    AddNarrative(s, ComposeActorSentence(s, phrase), NarrBlack);
    if (Robbery(s.ActionCode))
        LootRobbery(s, group, source);
    else
        LootAll(s, group, source, increment);
}

// Every card the group holds is cashed and destroyed; the PINs were dealt with when the cards were taken.
void CashOut(GActionState& s, GGroup* group, int32_t* increment) {
    ChooseCrewForStep(s, group, StepCashOut);
    if (s.StepActor == nullptr) return;
    AddNarrative(s, ComposeActorSentence(s, "提取银行卡内的现金"), NarrBlack);
    bool any = false;
    // Goes through the whole group, not just the chosen actor: each able member cashes the cards
    // he carries himself, while the actor supplies the skill and the risk.
    for (int32_t i = 0; i < PersonCount; ++i) {
        GPerson* person = Persons[i];
        if (person == nullptr || person->GroupId != group->Id || !Able(person)) continue;
        // Gathered first: each card leaves the bag as it is cashed.
        std::vector<GBagItem*> cards;
        for (int32_t k = 0; k < person->ItemCount; ++k) {
            if (person->Items[k] != nullptr && person->Items[k]->Info.Category == CatBankCard)
                cards.push_back(person->Items[k]);
        }
        for (GBagItem* card : cards) {
            // Practice and sound come once for the whole action, on the first card. The same flag
            // later tells whether there was any card to cash.
            if (!any) {
                any = true;
                AnsiString text;
                if (GPerson::PracticeSkill(s.StepActor, s.StepSkill, text)) AddNarrative(s, text, NarrNavy);
                AddNarrative(s, "\n", NarrBlack);
                s.View->PlaySound(SndCashOut, 0);
            }
            // The card's count is the money on it. The amount and the name are used before
            // RemoveOwnedItem, after which the card must not be touched.
            const int32_t amount = card->Count;
            AddNarrative(s,
                         ShareIncome(amount, person->GetWord(WordPronounSubject) + person->GetWord(WordAlready) +
                                                 "提出" + FormatMoney(amount) + "后，销毁了" + card->GetName() + "."),
                         NarrNavy);
            // Paid per card whatever its amount: three cards bring three awards of 10.
            AwardOutcome(s, 10);
            RemoveOwnedItem(person, card, -1);
        }
    }
    if (!any) {
        AddNarrative(s, "\n", NarrBlack);
        AddNarrative(s, "手头没有可提现金的银行卡。\n", NarrBlack);
        s.View->PlaySound(SndNextTurn, 0);
    }
    // One roll for the whole action, not one per card, made even when there was nothing to cash. A
    // StepChance of 0.7 leaves 0.3 for drawing attention and 10 more alarm.
    if (Chance(1 - s.StepChance)) {
        if (increment != nullptr) *increment += 10;
        const GPerson* actor = s.StepActor;
        AddNarrative(s,
                     RandomOf3(actor->GetWord(WordSubject) + " 做贼心虚的样子，就连三岁小孩也能一眼看穿。\n",
                               actor->GetWord(WordSubject) + "的举动非常怪异，引得周围的人纷纷侧目。\n",
                               "周围一些人将眼光转向" + actor->GetWord(WordPronounObject) + ".\n"),
                     NarrMaroon);
    }
    // Whether or not money was drawn, play is steered back to acting on the target with a search
    // for a new victim.
    s.TurnActionTable[TurnTarget].Preferred = 1;
    SetChoice(s, 1, StepLookForVictim, "寻找其他目标");
}

// Takes neither group nor increment, so it picks no actor and never adds to the alarm.
void SearchPoliceDatabase(GActionState& s) {
    std::vector<AnsiString> findings;
    const AnsiString opening = RandomOf4("你使用了设于车内的警方电脑系统。", "你打开了车内的电脑。",
                                         "你登入了警方数据库。", "你浏览了警方数据库。");
    // The investigation returns the main text, built on the opening, and fills findings with
    // separate lines. These are shown after it in navy to stand out.
    const AnsiString text = RunPoliceInvestigation(opening, findings, 1.0f);
    AddNarrative(s, text, NarrBlack);
    for (const AnsiString& line : findings) AddNarrative(s, line, NarrNavy);
    s.View->PlaySound(SndButtons, 0);
    // The award does not depend on the findings: an empty search earns 5 as well, and the action
    // is then disabled so that it cannot be repeated for more.
    AwardOutcome(s, 5);
    s.TurnActionTable[TurnPoliceDatabase].Enabled = 0;
}

} // namespace

// Entry point for these actions. Looting and cashing out work on the group passed in, while the
// tracker, jammer, spy camera and photo look for their item in s.CrewGroup and do nothing if there
// is none. An unknown code is ignored.
void DoTurnAction(GActionState& s, GGroup* group, int32_t turnAction, int32_t* increment) {
    // A group with no able member cannot act at all, not even wait or surrender.
    if (group == nullptr || group->Derived.Able <= 0) return;
    switch (turnAction) {
    case TurnWait:
        // A group engaged with an enemy waits without a line.
        if (group->EnemyGroup == 0) {
            AddNarrative(s,
                         group->GetName() + RandomOf3("本回合没有任何动静...\n", "本回合按兵不动...\n", "待命中...\n"),
                         NarrBlack);
        }
        break;
    case TurnSurrender: {
        const AnsiString gives = RandomOf3("决定放弃...", "向警方举起了白旗...", "向警方投降...");
        const AnsiString rights =
            RandomOf3("“你有权保持沉默，你说的每一句话都将成为呈堂证供。”\n",
                      "“在接受警方询话时，你有权请律师到场共商。”\n", "“如果你请不起律师，我们会为你指定一个。”\n");
        AddNarrative(s, group->GetName() + gives + rights, NarrMaroon);
        // The surrender covers the whole group: unconscious and dead members are marked as caught
        // too, since Able is not asked here.
        for (int32_t i = 0; i < PersonCount; ++i) {
            if (Persons[i]->GroupId == group->Id) Persons[i]->Caught = 1;
        }
        s.View->PlaySound(SndPoliceCar, 0);
        break;
    }
    case TurnLoot: Loot(s, group, increment); break;
    case TurnCashOut: CashOut(s, group, increment); break;
    case TurnFitTracker:
        if (s.CrewGroup != nullptr) FitToCar(s, CatGpsTracker);
        break;
    case TurnFitJammer:
        if (s.CrewGroup != nullptr) FitToCar(s, CatGpsJammer);
        break;
    case TurnSpyCamera:
        if (s.CrewGroup != nullptr) FitSpyCamera(s);
        break;
    case TurnPhoto:
        if (s.CrewGroup != nullptr) TakePhoto(s);
        break;
    case TurnPoliceDatabase: SearchPoliceDatabase(s); break;
    default: break;
    }
}
