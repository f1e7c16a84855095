#include "foundation/Skin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <thread> // the clocks: <chrono> alone does not compile under the GBK charset

#include "platform/Blend.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/core/FolderWatch.h"
#include "rules/Random.h"
#include "rules/Utilities.h"

bool WindowDragging = false;
int WindowDragX = 0;
int WindowDragY = 0;

namespace {

AnsiString Formatted(const char* format, const AnsiString& text, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), format, n);
    return text + buffer;
}

// A file's size and time stamp (nanoseconds since 1970), from one look at the disk; false when it is not a
// regular file that can be looked at.
bool StampOf(const AnsiString& path, uint64_t& size, int64_t& written) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<uint64_t>(st.st_size);
    written = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// Whether the path names a link, whose file can change elsewhere than in the link's folder.
bool IsLink(const AnsiString& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

AnsiString FolderOf(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
}

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Decoded pictures by file. A rest draws the same map, strips and sheets every day, so each file is read once
// and every bitmap loaded from it shares the kept pixels. A file that was written again (the editor's user
// pictures) has another size or time stamp and is read anew; a time stamp too close to the moment it was read
// could still be shared by a second write within the file system's tick, so such a picture is read again
// until its file has aged. Each load looks at the file on disk, except while a span of checks is open: there
// a file looked at once in the span is not looked at again. The folders of the kept files are watched, so a
// kept file that nothing has happened to since it was read or looked at is not looked at either; the news is
// taken once a span, or at each load out of one.
class PictureStore {
public:
    static PictureStore& Get() {
        static PictureStore store;
        return store;
    }

    std::shared_ptr<const TBitmap> Find(const AnsiString& path) {
        auto it = kept.find(path);
        if (it != kept.end() && openSpans > 0 && it->second.checkedIn == span) {
            it->second.lastUse = ++uses;
            return it->second.picture;
        }
        TakeNews();
        if (it != kept.end() && it->second.untouched) {
            it->second.lastUse = ++uses;
            it->second.checkedIn = span;
            return it->second.picture;
        }
        // Watched from before the look, so nothing written after it goes unheard.
        const bool watched = watch.Watch(FolderOf(path));
        uint64_t size = 0;
        int64_t written = 0;
        if (!StampOf(path, size, written)) return nullptr;
        if (it != kept.end()) {
            Kept& k = it->second;
            if (k.size == size && k.written == written && written + SettledNs < k.readAt) {
                k.lastUse = ++uses;
                k.checkedIn = span;
                k.untouched = watched && !k.link;
                return k.picture;
            }
            Forget(it);
        }
        if (ReadHook) ReadHook(path);
        auto picture = std::make_shared<TBitmap>();
        if (!picture->LoadFromFile(path)) return nullptr;
        picture->SetPixelFormat(pf32bit);
        const size_t bytes = static_cast<size_t>(picture->Width()) * picture->Height() * 4;
        if (bytes > MaxKeptBytes) return picture;
        while (keptBytes + bytes > MaxKeptBytes) Forget(LeastRecentlyUsed());
        const bool link = IsLink(path);
        kept[path] = Kept{size, written, NowNs(), picture, bytes, ++uses, span, link, watched && !link};
        keptBytes += bytes;
        return picture;
    }

    void Forget(const AnsiString& path) {
        auto it = kept.find(path);
        if (it != kept.end()) Forget(it);
    }

    void OpenSpan() {
        if (openSpans++ == 0) ++span;
    }
    void CloseSpan() { --openSpans; }

    std::vector<AnsiString> Paths() const {
        std::vector<AnsiString> paths;
        for (const auto& k : kept) paths.push_back(k.first);
        return paths;
    }

    void ForgetAllBut(const std::vector<AnsiString>& keep) {
        for (auto it = kept.begin(); it != kept.end();) {
            auto next = std::next(it);
            if (std::find(keep.begin(), keep.end(), it->first) == keep.end()) Forget(it);
            it = next;
        }
    }

    std::function<void(const AnsiString&)> ReadHook;

private:
    struct Kept {
        uint64_t size;
        int64_t written;
        int64_t readAt;
        std::shared_ptr<const TBitmap> picture;
        size_t bytes;
        uint64_t lastUse;
        uint64_t checkedIn; // the span of checks in which the file was last looked at
        bool link;          // read through a link, so its folder's news need not be the file's
        bool untouched;     // watched since it was read or looked at, and nothing has happened to it since
    };
    // Well above any picture set a window shows at once (the whole Images folder decodes to about 45 MB).
    static constexpr size_t MaxKeptBytes = size_t(32) << 20;
    // Longer than any file system's time stamp tick: two seconds.
    static constexpr int64_t SettledNs = int64_t(2) * 1000000000;

    std::map<AnsiString, Kept> kept;
    size_t keptBytes = 0;
    uint64_t uses = 0;
    int openSpans = 0;
    uint64_t span = 0;
    TFolderWatch watch;
    uint64_t newsTakenIn = 0; // the span in which the watch's news were last taken

    void TakeNews() {
        if (openSpans > 0 && newsTakenIn == span) return;
        newsTakenIn = span;
        watch.Collect(
            [this](const AnsiString& path) {
                auto it = kept.find(path);
                if (it != kept.end()) it->second.untouched = false;
            },
            [this](const AnsiString& folder) {
                for (auto& [path, k] : kept)
                    if (path.compare(0, folder.size(), folder) == 0) k.untouched = false;
            });
    }

    void Forget(std::map<AnsiString, Kept>::iterator it) {
        keptBytes -= it->second.bytes;
        kept.erase(it);
    }
    std::map<AnsiString, Kept>::iterator LeastRecentlyUsed() {
        auto oldest = kept.begin();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        return oldest;
    }
};

AnsiString TexturePath(const AnsiString& texture) { return AppFolder + "Images/" + texture + ".bmp"; }

bool LoadPictureFile(TBitmap* bitmap, const AnsiString& path) {
    if (bitmap == nullptr) return false;
    std::shared_ptr<const TBitmap> picture = PictureStore::Get().Find(path);
    if (!picture) return false;
    bitmap->SharePixels(*picture);
    return true;
}

struct ButtonSheet {
    const char* file;
    int cellWidth;
    int cellHeight;
    int glyphs;
};

const ButtonSheet Sheets[] = {
    {"buttons.bmp", 98, 24, 1},
    {"buttons2.bmp", 53, 24, 1},
    {"buttons3.bmp", 106, 38, 1},
    {"buttons4.bmp", 32, 16, 2},
};

// Whether a glyph holds the sheet's cell already, pixel for pixel.
bool ShowsCell(const TBitmap& glyph, const TBitmap& sheet, const TRect& cell) {
    if (glyph.Width() != cell.Width() || glyph.Height() != cell.Height() || glyph.PixelFormat() != pf32bit ||
        sheet.PixelFormat() != pf32bit || cell.Left < 0 || cell.Top < 0 || cell.Right > sheet.Width() ||
        cell.Bottom > sheet.Height())
        return false;
    const size_t bytes = static_cast<size_t>(cell.Width()) * 4;
    for (int y = 0; y < cell.Height(); ++y)
        if (std::memcmp(glyph.ScanLine(y), sheet.ScanLine(cell.Top + y) + 4 * cell.Left, bytes) != 0) return false;
    return true;
}

void SetupButtonFromSheet(const ButtonSheet& sheet, TSpeedButton* button, int index, const AnsiString& hint) {
    if (button == nullptr) return;
    button->Tag = index;
    if (index == 0) {
        button->Hide();
        return;
    }
    TBitmap picture;
    if (LoadPictureFile(&picture, AppFolder + "Images/" + sheet.file)) {
        TBitmap* glyph = button->Glyph();
        const TRect cell = Rect(0, (index - 1) * sheet.cellHeight, sheet.cellWidth, index * sheet.cellHeight);
        // A button set up again as it was keeps its glyph untouched, so nothing of it is painted again.
        if (!ShowsCell(*glyph, picture, cell)) {
            glyph->SetSize(sheet.cellWidth, sheet.cellHeight);
            glyph->SetPixelFormat(pf32bit);
            glyph->Canvas()->CopyRect(Rect(0, 0, sheet.cellWidth, sheet.cellHeight), picture.Canvas(), cell);
        }
        button->NumGlyphs = sheet.glyphs;
    }
    button->Hint = hint;
    button->Show();
}

struct GaugeStyle {
    TColor value;
    TColor second;
    TColor rest;
    enum Form { Range, Plus, Signed, None } form;
};

const GaugeStyle GaugeStyles[] = {
    {RGB(0, 0, 0), RGB(255, 255, 255), WindowColour, GaugeStyle::Range},     // 0
    {RGB(255, 199, 0), RGB(255, 229, 136), WindowColour, GaugeStyle::Plus},  // 1
    {RGB(0, 190, 213), RGB(142, 233, 244), WindowColour, GaugeStyle::Range}, // 2
    {RGB(0, 190, 213), RGB(142, 233, 244), WindowColour, GaugeStyle::Plus},  // 3
    {RGB(214, 0, 0), RGB(245, 104, 18), WindowColour, GaugeStyle::Plus},     // 4
    {RGB(214, 0, 0), RGB(245, 104, 18), WindowColour, GaugeStyle::Plus},     // 5
    {RGB(28, 195, 0), RGB(101, 195, 0), RGB(31, 25, 16), GaugeStyle::Range}, // 6
    {RGB(28, 195, 0), RGB(101, 195, 0), WindowColour, GaugeStyle::Range},    // 7
    {clWhite, RGB(128, 128, 128), WindowColour, GaugeStyle::Signed},         // 8
    {clWhite, RGB(128, 128, 128), WindowColour, GaugeStyle::Signed},         // 9
    {clWhite, RGB(128, 128, 128), WindowColour, GaugeStyle::Signed},         // 10
    {clWhite, RGB(128, 128, 128), WindowColour, GaugeStyle::None},           // 11
};

// A bar is the value's hundredths of the gauge width, truncated toward zero: 50 of a width of 93 is 46 pixels.
int BarLength(int value, int width) {
    return static_cast<int>(std::trunc(value * width * static_cast<long double>(0.01)));
}

} // namespace

