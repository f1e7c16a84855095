/*
 * Turns the numbers the world stores into display text, and holds a few small rules beside them.
 * The constant tables come first; most lookups go through one bounds check, so a number without a
 * row gives empty text. City texts take a longer path: SetupCity copies a table row into the
 * shared Cities array and the getters read that array, so it has to be filled before they return
 * anything. The rules work out vehicle sounds, noticeable actions, skill chances, loan terms and
 * sentences, some of them from the global AdvancedMode and Respect.
 */
#include "world/Game.h"

#include <cstring>
#include <iterator>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/Objects.h"
#include "world/Sounds.h"
#include "world/State.h"

// City numbers start at 1, so city n is entry n - 1. An entry that has not been filled is all zero
// and reads as empty text.
GCityInfo Cities[CityCount] = {};

namespace {

// Returns null for an index outside the table. The negative test comes before the cast, and the
// size is taken from the array type, so a table can grow without a change here.
template <typename Row, size_t N> const Row* RowAt(const Row (&table)[N], int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= N) return nullptr;
    return &table[index];
}

// A record's text field, read no further than the field even when a file left it unterminated.
template <size_t N> AnsiString FieldText(const char (&field)[N]) { return AnsiString(field, strnlen(field, N)); }

// The text of one row, or empty text when the index has no row. Callers therefore cannot tell a
// blank row from an unknown number.
template <size_t N> AnsiString TextAt(const char* const (&table)[N], int32_t index) {
    const char* const* row = RowAt(table, index);
    return row ? AnsiString(*row) : AnsiString();
}

// The row number is the model's BodyStyle. IsMotorbikeModel and IsTowableModel test ranges of
// these same numbers, so a row put in the middle would shift their meaning as well as the names.
const char* const BodyStyleNames[] = {
    "跑车",           // 0
    "折叠敞蓬车",     // 1
    "双门",           // 2
    "快背车",         // 3
    "四门",           // 4
    "掀背车",         // 5
    "旅行车",         // 6
    "箱型车",         // 7
    "皮卡",           // 8
    "加长车厢型皮卡", // 9
    "四门双排座皮卡", // 10
    "运动型多用途车", // 11
    "牵引车",         // 12
    "重型卡车",       // 13
    "休闲房车",       // 14
    "Bus",            // 15
    "巡游摩托",       // 16
    "竞速摩托",       // 17
    "踏板车",         // 18
    "四驱",           // 19
};

// One set of sound numbers for a vehicle. Two-wheelers have 0 for Park.
struct VehicleSounds {
    int32_t Start, Park, Drive;
};

// By two-wheeler, then racing.
const VehicleSounds VehicleSoundTable[2][2] = {
    {{SndStartCar, SndParkCar, SndDriveCar}, {SndStartRacingCar, SndParkCar, SndDriveRacingCar}},
    {{SndStartBike, 0, SndDriveBike}, {SndStartRacingBike, 0, SndDriveRacingBike}},
};

// Matches row 1 of CarSetTypes; SoundsOf compares a model's SetType with it to pick the racing
// column.
const uint8_t RacingSetType = 1;

// Months for one count of each kind, indexed by kind. GetSentenceMonths starts at kind 1, so entry
// 0 only keeps the numbering aligned.
const uint32_t SentenceWeights[12] = {0, 4, 6, 4, 1, 2, 4, 12, 24, 30, 20, 20};

struct KindText {
    const char* Name;
    const char* Description;
};

// The row number is the person type, so the order is part of the meaning and new types belong at
// the end.
const KindText PersonTypes[] = {
    {"己方团伙成员", "主角或其同伴，可指派其参与各项任务。"},
    {"过路人", "街头巷尾的各色陌生人。"},
    {"车主", "城市有车一族。"},
    {"职员", "包括银行职员，超市收银员和商人。"},
    {"保安", "守卫物业的保安。"},
    {"普通警员", "级别较低的执法人员。"},
    {"高级警员", "如果事态失去控制，这些高手就会亲自出马缉拿罪犯。"},
    {"普通匪徒", "残酷无情的帮派爪牙。"},
    {"悍匪头目", "黑帮老大一级的狠角儿，千万要小心！"},
    {"赛车迷", "飚车比赛时相遇的对手。"},
};

