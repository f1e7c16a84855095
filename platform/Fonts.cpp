#include "platform/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>
#include <tuple>
#include <unordered_map>

#include "platform/Blend.h"
#include "platform/core/Charset.h"

namespace {

// Windows family names and the installed families drawn in their place; metric-compatible where one exists.
struct FamilyAlias {
    const char* windowsName;
    const char* family;
};

static const FamilyAlias FamilyAliases[] = {
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"宋体", "WenQuanYi Zen Hei"},
    {"新宋体", "WenQuanYi Zen Hei"},
    {"黑体", "WenQuanYi Zen Hei"},
    {"SimSun", "WenQuanYi Zen Hei"},
    {"SimHei", "WenQuanYi Zen Hei"},
};

// Faces for Chinese text, most wanted first, and the packages that bring them.
static const char* const ChineseFamilies[] = {"WenQuanYi Zen Hei", "Noto Sans CJK SC", "Noto Sans SC"};

const char MissingChineseFont[] = "No font for Chinese text is installed, so Chinese texts cannot be drawn. "
                                  "Install the package fonts-wqy-zenhei (or fonts-noto-cjk) and start the game again.";

// Sizes beyond this are no text anyone reads; they would only cost memory.
constexpr int MaxEm = 400;

bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool SameName(const std::string& a, const char* b) {
    if (IsAscii(a)) return strcasecmp(a.c_str(), b) == 0;
    return a == b; // GBK names compare byte for byte: no case folding of trail bytes
}

// A face file and the face in it, plus the styles the face lacks and the renderer must imitate.
struct FaceSpec {
    std::string file;
    int index = 0;
    int synthetic = TTF_STYLE_NORMAL;
    bool operator<(const FaceSpec& o) const {
        return std::tie(file, index, synthetic) < std::tie(o.file, o.index, o.synthetic);
    }
    bool Valid() const { return !file.empty(); }
};

// A rendered glyph: coverage bytes over a box whose left edge lies `left` pixels from the pen position and
// whose top lies `top` pixels below the line's top.
struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<uint8_t> coverage;
};

// Cuts a glyph's box down to its ink, so drawing walks no empty pixels.
void Crop(Glyph& g) {
    int x0 = g.width, y0 = g.height, x1 = -1, y1 = -1;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.coverage[static_cast<size_t>(y) * g.width + x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        g.width = g.height = 0;
        g.coverage.clear();
        return;
    }
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<uint8_t> ink(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(&g.coverage[static_cast<size_t>(y + y0) * g.width + x0], w, &ink[static_cast<size_t>(y) * w]);
    g.coverage.swap(ink);
    g.left += x0;
    g.top += y0;
    g.width = w;
    g.height = h;
}

// A face file opened once for all the sizes drawn from it, set to the size of whichever asks; each opening
// would hold the file's tables anew, and a Chinese face's are large.
struct FaceFile {
    explicit FaceFile(TTF_Font* font, int em) : font(font), em(em) {}
    ~FaceFile() { TTF_CloseFont(font); }
    FaceFile(const FaceFile&) = delete;
    FaceFile& operator=(const FaceFile&) = delete;

    TTF_Font* At(int size) {
        if (size != em && TTF_SetFontSize(font, size) == 0) em = size;
        return font;
    }

    TTF_Font* font;
    int em;
};

// One opened face at one pixel size.
class Face {
public:
    Face(FaceFile& file, int em)
        : file(file), em(em), ascent(TTF_FontAscent(file.At(em))), height(TTF_FontHeight(file.At(em))) {}
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool Has(uint32_t c) const { return TTF_GlyphIsProvided32(file.font, c) != 0; }

    // The glyph with its box placed for a line whose baseline lies `baseline` pixels below the line's top.
    const Glyph& GlyphOf(uint32_t c, int baseline) {
        auto key = std::make_pair(c, baseline);
        auto it = glyphs.find(key);
        if (it != glyphs.end()) return it->second;
        Glyph& g = glyphs[key];
        TTF_Font* font = file.At(em);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
        if (c == ' ' || c < 0x20) return g;
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
        if (!s) return g;
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            SDL_LockSurface(argb);
            g.width = argb->w;
            g.height = argb->h;
            g.left = minx < 0 ? minx : 0;
            g.top = baseline - ascent;
            g.coverage.resize(static_cast<size_t>(g.width) * g.height);
            for (int y = 0; y < g.height; ++y) {
                const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                        static_cast<size_t>(y) * argb->pitch);
                for (int x = 0; x < g.width; ++x)
                    g.coverage[static_cast<size_t>(y) * g.width + x] = static_cast<uint8_t>(row[x] >> 24);
            }
            SDL_UnlockSurface(argb);
            Crop(g);
            if (argb != s) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(s);
        return g;
    }

    FaceFile& file;
    int em;
    int ascent;
    int height;

private:
    std::map<std::pair<uint32_t, int>, Glyph> glyphs;
};