void LoadImage(TBitmap* bitmap, const AnsiString& name) {
    LoadPictureFile(bitmap, AppFolder + "Images/" + name + ".bmp");
}

void LoadNumberedImage(TBitmap* bitmap, const AnsiString& prefix, int n) {
    LoadImage(bitmap, Formatted("%02d", prefix, n));
}

void LoadImageStrip(bool small, TBitmap* bitmap, const AnsiString& prefix, int& frame, int k) {
    int strip = (k - 1) / 10 + 1;
    frame = (k - 1) % 10;
    LoadImage(bitmap, Formatted(small ? "%02ds" : "%02d", prefix, strip));
}

void LoadUserPicture(bool small, TBitmap* bitmap, int id) {
    LoadPictureFile(bitmap, PlayerFolder + "UserData/" + Formatted(small ? "%04ds.bmp" : "%04d.bmp", "", id));
}

void ForgetPictureFile(const AnsiString& path) { PictureStore::Get().Forget(path); }

PictureFilesCheckedOnce::PictureFilesCheckedOnce() { PictureStore::Get().OpenSpan(); }
PictureFilesCheckedOnce::~PictureFilesCheckedOnce() { PictureStore::Get().CloseSpan(); }

std::vector<AnsiString> KeptPictureFiles() { return PictureStore::Get().Paths(); }

