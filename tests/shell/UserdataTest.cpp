/*
 * Tests the user data editor in two layers: first the plain rules for reading numbers, recognising
 * picture names and deleting records, then the dialog itself, driven by clicks and keys. The
 * dialog works on copies of the person and car tables and on pictures staged in memory, and a save
 * carries them to the global tables and the disk. The fixture therefore swaps the tables for empty
 * ones and points the program at a temporary folder, and puts both back afterwards. A test fills
 * the tables, passes its steps to Run, which plays them while the editor is open, and then
 * compares the recorded messages, the tables and the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DialogShots.h"
#include "foundation/Msgbox.h"
#include "rules/GameFolders.h"
#include "shell/Userdata.h"
#include "shell/UserdataRules.h"
#include "support/FileHelpers.h"
#include "support/RecordingSound.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// ---- The rules ----

TEST(UserDataRules, NumbersReadAsTheCLibraryDoesWithoutWrappingRound) {
    // Leading blanks are skipped, reading stops at the first character that is no digit, and a
    // text without digits gives 0. The largest 32-bit value, 2147483647, still reads as itself and
    // the next one is reported as out of range. The long row of zeros before the 5 shows that the
    // value decides this, not the number of digits.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"  42abc", 42},
        {"+5", 5},
        {"-7", -7},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"2147483648", NumberOutOfRange},
        {"4294967346", NumberOutOfRange}, // 2^32 + 50: a plain 32-bit read gives 50
        {"-99999999999", NumberOutOfRange},
        {"00000000000000000000005", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadEditNumber(c.text), c.value) << c.text;
}

TEST(UserDataRules, OnlyTheEditorsOwnPictureNamesAreSwept) {
    // An id of 0 means the name is not one the editor gives. Accepted are four digits from 0001 to
    // 0999, an optional s for the small picture, and a lower-case .bmp with nothing after it.
    struct Case {
        const char* name;
        uint32_t id;
    } cases[] = {
        {"0001.bmp", 1}, {"0999s.bmp", 999}, {"0012s.bmp", 12}, {"0000.bmp", 0},  {"1000.bmp", 0},
        {"12.bmp", 0},   {"00005.bmp", 0},   {"0004x.bmp", 0},  {"0003.BMP", 0},  {"0006.bmp.bak", 0},
        {"a001.bmp", 0}, {"0001s.bmpx", 0},  {"0001.png", 0},   {"notes.txt", 0}, {"-001.bmp", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(OwnPictureId(c.name), c.id) << c.name;
    std::set<AnsiString> names;
    for (const Case& c : cases) names.insert(c.name);
    // Of the three recognised ids, 1 and 12 are in use, which leaves only the small picture of
    // 999. The used set also holds 0, as it would when a record has no picture of its own.
    EXPECT_EQ(PicturesToSweep(names, {0, 1, 12}), (std::set<AnsiString>{"0999s.bmp"}));
}

TEST(UserDataRules, DeleteKeepsEveryOtherRecordOfEveryType) {
    // Rows: 0 A(t0), 1 X(t1), 2 B(t0), 3 C(t0), 4 Y(t2); the type-0 list is rows 0, 2, 3.
    GPersonTemplate table[6] = {};
    // The table has one row more than the five records.
    const char* names[] = {"A", "X", "B", "C", "Y"};
    const uint8_t types[] = {0, 1, 0, 0, 2};
    for (int i = 0; i < 5; ++i) {
        StrCopyN(table[i].Name, names[i], 64);
        table[i].PersonType = types[i];
    }
    int32_t count = 5;
    const int32_t shown[] = {0, 2, 3};
    // Deletes entry 0 of the shown list, which is row 0, A. B then stands in row 0 and C in row 2,
    // the rows their type already held, so X keeps row 1 between them, and Y moves up from row 4
    // to row 3. Simply closing the gap would give X, B, C, Y instead.
    DeleteShownRecord(table, count, shown, 3, 0);
    ASSERT_EQ(count, 4);
    std::vector<std::string> left;
    for (int i = 0; i < count; ++i) left.push_back(table[i].Name);
    EXPECT_EQ(left, (std::vector<std::string>{"B", "X", "C", "Y"}));
    // The row freed at the end must be blank, not a second copy of Y.
    EXPECT_EQ(table[4].Name[0], 0);
}

// ---- The editor, through the driver ----

class UserDataEditorTest : public ::testing::Test {
protected:
    TempFolder folder;
    AnsiString savedFolder;
    // Copies of the whole tables, not just the rows in use, taken at construction before SetUp
    // empties them.
    std::vector<GPersonTemplate> savedPersons{PersonTemplates, PersonTemplates + MaxPersonTemplates};
    std::vector<GCarModel> savedCars{CarModels, CarModels + MaxCarModels};
    int32_t savedPersonCount = PersonTemplateCount, savedCarCount = CarModelCount;
    bool savedLoaded = UserDataLoaded;
    std::unique_ptr<TDriver> driver;
    std::unique_ptr<RecordingSoundManager> sounds;
    std::vector<AnsiString> messages;
    std::vector<AnsiString> captions; // of the same boxes
    int answer = IDNO;                // to the close question
    // Handles any modal window that is neither the editor nor a message box; when it is not set,
    // such a window is left unanswered.
    std::function<void(TForm* box)> onFileBox;

    void SetUp() override {
        savedFolder = AppFolder;
        // The target is made absolute because a relative link would be resolved from the temporary
        // folder. The test has to run where an Images folder exists.
        fs::create_directory_symlink(fs::absolute("Images"), folder.Path + "Images");
        // A real folder, unlike Images, so whatever the editor writes or deletes stays inside the
        // temporary one.
        fs::create_directory(folder.Path + "UserData");
        UseGameFolders(folder.Path);
        // Stands for a good load; with false a save would not delete unused pictures.
        UserDataLoaded = true;
        std::fill(PersonTemplates, PersonTemplates + MaxPersonTemplates, GPersonTemplate{});
        std::fill(CarModels, CarModels + MaxCarModels, GCarModel{});
        PersonTemplateCount = CarModelCount = 0;
        driver = std::make_unique<TDriver>();
        sounds = std::make_unique<RecordingSoundManager>();
    }
    void TearDown() override {
        // Released in the reverse order of their making, and before the globals they worked with
        // are put back.
        sounds.reset();
        driver.reset();
        UseGameFolders(savedFolder);
        UserDataLoaded = savedLoaded;
        std::copy(savedPersons.begin(), savedPersons.end(), PersonTemplates);
        std::copy(savedCars.begin(), savedCars.end(), CarModels);
        PersonTemplateCount = savedPersonCount, CarModelCount = savedCarCount;
    }

    // Appends a record to the global table, so it must run before the editor opens and takes its
    // copy. A picture id of 0 makes it one of the game's own records, which can be renamed but not
    // deleted or given a picture; any other id makes it the player's.
    static void AddPerson(const char* name, uint8_t type, uint32_t picture = 0) {
        GPersonTemplate& t = PersonTemplates[PersonTemplateCount++];
        t = GPersonTemplate{};
        StrCopyN(t.Name, name, sizeof(t.Name));
        t.PersonType = type;
        t.Male = 1;
        t.PictureId = picture;
    }
    // Works as AddPerson does. The values lie within the limits a save checks, such as 1 to 5
    // seats and a speed of 0 to 100, so a test meets a refusal only for the field it spoils.
    static void AddCar(const char* name, uint8_t type, uint32_t picture = 0) {
        GCarModel& m = CarModels[CarModelCount++];
        m = GCarModel{};
        StrCopyN(m.Name, name, sizeof(m.Name));
        m.SetType = type;
        m.BodyStyle = 1;
        m.Seats = 4;
        m.Speed = 50;
        m.PrimeCost = 12000;
        StrCopyN(m.Engine, "V6", sizeof(m.Engine));
        m.PictureId = picture;
    }
    AnsiString UserFile(const char* name) const { return folder.Path + "UserData/" + name; }
    void PutPicture(const char* name, int w, int h, TColor colour) const {
        TBitmap b;
        b.SetSize(w, h);
        b.Canvas()->Brush.Color = colour;
        b.Canvas()->FillRect(Rect(0, 0, w, h));
        // A name that begins with a slash is taken as a full path; any other goes into the
        // UserData folder.
        ASSERT_TRUE(b.SaveToFile(name[0] == '/' ? AnsiString(name) : UserFile(name)));
    }

    // Clicks apart in time, so two on one control are never a double click.
    void Click(TControl* c) {
        driver->Advance(600);
        driver->Click(c);
    }
    // Replaces an edit's text as the player does: select everything, then type (or delete).
    void TypeInto(TEdit* e, const AnsiString& text) {
        // Keys go to the focused control, so the focus has to be set before anything is typed.
        e->SetFocus();
        e->SelectAll();
        // Typing an empty text would leave the selected one standing, so it is deleted by key.
        if (text.empty())
            driver->Key(VK_DELETE);
        else
            driver->Type(text);
    }

    // Opens the editor (mode 1 persons, 2 cars) and runs the steps, one each time the editor waits for
    // input, so a close asked for in one step is handled before the next; message boxes are recorded and
    // answered (OK, or `answer` to a question), the file box goes to onFileBox. After the last step the
    // editor is closed with Esc.
    int Run(TfrmUserData& form, int mode, int type, int start, std::vector<std::function<void()>> steps) {
        size_t next = 0;
        driver->OnModal = [&](TForm* modal) {
            // Message boxes can open while a step is still running, so they are told apart first
            // and do not use up a step.
            if (modal == frmMsgBox) {
                messages.push_back(frmMsgBox->Text());
                captions.push_back(frmMsgBox->Caption);
                bool question = frmMsgBox->btnYes->Visible;
                driver->Click(question ? (answer == IDYES ? frmMsgBox->btnYes : frmMsgBox->btnNo) : frmMsgBox->btnOk);
                return;
            }
            if (modal != &form) {
                if (onFileBox) onFileBox(modal);
                return;
            }
            if (next < steps.size()) {
                // The index moves on before the step runs, so a step is started only once.
                steps[next++]();
                return;
            }
            // Esc is sent again whenever the editor still waits for input. A script must therefore
            // leave it able to close: unchanged, answered with No, or with records that pass the
            // check. Otherwise Run does not return.
            driver->Key(VK_ESCAPE);
        };
        return mode == 1 ? form.EditPersons(type, start) : form.EditCars(type, start);
    }
    // For scripts that need no return to the editor's loop between their actions.
    int Run(TfrmUserData& form, int mode, int type, int start, std::function<void()> script) {
        return Run(form, mode, type, start, std::vector<std::function<void()>>{std::move(script)});
    }
};

TEST_F(UserDataEditorTest, OpensAtTheAskedRecordAndBrowsesWithinItsType) {
    // P0 to P11 and Mine are type 0, which gives 13 shown records. Mine is the last of them, at
    // index 12, although X stands before it in the table.
    for (int i = 0; i < 12; ++i) AddPerson(("P" + IntToStr(i)).c_str(), 0);
    AddPerson("X", 1);
    AddPerson("Mine", 0, 7);
    // A start of -1 asks for no particular record and opens the first one.
    for (int start : {-1, 2}) {
        TfrmUserData form(nullptr);
        Run(form, 1, 0, start, [&] {
            EXPECT_EQ(frmUserData, &form);
            EXPECT_EQ(form.Caption, "浏览/编辑 角色");
            EXPECT_EQ(form.Current, start < 0 ? 0 : start);
            EXPECT_EQ(form.ShownCount, 13);
            EXPECT_EQ(form.lblPicture->Caption, "图片: " + IntToStr(form.Current + 1) + " (总共13)");
            EXPECT_EQ(form.edName->Text, "P" + IntToStr(form.Current));
            EXPECT_EQ(form.btnLeft->Enabled, start > 0);
            EXPECT_TRUE(form.btnRightPage->Enabled);
            EXPECT_FALSE(form.edSpeed->Visible);
            EXPECT_FALSE(form.comboBodyStyle->Visible);
            // The game's own records can be renamed but neither deleted nor given a picture.
            EXPECT_FALSE(form.btnDelete->Visible);
            EXPECT_FALSE(form.btnPick->Visible);
            EXPECT_EQ(form.lblInfoType->Caption, "该条目由游戏程序创建，图片无法更改，也不能删除。");
            EXPECT_FALSE(form.btnOk->Enabled);
        });
    }
    // The old recorder is released before the next is built; a plain assignment would have both
    // alive for a moment.
    sounds.reset();
    sounds = std::make_unique<RecordingSoundManager>();
    TfrmUserData form(nullptr);
    Run(form, 1, 0, -1, [&] {
        // A page is ten records and stops at the ends: 0 goes to 10, then to 12 and not 20. On the
        // way back 12 steps to 11, then a page left gives 1, and the next gives 0.
        Click(form.btnRightPage);
        EXPECT_EQ(form.Current, 10);
        Click(form.btnRightPage);
        EXPECT_EQ(form.Current, 12);
        EXPECT_FALSE(form.btnRight->Enabled);
        EXPECT_EQ(form.edName->Text, "Mine");
        EXPECT_TRUE(form.btnDelete->Visible);
        EXPECT_TRUE(form.btnPick->Visible);
        EXPECT_EQ(form.lblInfoType->Caption, "该条目由玩家自行创建，可自由编辑或删除。");
        Click(form.btnLeft);
        EXPECT_EQ(form.Current, 11);
        Click(form.btnLeftPage);
        EXPECT_EQ(form.Current, 1);
        Click(form.btnLeftPage);
        EXPECT_EQ(form.Current, 0);
        // The type filter by keys: type 1 has one record, type 2 none.
        form.comboType->SetFocus();
        driver->Key(VK_DOWN);
        EXPECT_EQ(form.ShownCount, 1);
        EXPECT_EQ(form.edName->Text, "X");
        driver->Key(VK_DOWN);
        // With no record to show, the edit fields, the picture and the delete button must all
        // disappear.
        EXPECT_EQ(form.ShownCount, 0);
        EXPECT_EQ(form.lblPicture->Caption, "图片: 0 (总共0)");
        EXPECT_FALSE(form.edName->Visible);
        EXPECT_FALSE(form.imgObject->Visible);
        EXPECT_FALSE(form.btnDelete->Visible);
        Click(form.btnRight); // nothing to move to, still the sound
        EXPECT_FALSE(form.IsModified());
        driver->Key(VK_ESCAPE);
    });
    // Five steps, one sound each, and the closing sound; no question after only browsing.
    EXPECT_EQ(sounds->Played, (std::vector<int>{23, 24}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(UserDataEditorTest, AddAtAndBelowTheLimits) {
    struct Case {
        const char* name;
        int mode;
        int records;
        const char* refusal;
    } cases[] = {
        {"249 persons take one more", 1, 249, nullptr},
        {"250 persons are the most", 1, 250, "角色人数上限为250名，无法增加新的角色了。"},
        {"299 cars take one more", 2, 299, nullptr},
        {"300 cars are the most", 2, 300, "车辆种类上限为300种，无法增加新车型了。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        captions.clear();
        std::fill(PersonTemplates, PersonTemplates + MaxPersonTemplates, GPersonTemplate{});
        std::fill(CarModels, CarModels + MaxCarModels, GCarModel{});
        PersonTemplateCount = CarModelCount = 0;
        // The existing records are all of type 0, while the editor is opened on type 3. The limit
        // must therefore count the whole table, not just the shown type.
        for (int i = 0; i < c.records; ++i) c.mode == 1 ? AddPerson("P", 0) : AddCar("C", 0);
        TfrmUserData form(nullptr);
        Run(form, c.mode, 3, -1, [&] {
            Click(form.btnAdd);
            // The editor's own count is read, as the global one stays unchanged until a save.
            int32_t count = c.mode == 1 ? form.EditedPersonCount : form.EditedCarCount;
            EXPECT_EQ(count, c.refusal ? c.records : c.records + 1);
            if (!c.refusal) {
                // The new record shows, of the chosen type, with a picture of its own.
                EXPECT_EQ(form.ShownCount, 1);
                EXPECT_TRUE(form.btnDelete->Visible);
                EXPECT_TRUE(form.btnOk->Enabled);
                EXPECT_TRUE(form.lblSaveWarning->Visible);
                if (c.mode == 1) {
                    // The new record is appended, so its index equals the number of records there
                    // were before.
                    const GPersonTemplate& t = form.EditedPersons[c.records];
                    EXPECT_EQ(t.PersonType, 3);
                    EXPECT_EQ(t.Male, 1);
                    // None of the existing records has a picture and the folder holds no picture
                    // file, so the first id, 1, is free.
                    EXPECT_EQ(t.PictureId, 1u);
                    EXPECT_TRUE(form.cbIsMale->Checked);
                } else {
                    // A new car starts with 5 seats and body style 4, and with speed, price and
                    // engine empty.
                    const GCarModel& m = form.EditedCars[c.records];
                    EXPECT_EQ(m.SetType, 3);
                    EXPECT_EQ(m.BodyStyle, 4);
                    EXPECT_EQ(m.Seats, 5u);
                    EXPECT_EQ(m.Speed, 0u);
                    EXPECT_EQ(m.PrimeCost, 0u);
                    EXPECT_EQ(m.Engine[0], 0);
                    EXPECT_EQ(form.edSeatsCount->Text, "5");
                    EXPECT_EQ(form.comboBodyStyle->ItemIndex, 4);
                }
            }
            form.SetModified(false); // leave without the question
            driver->Key(VK_ESCAPE);
        });
        EXPECT_EQ(messages, c.refusal ? std::vector<AnsiString>{c.refusal} : std::vector<AnsiString>{});
        EXPECT_EQ(captions, std::vector<AnsiString>(messages.size(), "Kestrane Ⅵ"));
        // Nothing was saved, so nothing was written.
        EXPECT_FALSE(FileExists(UserFile("0001.bmp")));
    }
}

// Every record is checked, of every type; each case types one field of the shown car (or names a record
// of another type) and saves.
TEST_F(UserDataEditorTest, SaveChecksEveryRecord) {
    struct Case {
        const char* name;
        int mode;
        const char* field; // edit of the shown record, or "other" for a record of another type
        const char* text;
        const char* refusal; // null: saved
        int type;            // the type shown when the refusal appears
    } cases[] = {
        {"person without a name", 1, "edName", "", "无效的角色姓名。", 0},
        {"person named in blanks", 1, "edName", " \t ", "无效的角色姓名。", 0},
        {"a hidden person without a name", 1, "other", "", "无效的角色姓名。", 4},
        {"person named", 1, "edName", " 阿强 ", nullptr, 0},
        {"car without a name", 2, "edName", "", "无效的车辆名称。", 0},
        {"speed 101", 2, "edSpeed", "101", "无效的速度参数，速度的范围为0～100。", 0},
        {"speed -1", 2, "edSpeed", "-1", "无效的速度参数，速度的范围为0～100。", 0},
        {"speed past 32 bits", 2, "edSpeed", "4294967346", "无效的速度参数，速度的范围为0～100。", 0},
        {"empty speed reads 0", 2, "edSpeed", "", nullptr, 0},
        {"speed 100", 2, "edSpeed", "100", nullptr, 0},
        {"seats 6", 2, "edSeatsCount", "6", "车内乘员数的范围为1～5.", 0},
        {"seats 0", 2, "edSeatsCount", "0", "车内乘员数的范围为1～5.", 0},
        {"seats 1", 2, "edSeatsCount", "1", nullptr, 0},
        {"negative prime cost", 2, "edPrimeCost", "-5", "参考价格的范围为$0～$99,999,999。", 0},
        {"prime cost past 32 bits", 2, "edPrimeCost", "99999999999", "参考价格的范围为$0～$99,999,999。", 0},
        {"a hidden car without a name", 2, "other", "", "无效的车辆名称。", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Earlier cases that saved have left this file behind; it must go, since its presence is
        // what later tells whether this case was saved.
        fs::remove(GetUserDataFileName());
        std::fill(PersonTemplates, PersonTemplates + MaxPersonTemplates, GPersonTemplate{});
        std::fill(CarModels, CarModels + MaxCarModels, GCarModel{});
        PersonTemplateCount = CarModelCount = 0;
        // These types match the ones the table expects to see shown after a refusal of a hidden
        // record.
        int otherType = c.mode == 1 ? 4 : 2;
        c.mode == 1 ? AddPerson("A", 0) : AddCar("A", 0);
        c.mode == 1 ? AddPerson("B", 0) : AddCar("B", 0);
        c.mode == 1 ? AddPerson(c.field == std::string("other") ? "" : "Z", otherType)
                    : AddCar(c.field == std::string("other") ? "" : "Z", otherType);
        TfrmUserData form(nullptr);
        // Start 1 opens B, row 1. The record of the other type is row 2 and out of sight until the
        // refusal brings it up.
        Run(form, c.mode, 0, 1, [&] {
            if (c.field != std::string("other")) TypeInto(driver->Find<TEdit>(&form, c.field), c.text);
            // Nothing is typed in these cases, so the form is marked as changed by hand; OK is
            // disabled on an unchanged form.
            if (c.field == std::string("other")) form.SetModified(true);
            Click(form.btnOk);
            EXPECT_EQ(form.comboType->ItemIndex, c.type);
            if (c.refusal) {
                // A refusal leads the player to the fault: it switches the type if needed, shows
                // the faulty record, which is row 2 for the hidden one and row 1 otherwise, and
                // puts the focus in the field to correct.
                EXPECT_EQ(form.Shown[form.Current], c.field == std::string("other") ? 2 : 1);
                TControl* focus = form.ActiveControl();
                EXPECT_EQ(focus ? focus->Name : AnsiString(), c.field == std::string("other") ? "edName" : c.field);
                EXPECT_TRUE(form.btnOk->Enabled);
            } else {
                EXPECT_FALSE(form.btnOk->Enabled);
                EXPECT_FALSE(form.lblSaveWarning->Visible);
            }
            // Drops the change, so that Esc closes a refused form without the save question.
            form.SetModified(false);
            driver->Key(VK_ESCAPE);
        });
        EXPECT_EQ(messages, c.refusal ? std::vector<AnsiString>{c.refusal} : std::vector<AnsiString>{});
        EXPECT_EQ(FileExists(GetUserDataFileName()), c.refusal == nullptr);
        if (!c.refusal && c.mode == 2 && c.field == std::string("edSpeed")) {
            // Row 1 is the edited car: an empty text is stored as 0 and "100" as 100.
            EXPECT_EQ(CarModels[1].Speed, static_cast<uint32_t>(ReadEditNumber(c.text)));
        }
        if (!c.refusal && c.mode == 1) {
            // A name of blanks alone is refused, but blanks around a real name are kept as typed.
            EXPECT_STREQ(PersonTemplates[1].Name, " 阿强 ");
        }
    }
}

TEST_F(UserDataEditorTest, NewPicturesAreWrittenOnlyBySaveAndNeverTakeAUsedId) {
    // Id 1 is a person's whose file went missing, 2 a stray file, 3 a car's (the other table): 4 is free.
    AddPerson("Old", 0, 1);
    PutPicture("0002.bmp", 10, 10, clRed);
    AddCar("Car", 0, 3);
    // The pass without saving comes first. It leaves no trace, so the second pass finds id 4 free
    // again; a save would have taken it and deleted the stray file of id 2.
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "closed without saving");
        messages.clear();
        answer = save ? IDYES : IDNO;
        TfrmUserData form(nullptr);
        Run(form, 1, 0, -1, [&] {
            Click(form.btnAdd);
            ASSERT_EQ(form.EditedPersonCount, 2);
            EXPECT_EQ(form.EditedPersons[1].PictureId, 4u);
            // Until the save the new picture exists only in the editor's memory, and no file may
            // appear.
            ASSERT_NE(form.StagedPicture(4, false), nullptr);
            EXPECT_FALSE(FileExists(UserFile("0004.bmp")));
            TypeInto(form.edName, "阿强");
            driver->Key(VK_ESCAPE);
        });
        EXPECT_EQ(messages, std::vector<AnsiString>{"在退出编辑器之前保存更改么？"});
        EXPECT_EQ(FileExists(UserFile("0004.bmp")), save);
        EXPECT_EQ(FileExists(UserFile("0004s.bmp")), save);
        EXPECT_EQ(PersonTemplateCount, save ? 2 : 1);
    }
    // The last pass saved, so both files exist: a large one of 100 by 100 for a person and a small
    // one of 32 by 32.
    TBitmap large, small;
    ASSERT_TRUE(large.LoadFromFile(UserFile("0004.bmp")));
    ASSERT_TRUE(small.LoadFromFile(UserFile("0004s.bmp")));
    EXPECT_EQ(large.Width(), 100);
    EXPECT_EQ(large.Height(), 100);
    EXPECT_EQ(small.Width(), 32);
    EXPECT_EQ(small.Height(), 32);
    // The stray file of id 2 is the editor's kind and unused: the save swept it.
    EXPECT_FALSE(FileExists(UserFile("0002.bmp")));
}

// A picked picture replaces the record's picture only when saved; a file that is no bitmap changes no picture,
// though the pick still counts as a change to save.
TEST_F(UserDataEditorTest, PickedPicturesAreStretchedAndKeptUntilSave) {
    struct Case {
        const char* name;
        int mode;
        const char* file;
        bool save;
        // Sizes of the large and the small file, which do not depend on the picked picture. The
        // small car picture is 32 wide and 25 high, since 32 * 100 / 130 is about 24.6.
        int w, h, sw, sh;
    } cases[] = {
        {"person, no at the question", 1, "big.bmp", false, 100, 100, 32, 32},
        {"person, saved", 1, "big.bmp", true, 100, 100, 32, 32},
        {"car, saved", 2, "big.bmp", true, 130, 100, 32, 25},
        {"not a bitmap", 1, "bad.bmp", false, 100, 100, 32, 32},
    };
    TempFolder pictures;
    PutPicture((pictures.Path + "big.bmp").c_str(), 400, 300, clRed);
    // Starts with the two letters of a bitmap file but ends after five bytes, so it passes for a
    // bitmap only at first sight.
    WriteFileBytes(pictures.Path + "bad.bmp", {'B', 'M', 1, 2, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answer = c.save ? IDYES : IDNO;
        std::fill(PersonTemplates, PersonTemplates + MaxPersonTemplates, GPersonTemplate{});
        std::fill(CarModels, CarModels + MaxCarModels, GCarModel{});
        PersonTemplateCount = CarModelCount = 0;
        // An id other than 0 makes the record the player's own, without which the pick button
        // would be hidden.
        c.mode == 1 ? AddPerson("Mine", 0, 5) : AddCar("Mine", 0, 5);
        // The stored files are blue and the picked picture is red, so the colour of a pixel tells
        // later which of them is on disk.
        PutPicture("0005.bmp", c.w, c.h, clBlue);
        PutPicture("0005s.bmp", c.sw, c.sh, clBlue);
        std::vector<uint8_t> before = ReadFileBytes(UserFile("0005.bmp"));
        bool bad = c.file == std::string("bad.bmp");
        onFileBox = [&](TForm* box) {
            auto* name = driver->Find<TEdit>(box, "edFileName");
            name->SetText(pictures.Path + c.file);
            driver->Click(driver->Find<TSpeedButton>(box, "btnOk"));
        };
        TfrmUserData form(nullptr);
        Run(form, c.mode, 0, -1, [&] {
            Click(form.btnPick);
            // An unreadable file stages nothing, so the record keeps the picture it had.
            EXPECT_EQ(form.StagedPicture(5, false) != nullptr, !bad);
            EXPECT_TRUE(form.btnOk->Enabled);
            EXPECT_EQ(ReadFileBytes(UserFile("0005.bmp")), before);
            // The preview shows the picked picture at once.
            if (!bad) {
                EXPECT_EQ(form.imgObject->Picture->Bitmap()->Canvas()->Pixels(50, 50), clRed);
            } else {
                SaveDialogShot(*driver, &form, "userdata-unreadable-pick");
            }
            driver->Key(VK_ESCAPE);
        });
        // The unreadable pick gives two messages: the failure itself, then the save question, as
        // the form counts as changed.
        if (bad)
            EXPECT_EQ(messages, (std::vector<AnsiString>{"无法读取" + pictures.Path + "bad.bmp.",
                                                         "在退出编辑器之前保存更改么？"}));
        else
            EXPECT_EQ(messages, std::vector<AnsiString>{"在退出编辑器之前保存更改么？"});
        EXPECT_EQ(ReadFileBytes(UserFile("0005.bmp")) == before, !c.save);
        TBitmap large, small;
        ASSERT_TRUE(large.LoadFromFile(UserFile("0005.bmp")));
        ASSERT_TRUE(small.LoadFromFile(UserFile("0005s.bmp")));
        EXPECT_EQ(large.Width(), c.w);
        EXPECT_EQ(large.Height(), c.h);
        EXPECT_EQ(small.Width(), c.sw);
        EXPECT_EQ(small.Height(), c.sh);
        // The points lie inside both kinds of picture: x is 50 for a person and 65 for a car, and
        // 16, 12 fits into 32 by 25.
        EXPECT_EQ(large.Canvas()->Pixels(c.w / 2, 50), c.save ? clRed : clBlue);
        EXPECT_EQ(small.Canvas()->Pixels(16, 12), c.save ? clRed : clBlue);
    }
}

// A save deletes the editor's own pictures that no record uses, and only those; never after a failed load.
TEST_F(UserDataEditorTest, SweepDeletesOnlyUnusedPicturesOfItsOwnNaming) {
    // Id 1 belongs to a person and id 9 to a car, so the save has to look at both tables even
    // though only the persons are being edited.
    const char* used[] = {"0001.bmp", "0001s.bmp", "0009.bmp", "0009s.bmp"};
    const char* unused[] = {"0002.bmp", "0002s.bmp", "0005s.bmp"};
    const char* foreign[] = {"0003.BMP", "0004x.bmp", "12.bmp",       "00005.bmp",
                             "0000.bmp", "1234.bmp",  "0006.bmp.bak", "notes.txt"};
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "after a good load" : "after a failed load");
        // After a failed load the tables may lack records whose pictures are still in the folder,
        // so the save deletes no picture then.
        UserDataLoaded = loaded;
        std::fill(PersonTemplates, PersonTemplates + MaxPersonTemplates, GPersonTemplate{});
        std::fill(CarModels, CarModels + MaxCarModels, GCarModel{});
        PersonTemplateCount = CarModelCount = 0;
        AddPerson("Mine", 0, 1);
        AddCar("Mine", 0, 9);
        for (const char* n : used) PutPicture(n, 4, 4, clBlue);
        for (const char* n : unused) PutPicture(n, 4, 4, clBlue);
        for (const char* n : foreign) WriteFileBytes(UserFile(n), {1, 2, 3});
        // The name fits the editor's pattern and no record uses id 7, yet it is a directory and
        // must stay. On the second pass it already exists, which create_directory accepts.
        fs::create_directory(UserFile("0007.bmp"));
        TfrmUserData form(nullptr);
        Run(form, 1, 0, -1, [&] {
            // A change is needed before the save, as OK is disabled on an untouched form.
            TypeInto(form.edName, "Renamed");
            Click(form.btnOk);
            driver->Key(VK_ESCAPE);
        });
        EXPECT_TRUE(messages.empty());
        EXPECT_STREQ(PersonTemplates[0].Name, "Renamed");
        for (const char* n : used) EXPECT_TRUE(FileExists(UserFile(n))) << n;
        // The unused files survive exactly when the load had failed.
        for (const char* n : unused) EXPECT_EQ(FileExists(UserFile(n)), !loaded) << n;
        for (const char* n : foreign) EXPECT_TRUE(FileExists(UserFile(n))) << n;
        EXPECT_TRUE(fs::is_directory(UserFile("0007.bmp")));
    }
}

TEST_F(UserDataEditorTest, DeleteKeepsRecordsOfOtherTypesAndItsFilesGoAtTheSave) {
    AddPerson("A", 0, 1);
    AddPerson("B", 0, 2);
    AddPerson("X", 1);
    for (const char* n : {"0001.bmp", "0001s.bmp", "0002.bmp", "0002s.bmp"}) PutPicture(n, 4, 4, clBlue);
    answer = IDYES;
    TfrmUserData form(nullptr);
    Run(form, 1, 0, 0, [&] {
        // A is row 0. Once it is deleted, B takes its row and X stays in row 1, so the editor
        // shows B as the only record of type 0.
        Click(form.btnDelete);
        EXPECT_EQ(form.EditedPersonCount, 2);
        EXPECT_EQ(form.ShownCount, 1);
        EXPECT_EQ(form.edName->Text, "B");
        // The deletion is still open to being dropped, so the file must remain until the save.
        EXPECT_TRUE(FileExists(UserFile("0001.bmp")));
        // The question on closing is answered with Yes, and that save removes both files of id 1.
        driver->Key(VK_ESCAPE);
    });
    ASSERT_EQ(PersonTemplateCount, 2);
    EXPECT_STREQ(PersonTemplates[0].Name, "B");
    EXPECT_EQ(PersonTemplates[0].PictureId, 2u);
    EXPECT_STREQ(PersonTemplates[1].Name, "X");
    EXPECT_EQ(PersonTemplates[1].PersonType, 1);
    EXPECT_FALSE(FileExists(UserFile("0001.bmp")));
    EXPECT_FALSE(FileExists(UserFile("0001s.bmp")));
    EXPECT_TRUE(FileExists(UserFile("0002.bmp")));
}

TEST_F(UserDataEditorTest, TheCloseQuestionComesOnlyAfterAChange) {
    struct Case {
        const char* name;
        bool type;
        int answer;
        bool badName; // the typed name cannot be saved: Yes keeps the editor open
        bool saved;
    } cases[] = {
        {"browsing only", false, IDYES, false, false},
        {"typed, no", true, IDNO, false, false},
        {"typed, yes", true, IDYES, false, true},
        {"typed a bad name, yes stays open", true, IDYES, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        captions.clear();
        fs::remove(GetUserDataFileName());
        // Setting the count to 0 is enough here, because AddPerson clears the row it takes.
        PersonTemplateCount = 0;
        AddPerson("A", 0);
        answer = c.answer;
        TfrmUserData form(nullptr);
        int closes = 0;
        // With the bad name, Esc brings the question, Yes tries to save, the name is refused and
        // the editor stays open. The wait for input that follows then runs the second step.
        std::vector<std::function<void()>> steps = {[&] {
            if (c.type) TypeInto(form.edName, c.badName ? " " : "B");
            driver->Key(VK_ESCAPE);
            ++closes;
        }};
        if (c.badName)
            steps.push_back([&] {
                // Still open: the refusal was shown; this time leave without saving.
                EXPECT_EQ(Application->TopModal(), &form);
                // Another Yes would be refused again and the editor would not close.
                answer = IDNO;
                driver->Key(VK_ESCAPE);
            });
        Run(form, 1, 0, -1, steps);
        std::vector<AnsiString> expected;
        if (c.type) expected.push_back("在退出编辑器之前保存更改么？");
        // The three messages of the bad name in order: the question, the refusal, and the question
        // at the second Esc.
        if (c.badName) expected.insert(expected.end(), {"无效的角色姓名。", "在退出编辑器之前保存更改么？"});
        EXPECT_EQ(messages, expected);
        EXPECT_EQ(captions, std::vector<AnsiString>(expected.size(), "Kestrane Ⅵ"))
            << "the game's name, not the editor's";
        EXPECT_EQ(FileExists(GetUserDataFileName()), c.saved);
        // The global table changes only when the save went through; with a refused name it still
        // holds A.
        EXPECT_STREQ(PersonTemplates[0].Name, c.saved ? "B" : "A");
        EXPECT_EQ(closes, 1);
    }
}

// The sex box and the body-style list change the shown record and count as a change; Cancel closes too.
TEST_F(UserDataEditorTest, SexBoxBodyStyleListAndCancel) {
    AddPerson("A", 0);
    AddCar("C", 0);
    answer = IDYES;
    {
        TfrmUserData form(nullptr);
        // The result is mrCancel even though Yes at the question saved the change: it tells how
        // the editor was closed, not whether anything was written.
        EXPECT_EQ(Run(form, 1, 0, -1,
                      [&] {
                          // AddPerson sets Male to 1, so one click clears it.
                          Click(form.cbIsMale);
                          EXPECT_EQ(form.EditedPersons[0].Male, 0);
                          EXPECT_TRUE(form.btnOk->Enabled);
                          Click(form.btnCancel);
                      }),
                  mrCancel);
    }
    EXPECT_EQ(PersonTemplates[0].Male, 0); // Yes to the question saved it
    TfrmUserData form(nullptr);
    Run(form, 2, 0, -1, [&] {
        form.comboBodyStyle->SetFocus();
        // One step down the list takes the body style from 1, set by AddCar, to 2.
        driver->Key(VK_DOWN);
        EXPECT_EQ(form.EditedCars[0].BodyStyle, 2);
        EXPECT_TRUE(form.lblSaveWarning->Visible);
        // OK saves and leaves the editor open. Cancel then finds nothing unsaved and closes
        // without asking, so the single question recorded comes from the persons editor above.
        Click(form.btnOk);
        Click(form.btnCancel);
    });
    EXPECT_EQ(CarModels[0].BodyStyle, 2);
    EXPECT_EQ(messages, std::vector<AnsiString>{"在退出编辑器之前保存更改么？"});
}

TEST_F(UserDataEditorTest, Screenshots) {
    AddPerson("老陈", 0);
    AddPerson("阿强", 0, 1);
    PutPicture("0001.bmp", 100, 100, RGB(90, 140, 200));
    PutPicture("0001s.bmp", 32, 32, RGB(90, 140, 200));
    AddCar("Falcon 500", 0);
    {
        TfrmUserData form(nullptr);
        // Start 1 shows the second person, who has picture id 1 and so appears as a record of the
        // player's own. The typed name puts the form in its changed state for the shot.
        Run(form, 1, 0, 1, [&] {
            TypeInto(form.edName, "阿强二号");
            SaveDialogShot(*driver, &form, "userdata-persons");
            // The change was only for the picture; clearing the mark lets Esc close the editor
            // without a question or a save.
            form.SetModified(false);
            driver->Key(VK_ESCAPE);
        });
    }
    TfrmUserData form(nullptr);
    Run(form, 2, 0, 0, [&] {
        SaveDialogShot(*driver, &form, "userdata-cars");
        driver->Key(VK_ESCAPE);
    });
}

} // namespace