// A laid-out text: each character's glyph and pen position.
struct Placed {
    const Glyph* glyph;
    int x;
};

struct Run {
    std::vector<TextChar> chars;
    std::vector<Placed> glyphs;
    int width = 0;
};

// GBK characters by their bytes: a lead byte and a trail byte make one, anything else stands alone.
std::vector<TextChar> SplitGbk(const AnsiString& text) {
    std::vector<TextChar> chars;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = 1;
        if (IsGbkLeadByte(c) && i + 1 < text.size()) {
            unsigned char t = static_cast<unsigned char>(text[i + 1]);
            if (t >= 0x40 && t <= 0xFE && t != 0x7F) n = 2;
        }
        chars.push_back(TextChar{i, n, c, 0});
        i += n;
    }
    if (IsAscii(text)) return chars;
    std::vector<uint32_t> codes = GbkToCodePoints(text);
    if (codes.size() == chars.size()) {
        for (size_t k = 0; k < chars.size(); ++k) chars[k].code = codes[k];
    } else {
        for (TextChar& ch : chars) {
            std::vector<uint32_t> one = GbkToCodePoints(text.substr(ch.offset, ch.bytes));
            ch.code = one.size() == 1 ? one[0] : 0xFFFD;
        }
    }
    return chars;
}

std::string PatternString(FcPattern* p, const char* object) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, 0, &s) != FcResultMatch || !s) return "";
    return reinterpret_cast<const char*>(s);
}

// Finds fonts, opens faces and keeps glyphs and runs for the whole run of the program.
class FontSystem {
public:
    static FontSystem& Get() {
        static FontSystem system;
        return system;
    }

    ~FontSystem() {
        lastRun = nullptr;
        runs.clear();
        faces.clear();
        files.clear();
        if (ttfReady) TTF_Quit();
        // Fontconfig keeps its configuration until told to let go; leak checkers would report it otherwise.
        if (fcReady) FcFini();
    }

    // The face a family and style resolve to; fontconfig decides, after the Windows names are mapped.
    FaceSpec Resolve(const AnsiString& name, TFontStyles style) {
        auto key = std::make_pair(name, style & (fsBold | fsItalic));
        auto it = families.find(key);
        if (it != families.end()) return it->second;
        std::string family = GbkToUtf8(name);
        for (const FamilyAlias& a : FamilyAliases)
            if (SameName(name, a.windowsName)) family = a.family;
        FaceSpec spec = Match(family, style, 0, false);
        families[key] = spec;
        return spec;
    }

    // The face for Chinese text; invalid (and the message given once) when none is installed.
    FaceSpec Chinese(TFontStyles style) {
        style &= fsBold | fsItalic;
        auto it = chinese.find(style);
        if (it != chinese.end()) return it->second;
        FaceSpec spec;
        for (const char* family : ChineseFamilies) {
            spec = Match(family, style, 0x4E2D, true);
            if (spec.Valid()) break;
        }
        if (!spec.Valid()) spec = Match("sans-serif", style, 0x4E2D, false);
        if (!spec.Valid() && !warned) {
            std::fprintf(stderr, "%s\n", MissingChineseFont);
            warned = true;
        }
        chinese[style] = spec;
        return spec;
    }