const KindText CarSetTypes[] = {
    {"民用车", "街头最为常见的车辆类型。无法参加飚车比赛。"},
    {"竞技车", "专为高速行驶设计打造，飚车爱好者的宠儿。"},
    {"警用车", "警方专用代步工具。"},
    {"匪用车", "匪徒们钟爱的出行座驾。"},
};

// One number reads three texts: the skill itself, the profession that uses it and the course that
// teaches it. Keeping them in one row keeps the three getters in step.
struct SkillRow {
    const char* Skill;
    const char* Profession;
    const char* Training;
};

// Row 0 is no skill.
const SkillRow Skills[] = {
    {"", "", ""},
    {"演技", "演员", "表演专业"},
    {"射击", "枪手", "射击特训"},
    {"隐匿", "窃贼", "间谍速成"},
    {"驾驶", "司机", "驾驶课程"},
    {"开锁", "锁匠", "开锁技巧"},
    {"电气", "电工", "电子技术"},
};

// Difficulties count from 1; row 0 is blank.
const char* const DifficultyNames[] = {"", "容易", "正常", "困难", "奇迹"};

const char* const OrdinalNames[] = {
    "", "第一", "第二  ", "第三", "第四", "第五", "第六", "第七", "第八", "第九", "第十",
};

const char* const CarEvidenceTexts[] = {
    "侧面车窗破碎",          // 0
    "后部车窗破碎",          // 1
    "点火开关保护系统失灵",  // 2
    "保险杠变形",            // 3
    "前挡泥板损坏",          // 4
    "车体有子弹贯穿的痕迹",  // 5
    "车门门锁失灵",          // 6
    "无法出具车辆保险证明",  // 7
    "车辆制造商及生产型号,", // 8
    "车辆颜色,",             // 9
    "车辆牌照号码,",         // 10
    "车辆出厂编号,",         // 11
    "车辆引擎编号,",         // 12
};

const char* const PersonFeatureTexts[] = {
    "面部特征,", // 0
    "头发颜色,", // 1
    "发型,",     // 2
    "眼睛颜色,", // 3
    "穿戴装饰,", // 4
};

const char* const RetireDestinations[] = {"", "夏威夷", "威斯勒─黑梳滑雪场", "圣卢卡斯", "巴哈马"};

struct CityRow {
    const char* Name;
    const char* StateCode;
    const char* Airport;
};

// Row 0 is city 1. SetupCity checks the number against CityCount and not against this table, so
// the table needs at least CityCount rows.
const CityRow CityTable[7] = {
    {"拉斯维加斯", "NV", "沙漠之星国际机场 （内华达，拉斯维加斯）"},
    {"休斯顿", "TX", "湾岸国际机场 （得克萨斯，休斯顿）"},
    {"洛杉矶", "CA", "洛杉矶国际机场 （加利福尼亚，洛杉矶）"},
    {"迈阿密", "FL", "迈阿密机场（佛罗里达，迈阿密）"},
    {"费城", "PA", "费城国际机场 （宾夕法尼亚，费城）"},
    {"波士顿", "MA", "洛根国际机场（马萨诸塞，波士顿）"},
    {"堪萨斯城", "MO", "堪萨斯城国际机场 （密苏里，堪萨斯城）"},
};

// What the player sees for a turn action and the two characters that trigger it, for most actions
// the lower and upper case of one letter.
struct TurnActionRow {
    const char* Hint;
    char Key, Key2;
};

// The row number is the turn action. IsNoticeableAction lists these numbers by value, so
// reordering the rows means changing it too.
const TurnActionRow TurnActions[] = {
    {"本回合按兵不动", 'z', 'Z'},
    {"对目标实施行动", 'w', 'W'},
    {"盗取财物", 'k', 'K'},
    {"将GPS跟踪系统安装在目标车辆上", 't', 'T'},
    {"将GPS干扰器安装在目标车辆上，用之干扰车内原有的GPS跟踪系统，使其无法正常运作", 'j', 'J'},
    {"在ATM上安装间谍照相机，摄下他人银行卡的取款密码", 'c', 'C'},
    {"用一次成像照相机对目标进行拍摄", 's', 'S'},
    {"操作ATM，将银行卡内的存款尽数取出", 'm', 'M'},
    {"登录警方数据库，检索涉案信息", 'd', 'D'},
    {"与对手比赛飚车", 'r', 'R'},
    {"离开作案现场", ',', '<'},
    {"向对方靠近", '.', '>'},
    {"用枪支或其他武器攻击对方", 'a', 'A'},
    {"向警方投降", 'g', 'G'},
};