void ForgetPictureFilesBut(const std::vector<AnsiString>& keep) { PictureStore::Get().ForgetAllBut(keep); }

void SetPictureFileReadHook(std::function<void(const AnsiString& path)> hook) {
    PictureStore::Get().ReadHook = std::move(hook);
}

void MakeFormBackground(TBitmap* bitmap, const AnsiString& texture, int w, bool caption, int h) {
    PaintFormBackground(bitmap, texture, w, caption, h, CutFormBackground(texture, w, h));
}

TPoint CutFormBackground(const AnsiString& texture, int w, int h) {
    // Only the texture's size decides the cut: its header is all that is read.
    int width = 0, height = 0;
    TBitmap::ReadFileSize(TexturePath(texture), width, height);
    TPoint cut{0, 0};
    cut.x = width > w ? Random(width - w) : 0;
    cut.y = height > h ? Random(height - h) : 0;
    return cut;
}

void PaintFormBackground(TBitmap* bitmap, const AnsiString& texture, int w, bool caption, int h, TPoint cut) {
    const int dx = cut.x, dy = cut.y;
    bitmap->SetSize(w, h);
    bitmap->SetPixelFormat(pf32bit);
    TCanvas* canvas = bitmap->Canvas();
    // The texture is many windows large and each window shows a piece of it: only the piece is read, and
    // nothing of it is kept.
    const AnsiString path = TexturePath(texture);
    TRect part = Rect(dx, dy, dx + w, dy + h);
    TBitmap piece;
    const bool read = piece.LoadPartFromFile(path, part);
    if (read && PictureStore::Get().ReadHook) PictureStore::Get().ReadHook(path);
    if (read && !piece.Empty())
        canvas->CopyRect(Rect(part.Left - dx, part.Top - dy, part.Right - dx, part.Bottom - dy), piece.Canvas(),
                         Rect(0, 0, piece.Width(), piece.Height()));
    if (caption) {
        TBitmap strip;
        LoadImage(&strip, "background_caption");
        if (!strip.Empty()) canvas->CopyRect(Rect(0, 1, w, 21), strip.Canvas(), Rect(0, 0, w, 20));
        canvas->Pen.Style = psSolid;
        canvas->Pen.Color = clBlack;
        canvas->Pen.Width = 1;
        canvas->MoveTo(0, 1);
        canvas->LineTo(w, 1);
        canvas->MoveTo(0, 21);
        canvas->LineTo(w, 21);
    }
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = clBlack;
    canvas->FrameRect(Rect(0, 0, w, h));
}