    bool HaveChinese() { return Chinese(0).Valid(); }

    // Any installed face that has the character, for those neither the font's face nor the Chinese one has.
    FaceSpec ForChar(uint32_t c, TFontStyles style) {
        style &= fsBold | fsItalic;
        auto key = std::make_pair(c, style);
        auto it = byChar.find(key);
        if (it != byChar.end()) return it->second;
        FaceSpec spec = Match("sans-serif", style, c, false);
        byChar[key] = spec;
        return spec;
    }

    Face* Open(const FaceSpec& spec, int em) {
        if (!spec.Valid() || !StartTtf()) return nullptr;
        em = std::clamp(em, 1, MaxEm);
        auto key = std::make_pair(spec, em);
        auto it = faces.find(key);
        if (it != faces.end()) return it->second.get();
        std::unique_ptr<Face> face;
        if (FaceFile* file = OpenFile(spec, em)) face = std::make_unique<Face>(*file, em);
        Face* result = face.get();
        faces[key] = std::move(face);
        return result;
    }

    // The em of a font: a negative height is it; a positive one is the cell height of the font's face.
    int Em(const TFont& font) {
        int h = font.Height();
        if (h < 0) return std::min(-h, MaxEm);
        if (h == 0) return 11;
        Face* f = Open(Resolve(font.Name, font.Style), h);
        if (!f || f->height <= 0) return std::min(h, MaxEm);
        return std::clamp((h * h + f->height / 2) / f->height, 1, MaxEm);
    }

    Face* Primary(const TFont& font) { return Open(Resolve(font.Name, font.Style), Em(font)); }

    const Run& RunOf(const TFont& font, const AnsiString& text) {
        const TFontStyles style = font.Style & (fsBold | fsItalic);
        const int em = Em(font);
        // A text is mostly measured and then drawn at once: the run just looked up is compared before any key is
        // built and hashed.
        if (lastRun != nullptr && lastRun->first.em == em && lastRun->first.style == style &&
            lastRun->first.text == text && lastRun->first.name == font.Name)
            return lastRun->second;
        RunKey key{font.Name, style, em, text};
        auto it = runs.find(key);
        if (it != runs.end()) {
            lastRun = &*it;
            return it->second;
        }
        // Keep the cache bounded; the texts of one screen are few.
        if (runs.size() > 20000) {
            runs.clear();
            lastRun = nullptr;
        }
        auto placed = runs.emplace(std::move(key), Run{}).first;
        lastRun = &*placed;
        Run& run = placed->second;
        run.chars = SplitGbk(text);
        Face* primary = Primary(font);
        int baseline = primary ? primary->ascent : em;
        int x = 0;
        for (TextChar& ch : run.chars) {
            if (ch.code == '\r' || ch.code == '\n') {
                run.glyphs.push_back(Placed{nullptr, x});
                continue;
            }
            Face* face = Open(Choose(font, ch.code, ch.bytes > 1 || ch.code > 0x7F, em), em);
            const Glyph* g = face ? &face->GlyphOf(ch.code, baseline) : nullptr;
            ch.advance = g ? g->advance : 0;
            run.glyphs.push_back(Placed{g, x});
            x += ch.advance;
        }
        run.width = x;
        return run;
    }

    // The face that draws a character: a double-byte one from the Chinese face when it has it, any other
    // from the font's own face, then whichever has it; the font's own face (its missing-glyph box) when none.
    FaceSpec Choose(const TFont& font, uint32_t code, bool wide, int em) {
        FaceSpec own = Resolve(font.Name, font.Style);
        if (wide) {
            FaceSpec cjk = Chinese(font.Style);
            Face* f = Open(cjk, em);
            if (f && f->Has(code)) return cjk;
        }
        Face* f = Open(own, em);
        if (f && f->Has(code)) return own;
        if (wide) {
            FaceSpec other = ForChar(code, font.Style);
            Face* o = Open(other, em);
            if (o && o->Has(code)) return other;
        }
        if (own.Valid()) return own;
        return Chinese(font.Style);
    }