// Variant numbers start at 1; row 0 is no variant.
const char* const DealerNames[] = {
    "",
    "“快手”维克多",  // 1
    "马库斯·德雷尔", // 2
    "老疤",          // 3
    "“鼹鼠”莱尼",    // 4
    "托比亚斯·克兰", // 5
    "阿强",          // 6
    "“毒牙”萨尔",    // 7
    "伊万·科瓦尔",   // 8
    "“眼镜”杰瑞",    // 9
    "丹尼·奥卢克",   // 10
};

const char* const BossNames[] = {
    "",
    "“教父”卡洛",        // 1
    "唐·马萨里诺",       // 2
    "“铁拳”鲁索",        // 3
    "萨尔瓦托·布鲁诺",   // 4
    "“老狐狸”文森特",    // 5
    "多米尼克·卡拉布雷", // 6
    "“剃刀”托尼",        // 7
    "恩佐·维塔莱",       // 8
    "“大块头”保罗",      // 9
};

const char* const InformerNames[] = {
    "",
    "小耗子",       // 1
    "“顺风耳”比利", // 2
    "杰克·莫兰",    // 3
    "“长舌”露西",   // 4
    "阿飞",         // 5
    "雷·科斯塔",    // 6
    "“烟鬼”汉克",   // 7
    "麦琪",         // 8
    "“瘸腿”埃迪",   // 9
    "奥斯卡·韦伯",  // 10
};

const char* const AlarmStickers[] = {
    "注意！自动警报器",   "警报已安装 － 勿扰",       "三思！已装报警系统",
    "内有警铃，请勿自辱", "警告！车内有电子报警系统", "我有电子狗……",
};

const char* const BumperSlogans[] = {
    "别跟太紧，我也不知道要去哪儿。",
    "本车由保险公司全额赞助。",
    "我的另一辆车是辆自行车。",
    "新手上路，请多包涵。",
    "车内无现金，连司机都快没了。",
    "要超车请先鸣笛三声，然后放弃。",
    "如果你能看清这行字，说明你跟得太近了。",
    "本车已付款，至少付了一半。",
    "慢点开，这车还没还清贷款。",
    "刹车灯坏了，请看我的脸色行事。",
    "我不是在超速，我是在低空飞行。",
    "宝宝在车上，零食在后座。",
    "喇叭坏了，请注意我的手势。",
    "我的车比我的存款还老。",
    "人生苦短，先吃甜点。",
    "后备箱里什么也没有，真的。",
    "只要油箱不空，梦想就不会停。",
    "本车司机随时可能改变主意。",
    "开慢点，我晕车。",
    "请勿按喇叭，司机正在睡觉。",
    "我的驾照是抽奖抽来的。",
    "跟着我走，你也会迷路。",
    "车旧不怕，人帅就行。",
    "本车已投保，司机没有。",
    "请勿亲吻本车，它已经名花有主。",
    "星期一就该躺在床上。",
    "我踩刹车是为了看风景。",
    "老婆在前座，钱包在她手里。",
    "世上本没有路，开的人多了就堵了。",
    "我的导航比我还迷糊。",
    "别看了，这车不卖。",
    "此车转弯从不打灯，请自求多福。",
    "我开得慢，是因为我在思考人生。",
    "嫌我开得慢，请绕道。",
    "天堂里没有堵车。",
    "想洗车请找车主，他早忘了怎么洗。",
    "本车全靠信念驱动。",
    "千万别追尾，我穷。",
    "我的车会自己回家，我不会。",
};

