// Button glyphs: the four skin sheets, a glyph a row with its caption in the game's language on a bevelled
// leather face, and the glyphs of the buttons that carry their own picture.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tools/pictures/Pictures.h"

namespace {

// The caption of each sheet row the windows use, a short word from the button's hint; rows nobody uses
// get a blank face.
struct GGlyphRow {
    const char* Sheet;
    int Row;
    const char* Caption;
    const char* Hint;
};

static const GGlyphRow GlyphRows[] = {
    {"buttons", 1, "确定", "确认选择"},
    {"buttons", 2, "取消", "取消 / 直接关闭"},
    {"buttons", 3, "开始", "即刻启程前往该城市 / 开始新游戏"},
    {"buttons", 4, "关闭", "单击关闭当前窗口 / 退出游戏 / 关闭"},
    {"buttons", 5, "切换", "选择该城为下一步作案据点"},
    {"buttons", 6, "偷车", "偷盗此车"},
    {"buttons", 7, "劫车", "劫持此车"},
    {"buttons", 8, "拖车", "用牵引车拖走这辆车"},
    {"buttons", 9, "截码偷车", "先截获电子遥控密码，再下手偷车"},
    {"buttons", 10, "扒窃", "尾随路人，伺机行窃"},
    {"buttons", 11, "入室盗窃", "入室盗窃财物"},
    {"buttons", 12, "抢银行", "抢劫银行"},
    {"buttons", 13, "打劫超市", "打劫超市"},
    {"buttons", 14, "飚车", "参加街头飚车赛 / 与此车的车主单独比赛飚车"},
    {"buttons", 15, "袭击", "袭击该匪首"},
    {"buttons", 16, "贷款", "贷款确认"},
    {"buttons", 17, "支付", "支付 / 支付贿款 / 进献贿款 / 支付情报费 / 偿还贷款"},
    {"buttons", 18, "搭机", "搭机前往其他城市"},
    {"buttons", 19, "驾车", "驾车前往其他城市"},
    {"buttons", 20, "拒付", "拒不支付"},
    {"buttons", 21, "继续", "继续最近的游戏进度"},
    {"buttons", 22, "退隐", "金盆洗手，退隐天涯"},
    {"buttons", 23, "菜单", "点击查看游戏的系统菜单"},
    {"buttons", 25, "上一页", "上一页"},
    {"buttons", 26, "下一页", "下一页"},
    {"buttons", 27, "新游戏", "开始新的游戏"},
    {"buttons", 28, "载入", "载入存档"},
    {"buttons", 30, "租车库", "租用新车库，停放更多车辆。"},
    {"buttons", 31, "租房", "租用更大的藏身处。"},
    {"buttons", 35, "查数据库", "利用车内的电脑登陆数据库，查询警方已掌握的信息"},
    {"buttons2", 1, "购买", "购买此项物品"},
    {"buttons2", 2, "卖出", "把车卖给黑店老板 / 变卖此项物品"},
    {"buttons2", 3, "编辑", "编辑人物数据"},
    {"buttons2", 4, "添加", "添加项目"},
    {"buttons2", 5, "删除", "删除项目"},
    {"buttons2", 6, "浏览", "浏览图片"},
    {"buttons3", 1, "关闭", "单击关闭当前窗口[或按空格键]"},
    {"buttons3", 2, "下一回合", "下一回合 [或按空格键]"},
};

// The 18 x 18 buttons are too small for a caption: their rows carry pictograms, drawn pixel by pixel so that
// they stay sharp ('#' is the glyph), centred on the 16 x 16 face.
struct GPictogramRow {
    int Row;
    const char* Hint;
    std::vector<const char*> Pixels;
};

static const GPictogramRow Pictograms[] = {
    {4,
     "点击后查看详细信息…", // a magnifying glass
     {"..####....", ".#....#...", "#......#..", "#......#..", "#......#..", "#......#..", ".#....#...", "..#####...",
      "......###.", ".......###", "........##"}},
    {7,
     "解雇此人", // a person with a minus beside the head
     {"..###......", ".#####.....", ".#####.####", ".#####.####", "..###......", "...........", ".#####.....",
      "#######....", "#######....", "#######....", "#######...."}},
    {8,
     "指定此人为团伙头目", // a crown
     {"#....##....#", "##...##...##", "###.####.###", "############", "############", "############", "............",
      "############", "############"}},
    {10,
     "指定此人为团伙正职司机", // a steering wheel
     {"....####....", "..########..", ".###....###.", ".##......##.", "##........##", "############", "##..####..##",
      "##...##...##", ".##..##..##.", ".###.##.###.", "..########..", "....####...."}},
};

const GPictogramRow* PictogramOf(int row) {
    for (const GPictogramRow& g : Pictograms)
        if (g.Row == row) return &g;
    return nullptr;
}

const char* CaptionOf(const char* sheet, int row) {
    for (const GGlyphRow& g : GlyphRows)
        if (std::string(g.Sheet) == sheet && g.Row == row) return g.Caption;
    return nullptr;
}

const Rgb Ink = {34, 22, 12};
const Rgb Cream = {255, 242, 214};
// Glyphs of a disabled face: dark enough to read on its grey.
const Rgb DisabledInk = {92, 86, 78};

// A bevelled leather face over the pixel rectangle; disabled faces are flat and grey.
void Face(TBitmap& b, int x, int y, int w, int h, bool enabled, uint32_t seed) {
    Painter p(b);
    Rgb top = enabled ? Rgb{176, 124, 78} : Rgb{178, 166, 150};
    Rgb bottom = enabled ? Rgb{112, 72, 42} : Rgb{150, 140, 128};
    p.Gradient(x, y, x + w, y + h, top, bottom);
    p.Grain(x, y, x + w, y + h, enabled ? 0.07 : 0.03, seed);
    p.Rect(x, y, x + w, y + 1, Ink);
    p.Rect(x, y + h - 1, x + w, y + h, Ink);
    p.Rect(x, y, x + 1, y + h, Ink);
    p.Rect(x + w - 1, y, x + w, y + h, Ink);
    p.Rect(x + 1, y + 1, x + w - 1, y + 2, enabled ? Rgb{222, 180, 126} : Rgb{210, 202, 190});
    p.Rect(x + 1, y + 1, x + 2, y + h - 1, enabled ? Rgb{206, 160, 108} : Rgb{200, 192, 180});
    p.Rect(x + 1, y + h - 2, x + w - 1, y + h - 1, enabled ? Rgb{74, 46, 26} : Rgb{132, 124, 114});
    p.Rect(x + w - 2, y + 1, x + w - 1, y + h - 1, enabled ? Rgb{84, 54, 30} : Rgb{136, 128, 118});
}

// The pictogram's pixels centred on the face: light on the enabled face over a dark shadow, dark on the
// disabled one over a light edge, so both halves read.
void Pictogram(TBitmap& b, int x, int y, int w, int h, const std::vector<const char*>& pixels, bool enabled) {
    Painter p(b);
    int ph = static_cast<int>(pixels.size()), pw = static_cast<int>(std::strlen(pixels[0]));
    int x0 = x + (w - pw) / 2, y0 = y + (h - ph) / 2;
    Rgb under = enabled ? Rgb{40, 22, 10} : Rgb{228, 222, 212};
    Rgb c = enabled ? Cream : DisabledInk;
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < ph; ++r)
            for (int k = 0; pixels[r][k]; ++k)
                if (pixels[r][k] == '#') p.Put(x0 + k + (pass == 0), y0 + r + (pass == 0), pass == 0 ? under : c);
}