void SetupButton(TSpeedButton* button, int index, const AnsiString& hint) {
    SetupButtonFromSheet(Sheets[0], button, index, hint);
}
void SetupButton2(TSpeedButton* button, int index, const AnsiString& hint) {
    SetupButtonFromSheet(Sheets[1], button, index, hint);
}
void SetupButton3(TSpeedButton* button, int index, const AnsiString& hint) {
    SetupButtonFromSheet(Sheets[2], button, index, hint);
}
void SetupButton4(TSpeedButton* button, int index, const AnsiString& hint) {
    SetupButtonFromSheet(Sheets[3], button, index, hint);
}

TPoint PlaceOnScreen(int left, int top, int w, int h, int screenW, int screenH) {
    auto onto = [](int at, int size, int screen) {
        if (screen <= 0) return at;
        if (size > screen) return 0;
        return std::clamp(at, 0, screen - size);
    };
    return Point(onto(left, w, screenW), onto(top, h, screenH));
}

void KeepOnScreen(TControl* window) {
    if (window == nullptr || Screen == nullptr) return;
    TPoint p =
        PlaceOnScreen(window->Left, window->Top, window->Width, window->Height, Screen->Width(), Screen->Height());
    if (p.x != window->Left || p.y != window->Top) window->SetBounds(p.x, p.y, window->Width, window->Height);
}

void CenterOnMainForm(TControl* control) {
    TForm* main = Application ? Application->MainForm : nullptr;
    if (control == nullptr || main == nullptr || static_cast<TControl*>(main) == control) return;
    int left = main->Left + (main->Width - control->Width) / 2;
    int top = main->Top + (main->Height - control->Height) / 2;
    control->SetBounds(left, top, control->Width, control->Height);
    KeepOnScreen(control);
}

void WindowDragMouseDown(TForm* form, bool leftButton, int x, int y) {
    if (form == nullptr || !leftButton || y >= 21) return;
    // The point of the window under the pointer: the window follows the pointer so that this point stays
    // under it. Moving by the difference between two pointer positions instead would go wrong as soon as the
    // desktop reports a place of the window it has since left, and the window would lag behind the pointer.
    WindowDragX = x;
    WindowDragY = y;
    WindowDragging = true;
}

void WindowDragMouseMove(TForm* form, bool leftHeld, int x, int y) {
    if (form == nullptr || !WindowDragging || !leftHeld) return;
    TPoint p = form->ClientToScreen(Point(x, y));
    form->SetBounds(p.x - WindowDragX, p.y - WindowDragY, form->Width, form->Height);
}

void WindowDragMouseUp() { WindowDragging = false; }

int DrawTextInRect(TCanvas* canvas, const AnsiString& text, int x, int y, int w, int h) {
    canvas->Brush.Style = bsClear;
    int bottom = y + h;
    if (h == 0) {
        TRect measure = Rect(x, y, x + w, y);
        bottom = y + DrawText(canvas, text, measure, DT_WORDBREAK | DT_CALCRECT);
    }
    TRect r = Rect(x, y, x + w, bottom);
    return DrawText(canvas, text, r, DT_WORDBREAK);
}

