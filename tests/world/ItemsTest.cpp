/*
 * Checks the item table through the functions that read it: full records by id, names by category,
 * display names for photos and loot, and the placeholder item of each section. Most tests fetch a
 * record through Info, which dirties the memory first, so a field that GetItemInfo leaves unset
 * shows up as a wrong value. Sample rows are compared field by field, while a sweep over all ids
 * checks the gaps, the zero-filled texts and the set of placeholders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "support/ScriptedRandom.h"
#include "world/Items.h"

namespace {

GItemInfo Info(uint32_t id) {
    GItemInfo info;
    std::memset(&info, 0xAB, sizeof(info)); // every field must be written, whatever was there before
    GetItemInfo(id, &info);
    return info;
}

TEST(ItemTable, SampleRowsFieldByField) {
    struct Case {
        uint32_t id;
        const char* name;
        int32_t price;
        uint8_t category, skill;
        // The fourth stat is not 100 everywhere: row 1 has 55 and row 5 has 3.
        int32_t stats[4];
        uint8_t section, placeholder;
    } cases[] = {
        {1, "贝瑞塔92FS", 1000, 1, 2, {0, 0, 14, 55}, 1, 0},
        {5, "高明-任我行c330", 300, 5, 0, {0, 0, 0, 3}, 4, 0},
        {33, "高级夜视装备", 3000, 7, 3, {10, 70, 0, 100}, 3, 0},
        {62, "环形玻璃切割器", 120, 20, 5, {0, 0, 0, 100}, 3, 0},
        {116, "珠宝", 3000, 25, 0, {0, 0, 0, 100}, 0, 0},
        {138, "双手", 0, 3, 0, {0, 0, 3, 100}, 1, 1},
        {160, "间谍照相机位", 0, 0, 0, {0, 0, 0, 100}, 8, 1},
        {162, "照片", 0, 26, 0, {0, 0, 0, 100}, 0, 0},
    };
    for (const Case& c : cases) {
        GItemInfo info = Info(c.id);
        EXPECT_STREQ(info.Name, c.name) << c.id;
        EXPECT_EQ(info.Price, c.price) << c.id;
        EXPECT_EQ(info.Category, c.category) << c.id;
        EXPECT_EQ(info.Skill, c.skill) << c.id;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(info.Stats[k], c.stats[k]) << c.id << " stat " << k;
        EXPECT_EQ(info.PreferredSection, c.section) << c.id;
        EXPECT_EQ(info.Placeholder, c.placeholder) << c.id;
        EXPECT_EQ(info.Reserved, 0) << c.id;
    }
    EXPECT_STREQ(Info(5).Description,
                 "城市行车指路的好帮手。在装备GPS系统的车辆遭遇追兵时，每回合均有少许机会彻底摆脱敌人的追踪。");
    EXPECT_STREQ(Info(138).Description, "赤手空拳。");
    EXPECT_STREQ(Info(105).Description, "一款女用的钱包。");
}

// A missing id is no error: the record comes back with empty texts and zeros, except that the
// fourth stat is 100. The ids cover zero, the gap between the two blocks, the holes inside the
// second block and numbers past the end.
TEST(ItemTable, IdsWithoutAnEntryGiveTheDefaultRecord) {
    for (uint32_t id : {0u, 63u, 100u, 125u, 130u, 131u, 163u, 999u}) {
        GItemInfo info = Info(id);
        EXPECT_STREQ(info.Name, "") << id;
        EXPECT_STREQ(info.Description, "") << id;
        EXPECT_EQ(info.Price, 0) << id;
        EXPECT_EQ(info.Category, 0) << id;
        EXPECT_EQ(info.Skill, 0) << id;
        EXPECT_EQ(info.Stats[0], 0) << id;
        EXPECT_EQ(info.Stats[1], 0) << id;
        EXPECT_EQ(info.Stats[2], 0) << id;
        EXPECT_EQ(info.Stats[3], 100) << id;
        EXPECT_EQ(info.PreferredSection, 0) << id;
        EXPECT_EQ(info.Placeholder, 0) << id;
        EXPECT_EQ(info.Reserved, 0) << id;
    }
    GetItemInfo(ItemPistolBeretta, nullptr); // nothing to fill: nothing happens
}

TEST(ItemTable, EveryEntryIsNamedAndOnlyTheEightSlotsArePlaceholders) {
    const uint32_t placeholders[] = {138, 139, 140, 156, 157, 158, 159, 160};
    // Runs on to 170 so that the ids just past the last entry, 162, are covered too.
    for (uint32_t id = 0; id <= 170; ++id) {
        GItemInfo info = Info(id);
        // Two blocks, 1 to 62 and 101 to 162, the second with three holes: 121 entries in all.
        bool entry = (id >= 1 && id <= 62) || (id >= 101 && id <= 162 && id != 125 && id != 130 && id != 131);
        EXPECT_EQ(info.Name[0] != 0, entry) << id;
        bool placeholder = std::find(std::begin(placeholders), std::end(placeholders), id) != std::end(placeholders);
        EXPECT_EQ(info.Placeholder, placeholder ? 1 : 0) << id;
        // Both texts end with a zero inside their fields, and the rest of each field is zero-filled.
        size_t n = strnlen(info.Name, sizeof(info.Name));
        ASSERT_LT(n, sizeof(info.Name)) << id;
        // The fill matters for records that are compared or saved as raw bytes, where leftovers
        // behind the text would make equal items differ.
        for (size_t k = n; k < sizeof(info.Name); ++k) ASSERT_EQ(info.Name[k], 0) << id;
        size_t d = strnlen(info.Description, sizeof(info.Description));
        ASSERT_LT(d, sizeof(info.Description)) << id;
        for (size_t k = d; k < sizeof(info.Description); ++k) ASSERT_EQ(info.Description[k], 0) << id;
        // Equipment says what it is, except the two the table leaves bare.
        if (id >= 1 && id <= 62 && id != 15 && id != 36) {
            EXPECT_GT(d, 0u) << id;
        }
    }
}

// A name does not identify an item: 11 and 56 share one but cost 40 and 50. Code that has to tell
// such items apart must use the id.
TEST(ItemTable, TwinsShareTheirNames) {
    GItemInfo a = Info(18), b = Info(19);
    EXPECT_STREQ(a.Name, b.Name);
    EXPECT_EQ(a.Price, b.Price);
    EXPECT_EQ(std::memcmp(a.Stats, b.Stats, sizeof(a.Stats)), 0);
    EXPECT_STREQ(Info(11).Name, Info(56).Name);
    EXPECT_EQ(Info(11).Price, 40);
    EXPECT_EQ(Info(56).Price, 50);
    // The first pair is spelled out in full because the loop takes its element type from it; the
    // others convert to that type.
    for (auto pair : {std::pair{115u, 116u}, {150u, 152u}, {148u, 155u}})
        EXPECT_EQ(GetItemName(pair.first), GetItemName(pair.second));
}

TEST(ItemTable, TrackerTextNamesItsThirtyDays) {
    AnsiString text = Info(49).Description;
    EXPECT_EQ(text, Info(50).Description);
    const AnsiString tail = "时间至少持续 30天。";
    // The sizes are unsigned, so a text shorter than the tail would make the subtraction below
    // wrap round.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// A photo shows what it was taken of, with an extra ending for a body, and falls back to the plain
// name when that text is empty. Other items ignore the text. Some loot draws its name from a list
// on each call.
TEST(ItemNames, DisplayNamesOfLootAndPhotos) {
    EXPECT_EQ(GetItemDisplayName(ItemPhotoOfBody, ""), "照片");
    EXPECT_EQ(GetItemDisplayName(ItemPhotoOfBody, "Big Mike"), "照片——Big Mike的尸体");
    EXPECT_EQ(GetItemDisplayName(ItemPhotoOfCar, "Roadster"), "照片——Roadster");
    EXPECT_EQ(GetItemDisplayName(ItemPhotoOfBike, ""), "照片");
    EXPECT_EQ(GetItemDisplayName(ItemPistolBeretta, "ignored"), "贝瑞塔92FS");
    struct Case {
        uint32_t id;
        // Item 127 gives the same name for draws 1 and 4, so its list of six holds a repeat and
        // the number of draws is not the number of different names.
        int32_t names; // the item's names to draw from
        int32_t draw;
        const char* name;
    } cases[] = {{126, 6, 5, "黑漆皮包"},
                 {127, 6, 1, "珠宝盒"},
                 {127, 6, 4, "珠宝盒"},
                 {142, 5, 4, "汉白玉小雕像"},
                 {146, 4, 0, "曲柄铜罐"}};
    for (const Case& c : cases) {
        ScriptedRandom draws({{"which of the item's names", c.names, c.draw}});
        EXPECT_EQ(GetItemDisplayName(c.id, ""), c.name) << c.id;
    }
}

// A category gives the name of its first equipment item, or an empty text if it has none. Category
// 0 stays empty although the placeholder 160 carries it.
TEST(ItemNames, FirstEquipmentOfACategoryAndSectionPlaceholders) {
    EXPECT_EQ(GetItemNameByCategory(1), "贝瑞塔92FS");
    EXPECT_EQ(GetItemNameByCategory(12), "袖珍GPS跟踪定位仪");
    EXPECT_EQ(GetItemNameByCategory(15), "GPS干扰器");
    EXPECT_EQ(GetItemNameByCategory(13), "高频间谍照相机");
    EXPECT_EQ(GetItemNameByCategory(0), "");
    EXPECT_EQ(GetItemNameByCategory(23), "");
    EXPECT_EQ(GetItemNameByCategory(22), "");
    const uint32_t expected[] = {0, 138, 139, 140, 156, 157, 158, 159, 160};
    for (int32_t s = 0; s < 9; ++s) {
        EXPECT_EQ(GetSectionPlaceholderItem(s), expected[s]) << s;
        // Section 0, the bag, has no placeholder: its 0 means no item, so there is no record to
        // compare.
        if (s > 0) {
            EXPECT_EQ(Info(expected[s]).PreferredSection, s) << s;
        }
    }
    // A section outside 0 to 8 also gives 0 and must not read past the table.
    EXPECT_EQ(GetSectionPlaceholderItem(9), 0u);
    EXPECT_EQ(GetSectionPlaceholderItem(-1), 0u);
}

} // namespace
