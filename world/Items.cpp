/*
 * Answers what an item is from two constant tables, one for equipment and one for loot and
 * placeholders. On the first question ItemInfoTable runs FillItemInfo for each id up to the
 * highest one and keeps the finished records; ItemInfo then finds a record by index, and
 * GetItemInfo and GetItemName build on it. GetItemNameByCategory and GetSectionPlaceholderItem
 * read the constant tables directly. GetItemDisplayName stands apart: for some items it draws a
 * new wording at each call, so its answer is not a fixed property of the id.
 */
#include "world/Items.h"

#include <algorithm>
#include <vector>

#include "rules/Random.h"
#include "rules/Utilities.h"

namespace {

// Texts that say what an item is; items of one kind share one.
const char* const Pistol = "一把半自动手枪，9毫米口径，小巧轻便，适合随身携带。";
const char* const Shotgun = "一支泵动式霰弹枪，12号口径，近距离内威力惊人。";
const char* const MachinePistol = "一支微型冲锋枪，9毫米口径，射速极高，火力凶猛。";
const char* const Carbine = "一支紧凑型卡宾枪，5.56毫米口径，兼具精度与火力。";
const char* const SniperRifle = "一支狙击步枪，配有高倍瞄准镜，可在远距离外精确击中目标。";
const char* const Knife = "一把锋利的格斗刀，刀刃长约十七厘米，便于近身搏斗。";
const char* const Baton = "一根精钢伸缩警棍，轻便结实，一棍下去足以让人眼冒金星。";
const char* const StunWeapon = "一件电击武器，放出的高压电流可令对手暂时失去反抗能力。";
const char* const NavigatorRule =
    "城市行车指路的好帮手。在装备GPS系统的车辆遭遇追兵时，每回合均有少许机会彻底摆脱敌人的追踪。";
const char* const ScannerRule = "监听警用无线通讯信号，实时获悉警方对本团伙犯罪档案的更新报告。";
const char* const LockOpener = "一台电子开锁器，可以快速打开各种机械门锁。";
const char* const AdvancedGrabber = "一台高级电子截码器，可截录汽车遥控钥匙发出的信号，连滚动码也能破解。";
const char* const SimpleGrabber = "一台简易电子截码器，可截录汽车遥控钥匙发出的信号，但对滚动码无能为力。";
const char* const RepairKit = "一套汽车修理工具，有扳手、螺丝刀和千斤顶，拆卸车辆部件少不了它。";
const char* const PickGun = "一把开锁枪，能迅速拨动锁芯中的弹子，打开普通门锁。";
const char* const PickSet = "一套开锁工具，可用于打开车门和各种机械锁。";
const char* const MasterKeys = "一串万能钥匙，能打开不少老式车门锁。";
// Shared by rows 22 and 44, an axe and a hammer, so the wording has to fit both.
const char* const Breaker = "一件破拆工具，可以轻易砸碎车窗玻璃。";
const char* const DoorWedge = "一只充气门楔，塞进车门缝隙充气后便能把车门撑开。";
const char* const SlimJim = "一根细长的簧片撬锁勾具，可从车窗缝隙伸入，勾开车门锁。";
const char* const VestIIA = "隐形防弹马甲，防护等级ⅡA级。如果受到子弹冲击，可使其对人体造成的伤害程度减少一半。";
const char* const VestII = "隐形防弹马甲，防护等级Ⅱ级。如果受到子弹冲击，可使其对人体造成的伤害程度减少一半。";
const char* const Wrench = "一把大号螺旋扳钳，可以凭蛮力扭断方向盘锁。";
const char* const NightVision = "一副夜视装备，在黑暗中也能看清周围的一切，便于隐匿行动。";
const char* const WireCutter = "一把线钳，可以剪断或剥开电线，短接点火线路时用得着。";
const char* const KeyholeViewer = "一件锁眼观测工具，可照亮并观察锁芯内部的结构，让开锁容易许多。";
const char* const Multimeter = "一台万用表，可以测量电路的电压和电阻，便于查找点火线路。";
const char* const Jammer = "一台信号干扰器，可以压制车内GPS跟踪设备发出的定位信号。";
const char* const InstantCamera = "一台一次成像照相机，拍下的照片当场就能取出。";
const char* const NitrousRule =
    "在飚车时会自动催化，产生强烈的推进力，使赛车陡然提速。每场竞技最多催化一次，意外时可能导致赛车爆缸。";
const char* const ElectricianKit = "一套电工工具，可用于拆解车辆的电路和点火系统。";
const char* const CuttingTorch = "一台便携式切割机，可以切断方向盘锁及各种锁具。";
const char* const LiquidNitrogen = "一具液氮喷射器，能把锁具冻脆，然后轻轻一敲就碎。";
const char* const SpyCamera24 = "2.4Ghz无线间谍照相机。如果将其安装在ATM取款机上方，可偷摄他人取款时输入的银行卡密码。";
const char* const SpyCamera12 = "1.2Ghz无线间谍照相机。如果将其安装在ATM取款机上方，可偷摄他人取款时输入的银行卡密码。";
const char* const GlassCutter = "一把环形玻璃切割器，可以在车窗上无声无息地切开一个圆洞。";
// The trackers' text names the days they keep sending; it is put together when asked for.
const char* const TrackerRule = nullptr;

// Goes into the trackers' description as digits when FillItemInfo puts it together.
const int32_t TrackerDays = 30;

// The rows below are filled by position, so a field moved or inserted here shifts each row's
// values. Stat0 to Stat3 become Stats[0] to Stats[3] of the item's record, and Section its
// PreferredSection, numbered as in SectionPlaceholders. A null Description is the mark of a
// tracker, whose text is built in FillItemInfo.
struct EquipmentRow {
    uint32_t Id;
    const char* Name;
    int32_t Price;
    uint8_t Category, Skill;
    int32_t Stat0, Stat1, Stat2, Stat3;
    uint8_t Section;
    const char* Description;
};

// Ids must not repeat, as a search stops at the first match. The order of rows matters too:
// GetItemNameByCategory gives the name of the first row of a category, so category 14 is named
// after row 51, not 52. A row put ahead of it would rename the category.
const EquipmentRow Equipment[] = {
    {1, "贝瑞塔92FS", 1000, 1, 2, 0, 0, 14, 55, 1, Pistol},
    {2, "沃尔特P99", 1000, 1, 2, 0, 0, 14, 55, 1, Pistol},
    {3, "麦格农-小鹰", 1000, 1, 2, 0, 20, 14, 66, 1, Pistol},
    {4, "雷明顿300", 2000, 1, 2, 0, 40, 21, 51, 1, Shotgun},
    {5, "高明-任我行c330", 300, 5, 0, 0, 0, 0, 3, 4, NavigatorRule},
    {6, "TomTom G0 910", 800, 5, 0, 0, 0, 0, 4, 4, NavigatorRule},
    {7, "无线电扫描仪 BC60XLT-1", 850, 6, 0, 0, 0, 0, 100, 3, ScannerRule},
    {8, "无线电扫描仪 IC-R3", 950, 6, 0, 0, 0, 0, 100, 3, ScannerRule},
    {9, "电子开锁器", 500, 21, 5, 0, 70, 0, 30, 3, LockOpener},
    {10, "高级电子截码器", 2000, 11, 6, 0, 75, 0, 100, 3, AdvancedGrabber},
    {11, "汽修工具套装", 40, 17, 5, 0, 0, 0, 100, 3, RepairKit},
    {12, "海鲢湾格斗匕首", 100, 2, 0, 0, 0, 14, 50, 1, Knife},
    {13, "防御者II代短刀", 100, 2, 0, 0, 0, 14, 50, 1, Knife},
    {14, "精钢警棍", 100, 2, 0, 0, 0, 7, 100, 1, Baton},
    {15, "指节铜环", 100, 2, 0, 0, 0, 7, 100, 1, ""},
    {16, "防弹马甲", 300, 4, 0, 0, 0, 0, 50, 2, VestIIA},
    {17, "防弹厚马甲", 450, 4, 0, 0, 0, 0, 60, 2, VestII},
    {18, "简易电子截码器", 500, 11, 6, 0, 50, 0, 100, 3, SimpleGrabber},
    {19, "简易电子截码器", 500, 11, 6, 0, 50, 0, 100, 3, SimpleGrabber},
    {20, "开锁枪", 500, 21, 5, 0, 80, 0, 35, 3, PickGun},
    {21, "开锁工具套件", 500, 21, 5, 0, 60, 0, 25, 3, PickSet},
    {22, "消防用斧", 20, 18, 5, 0, 0, 0, 100, 3, Breaker},
    {23, "百合钥匙串", 500, 21, 5, 0, 50, 0, 20, 3, MasterKeys},
    {24, "终极撬具套装", 500, 21, 5, 0, 90, 0, 40, 3, PickSet},
    {25, "充气门楔", 200, 16, 5, 0, 0, 0, 30, 3, DoorWedge},
    {26, "簧片撬锁勾具", 200, 16, 5, 0, 30, 0, 60, 3, SlimJim},
    {27, "以军微型乌兹", 4000, 1, 2, 0, 60, 28, 44, 1, MachinePistol},
    {28, "格洛克17", 1000, 1, 2, 0, 20, 14, 66, 1, Pistol},
    {29, "SM-625型眩晕枪", 500, 2, 0, 0, 0, 21, 33, 1, StunWeapon},
    {30, "SM-500型电击棒", 300, 2, 0, 0, 0, 21, 33, 1, StunWeapon},
    {31, "M18L型泰瑟枪", 1000, 2, 0, 0, 0, 21, 33, 1, StunWeapon},
    {32, "螺旋扳钳", 300, 19, 5, 0, 0, 0, 30, 3, Wrench},
    {33, "高级夜视装备", 3000, 7, 3, 10, 70, 0, 100, 3, NightVision},
    {34, "剪线钳", 10, 10, 6, 0, 0, 0, 60, 3, WireCutter},
    {35, "剥切两用线钳", 50, 10, 6, 0, 40, 0, 70, 3, WireCutter},
    {36, "双节棍", 100, 2, 0, 0, 0, 7, 100, 1, ""},
    {37, "锁眼照明装置", 200, 8, 5, 10, 70, 0, 100, 3, KeyholeViewer},
    {38, "数字型万用表", 120, 9, 6, 10, 70, 0, 100, 3, Multimeter},
    {39, "夜视装备", 600, 7, 3, 5, 30, 0, 100, 3, NightVision},
    {40, "GPS干扰器", 450, 15, 0, 0, 0, 0, 85, 6, Jammer},
    {41, "GPS/GSM干扰器", 1800, 15, 0, 0, 0, 0, 90, 6, Jammer},
    {42, "M96紧凑型卡宾", 4000, 1, 2, 0, 60, 28, 44, 1, Carbine},
    {43, "莫斯伯格590-巡洋舰", 2000, 1, 2, 0, 40, 21, 51, 1, Shotgun},
    {44, "尖头锤", 15, 18, 5, 0, 0, 0, 100, 3, Breaker},
    {45, "AR-50狙击步枪", 8000, 1, 2, 0, 80, 35, 40, 1, SniperRifle},
    {46, "PSG1狙击步枪", 10000, 1, 2, 0, 80, 35, 40, 1, SniperRifle},
    {47, "宝丽来One-Step600照相机", 25, 28, 0, 0, 0, 0, 100, 3, InstantCamera},
    {48, "宝丽来One-Job 600照相机", 42, 28, 0, 0, 0, 0, 100, 3, InstantCamera},
    {49, "袖珍GPS跟踪定位仪", 420, 12, 0, 0, 0, 0, 100, 5, TrackerRule},
    {50, "超薄GPS跟踪定位仪", 450, 12, 0, 0, 0, 0, 100, 5, TrackerRule},
    {51, "新型氧化二氮加速系统", 850, 14, 0, 0, 0, 0, 96, 7, NitrousRule},
    {52, "氧化二氮加速系统", 600, 14, 0, 0, 0, 0, 95, 7, NitrousRule},
    {53, "袖珍型万用表", 45, 9, 6, 5, 30, 0, 100, 3, Multimeter},
    {54, "电工用具经济套装", 120, 10, 6, 0, 60, 0, 80, 3, ElectricianKit},
    {55, "电工用具豪华套装", 140, 10, 6, 0, 80, 0, 90, 3, ElectricianKit},
    {56, "汽修工具套装", 50, 17, 5, 0, 0, 0, 100, 3, RepairKit},
    {57, "含氧汽油切割机", 450, 19, 5, 0, 30, 0, 60, 3, CuttingTorch},
    {58, "锁眼观测器", 150, 8, 5, 5, 30, 0, 100, 3, KeyholeViewer},
    {59, "液氮喷射器", 450, 19, 5, 0, 30, 0, 60, 3, LiquidNitrogen},
    {60, "高频间谍照相机", 550, 13, 0, 0, 0, 0, 100, 8, SpyCamera24},
    {61, "迷你间谍照相机", 450, 13, 0, 0, 0, 0, 100, 8, SpyCamera12},
    {62, "环形玻璃切割器", 120, 20, 5, 0, 0, 0, 100, 3, GlassCutter},
};

// Loot has no skill and no stats, so its records keep the defaults of FillItemInfo for those.
// Unlike in EquipmentRow, a null Description has no special meaning here; a row without a text
// uses an empty string.
struct LootRow {
    uint32_t Id;
    const char* Name;
    int32_t Price;
    // For a placeholder, Section is the section it stands in for; the other rows have 0, the bag.
    // HireContact relies on the Placeholder flag to leave these markers out when it copies a
    // contact's things.
    uint8_t Category, Section, Placeholder;
    const char* Description;
};

// The ids leave gaps at 125, 130 and 131. These get a record like that of an unknown item, with an
// empty name and a price of 0. The eight placeholder rows must agree with SectionPlaceholders, one
// for each section from 1 to 8.
const LootRow Loot[] = {
    {101, "一大堆美金", 0, 23, 0, 0, ""},
    {102, "一捆美金", 0, 23, 0, 0, ""},
    {103, "一小叠美金", 0, 23, 0, 0, ""},
    {104, "女式钱包", 0, 24, 0, 0, ""},
    {105, "钱包", 0, 24, 0, 0, "一款女用的钱包。"},
    {106, "女式皮夹", 0, 24, 0, 0, ""},
    {107, "女式皮夹", 0, 24, 0, 0, ""},
    {108, "男式皮夹", 0, 24, 0, 0, ""},
    {109, "男式皮夹", 0, 24, 0, 0, ""},
    {110, "女式皮夹", 0, 24, 0, 0, ""},
    {111, "皮制背包", 0, 24, 0, 0, ""},
    {112, "包", 0, 24, 0, 0, ""},
    {113, "男式皮夹", 0, 24, 0, 0, ""},
    {114, "男式皮夹", 0, 24, 0, 0, ""},
    {115, "珠宝", 2000, 25, 0, 0, ""},
    {116, "珠宝", 3000, 25, 0, 0, ""},
    {117, "车载DVD播放器", 600, 25, 0, 0, ""},
    {118, "车载MP3/收录一体机", 400, 25, 0, 0, ""},
    {119, "直板手机", 150, 25, 0, 0, ""},
    {120, "翻盖手机", 250, 25, 0, 0, ""},
    {121, "便携数码摄像机", 1200, 25, 0, 0, ""},
    {122, "便携电脑", 2000, 25, 0, 0, ""},
    {123, "电视机", 1000, 25, 0, 0, ""},
    {124, "VCR", 400, 25, 0, 0, ""},
    {126, "黑色公文包", 0, 26, 0, 0, ""},
    {127, "木制手提箱", 0, 26, 0, 0, ""},
    {128, "黑色文件夹", 0, 26, 0, 0, ""},
    {129, "金属手提箱", 0, 26, 0, 0, ""},
    {132, "成堆金条", 1000, 25, 0, 0, ""},
    {133, "Zippo打火机", 50, 25, 0, 0, ""},
    {134, "抱抱枕", 50, 25, 0, 0, ""},
    {135, "狗", 50, 25, 0, 0, ""},
    {136, "购物袋", 0, 24, 0, 0, ""},
    {137, "手提箱", 0, 24, 0, 0, ""},
    {138, "双手", 0, 3, 1, 1, "赤手空拳。"},
    {139, "躯体防护", 0, 0, 2, 1, "没有防护装备。"},
    {140, "口袋", 0, 0, 3, 1, "挂在腰带一侧的口袋。"},
    {141, "CD", 0, 26, 0, 0, ""},
    {142, "古典雕塑", 0, 26, 0, 0, ""},
    {143, "小雕像", 0, 26, 0, 0, ""},
    {144, "古典画", 0, 26, 0, 0, ""},
    {145, "油画", 0, 26, 0, 0, ""},
    {146, "曲柄铜罐", 0, 26, 0, 0, ""},
    {147, "照片", 0, 26, 0, 0, ""},
    {148, "万事达卡", 0, 27, 0, 0, ""},
    {149, "米国银联卡", 0, 27, 0, 0, ""},
    {150, "VISA卡", 0, 27, 0, 0, ""},
    {151, "运通卡", 0, 27, 0, 0, ""},
    {152, "VISA卡", 0, 27, 0, 0, ""},
    {153, "大来信用卡", 0, 27, 0, 0, ""},
    {154, "JCB信用卡", 0, 27, 0, 0, ""},
    {155, "万事达卡", 0, 27, 0, 0, ""},
    {156, "GPS导航仪位", 0, 0, 4, 1, "将GPS导航设备放置于此。通常安放位置在仪表板的上方。"},
    {157, "GPS追踪仪位", 0, 0, 5, 1, "将GPS跟踪设备放置于此。通常安装位置在底盘下方、保险杠或车蓬内侧。"},
    {158, "GPS干扰仪位", 0, 0, 6, 1, "将GPS或GSM干扰器放置于此。通常安装位置在座椅下方、后备箱或手套匣内。"},
    {159, "氧化二氮钢瓶位", 0, 0, 7, 1, "将氧化二氮钢瓶安放于此。通常存放位置在后备箱内。"},
    {160, "间谍照相机位", 0, 0, 8, 1, "将间谍照相机装在此处，绝对不会被人发觉。"},
    {161, "照片", 0, 26, 0, 0, ""},
    {162, "照片", 0, 26, 0, 0, ""},
};

// Bare hands hit for RandomInRange (3).
const int32_t HandsDamage = 3;

// The placeholder of each section; the bag has none.
const uint32_t SectionPlaceholders[ItemSectionCount] = {0,
                                                        ItemHands,
                                                        ItemNoArmour,
                                                        ItemPocket,
                                                        ItemNavigatorSlot,
                                                        ItemTrackerSlot,
                                                        ItemJammerSlot,
                                                        ItemNitrousSlot,
                                                        ItemSpyCameraSlot};

// A plain scan is enough, since FillItemInfo runs only while the table of records is built; later
// questions don't come here. The pointer leads into the constant table and stays valid.
const EquipmentRow* FindEquipment(uint32_t id) {
    for (const EquipmentRow& row : Equipment)
        if (row.Id == id) return &row;
    return nullptr;
}

// Asked only after FindEquipment found nothing, so an id present in both tables would count as
// equipment.
const LootRow* FindLoot(uint32_t id) {
    for (const LootRow& row : Loot)
        if (row.Id == id) return &row;
    return nullptr;
}

} // namespace