int GetTextHeight(TCanvas* canvas, const AnsiString& text, int w) {
    canvas->Brush.Style = bsClear;
    TRect r = Rect(0, 0, w, 0);
    return DrawText(canvas, text, r, DT_WORDBREAK | DT_CALCRECT);
}

void DrawGauge(TCanvas* canvas, int x, int y, int s, int v, const AnsiString& label, int style) {
    const GaugeStyle& look = GaugeStyles[style >= 0 && style <= 11 ? style : 0];
    int width = style == 8 || style == 9 ? 64 : style == 11 ? 106 : 150;
    bool signedStyle = style >= 8 && style <= 11;
    bool behind = false;
    if (signedStyle) {
        behind = v < 0;
        v = std::abs(v);
        s = std::abs(s);
        if (style == 11 && v <= 10) return;
    }
    v = std::clamp(v, 0, 100);
    s = std::clamp(s, 0, 100);
    if (s == 0) s = v;

    AnsiString text = IntToStr(v);
    switch (look.form) {
    case GaugeStyle::Plus:
        if (s != v) text.append("+").append(IntToStr(s - v));
        break;
    case GaugeStyle::Range:
        if (s != v) text.append("～").append(IntToStr(s));
        break;
    case GaugeStyle::Signed:
        if (v != 0) text = AnsiString(behind ? "-" : "+").append(text);
        if (style == 10) {
            if (v >= 100)
                text += behind ? " (后方远处)" : " (前方远处)";
            else if (v >= 11)
                text += behind ? " (后面)" : " (前面)";
            else
                text += " (近在咫尺)";
        }
        break;
    case GaugeStyle::None: break;
    }

    TColor valueColour = signedStyle ? (behind ? clBlack : clWhite) : look.value;
    int w1 = BarLength(v, width);
    int w2 = BarLength(s, width);
    canvas->Pen.Style = psSolid;
    canvas->Pen.Width = 1;
    canvas->Pen.Color = style == 5 ? RGB(52, 52, 52) : FrameColour;
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = valueColour;
    canvas->Rectangle(x, y + 11, x + w1, y + 16);
    if (w2 != w1) {
        canvas->Brush.Color = look.second;
        canvas->Rectangle(w1 == 0 ? x : x + w1 - 1, y + 11, x + w2, y + 16);
    }
    canvas->Brush.Color = look.rest;
    canvas->Rectangle(w2 == 0 ? x : x + w2 - 1, y + 11, x + width, y + 16);

    canvas->Font.Color = style == 5 ? clWhite : clBlack;
    if (style == 11) return;
    canvas->Brush.Style = bsClear;
    canvas->Font.Name = "Arial";
    canvas->Font.SetSize(8);
    canvas->Font.Style = 0;
    canvas->TextOut(x + width - 3 - canvas->TextWidth(text), y - 3, text);
    if (style == 8 || style == 9) {
        TBitmap icons;
        LoadImage(&icons, "assorted");
        int sx = style == 8 ? 0 : 12;
        if (!icons.Empty())
            canvas->CopyRect(Rect(x + 5, y - 3, x + 17, y + 9), icons.Canvas(), Rect(sx, 0, sx + 12, 12));
    } else {
        canvas->TextOut(x + 5, y - 3, label);
    }
}

void PaintButtonGlyph(TCanvas* canvas, TSpeedButton* button) {
    if (button == nullptr || !button->Visible) return;
    TBitmap* glyph = button->Glyph();
    if (glyph == nullptr || glyph->Empty()) return;
    if (button->NumGlyphs < 2) {
        canvas->Draw(button->Left + 1, button->Top + 1, glyph);
        return;
    }
    int size = glyph->Height();
    int sx = button->Enabled ? 0 : size;
    canvas->CopyRect(Rect(button->Left + 1, button->Top + 1, button->Left + 1 + size, button->Top + 1 + size),
                     glyph->Canvas(), Rect(sx, 0, sx + size, size));
}

