// Contact sheets of the pictures the build draws into Images/, one PNG a family (skins, buttons, persons,
// cars, places, items, maps, scenes, cursors), every file the picture table names, each labelled and
// enlarged by its cell size. Asked for by name, a sheet holds only the files whose names contain it:
//   contact_sheet <out folder> [sheet or part of a file name ...] [--zoom N] [--images <Images folder>]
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
    {"cursors", {"cr"}},
};

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

const char* FamilyOf(const std::string& file) {
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".cur") == 0) return "cursors";
    for (const Family& f : Families)
        if (f.Name != std::string("cursors"))
            for (const char* p : f.Prefixes)
                if (StartsWith(file, p)) return f.Name;
    return "other";
}

struct Entry {
    std::string File;
    const GPictureFile* Row;
};

const int SheetWidth = 1400, Gap = 8, Label = 16;
const TColor SheetColour = RGB(64, 64, 68);

// Large enough that a 16-pixel cell can be judged, never wider or taller than the sheet takes.
int ZoomFor(const GPictureFile& e, int asked) {
    if (asked > 0) return asked;
    int z = std::min({96 / std::max(1, e.CellHeight), 1000 / e.Width, 1200 / e.Height});
    return std::clamp(z, 1, 4);
}

// A picture as it is laid out: a sheet of button rows taller than a screen is cut into columns of rows.
struct Block {
    int Zoom, Columns, RowsPerColumn, W, H;
};

Block Layout(const GPictureFile& e, int zoom) {
    Block b{zoom, 1, e.Cells, e.Width * zoom, e.Height * zoom};
    if (e.Kind == GPictureKind::Sheet && b.H > 480) {
        b.RowsPerColumn = std::max(1, 480 / (e.CellHeight * zoom));
        b.Columns = (e.Cells + b.RowsPerColumn - 1) / b.RowsPerColumn;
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

// Writes one sheet of the entries; false when a picture is missing or the file cannot be written.
bool WriteSheet(const std::vector<Entry>& entries, const std::string& images, int askedZoom, const std::string& path) {
    struct Spot {
        int X, Y;
        Block B;
    };
    std::vector<Spot> spots;
    int x = Gap, y = Gap, rowH = 0;
    for (const Entry& e : entries) {
        Block b = Layout(*e.Row, ZoomFor(*e.Row, askedZoom));
        int w = std::max(b.W, 8 * static_cast<int>(e.File.size())), h = b.H + Label;
        if (x > Gap && x + w + Gap > SheetWidth) {
            x = Gap;
            y += rowH + Gap;
            rowH = 0;
        }
        spots.push_back({x, y, b});
        x += w + Gap;
        rowH = std::max(rowH, h);
    }
    TBitmap sheet;
    sheet.SetSize(SheetWidth, y + rowH + Gap);
    TCanvas* c = sheet.Canvas();
    c->Brush.Color = SheetColour;
    c->FillRect(Rect(0, 0, sheet.Width(), sheet.Height()));
    bool ok = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const Spot& s = spots[i];
        TBitmap b;
        bool loaded = e.Row->Kind == GPictureKind::Cursor ? LoadCursor(images + e.File, b)
                                                          : b.LoadFromFile((images + e.File).c_str());
        DrawLabel(c, s.X, s.Y, loaded ? e.File : e.File + " (missing)");
        if (!loaded) {
            std::fprintf(stderr, "contact_sheet: cannot read %s%s\n", images.c_str(), e.File.c_str());
            ok = false;
            continue;
        }
        const int z = s.B.Zoom, cellH = e.Row->CellHeight;
        for (int col = 0; col < s.B.Columns; ++col) {
            int first = col * s.B.RowsPerColumn, rows = std::min(s.B.RowsPerColumn, e.Row->Cells - first);
            int srcY = s.B.Columns == 1 ? 0 : first * cellH, srcH = s.B.Columns == 1 ? b.Height() : rows * cellH;
            c->CopyRect(Bounds(s.X + col * (b.Width() * z + Gap), s.Y + Label, b.Width() * z, srcH * z), b.Canvas(),
                        Bounds(0, srcY, b.Width(), srcH));
        }
    }
    if (!sheet.SaveToPngFile(path)) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %zu pictures\n", path.c_str(), entries.size());
    return ok;
}

int Usage() {
    std::fprintf(stderr, "usage: contact_sheet <out folder> [sheet or part of a file name ...] [--zoom N] "
                         "[--images <Images folder>]\nsheets:");
    for (const Family& f : Families) std::fprintf(stderr, " %s", f.Name);
    std::fprintf(stderr, " other\n");
    return 2;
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
    std::vector<Entry> all;
    for (const GPictureFile& e : PictureFiles)
        for (int n = 1; n <= e.Files; ++n) all.push_back({PictureFileName(e, n), &e});
    // Without names, every family; a family's name gives that family, any other word the files holding it.
    if (asked.empty()) {
        for (const Family& f : Families) asked.push_back(f.Name);
        asked.push_back("other");
    }
    std::filesystem::create_directories(out);
    bool ok = true;
    for (const std::string& name : asked) {
        bool family = name == "other" || std::any_of(std::begin(Families), std::end(Families),
                                                     [&](const Family& f) { return name == f.Name; });
        std::vector<Entry> picked;
        for (const Entry& e : all)
            if (family ? name == FamilyOf(e.File) : e.File.find(name) != std::string::npos) picked.push_back(e);
        if (picked.empty()) {
            if (!family) {
                std::fprintf(stderr, "contact_sheet: no picture is named like \"%s\"\n", name.c_str());
                ok = false;
            }
            continue;
        }
        ok = WriteSheet(picked, images, zoom, out + "/" + name + ".png") && ok;
    }
    return ok ? 0 : 1;
}