// The caption centred on the face, shrunk until it fits.
void Caption(TBitmap& b, int x, int y, int w, int h, const char* text, int pixels, bool enabled) {
    Painter p(b);
    while (pixels > 9 && p.TextWidth(text, "Arial", pixels, fsBold) > w - 6) --pixels;
    Rgb shadow = enabled ? Rgb{40, 22, 10} : Rgb{220, 214, 204};
    Rgb c = enabled ? Cream : Rgb{120, 112, 102};
    // Below 13 pixels the hand-tuned bitmap strikes of the Chinese face stay sharp where outlines blur.
    const char* font = pixels <= 12 ? "WenQuanYi Zen Hei Sharp" : "Arial";
    Painter at(b, x, y, 1);
    at.TextCentred(w / 2.0, h / 2.0, text, font, pixels, c, fsBold, &shadow);
}

void Sheet(const std::string& dir, const char* name, int w, int h, int rows, int pixels) {
    TBitmap b;
    Prepare(b, w, h * rows, Paper);
    bool pair = std::string(name) == "buttons4";
    for (int r = 1; r <= rows; ++r) {
        int y = (r - 1) * h;
        const char* text = CaptionOf(name, r);
        for (int half = 0; half < (pair ? 2 : 1); ++half) {
            int x = half * 16, cw = pair ? 16 : w;
            bool enabled = half == 0;
            Face(b, x, y, cw, h, enabled, HashName(name) + r);
            if (pair && PictogramOf(r)) {
                Pictogram(b, x, y, cw, h, PictogramOf(r)->Pixels, enabled);
            } else if (pair && r <= 3) {
                Painter p(b, x, y, 0.16);
                Rgb c = enabled ? Cream : DisabledInk;
                if (r == 1) p.Rect(28, 66, 72, 78, c);
                if (r == 2) {
                    p.BoxLine(38, 24, 78, 60, 0, 8, c);
                    p.BoxLine(24, 40, 64, 76, 0, 8, c);
                }
                if (r == 3) {
                    p.Line(28, 28, 72, 72, 12, c);
                    p.Line(72, 28, 28, 72, 12, c);
                }
            } else if (text && std::string(name) == "buttons3") {
                // The caption sits higher to leave room for the key hint under it.
                Caption(b, x, y - 6, cw, h, text, pixels, enabled);
                Painter p(b, x, y, 1);
                Rgb shadow{40, 22, 10};
                p.TextCentred(cw / 2.0, 28, "[空格键]", "Arial", 10, Rgb{236, 210, 160}, 0, &shadow);
            } else if (text) {
                Caption(b, x, y, cw, h, text, pixels, enabled);
            }
        }
    }
    Save(b, dir + name + ".bmp");
}

