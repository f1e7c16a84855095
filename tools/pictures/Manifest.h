// Every picture, strip, sheet, mask and cursor the game loads from its folder "Images": the name, the size,
// how the cells lie, and what each shows. The generator draws from this table and the build's tests check
// the written files against it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Describes image files as plain constant data, with one helper that spells their names.
// GPictureKind says how the pixels and cells of an entry are to be read, GPictureFile holds its
// measurements, and PictureFiles lists the entries. A walk over the files takes each entry, counts
// n from 1 to its Files and passes both to PictureFileName. Nothing here changes at run time, so
// the calls need no order. Drawing code can carry the same sizes as literals of its own, as
// Maps.cpp does, so a size changed here has to be changed there too.
enum class GPictureKind {
    // Does not by itself promise a single cell: assorted.bmp is a Picture of 24 x 12 that holds
    // two 12 x 12 icons. Code that needs the layout must read Cells and CellWidth rather than
    // conclude it from this kind.
    Picture,  // one image
    // The corner pixel sets the key for the whole image, so whatever is drawn there decides what
    // vanishes, and the same colour used inside the subject vanishes with it. CountryMap in
    // Maps.cpp keeps its land and rivers away from the bottom-left corner of map_usa.bmp, which
    // leaves the background colour there.
    Keyed,    // one image drawn with its bottom-left pixel as the transparent colour
    // Carries no colour of its own to show: the weights say how strongly something else is blended
    // at each pixel, from 0 to 255 as a byte allows. A colour picture used with a mask must match
    // it pixel for pixel, as selmap.bmp and selmap_a.bmp do at 46 x 46.
    Mask,     // weights in the blue byte of each pixel
    // Width must equal Cells * CellWidth and Height must equal CellHeight. For arrested.bmp that
    // is 4 * 100 = 400 by 100, and the third frame starts at x = 200. A strip may have a single
    // frame, as cartunings02.bmp does.
    Strip,    // Cells frames of CellWidth x CellHeight side by side
    // The key is looked up per frame, not once per file, so neighbouring frames may have different
    // backgrounds. In persons%02d.bmp the fourth frame starts at x = 3 * 52 = 156, and its key is
    // the pixel at column 156 of the lowest row, 99 counted from the top.
    KeyStrip, // a strip whose every frame has its own bottom-left pixel as the transparent colour
    // The sizes add up the other way from a strip: Height must equal Cells * CellHeight and Width
    // must equal CellWidth. For buttons.bmp that is 35 * 24 = 840, and the third row starts at y =
    // 48. Inserting a row anywhere but at the end moves the rows below it, so whatever picks a
    // glyph by its row number must follow.
    Sheet,    // Cells rows of CellWidth x CellHeight stacked, one button glyph a row
    // The entries of this kind are the ones whose names end in .cur instead of .bmp, so a bitmap
    // reader cannot be used on them.
    Cursor,   // a cursor file
};

// A plain aggregate filled by position: the order of the fields is the order of the columns in
// PictureFiles. Six of them are ints in a row, so swapping two fields, or two values in an entry,
// still compiles and only shows up as wrong sizes. The two pointers refer to string literals,
// which live as long as the program, so a record owns nothing and may be copied freely.
struct GPictureFile {
    // Digits written out are part of the name and are not counted through: end02.bmp is one file
    // with Files = 1.
    const char* Name; // in "Images", with its extension; "%02d" in it stands for the numbers 01 .. Files
    // Decides which rule ties the cell sizes to Width and Height: side by side for the two strip
    // kinds, stacked for a sheet.
    GPictureKind Kind;
    // Pixels of one file, not of a numbered series together: persons%02d.bmp is 520 wide however
    // many files it has.
    int Width;
    int Height;
    // For a sheet this is the width of a whole row, which may hold more than one image: a row of
    // buttons4.bmp is 32 x 16 and carries the normal and the disabled image, 16 pixels each.
    int CellWidth; // strips and sheets; the whole picture otherwise
    // The small strips use 32 here, except the small cars, which use SmallCarHeight. As a strip is
    // one cell high, that constant stands in both the Height and the CellHeight column of their
    // entry.
    int CellHeight;
    // Counts the cells of one file. A numbered series holds Cells * Files in all: 10 * 25 = 250
    // for the persons.
    int Cells; // frames of a strip, rows of a sheet, 1 otherwise
    // One entry covers a series only if its files agree in size and number of cells. The bag items
    // have an entry per file because some of their strips are shorter: bagitems07.bmp has 2 frames
    // where bagitems06.bmp has 10.
    int Files; // how many numbered files the name stands for, 1 when it has no number
    // Where the text gives a range of ids for a strip, the range must be as long as Cells: "items
    // 121-129" goes with 129 - 121 + 1 = 9 frames.
    const char* Shows;
};