    int LineHeight(const TFont& font) {
        const TFontStyles style = font.Style & (fsBold | fsItalic);
        if (lastLine.valid && lastLine.height == font.Height() && lastLine.style == style && lastLine.name == font.Name)
            return lastLine.lineHeight;
        Face* f = Primary(font);
        const int lineHeight = f ? f->height : Em(font) + Em(font) / 4;
        lastLine = LineOf{font.Name, style, font.Height(), lineHeight, true};
        return lineHeight;
    }

private:
    struct RunKey {
        AnsiString name;
        TFontStyles style;
        int em;
        AnsiString text;
        bool operator==(const RunKey&) const = default;
    };
    struct RunKeyHash {
        size_t operator()(const RunKey& k) const {
            return std::hash<std::string>()(k.text) ^ (std::hash<std::string>()(k.name) * 31) ^
                   (static_cast<size_t>(k.em) << 8) ^ k.style;
        }
    };

    FaceFile* OpenFile(const FaceSpec& spec, int em) {
        auto it = files.find(spec);
        if (it != files.end()) return it->second.get();
        TTF_Font* f = TTF_OpenFontIndex(spec.file.c_str(), em, spec.index);
        std::unique_ptr<FaceFile> file;
        if (f) {
            TTF_SetFontStyle(f, spec.synthetic);
            TTF_SetFontKerning(f, 0);
            file = std::make_unique<FaceFile>(f, em);
        }
        FaceFile* result = file.get();
        files[spec] = std::move(file);
        return result;
    }

    bool StartTtf() {
        if (!ttfReady && !ttfFailed) {
            ttfReady = TTF_Init() == 0;
            ttfFailed = !ttfReady;
        }
        return ttfReady;
    }

