/*
 * Runs the open and save file boxes from Execute to the chosen name, against real files in a
 * temporary folder. Execute does not return until its box is answered, so d.OnModal is installed
 * first and plays the user: it types names, double-clicks rows or cancels. It can be called again
 * while a box stays open, hence the checks for having already acted. Message boxes raised on the
 * way reach d.Backend->OnMessageBox, which records or answers them.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "support/Driver.h"
#include "support/TempFolder.h"

namespace {

// The temporary stream closes at the end of the statement, so the file is on disk before a dialog
// lists the folder.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// Types into the box's name field and presses Return.
void Enter(TDriver& d, TForm* box, const AnsiString& text) {
    auto* ed = d.Find<TEdit>(box, "edFileName");
    ed->SetText(text);
    // Focus comes before the key, so that Return is pressed with the name field active.
    ed->SetFocus();
    d.Key(VK_RETURN);
}

TEST(FileBoxes, OpenListsFoldersAndMatchingFilesAndTakesAName) {
    TempFolder dir;
    Touch(dir.Path + "b.sav");
    Touch(dir.Path + "a.SAV");
    Touch(dir.Path + "notes.txt");
    std::filesystem::create_directory(dir.Path + "Save");
    TDriver d;
    TOpenDialog od(nullptr);
    od.Filter = "Kestrane files (*.sav)|*.sav";
    od.InitialDir = dir.Path;
    od.DefaultExt = "sav";
    od.Options = ofPathMustExist | ofFileMustExist;
    std::vector<AnsiString> warnings;
    d.Backend->OnMessageBox = [&](const std::string& text, const std::string&, unsigned) {
        warnings.push_back(text);
        return IDOK;
    };
    std::vector<AnsiString> shown;
    d.OnModal = [&](TForm* box) {
        if (shown.empty()) {
            shown.push_back(d.Find<TLabel>(box, "lblFolder")->Caption);
            // This becomes missing.sav, which ofFileMustExist refuses; the box stays open, so the
            // next name can be typed in the same call.
            Enter(d, box, "missing");
            Enter(d, box, "b");
        }
    };
    ASSERT_TRUE(od.Execute());
    EXPECT_EQ(od.FileName, dir.Path + "b.sav") << "the default extension is added";
    ASSERT_EQ(warnings.size(), 1u) << "a missing file is refused with a message";
    EXPECT_NE(warnings[0].find("missing.sav"), std::string::npos);
    // dir.Path ends in a separator and the label shows the folder without it, so the last
    // character is cut off.
    EXPECT_EQ(shown, (std::vector<AnsiString>{dir.Path.substr(0, dir.Path.size() - 1)}));
}

TEST(FileBoxes, ListShowsSubfoldersThenFilesOfTheFilterAndOpensOnDoubleClick) {
    TempFolder dir;
    Touch(dir.Path + "b.sav");
    Touch(dir.Path + "a.SAV");
    Touch(dir.Path + "notes.txt");
    std::filesystem::create_directory(dir.Path + "Save");
    Touch(dir.Path + "Save/inner.sav");
    TDriver d;
    TOpenDialog od(nullptr);
    od.Filter = "存档 (*.sav)|*.sav|所有文件 (*.*)|*.*";
    od.InitialDir = dir.Path;
    std::vector<AnsiString> rows;
    d.OnModal = [&](TForm* box) {
        auto* list = d.Find<TControl>(box, "lstFiles");
        if (rows.empty()) {
            rows.push_back("first");
            // Row 1 is the folder "Save" (row 0 goes up); a double click enters it.
            int rh = FontLineHeight(*list->Font) + 2;
            // Rows start 2 pixels down and are rh high, so this y is the middle of row 1: with rh
            // = 16 it is 2 + 16 + 8 = 26, inside 18 to 33.
            d.DoubleClick(list, 10, 2 + rh + rh / 2);
            // Now row 1 is inner.sav: a double click chooses it.
            d.DoubleClick(list, 10, 2 + rh + rh / 2);
        }
    };
    ASSERT_TRUE(od.Execute());
    EXPECT_EQ(od.FileName, dir.Path + "Save/inner.sav");
}

TEST(FileBoxes, SaveAsksBeforeOverwritingAndCancelReturnsFalse) {
    TempFolder dir;
    Touch(dir.Path + "old.sav");
    TDriver d;
    TSaveDialog sd(nullptr);
    sd.Filter = "存档 (*.sav)|*.sav";
    sd.InitialDir = dir.Path;
    sd.DefaultExt = "sav";
    sd.Options = ofOverwritePrompt | ofPathMustExist;
    std::vector<int> answers = {IDNO, IDYES};
    int asked = 0;
    d.Backend->OnMessageBox = [&](const std::string&, const std::string&, unsigned flags) {
        // The low four bits hold the set of buttons; masking keeps an icon flag from upsetting the
        // comparison.
        EXPECT_EQ(flags & 0x0F, MB_YESNO);
        return answers[static_cast<size_t>(asked++)];
    };
    d.OnModal = [&](TForm* box) {
        Enter(d, box, "old");
        // The first prompt is answered No, which leaves the box open with no result; the same name
        // typed again gets Yes.
        if (box->ModalResult == mrNone) Enter(d, box, "old");
    };
    ASSERT_TRUE(sd.Execute());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(sd.FileName, dir.Path + "old.sav");
    // A whole path typed in goes straight through; a new file is not asked about.
    d.OnModal = [&](TForm* box) { Enter(d, box, (dir.Path + "new.sav").c_str()); };
    ASSERT_TRUE(sd.Execute());
    EXPECT_EQ(sd.FileName, dir.Path + "new.sav");
    EXPECT_EQ(asked, 2);
    d.OnModal = [&](TForm* box) { d.Click(d.Find<TSpeedButton>(box, "btnCancel")); };
    sd.FileName = "keep";
    EXPECT_FALSE(sd.Execute());
    EXPECT_EQ(sd.FileName, "keep");
    d.OnModal = [&](TForm*) { d.Key(VK_ESCAPE); };
    EXPECT_FALSE(sd.Execute());
}

} // namespace