namespace {

// Writes the defaults first and lets a found row overwrite them, so an id in neither table still
// gets a complete record: empty texts, price 0, and stats of 0, 0, 0 and 100. The padding fields
// are not touched.
void FillItemInfo(uint32_t itemId, GItemInfo* info) {
    AnsiString name, description;
    info->Price = 0;
    info->Category = 0;
    info->Skill = 0;
    info->Stats[0] = info->Stats[1] = info->Stats[2] = 0;
    // Loot rows never set this, so each loot item keeps 100 here, as an unknown id does.
    info->Stats[3] = 100;
    info->PreferredSection = 0;
    info->Placeholder = 0;
    info->Reserved = 0;
    if (const EquipmentRow* row = FindEquipment(itemId)) {
        name = row->Name;
        // Rows 49 and 50 have the null description; their text ends with the number of days, 30.
        if (row->Description != nullptr)
            description = row->Description;
        else
            description =
                AnsiString("凭借内置的强力磁铁，可吸附在车内任何隐蔽的角落。开始运作之后，安装该仪器的车辆将不断发射"
                           "定位信号，时间至少持续 ") +
                IntToStr(TrackerDays) + "天。";
        info->Price = row->Price;
        info->Category = row->Category;
        info->Skill = row->Skill;
        info->Stats[0] = row->Stat0;
        info->Stats[1] = row->Stat1;
        info->Stats[2] = row->Stat2;
        info->Stats[3] = row->Stat3;
        info->PreferredSection = row->Section;
    } else if (const LootRow* row = FindLoot(itemId)) {
        name = row->Name;
        description = row->Description;
        info->Price = row->Price;
        info->Category = row->Category;
        info->PreferredSection = row->Section;
        info->Placeholder = row->Placeholder;
        // LootRow has no stat columns, so the damage of bare hands is put in by hand. It lands in
        // Stats[2], where the pistols of the equipment table have 14.
        if (itemId == ItemHands) info->Stats[2] = HandsDamage;
    }
    // The limits come from sizeof, so Name and Description have to remain arrays inside the
    // record; for a pointer, sizeof would give the pointer's own size.
    StrCopyN(info->Name, name, sizeof(info->Name));
    StrCopyN(info->Description, description, sizeof(info->Description));
}

// Every item's record, worked out once: an item is looked up each time one is made or a section is filled
// with placeholders, and its texts never change.
class ItemInfoTable {
public:
    // The highest id is searched for rather than read from the last row, so the rows need not be
    // sorted. With the present tables it is 162, which makes 163 records, from 0 to 162.
    ItemInfoTable() {
        uint32_t last = 0;
        for (const EquipmentRow& row : Equipment) last = std::max(last, row.Id);
        for (const LootRow& row : Loot) last = std::max(last, row.Id);
        rows.resize(last + 1);
        for (uint32_t id = 0; id <= last; ++id) FillItemInfo(id, &rows[id]);
        // One past the highest id is in neither table by construction, so this gives the record of
        // an unknown item. Without the call, Stats[3] would stay 0 instead of the default 100.
        FillItemInfo(last + 1, &none);
    }
    // An id past the end gets the shared record for unknown items, so callers need no test before
    // they use the result.
    const GItemInfo& Of(uint32_t itemId) const { return itemId < rows.size() ? rows[itemId] : none; }

private:
    // Not resized after the constructor, so the references handed out by Of stay valid.
    std::vector<GItemInfo> rows;
    GItemInfo none{};
};

} // namespace