// Nicknames the street gives its regulars; a few come up twice.
const char* const Monikers[] = {
    "Big Mike",
    "Fat Sal",
    "Quick Eddie",
    "Cold Steel",
    "Red Dog",
    "Iron Jaw",
    "Snake Eyes",
    "Two Fingers",
    "Smokey",
    "The Butcher",
    "Tiny",
    "Knuckles",
    "Lefty",
    "Ace",
    "Mad Dog",
    "Silver Fox",
    "One Eye",
    "Sharky",
    "The Ghost",
    "Doc",
    "Slim",
    "Moose",
    "The Rat",
    "Ratchet",
    "Duke",
    "Lucky Lou",
    "Happy Hal",
    "Sleepy Tom",
    "Crazy Ray",
    "Jumbo",
    "Buzzsaw",
    "Hammer",
    "The Wolf",
    "Gravel",
    "Rusty",
    "Boots",
    "Dutch",
    "Sonny",
    "Shorty",
    "Stretch",
    "Nails",
    "Chopper",
    "Flash",
    "Dice",
    "Spider",
    "Cobra",
    "Viper",
    "Tank",
    "Bulldog",
    "The Bishop",
    "Deacon",
    "Preacher",
    "Professor",
    "Pinky",
    "Blue",
    "Frosty",
    "Sunny Boy",
    "Candy Man",
    "Cookie",
    "Peanut",
    "Meatball",
    "Gold Tooth",
    "Silver Tongue",
    "The Hawk",
    "Falcon",
    "Crow",
    "Raven",
    "Jackal",
    "Weasel",
    "Ferret",
    "Badger",
    "Grizzly",
    "Ox",
    "Mule",
    "Bronco",
    "Wildcat",
    "Panther",
    "Lynx",
    "Tiger Tom",
    "Scar",
    "Patch",
    "Stitches",
    "Bones",
    "Skull",
    "Fangs",
    "Claw",
    "Blade",
    "Razor",
    "Switch",
    "Trigger",
    "Hammerhead",
    "Barracuda",
    "Piranha",
    "Eel",
    "Octopus",
    "Fast Freddie",
    "Slow Pete",
    "Dirty Dan",
    "Sweet Sam",
    "Lucky Seven",
    "Snake Oil",
    "Bad News",
    "Big Trouble",
    "Double Down",
    "High Roller",
    "Low Rider",
    "Night Owl",
    "Early Bird",
    "Lone Star",
    "Wild Card",
    "Dead Eye",
    "Hot Rod",
    "Cool Breeze",
    "Black Jack",
    "Jack Of Spades",
    "King Of Clubs",
    "The Mechanic",
    "The Dentist",
    "The Barber",
    "The Tailor",
    "The Baker",
    "The Plumber",
    "The Accountant",
    "The Librarian",
    "The Judge",
    "The Surgeon",
    "The Banker",
    "The Count",
    "The Baron",
    "Uncle Vic",
    "Cousin Lou",
    "Papa Joe",
    "Mama Rosa",
    "Granny",
    "Junior",
    "Kid Chrome",
    "Johnny Sparks",
    "Tommy Two Tone",
    "Benny The Blade",
    "Frankie Fingers",
    "Vinnie Venom",
    "Sammy Sideways",
    "Louie Lips",
    "Jimmy Jinx",
    "Charlie Chains",
    "Nicky Nickel",
    "Paulie Pockets",
    "Ricky Rust",
    "Danny Dimes",
    "Mikey Marbles",
    "Georgie Gloves",
    "Harry Hatchet",
    "Marty Mouse",
    "Ollie Oil",
    "Petey Pliers",
    "Ronnie Roach",
    "Stevie Socks",
    "Wally Wrench",
    "Zack Zipper",
    "Big Mike",
    "Ace",
    "The Wolf",
    "Doc",
    "Lefty",
};

// Pins the row counts at compile time. A comma lost between two strings would silently join them
// and move each later row down by one; here it stops the build instead.
static_assert(std::size(BodyStyleNames) == 20);
static_assert(std::size(PersonTypes) == 10);
static_assert(std::size(CarEvidenceTexts) == 13);
static_assert(std::size(PersonFeatureTexts) == 5);
static_assert(std::size(TurnActions) == 14);
static_assert(std::size(DealerNames) == 11);
static_assert(std::size(BossNames) == 10);
static_assert(std::size(InformerNames) == 11);
static_assert(std::size(AlarmStickers) == 6);
static_assert(std::size(BumperSlogans) == 39);
static_assert(std::size(Monikers) == 164);

} // namespace

