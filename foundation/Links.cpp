#include "foundation/Links.h"

#include "foundation/Msgbox.h"
#include "platform/Application.h"
#include "platform/core/Charset.h"
#include "world/Game.h"

namespace {

// The target in lines no wider than the box's text: a path or a link has no space to break at, and a line
// the box cannot break would run past its edge.
AnsiString FittedToBox(const AnsiString& target) {
    TBitmap measure;
    TCanvas* canvas = measure.Canvas();
    canvas->Font.Name = "Arial";
    canvas->Font.SetSize(MsgBoxTextSize);
    canvas->Font.Style = 0;
    AnsiString out;
    size_t start = 0, cut = 0; // the line's start, and where after its last slash it may be cut
    for (size_t i = 0; i < target.size();) {
        const size_t next = i + (IsGbkLeadByte(static_cast<unsigned char>(target[i])) && i + 1 < target.size() ? 2 : 1);
        if (i > start && canvas->TextWidth(target.substr(start, next - start)) > MsgBoxTextWidth) {
            const size_t end = cut > start ? cut : i;
            out += target.substr(start, end - start) + "\n";
            start = end;
            cut = start;
            continue;
        }
        if (target[i] == '/') cut = next;
        i = next;
    }
    return out + target.substr(start);
}

} // namespace

AnsiString CannotOpenText(const AnsiString& target, TOpened what) {
    const AnsiString told = what == TOpened::HelpPage ? "帮助页面打不开。请用浏览器打开这个文件：\n"
                                                      : "这个链接打不开。请自己在浏览器或邮件程序里打开：\n";
    return told + FittedToBox(target);
}

void OpenForPlayer(const AnsiString& target, TOpened what) {
    auto tell = [target, what] { ShowMsgBox(CannotOpenText(target, what), GameCaption, MB_ICONWARNING); };
    if (!ShellOpen(target, tell)) tell();
}