using K = GPictureKind;

// Person strips: 250 template rows at most, 10 to a file; car strips: 300 car models at most.
constexpr int PersonStripFiles = 25;
// Shared by the large and the small car strips, so both series grow together: 30 files of 10
// frames give 300. Changing the 10 frames in their entries changes how many files are needed.
constexpr int CarStripFiles = 30;
// Height of a small car frame: copied at (0, 1) onto a 32 x 32 tile, so up to 31 pixels fit.
constexpr int SmallCarHeight = 30;

// The digits in the bag item names follow the ids in tens: item 125 is in file (125 - 1) / 10 + 1
// = 13, frame (125 - 1) % 10 = 4 counted from 0, so at x = 400 in the large strip. The numbering
// has gaps, with no entry for files 08 to 10 and no frame for item 130, so an id must be known to
// exist before this sum is used. Being static in a header, the table is a separate copy in each
// source file that includes it; compare entries by content, not by address.
static const GPictureFile PictureFiles[] = {
    // Skins of the windows.
    {"background.bmp", K::Picture, 800, 620, 800, 620, 1, 1, "paper and leather texture of every skinned window"},
    {"background_crime.bmp", K::Picture, 820, 580, 820, 580, 1, 1, "darker texture of the action screen"},
    {"background_caption.bmp", K::Picture, 800, 20, 800, 20, 1, 1, "caption strip behind window titles"},
    {"assorted.bmp", K::Picture, 24, 12, 12, 12, 2, 1, "gauge icons: leadership, Respect"},
    {"msgboxi.bmp", K::Keyed, 50, 50, 50, 50, 1, 1, "message box: information"},
    {"msgboxe.bmp", K::Keyed, 50, 50, 50, 50, 1, 1, "message box: warning"},
    {"msgboxq.bmp", K::Keyed, 50, 50, 50, 50, 1, 1, "message box: question"},
    // Marks blended over the map, the slots and the panels.
    {"selmap.bmp", K::Picture, 46, 46, 46, 46, 1, 1, "colour of the map-pin selection ring"},
    {"selmap_a.bmp", K::Mask, 46, 46, 46, 46, 1, 1, "shape of the map-pin selection ring"},
    {"sellabel_a.bmp", K::Mask, 124, 22, 124, 22, 1, 1, "highlight of a chosen label"},
    {"selobject_a.bmp", K::Mask, 30, 30, 30, 30, 1, 1, "selection mark of a slot or icon"},
    {"dropobject_a.bmp", K::Mask, 32, 32, 32, 32, 1, 1, "drop-target mark of a slot"},
    {"dragobject_a.bmp", K::Mask, 36, 36, 36, 36, 1, 1, "drag mark around a slot"},
    {"selgroup_a.bmp", K::Mask, 104, 70, 104, 70, 1, 1, "selection mark of a group panel"},
    // Panel backgrounds.
    {"items_bgcar.bmp", K::Picture, 198, 110, 198, 110, 1, 1, "items frame of a car or person: bag and equipment"},
    {"items_bgservplace.bmp", K::Picture, 198, 110, 198, 110, 1, 1, "items frame of a place: 15 slots"},
    {"group_ground.bmp", K::Picture, 106, 72, 106, 72, 1, 1, "group panel: on foot"},
    {"group_house.bmp", K::Picture, 106, 72, 106, 72, 1, 1, "group panel: indoors"},
    {"group_moto.bmp", K::Picture, 106, 72, 106, 72, 1, 1, "group panel: on a two-wheeler"},
    {"group_car.bmp", K::Picture, 106, 72, 106, 72, 1, 1, "group panel: in a car"},
    {"group_road.bmp", K::Picture, 106, 72, 106, 72, 1, 1, "group panel: street"},
    {"group_office.bmp", K::Picture, 106, 72, 106, 72, 1, 1, "group panel: office"},
    // Travel, arrest, title and ends.
    {"liner.bmp", K::Picture, 153, 253, 153, 253, 1, 1, "travel: airliner"},
    {"highway.bmp", K::Picture, 153, 253, 153, 253, 1, 1, "travel: highway"},
    {"aerial.bmp", K::Picture, 153, 253, 153, 253, 1, 1, "travel: city from the air"},
    {"map_usa.bmp", K::Keyed, 312, 206, 312, 206, 1, 1, "map of the country with its seven cities"},
    {"map_world.bmp", K::Picture, 260, 180, 260, 180, 1, 1, "map of the retirement destinations"},
    {"pin_disabled.bmp", K::Keyed, 16, 16, 16, 16, 1, 1, "city pin that cannot be picked"},
    {"pin_focused.bmp", K::Keyed, 16, 16, 16, 16, 1, 1, "chosen city pin"},
    {"pin_unfocused.bmp", K::Keyed, 16, 16, 16, 16, 1, 1, "city pin"},
    {"arrested.bmp", K::Strip, 400, 100, 100, 100, 4, 1, "arrest: arrested, trial, prison, consolation"},
    {"kestranesq.bmp", K::Picture, 150, 150, 150, 150, 1, 1, "title picture"},
    {"kestrane.bmp", K::Picture, 64, 64, 64, 64, 1, 1, "the windows' icon: the title's seal, 32 bits with coverage"},
    {"activities.bmp", K::Strip, 504, 36, 36, 36, 14, 1, "the fourteen turn actions"},
    {"checkbox.bmp", K::Strip, 36, 18, 18, 18, 2, 1, "choice line box: chosen, not chosen"},
    {"nopersonimage.bmp", K::Picture, 100, 100, 100, 100, 1, 1, "placeholder portrait of a new person record"},
    {"nocarimage.bmp", K::Picture, 130, 100, 130, 100, 1, 1, "placeholder of a new car record"},
    {"city%02d.bmp", K::Picture, 360, 360, 360, 360, 1, 7, "city maps 1 to 7"},
    {"end02.bmp", K::Picture, 153, 253, 153, 253, 1, 1, "game over: prison"},
    {"end03.bmp", K::Picture, 153, 253, 153, 253, 1, 1, "game over: retired to a beach"},
    {"end04.bmp", K::Picture, 153, 253, 153, 253, 1, 1, "game over: death"},
    {"end05.bmp", K::Picture, 153, 253, 153, 253, 1, 1, "game over: death, the other"},
    {"end06.bmp", K::Picture, 153, 253, 153, 253, 1, 1, "game over: retired to the mountains"},
    // Persons and cars by template row and car-model row.
    {"persons%02d.bmp", K::KeyStrip, 520, 100, 52, 100, 10, PersonStripFiles, "persons by template row"},
    {"cars%02d.bmp", K::Strip, 1300, 100, 130, 100, 10, CarStripFiles, "cars by car-model row"},
    {"cars%02ds.bmp", K::Strip, 320, SmallCarHeight, 32, SmallCarHeight, 10, CarStripFiles, "cars, small"},
    // Map groups by group kind.
    {"mapgroups01.bmp", K::KeyStrip, 1000, 100, 100, 100, 10, 1, "group kinds 1-10"},
    {"mapgroups01s.bmp", K::KeyStrip, 320, 32, 32, 32, 10, 1, "group kinds 1-10, map pins"},
    {"mapgroups02.bmp", K::KeyStrip, 1000, 100, 100, 100, 10, 1, "group kinds 11-20"},
    {"mapgroups02s.bmp", K::KeyStrip, 320, 32, 32, 32, 10, 1, "group kinds 11-20, map pins"},
    {"mapgroups03.bmp", K::KeyStrip, 200, 100, 100, 100, 2, 1, "group kinds 21-22"},
    {"mapgroups03s.bmp", K::KeyStrip, 64, 32, 32, 32, 2, 1, "group kinds 21-22, map pins"},
    // Bag items by item id.
    {"bagitems01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 1-10"},
    {"bagitems01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 1-10, small"},
    {"bagitems02.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 11-20"},
    {"bagitems02s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 11-20, small"},
    {"bagitems03.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 21-30"},
    {"bagitems03s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 21-30, small"},
    {"bagitems04.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 31-40"},
    {"bagitems04s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 31-40, small"},
    {"bagitems05.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 41-50"},
    {"bagitems05s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 41-50, small"},
    {"bagitems06.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 51-60"},
    {"bagitems06s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 51-60, small"},
    {"bagitems07.bmp", K::Strip, 200, 100, 100, 100, 2, 1, "items 61-62"},
    {"bagitems07s.bmp", K::Strip, 64, 32, 32, 32, 2, 1, "items 61-62, small"},
    {"bagitems11.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 101-110"},
    {"bagitems11s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 101-110, small"},
    {"bagitems12.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 111-120"},
    {"bagitems12s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 111-120, small"},
    {"bagitems13.bmp", K::Strip, 900, 100, 100, 100, 9, 1, "items 121-129"},
    {"bagitems13s.bmp", K::Strip, 288, 32, 32, 32, 9, 1, "items 121-129, small"},
    {"bagitems14.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 131-140"},
    {"bagitems14s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 131-140, small"},
    {"bagitems15.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 141-150"},
    {"bagitems15s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 141-150, small"},
    {"bagitems16.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "items 151-160"},
    {"bagitems16s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "items 151-160, small"},
    {"bagitems17.bmp", K::Strip, 200, 100, 100, 100, 2, 1, "items 161-162"},
    {"bagitems17s.bmp", K::Strip, 64, 32, 32, 32, 2, 1, "items 161-162, small"},
    // Places by variant.
    {"crowds01.bmp", K::Strip, 800, 100, 100, 100, 8, 1, "ATM spots"},
    {"crowds01s.bmp", K::Strip, 256, 32, 32, 32, 8, 1, "ATM spots, small"},
    {"raceareas01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "race areas"},
    {"raceareas01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "race areas, small"},
    {"houses01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "ordinary homes"},
    {"houses01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "ordinary homes, small"},
    {"houses02.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "luxury mansions"},
    {"houses02s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "luxury mansions, small"},
    {"banks01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "banks"},
    {"banks01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "banks, small"},
    {"shops01.bmp", K::Strip, 800, 100, 100, 100, 8, 1, "shopping centres"},
    {"shops01s.bmp", K::Strip, 256, 32, 32, 32, 8, 1, "shopping centres, small"},
    {"gangs01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "local gang bosses 1-10"},
    {"gangs01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "local gang bosses 1-10, small"},
    {"gangs02.bmp", K::Strip, 400, 100, 100, 100, 4, 1, "local gang bosses 11-14"},
    {"gangs02s.bmp", K::Strip, 128, 32, 32, 32, 4, 1, "local gang bosses 11-14, small"},
    {"doctors01.bmp", K::Strip, 700, 100, 100, 100, 7, 1, "surgeons"},
    {"doctors01s.bmp", K::Strip, 224, 32, 32, 32, 7, 1, "surgeons, small"},
    {"stylists01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "personal stylists"},
    {"stylists01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "personal stylists, small"},
    {"repairs01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "car mechanics"},
    {"repairs01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "car mechanics, small"},
    {"forgers01.bmp", K::Strip, 900, 100, 100, 100, 9, 1, "car forgers"},
    {"forgers01s.bmp", K::Strip, 288, 32, 32, 32, 9, 1, "car forgers, small"},
    {"trainings01.bmp", K::Strip, 600, 100, 100, 100, 6, 1, "trainers by skill"},
    {"trainings01s.bmp", K::Strip, 192, 32, 32, 32, 6, 1, "trainers by skill, small"},
    {"stores01.bmp", K::Strip, 700, 100, 100, 100, 7, 1, "underground stores"},
    {"stores01s.bmp", K::Strip, 224, 32, 32, 32, 7, 1, "underground stores, small"},
    {"dealers01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "black-shop dealers"},
    {"dealers01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "black-shop dealers, small"},
    {"bosses01.bmp", K::Strip, 900, 100, 100, 100, 9, 1, "mafia bosses"},
    {"bosses01s.bmp", K::Strip, 288, 32, 32, 32, 9, 1, "mafia bosses, small"},
    {"officials01.bmp", K::Strip, 700, 100, 100, 100, 7, 1, "corrupt police officers"},
    {"officials01s.bmp", K::Strip, 224, 32, 32, 32, 7, 1, "corrupt police officers, small"},
    {"airports01.bmp", K::Strip, 900, 100, 100, 100, 9, 1, "city airports"},
    {"airports01s.bmp", K::Strip, 288, 32, 32, 32, 9, 1, "city airports, small"},
    {"lenders01.bmp", K::Strip, 800, 100, 100, 100, 8, 1, "loan sharks"},
    {"lenders01s.bmp", K::Strip, 256, 32, 32, 32, 8, 1, "loan sharks, small"},
    {"informers01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "informers"},
    {"informers01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "informers, small"},
    // Service pages: tuning parts, car evidence, person features.
    {"cartunings01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "tuning parts 1-10"},
    {"cartunings01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "tuning parts 1-10, small"},
    {"cartunings02.bmp", K::Strip, 100, 100, 100, 100, 1, 1, "tuning part 11"},
    {"cartunings02s.bmp", K::Strip, 32, 32, 32, 32, 1, 1, "tuning part 11, small"},
    {"carads01.bmp", K::Strip, 1000, 100, 100, 100, 10, 1, "car evidence 1-10"},
    {"carads01s.bmp", K::Strip, 320, 32, 32, 32, 10, 1, "car evidence 1-10, small"},
    {"carads02.bmp", K::Strip, 300, 100, 100, 100, 3, 1, "car evidence 11-13"},
    {"carads02s.bmp", K::Strip, 96, 32, 32, 32, 3, 1, "car evidence 11-13, small"},
    {"personads01.bmp", K::Strip, 500, 100, 100, 100, 5, 1, "person features 1-5"},
    {"personads01s.bmp", K::Strip, 160, 32, 32, 32, 5, 1, "person features 1-5, small"},
    // Button-skin sheets, a glyph a row.
    {"buttons.bmp", K::Sheet, 98, 840, 98, 24, 35, 1, "100 x 26 text buttons"},
    {"buttons2.bmp", K::Sheet, 53, 144, 53, 24, 6, 1, "55 x 26 buttons"},
    {"buttons3.bmp", K::Sheet, 106, 76, 106, 38, 2, 1, "the action screen's turn button"},
    {"buttons4.bmp", K::Sheet, 32, 160, 32, 16, 10, 1, "18 x 18 buttons: normal and disabled image"},
    // Glyphs of the buttons that carry their own picture.
    {"glyph_quests.bmp", K::Picture, 24, 24, 24, 24, 1, 1, "main window: quests"},
    {"glyph_contacts.bmp", K::Picture, 24, 24, 24, 24, 1, 1, "main window: contacts"},
    {"glyph_moredebt.bmp", K::Picture, 32, 16, 32, 16, 1, 1, "main window: debts"},
    {"glyph_switch.bmp", K::Picture, 32, 24, 32, 24, 1, 1, "main window: switch city"},
    {"glyph_wait.bmp", K::Picture, 32, 24, 32, 24, 1, 1, "main window: rest today"},
    {"glyph_eventshistory.bmp", K::Picture, 20, 20, 20, 20, 1, 1, "main window: events history"},
    {"glyph_delete.bmp", K::Picture, 16, 24, 16, 24, 1, 1, "object frame: throw away"},
    {"glyph_quest.bmp", K::Picture, 32, 32, 32, 32, 1, 1, "object frame: call the quest giver"},
    {"glyph_persondisguise.bmp", K::Picture, 32, 16, 32, 16, 1, 1, "object frame: disguise the person"},
    {"glyph_cardisguise.bmp", K::Picture, 32, 16, 32, 16, 1, 1, "object frame: disguise the car"},
    {"glyph_cartuning.bmp", K::Picture, 32, 16, 32, 16, 1, 1, "object frame: tune the car"},
    {"glyph_hire.bmp", K::Picture, 98, 24, 98, 24, 1, 1, "contact dialog: hire"},
    {"glyph_ok.bmp", K::Picture, 98, 24, 98, 24, 1, 1, "message box: OK"},
    {"glyph_yes.bmp", K::Picture, 98, 24, 98, 24, 1, 1, "message box: Yes"},
    {"glyph_no.bmp", K::Picture, 98, 24, 98, 24, 1, 1, "message box: No"},
    {"glyph_save.bmp", K::Picture, 98, 24, 98, 24, 1, 1, "user-data editor: save"},
    {"glyph_leftpage.bmp", K::Strip, 48, 24, 24, 24, 2, 1, "back ten: normal and disabled image"},
    {"glyph_left.bmp", K::Strip, 48, 24, 24, 24, 2, 1, "back one: normal and disabled image"},
    {"glyph_right.bmp", K::Strip, 48, 24, 24, 24, 2, 1, "forward one: normal and disabled image"},
    {"glyph_rightpage.bmp", K::Strip, 48, 24, 24, 24, 2, 1, "forward ten: normal and disabled image"},
    // Cursors.
    {"crmain.cur", K::Cursor, 32, 32, 32, 32, 1, 1, "normal cursor"},
    {"crdragone.cur", K::Cursor, 32, 32, 32, 32, 1, 1, "drag over a target that takes the drop"},
    {"crdragmany.cur", K::Cursor, 32, 32, 32, 32, 1, 1, "drag of several things"},
    {"crdragmoney.cur", K::Cursor, 32, 32, 32, 32, 1, 1, "drag of money"},
    {"crdragreject.cur", K::Cursor, 32, 32, 32, 32, 1, 1, "drag over a target that refuses"},
    {"crdragquest.cur", K::Cursor, 32, 32, 32, 32, 1, 1, "drag of a quest"},
};

// The file name of entry e's number n (1-based); the name itself when it has no number.
inline std::string PictureFileName(const GPictureFile& e, int n) {
    // The entry's name is itself the format string, so it may hold one %02d and no other percent
    // sign. With "cars%02ds.bmp" and n = 7 the result is "cars07s.bmp", the s after the d being
    // plain text. Without a conversion n is ignored and the name comes out unchanged. The buffer
    // takes 63 characters and the closing zero; a longer name would be cut off without notice. n
    // is not checked against Files, so the caller keeps it between 1 and Files.
    char name[64];
    std::snprintf(name, sizeof name, e.Name, n);
    return name;
}
