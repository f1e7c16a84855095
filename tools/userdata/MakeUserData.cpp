// Writes the game's default user data: the person templates every person of the world is made from, and the
// car models of the streets, the races, the police and the gangs. All use picture id 0, so each row draws its
// picture from the built-in strips by its row number. Every name is invented.
#include <cstdio>
#include <cstring>

#include "world/Persist.h"

namespace {

struct PersonRow {
    const char* Name;
    uint8_t PersonType; // 0 crew member ... 9 street racer
    uint8_t Male;
};

// Rows in this order are rows 1, 2, ... of PersonTemplates.
static const PersonRow PersonRows[] = {
    // 0 crew members: the hero's portraits and the contacts who phone.
    {"托尼·卡维拉", 0, 1},
    {"杰克·莫里斯坦", 0, 1},
    {"雷·布兰克威", 0, 1},
    {"丹尼·奥斯卡洛", 0, 1},
    {"维克多·哈尔森", 0, 1},
    {"萨米·格伦维克", 0, 1},
    {"尼克·费拉蒙", 0, 1},
    {"“老鼠”卢卡", 0, 1},
    {"丽莎·马尔坦", 0, 0},
    {"安娜·维斯特罗", 0, 0},
    {"凯特·德拉维尔", 0, 0},
    {"莫妮卡·兰斯福德", 0, 0},
    {"“猫眼”茱莉", 0, 0},
    {"索菲·阿尔丹", 0, 0},
    {"瑞塔·冯克斯", 0, 0},
    {"艾米·格雷斯通", 0, 0},
    // 1 passers-by
    {"汤姆·贝尔格", 1, 1},
    {"哈里·温斯洛", 1, 1},
    {"乔·佩特洛", 1, 1},
    {"玛丽·霍尔丁", 1, 0},
    {"简·科林伍", 1, 0},
    {"露西·范德堡", 1, 0},
    // 2 car owners
    {"乔治·布拉德维", 2, 1},
    {"弗兰克·米勒顿", 2, 1},
    {"比尔·卡斯特曼", 2, 1},
    {"海伦·斯托克", 2, 0},
    {"南希·威尔福德", 2, 0},
    {"苏珊·奥布莱特", 2, 0},
    // 3 clerks
    {"彼得·凯尔文特", 3, 1},
    {"保罗·德维恩", 3, 1},
    {"琳达·摩尔塞", 3, 0},
    {"艾伦娜·普莱斯科", 3, 0},
    // 4 guards
    {"布鲁诺·卡兹", 4, 1},
    {"伊万·斯托亚诺", 4, 1},
    {"奥托·格拉布", 4, 1},
    {"罗莎·门德维", 4, 0},
    // 5 police officers
    {"迈克·欧特兰", 5, 1},
    {"史蒂夫·兰伯维", 5, 1},
    {"杰瑞·波特菲", 5, 1},
    {"卡拉·德林", 5, 0},
    // 6 senior police officers
    {"哈维·克伦索", 6, 1},
    {"爱德华·莫兰特", 6, 1},
    {"玛格丽特·斯通韦", 6, 0},
    // 7 gangsters
    {"“刀疤”维托", 7, 1},
    {"“大块头”鲍里斯", 7, 1},
    {"里科·班德拉", 7, 1},
    {"“蛇”米凯", 7, 1},
    {"“铁拳”乔伊", 7, 1},
    {"卡门·洛萨维", 7, 0},
    // 8 gang bosses
    {"唐·卡洛·维尔迪尼", 8, 1},
    {"“老爹”萨尔瓦托", 8, 1},
    {"维多利亚·莫雷蒂尼", 8, 0},
    // 9 street racers
    {"“闪电”凯文", 9, 1},
    {"“涡轮”马蒂", 9, 1},
    {"杰西·雷纳克", 9, 0},
    {"凯莉·斯皮德曼", 9, 0},
};

struct CarRow {
    const char* Name;
    uint8_t SetType;   // 0 civilian, 1 racing, 2 police, 3 gang
    uint8_t BodyStyle; // 0 to 19; 12 to 15 cannot be towed, 16 to 19 are two-wheelers and the quad
    uint32_t Seats;
    uint32_t PrimeCost;
    const char* Engine;
    uint32_t Speed;
};

// Rows in this order are rows 1, 2, ... of CarModels.
static const CarRow CarRows[] = {
    // 0 civilian, the cars the streets park: every body style, from scrap at $800 to the dearest car in town at
    // $200,000, which sold stolen fetches about what the best bank robbery takes, so a lucky theft never pays
    // more than the crimes that need planning
    {"Brennic Nano", 0, 2, 2, 800, "0.8升 双缸", 10},
    {"Brennic Pico", 0, 5, 4, 1500, "1.0升 三缸", 20},
    {"Brennic Tessa", 0, 4, 5, 6000, "1.4升 直列四缸", 30},
    {"Caldor Mistral", 0, 4, 5, 14000, "2.0升 直列四缸", 45},
    {"Caldor Mistral Estate", 0, 6, 5, 16000, "2.0升 直列四缸", 42},
    {"Torvane Orca", 0, 2, 4, 22000, "2.5升 V6", 55},
    {"Torvane Lynx", 0, 3, 4, 30000, "3.0升 V6", 60},
    {"Quillan Breeze", 0, 1, 2, 45000, "2.8升 直列六缸", 62},
    {"Fennick Mule", 0, 7, 3, 18000, "2.5升 柴油", 30},
    {"Fennick Ranger", 0, 8, 3, 15000, "3.2升 V6", 38},
    {"Fennick Ranger Long", 0, 9, 3, 19000, "3.2升 V6", 36},
    {"Fennick Ranger Crew", 0, 10, 5, 24000, "4.0升 V8", 40},
    {"Dunmore Highland", 0, 11, 5, 52000, "4.2升 V8", 50},
    {"Oskari Hauler", 0, 12, 2, 35000, "5.9升 柴油", 25},
    {"Oskari Titan", 0, 13, 2, 120000, "12升 柴油", 15},
    {"Solvane Nomad", 0, 14, 4, 90000, "6.8升 V10", 18},
    {"Harrowgate Citybus", 0, 15, 5, 150000, "9升 柴油", 10},
    {"Verrick Cruiser 1200", 0, 16, 2, 12000, "1200cc V型双缸", 55},
    {"Verrick Dart 600", 0, 17, 2, 9000, "600cc 直列四缸", 75},
    {"Verrick Zip 50", 0, 18, 1, 900, "50cc 单缸", 12},
    {"Dunmore Scout", 0, 19, 1, 5000, "450cc 单缸", 35},
    {"Quillan Regent", 0, 4, 5, 95000, "4.4升 V8", 65},
    {"Quillan Sovereign", 0, 4, 5, 140000, "6.0升 V12", 70},
    {"Solvane Aurelia", 0, 0, 2, 200000, "8.0升 W16", 95},
    // 1 racing
    {"Brennic Tessa Sport", 1, 2, 4, 12000, "1.8升 直列四缸", 60},
    {"Caldor Mistral RS", 1, 5, 4, 28000, "2.0升 涡轮增压", 72},
    {"Torvane Lynx GT", 1, 0, 2, 60000, "3.5升 V6 双涡轮", 80},
    {"Quillan Breeze R", 1, 1, 2, 85000, "3.2升 直列六缸", 78},
    {"Solvane Vortex", 1, 0, 2, 250000, "5.2升 V10", 92},
    {"Verrick Dart 1000R", 1, 17, 1, 18000, "1000cc 直列四缸", 90},
    // 2 police
    {"Caldor Interceptor", 2, 4, 5, 30000, "4.6升 V8", 70},
    {"Dunmore Highland Patrol", 2, 11, 5, 55000, "4.2升 V8", 60},
    {"Fennick Mule Transporter", 2, 7, 5, 25000, "2.5升 柴油", 35},
    {"Verrick Cruiser Patrol", 2, 16, 1, 15000, "1200cc V型双缸", 65},
    // 3 gang
    {"Torvane Orca Lowrider", 3, 2, 4, 20000, "5.0升 V8", 50},
    {"Fennick Ranger Custom", 3, 10, 5, 26000, "4.0升 V8", 45},
    {"Dunmore Highland Black", 3, 11, 5, 60000, "4.2升 V8", 55},
    {"Quillan Regent Stretch", 3, 4, 5, 110000, "4.4升 V8", 60},
    {"Verrick Chopper 1400", 3, 16, 2, 14000, "1400cc V型双缸", 60},
};

static_assert(sizeof(PersonRows) / sizeof(PersonRows[0]) <= MaxPersonTemplates);
static_assert(sizeof(CarRows) / sizeof(CarRows[0]) <= MaxCarModels);

bool CopyText(char* field, size_t size, const char* text) {
    size_t n = std::strlen(text);
    if (n >= size) return false;
    std::memcpy(field, text, n);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_userdata OUTPUT\n");
        return 2;
    }
    PersonTemplateCount = 0;
    CarModelCount = 0;
    for (const PersonRow& p : PersonRows) {
        GPersonTemplate& t = PersonTemplates[PersonTemplateCount++];
        if (!CopyText(t.Name, sizeof(t.Name), p.Name)) return 1;
        t.PersonType = p.PersonType;
        t.Male = p.Male;
        if (!IsValidRecord(t)) {
            std::fprintf(stderr, "make_userdata: person row %d is out of range\n", PersonTemplateCount);
            return 1;
        }
    }
    for (const CarRow& c : CarRows) {
        GCarModel& m = CarModels[CarModelCount++];
        if (!CopyText(m.Name, sizeof(m.Name), c.Name) || !CopyText(m.Engine, sizeof(m.Engine), c.Engine)) return 1;
        m.SetType = c.SetType;
        m.BodyStyle = c.BodyStyle;
        m.Seats = c.Seats;
        m.PrimeCost = c.PrimeCost;
        m.Speed = c.Speed;
        if (!IsValidRecord(m)) {
            std::fprintf(stderr, "make_userdata: car row %d is out of range\n", CarModelCount);
            return 1;
        }
    }
    // The game's own writer: the file is what the user-data editor would save.
    return SaveUserData(argv[1]) ? 0 : 1;
}