AnsiString GetBodyStyleName(int32_t bodyStyle) { return TextAt(BodyStyleNames, bodyStyle); }

bool IsMotorbikeModel(const GCarModel& model) { return model.BodyStyle >= 16 && model.BodyStyle <= 19; }

// Everything but styles 12 to 15, the tractor, the heavy truck, the motor home and the bus.
// Two-wheelers count as towable.
bool IsTowableModel(const GCarModel& model) { return model.BodyStyle < 12 || model.BodyStyle > 15; }

namespace {
// Both indexes are reduced to 0 or 1, so any model finds an entry: a set type other than racing
// takes the ordinary column.
const VehicleSounds& SoundsOf(const GCarModel& model) {
    return VehicleSoundTable[IsMotorbikeModel(model) ? 1 : 0][model.SetType == RacingSetType ? 1 : 0];
}
} // namespace

int32_t GetVehicleStartSound(const GCarModel& model) { return SoundsOf(model).Start; }
int32_t GetVehicleParkSound(const GCarModel& model) { return SoundsOf(model).Park; }
int32_t GetVehicleDriveSound(const GCarModel& model) { return SoundsOf(model).Drive; }

// Outside the advanced mode nothing is noticeable. In it, three actions of the table stay
// unnoticed: waiting (0), racing (9) and surrendering (13). Numbers beyond the table also give
// false.
bool IsNoticeableAction(int32_t turnAction) {
    if (!AdvancedMode) return false;
    return (turnAction >= 1 && turnAction <= 8) || turnAction == 10 || turnAction == 11 || turnAction == 12;
}

// A straight line from 0.1 at skill 0 to 0.9 at skill 100; skill 50 gives 50 * 0.8 * 0.01 + 0.1 =
// 0.5. The skill is not clamped here. The constants mix double and long double, so changing a
// suffix can change the last bits of the result.
long double SkillToChance(int32_t skill) {
    long double chance = skill * 0.8;
    return chance * 0.01L + 0.1;
}

// The rate is a fraction of the debt per day, and no group means no interest. A mafia boss asks
// about half of what other lenders do.
double GetLenderDailyRate(const GGroup* group) {
    if (group == nullptr) return 0;
    // Single-precision constants, as the lenders have always charged.
    const float rate = group->Kind == GroupMafiaBoss ? 0.001667f : 0.003333f;
    // Each point of goodwill takes one percent off the base rate: at 50 a boss asks 0.5 *
    // 0.001667, about 0.00083 a day, and at 100 the loan is free. Goodwill has to stay at or below
    // 100, or the rate turns negative.
    return (1.0 - 0.01 * group->Goodwill) * rate;
}

// Each point of Respect moves the limit by 1000: Respect 25 allows 175000.
int32_t GetMaxLoan() { return 150000 + 1000 * Respect; }

// Sums count times weight over kinds 1 to 11, so counters must point to at least 12 entries; null
// gives 0. Two counts of kind 1 and one of kind 8 make 2 * 4 + 24 = 32 months.
uint32_t GetSentenceMonths(const uint32_t* counters) {
    if (counters == nullptr) return 0;
    uint32_t months = 0;
    for (int kind = 1; kind < 12; ++kind) months += counters[kind] * SentenceWeights[kind];
    return months;
}

// Both outputs are written even for an unknown type, so a caller reusing its strings never keeps
// the previous texts.
void GetPersonTypeInfo(int32_t personType, AnsiString& name, AnsiString& description) {
    const KindText* row = RowAt(PersonTypes, personType);
    name = row ? row->Name : "";
    description = row ? row->Description : "";
}

void GetCarSetTypeInfo(int32_t setType, AnsiString& name, AnsiString& description) {
    const KindText* row = RowAt(CarSetTypes, setType);
    name = row ? row->Name : "";
    description = row ? row->Description : "";
}

