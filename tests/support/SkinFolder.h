// A program folder of its own for the tests of pictures: an Images and a UserData folder, set as the program
// folder for the test and put back afterwards, and pictures whose every pixel tells where it lies.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "platform/Graphics.h"
#include "rules/GameFolders.h"
#include "rules/Utilities.h"

class SkinFolderTest : public testing::Test {
protected:
    void SetUp() override {
        saved = AppFolder;
        UseGameFolders(folder.Path);
        std::filesystem::create_directories(folder.Path + "Images");
        std::filesystem::create_directories(folder.Path + "UserData");
    }
    void TearDown() override { UseGameFolders(saved); }

    // Writes a 24-bit picture whose every pixel tells where it lies: red x, green y, blue `tag`.
    void WriteCoded(const std::string& file, int w, int h, int tag) {
        TBitmap b;
        b.SetSize(w, h);
        b.SetPixelFormat(pf24bit);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.Canvas()->SetPixels(x, y, RGB(x, y, tag));
        ASSERT_TRUE(b.SaveToFile(folder.Path + file));
    }

    TempFolder folder;
    AnsiString saved;
};
