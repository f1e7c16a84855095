// Contact sheets of the pictures the build draws into Images/, one PNG a family (skins, buttons, persons,
// cars, places, items, maps, scenes, cursors), every file the picture table names, each labelled and
// enlarged by its cell size. Asked for by name, a sheet holds only the files whose names contain the word,
// and "name@3-5" only cells 3 to 5 of a strip or rows 3 to 5 of a button sheet:
//   contact_sheet <out folder> [sheet, part of a file name or name@cells ...] [--zoom N] [--images <folder>]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "tools/pictures/Manifest.h"

namespace {

// A family of pictures by the starts of their file names; whatever no family claims goes on "other".
struct Family {
    const char* Name;
    std::vector<const char*> Prefixes;
};

const Family Families[] = {
    {"skins",
     {"background", "assorted", "msgbox", "checkbox", "pin_", "activities", "items_bg", "group_", "sel", "drop", "drag",
      "noperson", "nocar"}},
    {"buttons", {"buttons", "glyph_"}},
    {"persons", {"persons"}},
    {"cars", {"cars"}},
    {"places",
     {"mapgroups", "crowds", "raceareas", "houses", "banks", "shops", "gangs", "doctors", "stylists", "repairs",
      "forgers", "trainings", "stores", "dealers", "bosses", "officials", "airports", "lenders", "informers"}},
    {"items", {"bagitems", "cartunings", "carads", "personads"}},
    {"maps", {"city", "map_"}},
    {"scenes", {"liner", "highway", "aerial", "arrested", "kestranesq", "end0"}},
};

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

bool IsCursor(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".cur") == 0; }

std::string FamilyOf(const std::string& file) {
    if (IsCursor(file)) return "cursors";
    for (const Family& f : Families)
        for (const char* p : f.Prefixes)
            if (StartsWith(file, p)) return f.Name;
    return "other";
}

bool IsFamily(const std::string& name) {
    return name == "cursors" || name == "other" ||
           std::any_of(std::begin(Families), std::end(Families), [&](const Family& f) { return name == f.Name; });
}

// A picture on the sheet: the file, its row of the picture table, and the cells (or sheet rows) shown.
struct Piece {
    std::string File;
    const GPictureFile* Row;
    int First = 0, Count = 1; // cells from 0; a whole picture is its one cell
};

bool Cellular(const GPictureFile& e) {
    return e.Kind == GPictureKind::Strip || e.Kind == GPictureKind::KeyStrip || e.Kind == GPictureKind::Sheet;
}

// The part of the picture the piece shows.
TRect Source(const Piece& p) {
    const GPictureFile& e = *p.Row;
    if (!Cellular(e)) return Rect(0, 0, e.Width, e.Height);
    if (e.Kind == GPictureKind::Sheet) return Bounds(0, p.First * e.CellHeight, e.Width, p.Count * e.CellHeight);
    return Bounds(p.First * e.CellWidth, 0, p.Count * e.CellWidth, e.Height);
}

const int MinSheetWidth = 1400, Gap = 8, Label = 16;
const TColor SheetColour = RGB(64, 64, 68);

// Large enough that a 16-pixel cell can be judged, never wider or taller than a screen.
int ZoomFor(const Piece& p, int asked) {
    if (asked > 0) return asked;
    TRect r = Source(p);
    int z = std::min({96 / std::max(1, p.Row->CellHeight), 1000 / r.Width(), 1200 / r.Height()});
    return std::clamp(z, 1, 4);
}

// How a piece lies: a sheet of button rows taller than a screen is cut into columns of rows.
struct Block {
    int Zoom, Columns, RowsPerColumn, W, H;
};

Block Layout(const Piece& p, int zoom) {
    TRect r = Source(p);
    Block b{zoom, 1, p.Count, r.Width() * zoom, r.Height() * zoom};
    const GPictureFile& e = *p.Row;
    if (e.Kind == GPictureKind::Sheet && b.H > 480) {
        b.RowsPerColumn = std::max(1, 480 / (e.CellHeight * zoom));
        b.Columns = (p.Count + b.RowsPerColumn - 1) / b.RowsPerColumn;
        b.W = b.Columns * (e.Width * zoom + Gap) - Gap;
        b.H = b.RowsPerColumn * e.CellHeight * zoom;
    }
    return b;
}

// A 32 x 32 cursor of 32-bit colour rows read from its file; the AND mask's clear pixels are left grey.
bool LoadCursor(const std::string& path, TBitmap& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
    const size_t bits = 22 + 40;
    if (d.size() < bits + 32 * 32 * 4) return false;
    out.SetSize(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const unsigned char* p = &d[bits + ((31 - y) * 32 + x) * 4];
            out.Canvas()->SetPixels(x, y, p[3] ? RGB(p[2], p[1], p[0]) : RGB(120, 120, 120));
        }
    return true;
}

void DrawLabel(TCanvas* c, int x, int y, const std::string& text) {
    c->Font.Name = "Arial";
    c->Font.SetHeight(-11);
    c->Font.Color = clWhite;
    c->Brush.Style = bsClear;
    c->TextOut(x, y, text.c_str());
    c->Brush.Style = bsSolid;
}

std::string Caption(const Piece& p) {
    if (!Cellular(*p.Row) || (p.First == 0 && p.Count == p.Row->Cells)) return p.File;
    return p.File + " " + std::to_string(p.First + 1) + "-" + std::to_string(p.First + p.Count);
}