void TextGlyph(const std::string& dir, const char* name, int w, int h, const char* text, int pixels) {
    TBitmap b;
    Prepare(b, w, h, Paper);
    Face(b, 0, 0, w, h, true, HashName(name));
    Caption(b, 0, 0, w, h, text, pixels, true);
    Save(b, dir + name + ".bmp");
}

// A square glyph with a small drawing on the face, in a 100-unit design square.
template <class F> void IconGlyph(const std::string& dir, const char* name, int w, int h, F draw) {
    TBitmap b;
    Prepare(b, w, h, Paper);
    Face(b, 0, 0, w, h, true, HashName(name));
    double s = std::min(w, h) / 100.0;
    Painter p(b, (w - std::min(w, h)) / 2.0, (h - std::min(w, h)) / 2.0, s);
    draw(p);
    Save(b, dir + name + ".bmp");
}

void Arrows(const std::string& dir, const char* name, int count, bool right) {
    TBitmap b;
    Prepare(b, 48, 24, Paper);
    for (int half = 0; half < 2; ++half) {
        Face(b, 24 * half, 0, 24, 24, half == 0, HashName(name));
        Painter p(b, 24 * half, 0, 0.24);
        Rgb c = half == 0 ? Cream : Rgb{126, 118, 108};
        for (int i = 0; i < count; ++i) {
            double x = 50 + (count == 2 ? (i == 0 ? -14 : 14) : 0);
            double d = right ? 1 : -1;
            p.Poly({x + 14 * d, 50, x - 12 * d, 24, x - 12 * d, 76}, c);
        }
    }
    Save(b, dir + name + ".bmp");
}

} // namespace

