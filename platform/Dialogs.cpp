/*
 * Runs a modal file chooser over std::filesystem and hands the pick back to the dialog object that
 * opened it. Execute() builds a TFileBox from the dialog's settings; Fill() reads the current
 * folder into the list control, whose callbacks lead back into the box, and Accept() turns the
 * typed text into a new pattern, a change of folder or a finished choice. Entries and paths are
 * kept in UTF-8 and become GBK where a control shows them, so text read from the name field goes
 * through Utf8Of() first.
 */
#include "platform/Dialogs.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <unistd.h>

#include "platform/Fonts.h"
#include "platform/core/Charset.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name; // as the file system spells it
    bool folder;
};

// Never returns an empty vector: an empty string gives one empty part, and "a||b" gives "a", ""
// and "b".
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Changes ASCII letters only. The bytes of a multi-byte UTF-8 character all lie above 0x7F, so
// Chinese names pass through whole.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The list of folders and files: one row each, chosen with the mouse or the arrows.
class TFileList : public TControl {
public:
    explicit TFileList(TComponent* owner) : TControl(owner) { Color = clWindow; }
    std::vector<Entry> Entries;
    // Selected is an index into Entries, -1 for none; Top is the entry drawn in the first row.
    int Selected = -1, Top = 0;
    std::function<void()> OnSelect, OnOpen;

    int RowHeight() const { return FontLineHeight(*Font) + 2; }
    // Two pixels of margin come off above and below: with rows of 16 pixels, a height of 200 holds
    // 196 / 16 = 12. A very low control still counts as one row.
    int Rows() const { return std::max(1, (Height - 4) / RowHeight()); }
    AnsiString Shown(const Entry& e) const {
        AnsiString n = Utf8ToGbk(e.name);
        return e.folder ? "[" + n + "]" : n;
    }
    bool CanFocus() const override { return true; }

    // Brings any index into range, then scrolls just enough to show it: with 12 rows and Top at 0,
    // choosing entry 12 moves Top to 1. OnSelect runs last, when its handler can index Entries
    // with Selected.
    void Select(int i) {
        if (Entries.empty()) return;
        Selected = std::clamp(i, 0, static_cast<int>(Entries.size()) - 1);
        if (Selected < Top) Top = Selected;
        if (Selected >= Top + Rows()) Top = Selected - Rows() + 1;
        Invalidate();
        if (OnSelect) OnSelect();
    }

    int RowAt(int y) const {
        int i = Top + (y - 2) / RowHeight();
        // The test on y is needed because division rounds towards zero: y = 1 would otherwise
        // count as the first row.
        return y >= 2 && i < static_cast<int>(Entries.size()) ? i : -1;
    }

    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
        int i = RowAt(y);
        if (b == mbLeft && i >= 0) Select(i);
        TControl::MouseDown(b, s, x, y);
    }

    void DblClick() override {
        if (Selected >= 0 && OnOpen) OnOpen();
    }

    bool MouseWheel(int delta, int, int) override {
        // The inner max keeps the upper bound from falling below zero when everything fits, as
        // std::clamp needs its bounds in order. With 30 entries in 12 rows, Top stops at 18.
        Top = std::clamp(Top - delta * 3, 0, std::max(0, static_cast<int>(Entries.size()) - Rows()));
        Invalidate();
        return true;
    }

    void KeyDown(WORD& key, TShiftState shift) override {
        TControl::KeyDown(key, shift);
        if (key == VK_UP || key == VK_DOWN) {
            // With nothing selected, Down asks for 0 and Up for -2; Select() turns both into the
            // first entry.
            Select(Selected + (key == VK_UP ? -1 : 1));
            key = 0;
        }
    }

    // Draws into a bitmap of the control's size and copies it over in one go, so a long name is
    // cut at the edge instead of running on over the form.
    void Paint(TCanvas* canvas, int x, int y) override {
        TBitmap pic;
        pic.SetSize(std::max(1, Width), std::max(1, Height));
        TCanvas* c = pic.Canvas();
        c->Brush.Style = bsSolid;
        c->Brush.Color = Color;
        c->FillRect(Rect(0, 0, Width, Height));
        c->Font = *Font;
        int rh = RowHeight();
        for (int r = 0; r < Rows() && Top + r < static_cast<int>(Entries.size()); ++r) {
            int i = Top + r;
            bool lit = i == Selected;
            if (lit) {
                c->Brush.Style = bsSolid;
                c->Brush.Color = clHighlight;
                c->FillRect(Bounds(2, 2 + r * rh, Width - 4, rh));
            }
            c->Brush.Style = bsClear;
            c->Font.Color = lit ? clHighlightText : clWindowText;
            c->TextOut(4, 3 + r * rh, Shown(Entries[static_cast<size_t>(i)]));
        }
        // The rows leave the brush clear, so it is set again for the frame, which comes last to
        // lie over text that reached the edge.
        c->Brush.Style = bsSolid;
        c->Brush.Color = clBtnShadow;
        c->FrameRect(Rect(0, 0, Width, Height));
        canvas->Draw(x, y, &pic);
    }
};