// Writes one sheet of the pieces; false when a picture is missing or the file cannot be written.
bool WriteSheet(const std::vector<Piece>& pieces, const std::string& images, int askedZoom, const std::string& path) {
    struct Spot {
        int X, Y;
        Block B;
    };
    int width = MinSheetWidth;
    std::vector<Block> blocks;
    for (const Piece& p : pieces) {
        blocks.push_back(Layout(p, ZoomFor(p, askedZoom)));
        width = std::max(width, blocks.back().W + 2 * Gap);
    }
    std::vector<Spot> spots;
    int x = Gap, y = Gap, rowH = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Block& b = blocks[i];
        int w = std::max(b.W, 7 * static_cast<int>(Caption(pieces[i]).size())), h = b.H + Label;
        if (x > Gap && x + w + Gap > width) {
            x = Gap;
            y += rowH + Gap;
            rowH = 0;
        }
        spots.push_back({x, y, b});
        x += w + Gap;
        rowH = std::max(rowH, h);
    }
    TBitmap sheet;
    sheet.SetSize(width, y + rowH + Gap);
    TCanvas* c = sheet.Canvas();
    c->Brush.Color = SheetColour;
    c->FillRect(Rect(0, 0, sheet.Width(), sheet.Height()));
    bool ok = true;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const Spot& s = spots[i];
        TBitmap b;
        bool loaded = IsCursor(p.File) ? LoadCursor(images + p.File, b) : b.LoadFromFile((images + p.File).c_str());
        DrawLabel(c, s.X, s.Y, loaded ? Caption(p) : p.File + " (missing)");
        if (!loaded) {
            std::fprintf(stderr, "contact_sheet: cannot read %s%s\n", images.c_str(), p.File.c_str());
            ok = false;
            continue;
        }
        TRect from = Source(p);
        const int z = s.B.Zoom, cellH = p.Row->CellHeight;
        for (int col = 0; col < s.B.Columns; ++col) {
            int first = col * s.B.RowsPerColumn, rows = std::min(s.B.RowsPerColumn, p.Count - first);
            TRect part =
                s.B.Columns == 1 ? from : Bounds(from.Left, from.Top + first * cellH, from.Width(), rows * cellH);
            c->CopyRect(Bounds(s.X + col * (from.Width() * z + Gap), s.Y + Label, part.Width() * z, part.Height() * z),
                        b.Canvas(), part);
        }
    }
    if (!sheet.SaveToPngFile(path)) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %zu pictures\n", path.c_str(), pieces.size());
    return ok;
}

int Usage() {
    std::fprintf(stderr, "usage: contact_sheet <out folder> [sheet, part of a file name or name@first-last ...] "
                         "[--zoom N] [--images <Images folder>]\nsheets:");
    for (const Family& f : Families) std::fprintf(stderr, " %s", f.Name);
    std::fprintf(stderr, " cursors other\n");
    return 2;
}

// "word" or "word@3" or "word@3-5": the word and the cells, 1-based; no cells for all of them.
bool SplitCells(const std::string& arg, std::string& word, int& first, int& last) {
    size_t at = arg.find('@');
    word = arg.substr(0, at);
    first = 1;
    last = 0;
    if (at == std::string::npos) return true;
    std::string range = arg.substr(at + 1);
    size_t dash = range.find('-');
    first = std::atoi(range.substr(0, dash).c_str());
    last = dash == std::string::npos ? first : std::atoi(range.substr(dash + 1).c_str());
    return first >= 1 && last >= first;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return Usage();
    std::string out = argv[1];
    std::string images = std::string(GetExeFolder().c_str()) + "../game/Images/";
    int zoom = 0;
    std::vector<std::string> asked;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--zoom" && i + 1 < argc)
            zoom = std::clamp(std::atoi(argv[++i]), 1, 12);
        else if (a == "--images" && i + 1 < argc)
            images = std::string(argv[++i]) + "/";
        else if (!a.empty() && a[0] != '-')
            asked.push_back(a);
        else
            return Usage();
    }
    std::vector<Piece> all;
    for (const GPictureFile& e : PictureFiles)
        for (int n = 1; n <= e.Files; ++n) all.push_back({PictureFileName(e, n), &e, 0, Cellular(e) ? e.Cells : 1});
    // Without names, every family.
    if (asked.empty()) {
        for (const Family& f : Families) asked.push_back(f.Name);
        asked.push_back("cursors");
        asked.push_back("other");
    }
    std::filesystem::create_directories(out);
    bool ok = true;
    for (const std::string& arg : asked) {
        std::string word;
        int first = 1, last = 0;
        if (!SplitCells(arg, word, first, last)) return Usage();
        bool family = IsFamily(word) && arg == word;
        std::vector<Piece> picked;
        for (Piece p : all) {
            if (family ? word != FamilyOf(p.File) : p.File.find(word) == std::string::npos) continue;
            if (last > 0 && Cellular(*p.Row)) {
                p.First = std::min(first, p.Row->Cells) - 1;
                p.Count = std::min(last, p.Row->Cells) - p.First;
            }
            picked.push_back(p);
        }
        if (picked.empty()) {
            if (!family) {
                std::fprintf(stderr, "contact_sheet: no picture is named like \"%s\"\n", word.c_str());
                ok = false;
            }
            continue;
        }
        std::string name = arg;
        std::replace(name.begin(), name.end(), '@', '_');
        ok = WriteSheet(picked, images, zoom, out + "/" + name + ".png") && ok;
    }
    return ok ? 0 : 1;
}