AnsiString GetSkillName(int32_t skill) {
    const SkillRow* row = RowAt(Skills, skill);
    return row ? row->Skill : "";
}

AnsiString GetProfessionName(int32_t profession) {
    const SkillRow* row = RowAt(Skills, profession);
    return row ? row->Profession : "";
}

AnsiString GetTrainingName(int32_t training) {
    const SkillRow* row = RowAt(Skills, training);
    return row ? row->Training : "";
}

// Bands are 20 wide and a boundary belongs to the higher one: 39 is still the second level, 40 the
// third. The ends are open, so a negative skill gets the first name and anything from 80 up the
// last.
AnsiString GetSkillLevelName(int32_t skill) {
    if (skill < 20) return "新人,";
    if (skill < 40) return "内行,";
    if (skill < 60) return "老手,";
    if (skill < 80) return "专家,";
    return "大师,";
}

AnsiString GetDifficultyName(int32_t difficulty) { return TextAt(DifficultyNames, difficulty); }

// Beyond ten the number itself is spelled out, so 11 gives "number11". Zero takes that path too
// and does not reach the blank row 0.
AnsiString GetOrdinalName(int32_t n) {
    if (n >= 1 && n <= 10) return OrdinalNames[n];
    return "number" + IntToStr(n);
}

AnsiString GetCarEvidenceText(int32_t slot) { return TextAt(CarEvidenceTexts, slot); }

AnsiString GetPersonFeatureText(int32_t slot) { return TextAt(PersonFeatureTexts, slot); }

AnsiString GetRetireDestinationName(int32_t destination) { return TextAt(RetireDestinations, destination); }

// Fills the city's record from the table, each text cut to the size of its field. A number out of
// range changes nothing.
void SetupCity(int32_t city) {
    if (city < 1 || city > CityCount) return;
    const CityRow& row = CityTable[city - 1];
    GCityInfo& info = Cities[city - 1];
    StrCopyN(info.Name, row.Name, sizeof(info.Name));
    StrCopyN(info.Airport, row.Airport, sizeof(info.Airport));
    StrCopyN(info.StateCode, row.StateCode, sizeof(info.StateCode));
}

// Reads the record and not CityTable, so it shows what the game state holds. Out of range gives
// empty text, which lets callers pass a group's city unchecked.
AnsiString GetCityName(int32_t city) {
    if (city < 1 || city > CityCount) return AnsiString();
    return FieldText(Cities[city - 1].Name);
}

AnsiString GetCityAirportName(int32_t city) {
    if (city < 1 || city > CityCount) return AnsiString();
    return FieldText(Cities[city - 1].Airport);
}

// The output is reset first, so an unknown action leaves a default record and no hint or keys from
// an earlier call.
void GetTurnActionInfo(int32_t turnAction, GTurnActionInfo& info) {
    info = GTurnActionInfo();
    const TurnActionRow* row = RowAt(TurnActions, turnAction);
    if (!row) return;
    info.Hint = row->Hint;
    info.HotKey = row->Key;
    info.HotKey2 = row->Key2;
}

// Variants below 1 give empty text, and TextAt does the same past the last row.
AnsiString GetDealerName(int32_t variant) { return variant >= 1 ? TextAt(DealerNames, variant) : ""; }

AnsiString GetBossName(int32_t variant) { return variant >= 1 ? TextAt(BossNames, variant) : ""; }

AnsiString GetInformerName(int32_t variant) { return variant >= 1 ? TextAt(InformerNames, variant) : ""; }

// The bound comes from the table's own size, so each row can be drawn and the index stays inside.
// Adding a row needs only its static_assert changed.
AnsiString GetBumperStickerText(bool alarm) {
    if (alarm) return AlarmStickers[Random(static_cast<int32_t>(std::size(AlarmStickers)))];
    return BumperSlogans[Random(static_cast<int32_t>(std::size(BumperSlogans)))];
}

// A name listed twice has two of the 164 rows, so it can be drawn through either; removing the
// repeats would change the odds.
AnsiString GetRandomMoniker() { return Monikers[Random(static_cast<int32_t>(std::size(Monikers)))]; }
