// The rows of the contacts book's pages (debts, quests, contacts, high scores) and how they are paged: plain
// functions over the world lists, so what each page lists and which links it offers is read without a window.
#pragma once

#include <vector>

#include "platform/Graphics.h"
#include "world/Objects.h"
#include "world/Services.h"

// Page kinds of the contacts book.
const uint8_t PageNone = 0;
const uint8_t PageDebts = 1;
const uint8_t PageQuests = 2;
const uint8_t PageContacts = 3;
const uint8_t PageTuning = ServiceTuning;
const uint8_t PageCarDisguiseKind = ServiceCarDisguise;
const uint8_t PagePersonDisguiseKind = ServicePersonDisguise;
const uint8_t PageHighScores = 7;

// The book's table holds this many rows; contacts fill it before any goodwill group.
const int MaxContactRows = 80;

const TColor RowMaroon = 128;
const TColor RowNavy = 0x800000;

// One row of the book: what it shows and what its link acts on.
struct EntryDescr {
    const GGameObject* Icon = nullptr; // whose small picture stands in front of the row; not owned
    AnsiString IconStrip;              // else picture IconPicture of this strip (the service pages' slots)
    int32_t IconPicture = 0;
    int32_t Index = -1; // the entry of Debts, Quests or Contacts, or the record number
    AnsiString Text;
    TColor TextColour = 0;
    AnsiString State;
    TColor StateColour = 0;
    AnsiString Action; // the link's caption; no link when empty
    AnsiString Price;
    AnsiString Purchase;
};

struct TContactsPage {
    std::vector<EntryDescr> Rows;
    AnsiString IntroText;
    AnsiString Headers[3];
    AnsiString FooterText;
    int32_t RowsPerPage = 0;
    int32_t RowHeight = 0;
};

// The rows of a page kind; difficultyTab (1 to 4) picks the high-score table, and the service pages list the
// slots of the object (a car or a person) at the place, which says so in the footer when it is no service place.
TContactsPage BuildContactsPage(uint8_t pageKind, int32_t difficultyTab, const GGameObject* object = nullptr,
                                const GGameObject* place = nullptr);

// Which rows a page of the book shows. The page index is brought back onto the last page when the rows shrank
// below it (a hired contact's row gone, a debt paid).
struct TPageLayout {
    int32_t PageIndex = 0;
    int32_t FirstRow = 0;
    int32_t RowsShown = 0;
    bool Prev = false;
    bool Next = false;
};
TPageLayout LayoutPage(int32_t rowCount, int32_t rowsPerPage, int32_t pageIndex);