    // fontconfig's best face for the family and style; with `need` set the face must hold that character,
    // with `exact` its family must be the one asked for.
    FaceSpec Match(const std::string& family, TFontStyles style, uint32_t need, bool exact) {
        FaceSpec spec;
        if (!fcReady) fcReady = FcInit();
        if (!fcReady) return spec;
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(p, FC_WEIGHT, style & fsBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(p, FC_SLANT, style & fsItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(p, FC_SCALABLE, FcTrue);
        FcCharSet* cs = nullptr;
        if (need) {
            cs = FcCharSetCreate();
            FcCharSetAddChar(cs, need);
            FcPatternAddCharSet(p, FC_CHARSET, cs);
        }
        FcConfigSubstitute(nullptr, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult result;
        FcPattern* m = FcFontMatch(nullptr, p, &result);
        if (m) {
            std::string file = PatternString(m, FC_FILE);
            std::string got = PatternString(m, FC_FAMILY);
            int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(m, FC_SLANT, 0, &slant);
            FcCharSet* has = nullptr;
            bool covers = true;
            if (need)
                covers =
                    FcPatternGetCharSet(m, FC_CHARSET, 0, &has) == FcResultMatch && has && FcCharSetHasChar(has, need);
            bool named = !exact || strcasecmp(got.c_str(), family.c_str()) == 0;
            if (!file.empty() && covers && named) {
                spec.file = file;
                spec.index = index;
                if (style & fsBold && weight < FC_WEIGHT_DEMIBOLD) spec.synthetic |= TTF_STYLE_BOLD;
                if (style & fsItalic && slant == FC_SLANT_ROMAN) spec.synthetic |= TTF_STYLE_ITALIC;
            }
            FcPatternDestroy(m);
        }
        if (cs) FcCharSetDestroy(cs);
        FcPatternDestroy(p);
        return spec;
    }

    bool ttfReady = false;
    bool ttfFailed = false;
    bool warned = false;
    bool fcReady = false;
    std::map<std::pair<AnsiString, TFontStyles>, FaceSpec> families;
    std::map<TFontStyles, FaceSpec> chinese;
    std::map<std::pair<uint32_t, TFontStyles>, FaceSpec> byChar;
    std::map<FaceSpec, std::unique_ptr<FaceFile>> files;
    std::map<std::pair<FaceSpec, int>, std::unique_ptr<Face>> faces;
    std::unordered_map<RunKey, Run, RunKeyHash> runs;
    // The run last looked up, and the line height last asked for: a text is measured, filled behind and drawn.
    const std::pair<const RunKey, Run>* lastRun = nullptr;
    struct LineOf {
        AnsiString name;
        TFontStyles style = 0;
        int height = 0;
        int lineHeight = 0;
        bool valid = false;
    } lastLine;
};

void BlendGlyph(TBitmap& target, const Glyph& g, int x, int y, TColor color, const TRect& clip) {
    int x0 = std::max(x, clip.Left), x1 = std::min(x + g.width, clip.Right);
    int y0 = std::max(y, clip.Top), y1 = std::min(y + g.height, clip.Bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const uint8_t colour[4] = {static_cast<uint8_t>(GetBValue(color)), static_cast<uint8_t>(GetGValue(color)),
                               static_cast<uint8_t>(GetRValue(color)), 0};
    // Rows follow one another in memory; the first row's ScanLine makes the target's pixels its own.
    const size_t stride = static_cast<size_t>(target.Width()) * 4;
    uint8_t* row = target.ScanLine(y0) + static_cast<size_t>(x0) * 4;
    const uint8_t* cov = &g.coverage[static_cast<size_t>(y0 - y) * g.width + static_cast<size_t>(x0 - x)];
    for (int py = y0; py < y1; ++py, row += stride, cov += g.width) BlendPixels(row, cov, x1 - x0, colour);
}

} // namespace

int FontEmPixels(const TFont& font) { return FontSystem::Get().Em(font); }

std::vector<TextChar> FontLayoutChars(const TFont& font, const AnsiString& text) {
    return FontSystem::Get().RunOf(font, text).chars;
}

int FontTextWidth(const TFont& font, const AnsiString& text) {
    if (text.empty()) return 0;
    return FontSystem::Get().RunOf(font, text).width;
}

int FontLineHeight(const TFont& font) { return FontSystem::Get().LineHeight(font); }

void FontDrawText(TBitmap& target, const TFont& font, int x, int y, const AnsiString& text, const TRect& clip) {
    if (text.empty()) return;
    TRect c = Rect(std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, target.Width()),
                   std::min(clip.Bottom, target.Height()));
    if (c.Right <= c.Left || c.Bottom <= c.Top) return;
    FontSystem& fs = FontSystem::Get();
    const Run& run = fs.RunOf(font, text);
    int lineHeight = fs.LineHeight(font);
    if (x >= c.Right || y >= c.Bottom || x + run.width + lineHeight < c.Left || y + lineHeight * 2 < c.Top) return;
    for (const Placed& p : run.glyphs)
        if (p.glyph && !p.glyph->coverage.empty())
            BlendGlyph(target, *p.glyph, x + p.x + p.glyph->left, y + p.glyph->top, font.Color, c);
    if (font.Style & fsUnderline) {
        Face* f = fs.Primary(font);
        int em = fs.Em(font);
        int baseline = f ? f->ascent : em;
        int thick = std::max(1, em / 14);
        int uy = y + baseline + 1 + em / 20;
        Glyph bar;
        bar.width = run.width;
        bar.height = thick;
        bar.coverage.assign(static_cast<size_t>(std::max(0, run.width)) * thick, 255);
        if (run.width > 0) BlendGlyph(target, bar, x, uy, font.Color, c);
    }
}

AnsiString MissingFontMessage() { return FontSystem::Get().HaveChinese() ? AnsiString() : MissingChineseFont; }

std::string FontFileFor(const AnsiString& name, TFontStyles style) {
    return FontSystem::Get().Resolve(name, style).file;
}

std::string FontFileForChar(const AnsiString& name, TFontStyles style, uint32_t codePoint) {
    TFont font;
    font.Name = name;
    font.Style = style;
    FontSystem& fs = FontSystem::Get();
    int em = fs.Em(font);
    FaceSpec spec = fs.Choose(font, codePoint, codePoint > 0x7F, em);
    Face* f = fs.Open(spec, em);
    return f && f->Has(codePoint) ? spec.file : std::string();
}