// The table is built at the first call and lives until the program ends, so a caller may hold on
// to the reference. Initialisation of a local static runs only once, even with several threads.
const GItemInfo& ItemInfo(uint32_t itemId) {
    static const ItemInfoTable table;
    return table.Of(itemId);
}

void GetItemInfo(uint32_t itemId, GItemInfo* info) {
    if (info == nullptr) return;
    // The record's padding stays as the caller had it.
    const uint8_t padding1[2] = {info->Padding1[0], info->Padding1[1]};
    const uint8_t padding2 = info->Padding2;
    *info = ItemInfo(itemId);
    // The assignment copied the table's own padding along with the rest, so the saved bytes can go
    // back only after it.
    info->Padding1[0] = padding1[0];
    info->Padding1[1] = padding1[1];
    info->Padding2 = padding2;
}

AnsiString GetItemName(uint32_t itemId) { return ItemInfo(itemId).Name; }

// Each call for one of the varied items draws anew, so two calls for the same item may give
// different names; a caller that needs a steady one has to store the result. The name argument
// matters only for the photographs, where it says who or what is pictured, and an empty one gives
// the bare word for a photograph.
AnsiString GetItemDisplayName(uint32_t itemId, const AnsiString& name) {
    switch (itemId) {
    case ItemBriefcase:
        return RandomOf6("黑色公文包", "黑色皮革公文包", "深色皮革公文包", "商用公文包", "黑色包", "黑漆皮包");
    case ItemWoodenCase: return RandomOf6("木制手提箱", "珠宝盒", "老式手提箱", "镀金手提箱", "珠宝盒", "金属匣子");
    case ItemFolder:
        return RandomOf6("黑色文件夹", "深色真皮文件夹", "黑色真皮文件夹", "商务文件夹", "纸面文件夹", "真皮文件夹");
    case ItemMetalCase:
        return RandomOf6("金属手提箱", "金属盒子", "铝合金手提箱", "铝合金盒子", "银色金属手提箱", "银色金属盒子");
    case ItemCd:
        return RandomOf6("袋装CD光盘", "黄色袋装CD光盘", "珠宝箱内的CD光盘", "数据CD", "箱内的两张CD光盘",
                         "袋装双CD光盘");
    case ItemSculpture: return RandomOf5("古旧的小雕像", "古董小雕像", "石制小雕像", "古旧的石雕", "汉白玉小雕像");
    case ItemFigurine:
        return RandomOf5("金属小雕像", "古董金属雕像", "青铜小雕像", "古旧的青铜小雕像", "漆面青铜小雕像");
    case ItemClassicPainting: return RandomOf4("古典风景画", "风景油画", "风景画", "古典风景油画");
    case ItemOilPainting: return RandomOf4("油画", "古典画", "古典油画", "古旧的图画");
    case ItemCopperJug: return RandomOf4("曲柄铜罐", "旧曲柄铜罐", "古代金属罐", "古董曲柄铜罐");
    case ItemPhotoOfBody: return name.empty() ? AnsiString("照片") : "照片——" + name + "的尸体";
    case ItemPhotoOfCar:
    case ItemPhotoOfBike: return name.empty() ? AnsiString("照片") : "照片——" + name;
    // Any other item has its one fixed name from the table, and no random number is used up.
    default: return GetItemName(itemId);
    }
}

// Searches the equipment only. Categories found just among the loot, such as 23 to 27, give an
// empty string, as does a number no row uses. For category 21 the answer is the name of row 9, the
// first of its kind.
AnsiString GetItemNameByCategory(int32_t category) {
    for (const EquipmentRow& row : Equipment)
        if (row.Category == category) return row.Name;
    return AnsiString();
}

uint32_t GetSectionPlaceholderItem(int32_t section) {
    // The literal 8 is the last index of SectionPlaceholders, so a new section needs a change here
    // as well as in the array. The 0 returned for a number out of range is also the answer for
    // section 0, the bag, so a caller can't tell the two apart.
    if (section < 0 || section > 8) return 0;
    return SectionPlaceholders[section];
}