bool AlphaBlendBitmap(TBitmap* dest, int x, int y, int alpha, const TBitmap* mask, int h, int w, int sy, int sx,
                      TColor colour, const TBitmap* source) {
    if (dest == nullptr || dest->PixelFormat() != pf32bit) return false;
    if (source != nullptr && source->PixelFormat() != pf32bit) return false;
    if (mask != nullptr && mask->PixelFormat() != pf32bit) return false;
    // Clip to the destination, then keep the source and mask reads inside their pictures too.
    auto clip = [&](int& pos, int& size, int& other, int limit) {
        if (pos < 0) {
            size += pos;
            other -= pos;
            pos = 0;
        }
        if (pos + size > limit) size = limit - pos;
    };
    clip(x, w, sx, dest->Width());
    clip(y, h, sy, dest->Height());
    for (const TBitmap* read : {source, mask}) {
        if (read == nullptr) continue;
        clip(sx, w, x, read->Width());
        clip(sy, h, y, read->Height());
    }
    if (w < 1 || h < 1) return false;
    alpha = std::clamp(alpha, 0, 255);
    const uint8_t plain[4] = {static_cast<uint8_t>(GetBValue(colour)), static_cast<uint8_t>(GetGValue(colour)),
                              static_cast<uint8_t>(GetRValue(colour)), 0};
    // Rows follow one another in memory; the first row's ScanLine makes the pixels the target's own.
    const size_t stride = static_cast<size_t>(dest->Width()) * 4;
    uint8_t* row = dest->ScanLine(y) + 4 * x;
    if (source == nullptr && mask == nullptr) {
        // One colour at one strength, the shade of most cells.
        for (int r = 0; r < h; ++r, row += stride) BlendPixels(row, w, plain, static_cast<uint32_t>(alpha));
        return true;
    }
    const uint8_t* m = mask ? mask->ScanLine(sy) + 4 * sx : nullptr;
    const size_t maskStride = mask ? static_cast<size_t>(mask->Width()) * 4 : 0;
    if (source == nullptr) {
        // One colour through a mask, the marks on cells: each pixel's strength is its mask byte at the blend's
        // strength, worked out a stretch of the row at a time. Most of a mark's mask is none or all, which the
        // blend passes over or paints four pixels at a time.
        uint8_t strengths[256];
        for (int r = 0; r < h; ++r, row += stride, m += maskStride)
            for (int c0 = 0; c0 < w; c0 += 256) {
                const int n = std::min(256, w - c0);
                const uint8_t* from = m + 4 * c0;
                if (alpha == 255)
                    for (int c = 0; c < n; ++c) strengths[c] = from[4 * c];
                else
                    for (int c = 0; c < n; ++c)
                        strengths[c] = static_cast<uint8_t>(Div255(from[4 * c] * static_cast<uint32_t>(alpha)));
                BlendPixels(row + 4 * c0, strengths, n, plain);
            }
        return true;
    }
    const uint8_t* s = source->ScanLine(sy) + 4 * sx;
    const size_t sourceStride = static_cast<size_t>(source->Width()) * 4;
    for (int r = 0; r < h; ++r, row += stride, s += sourceStride, m += maskStride) {
        for (int c = 0; c < w; ++c) {
            uint32_t a = alpha;
            if (m) a = alpha == 255 ? m[4 * c] : Div255(m[4 * c] * uint32_t(alpha));
            // Nothing of the picture leaves the pixel as it is, and all of it replaces it, as the blend would give.
            if (a == 0) continue;
            if (a == 255)
                std::memcpy(row + 4 * c, s + 4 * c, 3);
            else
                BlendPixel(row + 4 * c, s + 4 * c, a);
        }
    }
    return true;
}

void BlendInClip(TBitmap* target, int x, int y, int alpha, const TBitmap* mask, int w, int h, TColor colour) {
    const TRect clip = target->Canvas()->ClipRect();
    int sx = 0, sy = 0;
    if (x < clip.Left) {
        sx = clip.Left - x;
        w -= sx;
        x = clip.Left;
    }
    if (y < clip.Top) {
        sy = clip.Top - y;
        h -= sy;
        y = clip.Top;
    }
    w = std::min(w, clip.Right - x);
    h = std::min(h, clip.Bottom - y);
    if (w < 1 || h < 1) return;
    AlphaBlendBitmap(target, x, y, alpha, mask != nullptr && !mask->Empty() ? mask : nullptr, h, w, sy, sx, colour,
                     nullptr);
}