class TFileBox : public TForm {
public:
    TFileBox(TOpenDialog* dialog, bool saving) : TForm(nullptr), dialog(dialog), saving(saving) {
        Name = "frmFileBox";
        BorderStyle = bsSingle;
        Caption = !dialog->Title.empty() ? dialog->Title : saving ? AnsiString("另存为") : AnsiString("打开");
        SetBounds(0, 0, 440, 330);
        KeyPreview = true;
        lblFolder = new TLabel(this);
        lblFolder->Name = "lblFolder";
        lblFolder->SetBounds(8, 8, 424, 14);
        list = new TFileList(this);
        list->Name = "lstFiles";
        list->SetBounds(8, 26, 424, 200);
        auto* lblName = new TLabel(this);
        lblName->Caption = "文件名:";
        lblName->SetBounds(8, 238, 60, 14);
        edFileName = new TEdit(this);
        edFileName->Name = "edFileName";
        edFileName->SetBounds(80, 234, 352, 21);
        auto* lblType = new TLabel(this);
        lblType->Caption = "文件类型:";
        lblType->SetBounds(8, 266, 60, 14);
        cbFilter = new TComboBox(this);
        cbFilter->Name = "cbFilter";
        cbFilter->SetBounds(80, 262, 352, 21);
        btnOk = new TSpeedButton(this);
        btnOk->Name = "btnOk";
        btnOk->Caption = saving ? "保存" : "打开";
        btnOk->SetBounds(256, 294, 84, 26);
        btnCancel = new TSpeedButton(this);
        btnCancel->Name = "btnCancel";
        btnCancel->Caption = "取消";
        btnCancel->SetBounds(348, 294, 84, 26);

        std::vector<std::string> parts = Split(dialog->Filter, '|');
        // Takes the parts in pairs: "Saves|*.sav;*.bak|" gives one entry with two patterns, and
        // the empty part after the last bar is left over. An empty filter has no pair at all.
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            cbFilter->Items.Add(parts[i]);
            patterns.push_back(Split(parts[i + 1], ';'));
        }
        if (patterns.empty()) {
            // Matched with "*" because fnmatch() would take the dot in "*.*" literally and pass
            // over names without one.
            cbFilter->Items.Add("*.*");
            patterns.push_back({"*"});
        }
        // FilterIndex counts from 1, ItemIndex from 0; Execute() adds the 1 back.
        cbFilter->ItemIndex = std::clamp(dialog->FilterIndex - 1, 0, cbFilter->Items.Count() - 1);
        cbFilter->OnChange = [this](TObject*) { Fill(); };
        list->OnSelect = [this]() {
            const Entry& e = list->Entries[static_cast<size_t>(list->Selected)];
            if (!e.folder) edFileName->Text = Utf8ToGbk(e.name);
        };
        list->OnOpen = [this]() { Open(list->Entries[static_cast<size_t>(list->Selected)]); };
        btnOk->OnClick = [this](TObject*) { Accept(); };
        btnCancel->OnClick = [this](TObject*) { ModalResult = mrCancel; };
        OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            if (key == VK_RETURN) {
                key = 0;
                // Enter opens a folder only while the list has the focus; otherwise it acts on the
                // name field.
                if (ActiveControl() == list && list->Selected >= 0 &&
                    list->Entries[static_cast<size_t>(list->Selected)].folder)
                    Open(list->Entries[static_cast<size_t>(list->Selected)]);
                else
                    Accept();
            } else if (key == VK_ESCAPE) {
                key = 0;
                ModalResult = mrCancel;
            }
        };

        std::error_code ec;
        std::string start = Utf8Of(dialog->InitialDir);
        fs::path initial = Utf8Of(dialog->FileName);
        // The start folder is InitialDir if it exists, else the folder of an absolute FileName,
        // else the current directory.
        if (start.empty() || !fs::is_directory(start, ec)) {
            if (initial.is_absolute() && fs::is_directory(initial.parent_path(), ec))
                start = initial.parent_path().string();
            else
                start = fs::current_path(ec).string();
        }
        folder = fs::absolute(start, ec).lexically_normal();
        // Drops a trailing slash: the parent of "/home/a/" is "/home/a", so the first step up
        // would otherwise stay in place.
        if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path())
            folder = folder.parent_path();
        edFileName->Text = Utf8ToGbk(initial.filename().string());
        Fill();
        Position = poScreenCenter;
        edFileName->SetFocus();
    }

    TOpenDialog* dialog;
    bool saving;
    TLabel* lblFolder;
    TFileList* list;
    TEdit* edFileName;
    TComboBox* cbFilter;
    TSpeedButton *btnOk, *btnCancel;
    // One pattern list for each line of cbFilter, at the same index.
    std::vector<std::vector<std::string>> patterns;
    // Wildcards typed in the name field; while there are any, Matches() uses them in place of the
    // chosen filter.
    std::vector<std::string> custom;
    fs::path folder;
    // Set by Accept() just before it closes the box, and empty until then.
    std::string chosen;

    // What the player typed is GBK; the file system spells names in UTF-8.
    static std::string Utf8Of(const AnsiString& gbk) { return GbkToUtf8(gbk); }

    bool Matches(const std::string& name) const {
        const std::vector<std::string>& pats =
            !custom.empty() ? custom : patterns[static_cast<size_t>(std::max(0, cbFilter->ItemIndex))];
        for (const std::string& p : pats)
            if (fnmatch(Lower(p).c_str(), Lower(name).c_str(), 0) == 0) return true;
        return false;
    }

    void Fill() {
        std::vector<Entry> folders, files;
        std::error_code ec;
        // A read error ends the loop without throwing, and the list shows what was read so far.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (name.empty() || name[0] == '.') continue;
            // Kept apart from ec, so one entry whose type can't be read doesn't end the listing;
            // it counts as a file.
            std::error_code typeError;
            if (it->is_directory(typeError))
                folders.push_back({name, true});
            else if (Matches(name))
                files.push_back({name, false});
        }
        auto byName = [](const Entry& a, const Entry& b) { return Lower(a.name) < Lower(b.name); };
        std::sort(folders.begin(), folders.end(), byName);
        std::sort(files.begin(), files.end(), byName);
        list->Entries.clear();
        if (folder.has_parent_path() && folder != folder.root_path()) list->Entries.push_back({"..", true});
        list->Entries.insert(list->Entries.end(), folders.begin(), folders.end());
        list->Entries.insert(list->Entries.end(), files.begin(), files.end());
        // The old index belonged to the replaced entries.
        list->Selected = -1;
        list->Top = 0;
        lblFolder->Caption = Utf8ToGbk(folder.string());
        Invalidate();
    }

    // The entry may be a reference into list->Entries, which Fill() clears, so it must not be used
    // after Fill() or Accept().
    void Open(const Entry& e) {
        if (!e.folder) {
            edFileName->Text = Utf8ToGbk(e.name);
            Accept();
            return;
        }
        folder = e.name == ".." ? folder.parent_path() : folder / e.name;
        Fill();
    }

    void Warn(const AnsiString& text) { Application->MessageBox(text, Caption, MB_ICONWARNING); }

    // Each early return leaves ModalResult alone, so the box stays open for another try.
    void Accept() {
        std::string typed = Utf8Of(edFileName->Text);
        while (!typed.empty() && typed.back() == ' ') typed.pop_back();
        if (typed.empty()) return;
        if (typed.find_first_of("*?") != std::string::npos) {
            custom = Split(typed, ';');
            Fill();
            return;
        }
        // A relative name starts from the folder shown: "../b" in "/home/a" becomes "/home/b".
        fs::path path = fs::path(typed).is_absolute() ? fs::path(typed) : folder / typed;
        path = path.lexically_normal();
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            folder = path;
            edFileName->Text.clear();
            custom.clear();
            Fill();
            return;
        }
        // Comes after the folder test, so a folder's name gets no extension. DefaultExt is taken
        // without its dot: "sav" makes "one" into "one.sav" and leaves "one.txt" as it is.
        if (!path.has_extension() && !dialog->DefaultExt.empty())
            path += AnsiString(".").append(Utf8Of(dialog->DefaultExt));
        AnsiString shown = Utf8ToGbk(path.filename().string());
        // Either flag asks for the folder, since a file can't exist without one; the file itself
        // is asked for only when opening.
        if ((dialog->Options & (ofPathMustExist | ofFileMustExist)) && !fs::is_directory(path.parent_path(), ec)) {
            Warn("路径不存在。\n" + Utf8ToGbk(path.parent_path().string()));
            return;
        }
        bool exists = fs::exists(path, ec);
        if (!saving && (dialog->Options & ofFileMustExist) && !exists) {
            Warn(shown + "\n找不到文件。请检查文件名是否正确。");
            return;
        }
        if (saving && exists && (dialog->Options & ofNoReadOnlyReturn) && access(path.c_str(), W_OK) != 0) {
            Warn(shown + "\n此文件为只读文件。请使用其他文件名。");
            return;
        }
        if (saving && exists && (dialog->Options & ofOverwritePrompt) &&
            Application->MessageBox(shown + " 已存在。\n要替换它吗？", Caption, MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        chosen = path.string();
        ModalResult = mrOk;
    }
};

} // namespace

bool TOpenDialog::Execute() {
    // A call made while the box is already showing returns at once, as if cancelled.
    if (window) return false;
    auto box = std::make_unique<TFileBox>(this, saving);
    window = box.get();
    bool ok = box->ShowModal() == mrOk && !box->chosen.empty();
    // Read before the box is destroyed; after a cancel, FileName and FilterIndex keep their old
    // values.
    if (ok) {
        FileName = box->chosen;
        FilterIndex = box->cbFilter->ItemIndex + 1;
    }
    box.reset();
    window = nullptr;
    return ok;
}
