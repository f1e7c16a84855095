// The daily part of the quest system: quests count down and expire, and now and then a service place makes
// a new offer, picks its target in the world, writes its text and announces it.
#include <cmath>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/CityMap.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Items.h"
#include "world/Objects.h"
#include "world/Sounds.h"

namespace {

// ExtendStay compares a stay with this value for equality and leaves a match alone, so 998 and
// 1000 both count as ordinary numbers of days.
const int32_t Permanent = 999;

// What an offer needs before it enters the quest list.
struct Offer {
    GServPlace* Giver = nullptr;
    // Fields a maker leaves untouched reach the quest list as they are, except a Count of 0, which
    // MakeOffer turns into 1.
    GQuest Quest;
    AnsiString Announcement;
};

// With Random(n) giving 0 to n - 1, a quest runs 10 to 20 days.
int32_t NewDaysLeft() { return Random(11) + 10; }

// A quest's target stays in the world while the quest runs.
void ExtendStay(int32_t& stay, int32_t days) {
    // Adding days to a permanent stay would turn it into an ordinary one that can run out.
    if (stay == Permanent) return;
    // The days are added to what is left, so a stay of 3 with a quest of 12 days becomes 15. The
    // sum is taken in 64 bits and capped, because a long stay could overflow 32.
    stay = static_cast<int32_t>(std::min<int64_t>(int64_t(stay) + days, INT32_MAX));
}

// Integer division drops the part below a thousand: a draw of 13,487 on a base of 2,000 makes
// 15,487 and pays 15,000. A base in whole thousands is therefore also the smallest reward.
int32_t Thousands(int32_t spread, int32_t base) { return (Random(spread) + base) / 1000 * 1000; }

// Orders one named car. Both picks can come back null, and each is tested before anything is read
// through it.
bool OfferCar(Offer& offer) {
    offer.Giver = PickRandomFreeServPlace(ServDealer);
    if (offer.Giver == nullptr) return false;
    GCar* car = PickRandomCarToSteal(true);
    if (car == nullptr) return false;
    GQuest& q = offer.Quest;
    q.Kind = QuestCarOrder;
    q.DaysLeft = NewDaysLeft();
    AnsiString head;
    // The second chance is drawn after the first has failed, so half the orders pay a fixed extra,
    // a quarter pay double and a quarter triple. Reward and PriceMultiplier are never both set
    // here.
    if (Chance(0.5)) {
        q.Reward = Thousands(20000, 2000);
        head = "我愿意多花额外的" + FormatMoney(q.Reward);
    } else if (Chance(0.5)) {
        q.PriceMultiplier = 2;
        head = "我愿意付出双倍的钱，";
    } else {
        q.PriceMultiplier = 3;
        head = "我愿意付出三倍的钱，";
    }
    const AnsiString t = car->GetName();
    // The quest keeps the car's name, not a pointer or an id, so it holds no reference that could
    // dangle once the car leaves the world.
    q.TargetName = t;
    q.Text = head + RandomOf4("为了我心爱的……" + t + ". ", "买1辆" + t + "，如果你真能搞到的话。",
                              "买1辆" + t + "，如果你能及时交货。", "买1辆" + t + "，如果你能搞到，请带来给我。");
    ExtendStay(car->StayDays, q.DaysLeft);
    offer.Announcement = RandomOf3("听传言说你是专门替人寻车的主儿。（已加入任务日志）\n",
                                   "有个客户托我找辆车。电话里细谈吧。（已加入任务日志）\n",
                                   "我有一个活，专门为你这样的偷车高手预备的。快给我回电吧。（已加入任务日志）\n");
    return true;
}

// Orders several cars of a minimum condition rather than a named one. No target is picked, so no
// stay is extended and a free dealer is all it needs. The kind is the same as OfferCar's; Count
// and MinCondition set the two apart.
bool OfferBatch(Offer& offer) {
    offer.Giver = PickRandomFreeServPlace(ServDealer);
    if (offer.Giver == nullptr) return false;
    GQuest& q = offer.Quest;
    q.Kind = QuestCarOrder;
    const int32_t c = Random(4) + 2;
    q.Count = c;
    AnsiString head;
    // The four cases rise together: a better condition asked, better pay, and more days for each
    // car.
    switch (Random(4)) {
    case 0:
        q.MinCondition = 80;
        q.Reward = (Random(5000) + 1000) / 500 * 500;
        // The time grows with the batch: 3 cars give 17 to 27 days here, and 26 to 36 in the
        // hardest case, which allows 7 days a car.
        q.DaysLeft = Random(11) + 4 * c + 5;
        head = "我要一批车，赏金为" + FormatMoney(q.Reward);
        break;
    case 1:
        q.MinCondition = 85;
        q.Reward = (Random(7000) + 2000) / 500 * 500;
        q.DaysLeft = Random(11) + 5 * c + 5;
        head = "我要一批车，赏金为" + FormatMoney(q.Reward);
        break;
    case 2:
        q.MinCondition = 90;
        q.PriceMultiplier = 2;
        q.DaysLeft = Random(11) + 6 * c + 5;
        head = "要一批车，赏金双倍";
        break;
    default:
        q.MinCondition = 95;
        q.PriceMultiplier = 3;
        q.DaysLeft = Random(11) + 7 * c + 5;
        head = "要一批车，赏金三倍";
        break;
    }
    const AnsiString count = std::to_string(c);
    q.Text = head + "，车价另付，车的成色不能低于" + std::to_string(q.MinCondition) +
             RandomOf4("。如果你能弄到的话，请想法搞" + count + "辆来给我。", "。我打算收进这样的" + count + "辆车。",
                       "。交易车辆的数量定为" + count + "。", "。你能帮我弄上" + count + "辆这样的车么？");
    offer.Announcement = RandomOf3(
        "听说你是偷车的专家？我有点事要找你帮忙。（已加入任务日志）\n",
        "周围朋友说论偷车，这儿没人比得了你。希望他们说得没错，因为我正在找这方面的好手。 （已加入任务日志）\n",
        "神偷同志，想赚点零花钱么？（已加入任务日志）\n");
    return true;
}

// The quest item goes into the target's bag; the caller takes it out again when the quest cannot be listed.
bool OfferTheft(Offer& offer, GGameObject*& holder, GBagItem*& planted) {
    offer.Giver = PickRandomFreeServPlace(ServInformer);
    if (offer.Giver == nullptr) return false;
    GCar* car = nullptr;
    GMiscPlace* house = nullptr;
    // The draw settles car or house before either is looked for; when that pick finds nothing the
    // offer fails without trying the other. Past the null test exactly one of the two is set.
    if (Chance(0.5))
        car = PickRandomCarToSteal(false);
    else
        house = PickRandomMiscPlace(MiscHouse);
    if (car == nullptr && house == nullptr) return false;
    // The item suits its holder: cases, a folder or a CD for a car, works of art for a house.
    const uint32_t itemId =
        car != nullptr
            ? static_cast<uint32_t>(RandomIntOf5(ItemBriefcase, ItemWoodenCase, ItemFolder, ItemCd, ItemMetalCase))
            : static_cast<uint32_t>(
                  RandomIntOf5(ItemSculpture, ItemFigurine, ItemClassicPainting, ItemCopperJug, ItemOilPainting));
    // The cast gives both branches one type, the base class that AddItem belongs to. Holder and
    // planted are the caller's variables, which lets MakeOffer undo the planting.
    holder = car != nullptr ? static_cast<GGameObject*>(car) : house;
    planted = holder->AddItem(itemId, 1);
    if (planted == nullptr) return false;
    // The item is renamed before its name is copied into the quest, so the two texts are
    // identical.
    planted->Name = GetItemDisplayName(itemId, "0");
    GQuest& q = offer.Quest;
    q.Kind = QuestTheft;
    q.DaysLeft = NewDaysLeft();
    const AnsiString i = planted->Name;
    q.ItemName = i;
    q.Reward = Thousands(20000, 2000);
    const AnsiString m = FormatMoney(q.Reward);
    q.Text = RandomOf4("想不想赚钱？这有" + m + "，去把" + i + "偷来给我.",
                       "我愿向你支付 " + m + "，如果你能够替我把" + i + "搞到手。 ",
                       "我愿向你支付 " + m + "，条件很简单，帮我弄来我要的" + i + ". ",
                       "我这儿有一笔酬金，数目是" + m + "，目标是" + i + "，如果你能弄来，这钱归你。");
    // Both branches are fields, so the reference reaches the holder's own StayDays and not a
    // temporary copy.
    ExtendStay(car != nullptr ? car->StayDays : house->StayDays, q.DaysLeft);
    offer.Announcement =
        RandomOf3("帮我偷点东西，少不了你的好处。 （已加入任务日志）\n", "我需要一名神偷。 （已加入任务日志）\n",
                  "听人说，你的偷盗工夫一流？ （已加入任务日志）\n");
    return true;
}

bool OfferKilling(Offer& offer) {
    offer.Giver = PickRandomFreeServPlace(ServLender);
    if (offer.Giver == nullptr) return false;
    GMiscPlace* gang = PickRandomMiscPlace(MiscGang);
    if (gang == nullptr) return false;
    GQuest& q = offer.Quest;
    q.Kind = QuestKilling;
    q.DaysLeft = NewDaysLeft();
    q.TargetName = gang->GetName();
    // The proof is named after the target's GetName text, the same as TargetName, while the
    // message to the player uses GetTitle.
    q.ItemName = GetItemDisplayName(ItemPhotoOfBody, q.TargetName);
    q.Reward = Thousands(30000, 5000);
    const AnsiString m = FormatMoney(q.Reward);
    const AnsiString b = gang->GetTitle();
    q.Text =
        RandomOf4("我要你去帮我杀了" + b + "，完事后会给你" + m + "作为犒劳，别忘了把他死亡的证据带给我。",
                  "我希望你帮我干掉一个名叫" + b + "的家伙，还得让我见识他死后的样子。" + m + "将是你事成之后的报酬。",
                  "我愿给你" + m + "去干掉一个叫 " + b + "的家伙，别忘了带回尸体的证据。",
                  "我愿付" + m + "给你，只要你帮我干掉" + b + "，并把他死亡的证据带来给我。");
    ExtendStay(gang->StayDays, q.DaysLeft);
    offer.Announcement = RandomOf3("我有桩特别的活，要你帮忙。 （已加入任务日志）\n",
                                   "这活儿风险大，但报酬也高。如果感兴趣，来找我吧。 （已加入任务日志）\n",
                                   "征杀手一名。（已加入任务日志）\n");
    return true;
}

bool OfferPhoto(Offer& offer) {
    offer.Giver = PickRandomFreeServPlace(ServForger);
    if (offer.Giver == nullptr) return false;
    GCar* car = PickRandomCarToSteal(true);
    if (car == nullptr) return false;
    GQuest& q = offer.Quest;
    q.Kind = QuestPhoto;
    q.DaysLeft = NewDaysLeft();
    q.Reward = Thousands(3000, 1000);
    const AnsiString t = car->GetName();
    q.TargetName = t;
    // The model decides which photo item is asked for, so a motorbike's quest names a different
    // item from a car's.
    q.ItemName = GetItemDisplayName(IsMotorbikeModel(car->Model) ? ItemPhotoOfBike : ItemPhotoOfCar, t);
    q.Text = RandomOf3("我需要一张高清照片，拍摄对象为", "我要一张细节照，拍摄对象为", "帮我拍张照片，拍摄对象为") + t +
             "。如果你及时完成，我乐意支付" + FormatMoney(q.Reward) + "作为你的报酬。 ";
    ExtendStay(car->StayDays, q.DaysLeft);
    offer.Announcement =
        RandomOf2("我要一张实车照片，希望你能帮忙。 （已加入任务日志）\n", "征集摄影爱好者一名。 （已加入任务日志）\n");
    return true;
}

// Gives just the opening of the message; OfferSkillJob appends the skill, the level to reach and
// the pay.
AnsiString SkillJobOpening(int32_t skill) {
    switch (skill) {
    case SkillActing:
        return RandomOf2("我的助理突然生病了，但本周的课程还得继续，所以……", "我正在找下周演出的替代人选。");
    case SkillShooting:
        return RandomOf4("我受学校之托，寻找年终大赛的出赛人选。",
                         "我的一位朋友需要一名枪法出众的保镖，只是临时需要，占用几个小时就行。",
                         "我的委托人想找一名临时保镖，在未来几个小时内保护他的人身安全。",
                         "我刚接到一项紧急委托，委托人想找一名保镖以确保他的旅途安全。");
    case SkillStealth:
        return RandomOf3("我有事要离开几日，这儿需要人手顶班。", "希望您能向这帮学员展示一下登堂入室的精妙技巧。",
                         "本人急需收集一些照片和相关数据。");
    case SkillDriving:
        return RandomOf3("为了在本月的飞车大赛中争夺荣誉，学校委托本人征集合格的车手代表。",
                         "我需要一名好司机，就一天时间。", "我需要一名经验丰富的车手，驾驶我的爱车赢得比赛！");
    case SkillLockPicking:
        return RandomOf3("有个上了锁的保险柜，始终无法打开……", "这儿有道锁住的防盗门，我们没有钥匙，所以叫你来……",
                         "虽然本人对如何开锁颇有心得，但这世界上还是有本人对付不了的锁……");
    default:
        return RandomOf3("我的助理生病了，我想找个人替他一天。", "我手头要紧事太多，一个人忙不过来。",
                         "想请你帮忙把实验室里的几件仪器修理一下。");
    }
}

bool OfferSkillJob(Offer& offer) {
    offer.Giver = PickRandomFreeServPlace(ServTrainer);
    // The level asked for is measured from the first person in the list, so that entry must exist.
    if (offer.Giver == nullptr || PersonCount < 1 || Persons[0] == nullptr) return false;
    // A trainer's object id doubles as the 1-based number of the skill taught. The range test
    // below must come before it indexes Skills or is narrowed to a byte.
    const int32_t s = static_cast<int32_t>(offer.Giver->ObjectId);
    if (s < 1 || s > SkillCount) return false;
    const int32_t v = Persons[0]->Skills[s - 1];
    // The step shrinks as the skill grows: at 40 it is trunc(6.11) = 6, asking for 46; at 90 it is
    // trunc(1.25) = 1, asking for 91.
    const int32_t step =
        static_cast<int32_t>(std::trunc((static_cast<long double>(100 - v) * 0.9723 * 0.01L + 0.0277) * 10.0));
    // From 93 upward the step truncates to 0 and no job is offered, since the level asked for
    // would already be reached.
    if (step < 1 || int64_t(v) + step >= 100) return false;
    GQuest& q = offer.Quest;
    q.Kind = QuestSkillJob;
    q.DaysLeft = NewDaysLeft();
    q.Reward = Thousands(10000, 2000);
    q.Skill = static_cast<uint8_t>(s);
    q.SkillLevel = v + step;
    q.Text = SkillJobOpening(s) + "如果你能把你的" + GetSkillName(s) + "提升至" + std::to_string(q.SkillLevel) +
             "之后过来帮我，我愿付给你" + FormatMoney(q.Reward) + ".";
    offer.Announcement = RandomOf3("准备好大显身手了么？ （已加入任务日志）\n",
                                   "我想找个有两把刷子的行内人士相助。 （已加入任务日志）\n",
                                   "我看上了你的身手，想用在别处。 （已加入任务日志）\n");
    return true;
}

bool OfferTracker(Offer& offer) {
    offer.Giver = PickRandomFreeServPlace(ServForger);
    if (offer.Giver == nullptr) return false;
    GCar* car = PickRandomCarToSteal(true);
    if (car == nullptr) return false;
    GQuest& q = offer.Quest;
    q.Kind = QuestTracker;
    q.DaysLeft = NewDaysLeft();
    q.Reward = Thousands(5000, 3000);
    const AnsiString t = car->GetName();
    q.TargetName = t;
    q.Text = "我愿付你" + FormatMoney(q.Reward) +
             RandomOf2("，帮我把这个GPS跟踪器悄悄安装在" + t + "上面就行了。注意别被人发现。",
                       "，只要你帮我把这个GPS跟踪器安装在" + t + "上面就行了。注意行动隐秘。");
    ExtendStay(car->StayDays, q.DaysLeft);
    offer.Announcement =
        RandomOf2("我想追查一辆车的踪迹。 （已加入任务日志）\n", "现有一项神秘的间谍任务。（已加入任务日志）\n");
    return true;
}

// Makes the offer chosen by k; false, leaving the world as it was, when it cannot be made.
bool MakeOffer(int32_t k) {
    Offer offer;
    GGameObject* holder = nullptr;
    GBagItem* planted = nullptr;
    bool made = false;
    // For k from 0 to 9, single cars, batches and thefts have two values each and the other four
    // kinds one, so the former come up twice as often.
    switch (k) {
    case 0:
    case 1: made = OfferCar(offer); break;
    case 2:
    case 3: made = OfferBatch(offer); break;
    case 4:
    case 5: made = OfferTheft(offer, holder, planted); break;
    case 6: made = OfferKilling(offer); break;
    case 7: made = OfferPhoto(offer); break;
    case 8: made = OfferSkillJob(offer); break;
    default: made = OfferTracker(offer); break;
    }
    // A list entry is requested after the maker has succeeded, so a failed maker leaves no
    // half-filled quest behind.
    GQuest* quest = made ? AddQuest(offer.Quest.Kind) : nullptr;
    if (quest == nullptr) {
        // An item planted for a quest that never came is no one's quest item.
        if (planted != nullptr) RemoveOwnedItem(holder, planted, -1);
        return false;
    }
    // The giver must be written into the offer before the copy below, which overwrites the whole
    // new entry.
    offer.Quest.GiverId = offer.Giver->ObjectId;
    offer.Quest.GiverPlaceType = offer.Giver->PlaceType;
    // OfferBatch alone sets a count, from 2 to 5; the other kinds mean a single piece.
    if (offer.Quest.Count == 0) offer.Quest.Count = 1;
    *quest = offer.Quest;
    const AnsiString text = offer.Giver->GetTitle() + "，在" +
                            GetCityName(static_cast<int32_t>(GetGroupCity(offer.Giver->GroupId))) +
                            "，给你留言: " + offer.Announcement;
    AddEvent(text, LogBlack, false);
    Host().PlaySound(SndQuest, 0);
    return true;
}

} // namespace

// Plays n days one after another, and does nothing for n of 0 or less. Each day counts down before
// it may offer, so a new quest keeps its full time that day but loses a day on each later pass:
// made on the first of 3 days with 12 left, it ends the call with 10.
void GCityMap::GenerateQuests(int32_t n) {
    for (int32_t day = 0; day < n; ++day) {
        for (int32_t i = 0; i < QuestCount; ++i) {
            GQuest* quest = Quests[i];
            // The guard keeps the decrement from overflowing at the lowest value.
            if (quest->DaysLeft > INT32_MIN) --quest->DaysLeft;
            // A quest with 1 day left drops to 0 and expires in the same pass. After a deletion
            // the index steps back so that the entry now in that slot is not skipped; when
            // DeleteQuest refuses, the loop moves on.
            if (quest->DaysLeft <= 0 && DeleteQuest(i)) --i;
        }
        // The result is ignored: an offer that cannot be made is not retried, so offers come
        // somewhat less often than one day in twelve.
        if (Chance(1.0 / 12.0)) MakeOffer(Random(10));
    }
}