void DrawGlyphs(const std::string& dir) {
    Sheet(dir, "buttons", 98, 24, 35, 13);
    Sheet(dir, "buttons2", 53, 24, 6, 13);
    Sheet(dir, "buttons3", 106, 38, 2, 16);
    Sheet(dir, "buttons4", 32, 16, 10, 12);

    TextGlyph(dir, "glyph_moredebt", 32, 16, "债务", 11);
    TextGlyph(dir, "glyph_switch", 32, 24, "切换", 12);
    TextGlyph(dir, "glyph_wait", 32, 24, "休息", 12);
    // Throw away: a waste bin.
    {
        TBitmap b;
        Prepare(b, 16, 24, Paper);
        Face(b, 0, 0, 16, 24, true, HashName("glyph_delete"));
        Pictogram(b, 0, 0, 16, 24,
                  {"...####...", "..#....#..", "##########", "##########", "..........", ".########.", ".##.##.##.",
                   ".##.##.##.", ".##.##.##.", ".##.##.##.", ".##.##.##.", ".##.##.##.", ".##.##.##.", "..######.."},
                  true);
        Save(b, dir + "glyph_delete.bmp");
    }
    TextGlyph(dir, "glyph_persondisguise", 32, 16, "易容", 11);
    TextGlyph(dir, "glyph_cardisguise", 32, 16, "伪装", 11);
    TextGlyph(dir, "glyph_cartuning", 32, 16, "改装", 11);
    TextGlyph(dir, "glyph_hire", 98, 24, "雇用", 13);
    TextGlyph(dir, "glyph_ok", 98, 24, "确定", 13);
    TextGlyph(dir, "glyph_yes", 98, 24, "是", 13);
    TextGlyph(dir, "glyph_no", 98, 24, "否", 13);
    TextGlyph(dir, "glyph_save", 98, 24, "保存", 13);

    // Quests: a rolled order with a red seal.
    IconGlyph(dir, "glyph_quests", 24, 24, [](Painter& p) {
        p.BoxO(22, 20, 78, 80, 4, Rgb{242, 226, 186}, Ink, 6);
        for (int y = 34; y <= 58; y += 12) p.Line(32, y, 68, y, 5, Rgb{120, 90, 60});
        p.Disc(66, 70, 12, Rgb{196, 28, 24});
    });
    // Contacts: an address book.
    IconGlyph(dir, "glyph_contacts", 24, 24, [](Painter& p) {
        p.BoxO(24, 16, 78, 84, 6, Rgb{60, 90, 150}, Ink, 6);
        p.Rect(24, 16, 34, 84, Rgb{36, 56, 100});
        p.Disc(56, 42, 10, Cream);
        p.Ellipse(56, 66, 16, 10, Cream);
    });
    // History: an open book.
    IconGlyph(dir, "glyph_eventshistory", 20, 20, [](Painter& p) {
        p.PolyO({12, 26, 50, 34, 50, 84, 12, 76}, Rgb{242, 226, 186}, Ink, 6);
        p.PolyO({88, 26, 50, 34, 50, 84, 88, 76}, Rgb{232, 214, 170}, Ink, 6);
    });
    // The quest giver's telephone.
    IconGlyph(dir, "glyph_quest", 32, 32, [](Painter& p) {
        p.PolyO({20, 30, 36, 22, 46, 40, 38, 48, 54, 66, 62, 58, 80, 70, 72, 86, 52, 82, 24, 56}, Rgb{30, 30, 30},
                Cream, 4);
        p.Disc(72, 28, 12, Rgb{214, 40, 30});
        p.TextCentred(72, 28, "!", "Arial", 10, Cream, fsBold);
    });

    Arrows(dir, "glyph_leftpage", 2, false);
    Arrows(dir, "glyph_left", 1, false);
    Arrows(dir, "glyph_right", 1, true);
    Arrows(dir, "glyph_rightpage", 2, true);
}
