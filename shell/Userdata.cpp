/*
 * Edits the person templates (Mode 1) or the car models (Mode 2) on private copies of the game's
 * tables. EditPersons or EditCars makes the copy, BuildList lists the rows of the chosen type in
 * Shown, and ShowCurrent puts the selected row into the fields, whose handlers write back into the
 * copy. Imported pictures wait in memory, in staged, under the picture number of their record.
 * ApplyChanges checks the copy, writes the pictures, replaces the game's table, saves the data
 * file and then removes picture files that no record uses.
 */
#include "shell/Userdata.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "foundation/Cursors.h"
#include "foundation/FormTable.h"
#include "foundation/Msgbox.h"
#include "foundation/ObjectPictures.h"
#include "foundation/Skin.h"
#include "foundation/Sound.h"
#include "rules/Utilities.h"
#include "shell/UserdataRules.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Sounds.h"

TfrmUserData* frmUserData = nullptr;
// While this is false SweepUnusedPictures does nothing, because the tables could not tell which
// picture files are still needed.
bool UserDataLoaded = false;

namespace {

const int PictureHeight = 100;
const int PersonPictureWidth = 100;
const int CarPictureWidth = 130;
const int SmallPersonHeight = 32;
const int SmallCarHeight = 25;
const int SmallWidth = 32;
const int LabelRight = 230; // the field labels end just left of their edits

void PlaySound(int32_t number) {
    if (SoundManager) SoundManager->Play(static_cast<uint8_t>(number), 0);
}

// Nothing is put between the two names, so PlayerFolder has to end with its own separator.
AnsiString UserFolder() { return PlayerFolder + "UserData" + "/"; }

// Reads a fixed-size record field that may be full to its last byte, with no ending zero: the
// search stops at size, so a field of 4 holding "abcd" gives those four characters.
AnsiString FieldText(const char* field, size_t size) {
    size_t n = 0;
    while (n < size && field[n] != 0) ++n;
    return AnsiString(field, n);
}

// Every control takes the window's font; the labels lie over the frames' lines.
const TControlLook Plain = TControlLook().SetFormFont();
// Constants of one file are initialised in the order they are written, so Plain has to stay above
// the looks copied from it.
const TControlLook Frame = TControlLook(Plain).SetPen(FrameColour);
const TControlLook Text = TControlLook(Plain).SetTransparent(true);
// With automatic sizing off the label keeps the width from the table, and a long caption wraps
// inside it.
const TControlLook WrappedText = TControlLook(Text).SetAutoSize(false).SetWordWrap(true);
const TControlLook Warning = TControlLook(WrappedText).SetFontColour(clMaroon);
// A label whose right edge stays put whatever its caption.
const TControlLook FieldLabel = TControlLook(Text).SetAlignment(taRightJustify);
const TControlLook FrameTitle = TControlLook(FieldLabel).SetFont("Arial", -13).SetFontStyle(fsItalic);
const TControlLook PictureLook = TControlLook(Plain).SetAutoSize(true);
const TControlLook List = TControlLook(Plain).SetDropDownCount(10);
// One less than the record's field, which leaves a byte for the ending zero.
const TControlLook NameBox = TControlLook(Plain).SetMaxLength(sizeof(GPersonTemplate::Name) - 1);
const TControlLook EngineBox = TControlLook(Plain).SetMaxLength(sizeof(GCarModel::Engine) - 1);
const TControlLook NumberBox = TControlLook(Plain).SetMaxLength(16);

using U = TfrmUserData;
// The field labels are 80 wide and so run from 150 to 230, six pixels short of the edits at 236.
const int FieldLeft = LabelRight - 80;
// member, name, left, top, width, height, glyph, hint, handler, caption, look
const TControlRow<U> UserDataControls[] = {
    {&U::Shape1, "Shape1", 4, 5, 461, 96, {}, nullptr, nullptr, nullptr, &Frame},
    {&U::Shape2, "Shape2", 4, 105, 461, 344, {}, nullptr, nullptr, nullptr, &Frame},
    {&U::lblFrameType, "lblFrameType", 339, 8, 120, 13, {}, nullptr, nullptr, nullptr, &FrameTitle},
    {&U::lblFrameInfo, "lblFrameInfo", 339, 108, 120, 13, {}, nullptr, nullptr, nullptr, &FrameTitle},
    {&U::lblType1, "lblType1", 20, 40, 0, 13, {}, nullptr, nullptr, nullptr, &Text},
    {&U::comboType, "comboType", 152, 36, 269, 21, {}, nullptr, &U::comboTypeChange, nullptr, &List},
    {&U::lblType2, "lblType2", 36, 64, 0, 13, {}, nullptr, nullptr, "该类别说明：", &Text},
    {&U::lblTypeDescription, "lblTypeDescription", 152, 64, 269, 37, {}, nullptr, nullptr, nullptr, &WrappedText},
    {&U::imgObject,
     "imgObject",
     14,
     137,
     PersonPictureWidth,
     PictureHeight,
     {},
     nullptr,
     nullptr,
     nullptr,
     &PictureLook},
    {&U::lblPicture, "lblPicture", 16, 118, 0, 13, {}, nullptr, nullptr, nullptr, &Text},
    {&U::btnLeftPage, "btnLeftPage", 13, 240, 26, 26, Picture("glyph_leftpage", 2), "前十项", &U::btnLeftPageClick,
     nullptr, &Plain},
    {&U::btnLeft, "btnLeft", 37, 240, 26, 26, Picture("glyph_left", 2), "前一项", &U::btnLeftClick, nullptr, &Plain},
    {&U::btnRight, "btnRight", 65, 240, 26, 26, Picture("glyph_right", 2), "后一项", &U::btnRightClick, nullptr,
     &Plain},
    {&U::btnRightPage, "btnRightPage", 89, 240, 26, 26, Picture("glyph_rightpage", 2), "后十项", &U::btnRightPageClick,
     nullptr, &Plain},
    {&U::lblName, "lblName", FieldLeft, 139, 80, 13, {}, nullptr, nullptr, nullptr, &FieldLabel},
    {&U::edName, "edName", 236, 136, 185, 21, {}, nullptr, &U::edNameChange, nullptr, &NameBox},
    {&U::lblIsMaleBodyStyle, "lblIsMaleBodyStyle", FieldLeft, 167, 80, 13, {}, nullptr, nullptr, nullptr, &FieldLabel},
    {&U::cbIsMale, "cbIsMale", 240, 164, 185, 17, {}, nullptr, &U::cbIsMaleClick, "男性", &Plain},
    {&U::comboBodyStyle, "comboBodyStyle", 236, 164, 185, 21, {}, nullptr, &U::comboBodyStyleChange, nullptr, &List},
    {&U::lblEngine, "lblEngine", FieldLeft, 195, 80, 13, {}, nullptr, nullptr, nullptr, &FieldLabel},
    {&U::edEngine, "edEngine", 236, 192, 185, 21, {}, nullptr, &U::edEngineChange, nullptr, &EngineBox},
    {&U::lblSpeed, "lblSpeed", FieldLeft, 223, 80, 13, {}, nullptr, nullptr, nullptr, &FieldLabel},
    {&U::edSpeed, "edSpeed", 236, 220, 77, 21, {}, nullptr, &U::edSpeedChange, nullptr, &NumberBox},
    {&U::lblSpeedMore, "lblSpeedMore", 319, 223, 0, 13, {}, nullptr, nullptr, nullptr, &Text},
    {&U::lblSeatsCount, "lblSeatsCount", FieldLeft, 251, 80, 13, {}, nullptr, nullptr, nullptr, &FieldLabel},
    {&U::edSeatsCount, "edSeatsCount", 236, 248, 77, 21, {}, nullptr, &U::edSeatsCountChange, nullptr, &NumberBox},
    {&U::lblSeatsCountMore, "lblSeatsCountMore", 319, 251, 0, 13, {}, nullptr, nullptr, nullptr, &Text},
    {&U::lblPrimeCost, "lblPrimeCost", FieldLeft, 279, 80, 13, {}, nullptr, nullptr, nullptr, &FieldLabel},
    {&U::edPrimeCost, "edPrimeCost", 236, 276, 77, 21, {}, nullptr, &U::edPrimeCostChange, nullptr, &NumberBox},
    {&U::lblPrimeCostMore, "lblPrimeCostMore", 319, 279, 0, 13, {}, nullptr, nullptr, nullptr, &Text},
    {&U::btnPick, "btnPick", 13, 292, 55, 26, Sheet2(6), "浏览图片", &U::btnPickClick, nullptr, &Plain},
    {&U::lblPick, "lblPick", 12, 320, 445, 53, {}, nullptr, nullptr, nullptr, &WrappedText},
    {&U::btnAdd, "btnAdd", 13, 380, 55, 26, Sheet2(4), "添加项目", &U::btnAddClick, nullptr, &Plain},
    {&U::btnDelete, "btnDelete", 70, 380, 55, 26, Sheet2(5), "删除项目", &U::btnDeleteClick, nullptr, &Plain},
    {&U::lblInfoType, "lblInfoType", 12, 408, 445, 33, {}, nullptr, nullptr, nullptr, &WrappedText},
    {&U::lblSaveWarning,
     "lblSaveWarning",
     12,
     452,
     445,
     33,
     {},
     nullptr,
     nullptr,
     "注意：修改后的数据变化仅在游戏重新开档时才会生效，当前游戏中的人物及车辆属性不会发生任何改变!",
     &Warning},
    // Its glyph gets a disabled look made from it once loaded.
    {&U::btnOk, "btnOk", 260, 488, 100, 26, Picture("glyph_save"), "保存修改内容", &U::btnOkClick, nullptr, &Plain},
    {&U::btnCancel, "btnCancel", 365, 488, 100, 26, Sheet1(4), "关闭", &U::btnCancelClick, nullptr, &Plain},
};

// The save button's glyph has no disabled look of its own: a faded grey copy beside it serves as one.
void AddDisabledLook(TSpeedButton* button) {
    // Expects a 32-bit glyph, as a pixel is taken as four bytes. It has to run once, after the
    // glyph is loaded: a second run would take the doubled picture for one glyph and double it
    // again.
    TBitmap* glyph = button->Glyph();
    if (glyph->Empty()) return;
    const int w = glyph->Width(), h = glyph->Height();
    // The left half must keep the original pixels, which the loop reads while it fills the right
    // half.
    glyph->SetSize(2 * w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = glyph->ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const uint8_t* from = row + 4 * x;
            uint8_t* to = row + 4 * (x + w);
            int grey = (from[0] + from[1] + from[2]) / 3;
            // Halving the grey and adding 128 keeps the result between 128 and 255: channels of
            // 30, 60 and 90 average 60 and become 158, and black becomes 128.
            uint8_t faded = static_cast<uint8_t>(128 + grey / 2);
            to[0] = to[1] = to[2] = faded;
            // The fourth byte is copied unchanged, so the faded look has the same transparent
            // parts as the glyph.
            to[3] = from[3];
        }
    }
    // Tells the button that its picture now holds two looks side by side; without it both halves
    // would count as one wide glyph.
    button->NumGlyphs = 2;
}

// The picture stretched (or copied, at its own size) into a new 32-bit bitmap of w x h.
std::unique_ptr<TBitmap> Fit(TBitmap& source, int w, int h) {
    // The proportions are not kept: a 400 x 200 picture fitted into 100 x 100 is shrunk to a
    // quarter in width and to half in height.
    auto target = std::make_unique<TBitmap>();
    target->SetSize(w, h);
    target->SetPixelFormat(pf32bit);
    if (source.Width() == w && source.Height() == h)
        target->Canvas()->Draw(0, 0, &source);
    else
        target->Canvas()->StretchDraw(Rect(0, 0, w, h), &source);
    return target;
}

} // namespace

TfrmUserData::TfrmUserData(TComponent* AOwner) : TForm(AOwner) {
    frmUserData = this;
    Name = "frmUserData";
    BorderStyle = bsToolWindow;
    SetClientSize(469, 518);
    KeyPreview = true;
    ShowHint = true;
    Font->Name = "MS Sans Serif";
    Font->SetHeight(-11);
    std::fill(std::begin(Shown), std::end(Shown), 0);

    MakeControls(this, UserDataControls);
    odPictureFile = new TOpenDialog(this);
    odPictureFile->Name = "odPictureFile";

    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };

    SkinControls(this, UserDataControls);
    // Needs the glyph that SkinControls gives the button, so it cannot move above that call.
    AddDisabledLook(btnOk);
    Cursor = crMain;
    CenterOnMainForm(this);
    Mode = 0;
    Modified = 0;
    // The two preview objects belong to the window and are reused by DrawPreview for whichever row
    // is shown; the destructor deletes them.
    PreviewPerson = new GPerson;
    PreviewCar = new GCar;
}

TfrmUserData::~TfrmUserData() {
    delete PreviewPerson;
    delete PreviewCar;
    if (frmUserData == this) frmUserData = nullptr;
}

// Opens the editor on the persons of one type and returns the modal result. The start value is a
// position among the records of that type, not a row of the table.
int TfrmUserData::EditPersons(int32_t type, int32_t start) {
    Mode = 1;
    TForm::Caption = "浏览/编辑 角色";
    lblFrameType->Caption = "选择类别";
    lblFrameInfo->Caption = "角色档案";
    lblType1->Caption = "角色类别:";
    // The count is kept within the array, while the copy below takes the whole array, including
    // the rows beyond the count.
    EditedPersonCount = std::clamp(PersonTemplateCount, 0, MaxPersonTemplates);
    std::copy(PersonTemplates, PersonTemplates + MaxPersonTemplates, EditedPersons);
    comboType->Items.Clear();
    // The types are added in order from 0, so an item's index is the type number itself.
    // BuildList, btnAddClick and ApplyChanges rely on that.
    for (int32_t t = 0; t <= LastPersonType; ++t) {
        AnsiString name, description;
        GetPersonTypeInfo(t, name, description);
        comboType->Items.Add(name);
    }
    comboType->ItemIndex = std::clamp(type, 0, static_cast<int32_t>(LastPersonType));
    // A Current of -1 lets BuildList take the start position instead of keeping an earlier
    // selection.
    Current = -1;
    BuildList(start);
    // Comes after BuildList, which fills the edits, so that the window opens with nothing marked
    // as changed.
    SetModified(false);
    return ShowModal();
}

// Works as EditPersons does, on the car models, and also prepares the list of body styles.
int TfrmUserData::EditCars(int32_t type, int32_t start) {
    Mode = 2;
    TForm::Caption = "浏览/编辑 车辆";
    lblFrameType->Caption = "选择类别";
    lblFrameInfo->Caption = "车辆档案";
    lblType1->Caption = "车辆类别:";
    EditedCarCount = std::clamp(CarModelCount, 0, MaxCarModels);
    std::copy(CarModels, CarModels + MaxCarModels, EditedCars);
    comboType->Items.Clear();
    for (int32_t t = 0; t <= LastCarSetType; ++t) {
        AnsiString name, description;
        GetCarSetTypeInfo(t, name, description);
        comboType->Items.Add(name);
    }
    comboType->ItemIndex = std::clamp(type, 0, static_cast<int32_t>(LastCarSetType));
    // The body styles must be in the list before BuildList runs, because ShowCurrent selects one
    // of them by its index.
    comboBodyStyle->Items.Clear();
    for (int32_t b = 0; b <= LastBodyStyle; ++b) comboBodyStyle->Items.Add(GetBodyStyleName(b));
    Current = -1;
    BuildList(start);
    SetModified(false);
    return ShowModal();
}

// Collects the rows of the chosen type, in table order, so that Shown turns a list position into a
// row. With row types 0, 1, 0, 0 and type 0 chosen, Shown holds 0, 2, 3, and a wanted position of
// 1 selects row 2.
void TfrmUserData::BuildList(int32_t wanted) {
    ShownCount = 0;
    int32_t type = comboType->ItemIndex;
    int32_t count = Mode == 1 ? EditedPersonCount : EditedCarCount;
    for (int32_t r = 0; r < count; ++r) {
        int32_t rowType = Mode == 1 ? EditedPersons[r].PersonType : EditedCars[r].SetType;
        if (rowType != type) continue;
        // The wanted position counts only while nothing is selected; a Current set beforehand wins
        // and is merely brought into range below.
        if (Current == -1 && wanted == ShownCount) Current = ShownCount;
        Shown[ShownCount++] = r;
    }
    // A wanted position that was not found ends at the first record, and a Current past the end at
    // the last one. With no records the second check leaves -1.
    if (Current < 0) Current = 0;
    if (Current > ShownCount - 1) Current = ShownCount - 1;
    ShowCurrent();
}

// Draws a row of the edited copy, so a change shows before it is saved. The caller must pass a row
// that exists.
void TfrmUserData::DrawPreview(int32_t row) {
    const bool persons = Mode == 1;
    const int w = persons ? PersonPictureWidth : CarPictureWidth;
    uint32_t id = persons ? EditedPersons[row].PictureId : EditedCars[row].PictureId;
    TBitmap* target = imgObject->Picture->Bitmap();
    target->SetSize(w, PictureHeight);
    target->SetPixelFormat(pf32bit);
    TCanvas* canvas = target->Canvas();
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = clBtnFace;
    canvas->FillRect(Rect(0, 0, w, PictureHeight));
    // A picture imported but not yet saved comes before the stored one. It already has the
    // preview's size, so it is drawn as it is.
    if (const TBitmap* kept = StagedPicture(id, false)) {
        canvas->Draw(0, 0, kept);
    } else {
        TBitmap picture;
        int32_t frame = 0;
        if (persons) {
            // The drawing code works on game objects, so the row is lent to the preview person;
            // numbering from the row plus one keeps the object number above zero.
            PreviewPerson->ObjectId = static_cast<uint32_t>(row + 1);
            PreviewPerson->Template = EditedPersons[row];
            PreviewPerson->PictureStrip = "persons";
            DrawPicture(PreviewPerson, false, &picture, frame);
        } else {
            PreviewCar->ObjectId = static_cast<uint32_t>(row + 1);
            PreviewCar->Model = EditedCars[row];
            PreviewCar->PictureStrip = "cars";
            DrawPicture(PreviewCar, false, &picture, frame);
        }
        // DrawPicture gives a strip and the frame to use: for cars, 130 wide, frame 2 starts at x
        // 260. An empty picture leaves the plain background.
        if (!picture.Empty())
            canvas->CopyRect(Rect(0, 0, w, PictureHeight), picture.Canvas(), Bounds(w * frame, 0, w, PictureHeight));
    }
    canvas->Brush.Color = FrameColour;
    canvas->FrameRect(Rect(0, 0, w, PictureHeight));
    // The width changes with the mode, 100 for persons and 130 for cars, so the control is resized
    // to the picture just drawn.
    imgObject->SetBounds(imgObject->Left, imgObject->Top, w, PictureHeight);
}

// Brings the whole window in line with the selected record: which fields are visible, their
// contents, the preview and the buttons. With an empty list the record's fields are hidden, and
// the type's description stays.
void TfrmUserData::ShowCurrent() {
    const bool persons = Mode == 1;
    const int32_t n = ShownCount;
    const int32_t row = RowOf();
    const bool any = n > 0 && row >= 0;
    // While this is set the change handlers that write into records return at once, so filling the
    // fields is not taken for the player's typing.
    filling = true;
    lblName->Visible = any;
    edName->Visible = any;
    lblIsMaleBodyStyle->Visible = any;
    lblInfoType->Visible = any;
    cbIsMale->Visible = any && persons;
    for (TControl* c : std::initializer_list<TControl*>{comboBodyStyle, lblEngine, edEngine, lblSpeed, edSpeed,
                                                        lblSpeedMore, lblSeatsCount, edSeatsCount, lblSeatsCountMore,
                                                        lblPrimeCost, edPrimeCost, lblPrimeCostMore})
        c->Visible = any && !persons;
    uint32_t pictureId = 0;
    if (any && persons) {
        const GPersonTemplate& t = EditedPersons[row];
        pictureId = t.PictureId;
        lblName->Caption = "角色姓名:";
        edName->SetText(FieldText(t.Name, sizeof(t.Name)));
        lblIsMaleBodyStyle->Caption = "性别:";
        cbIsMale->Checked = t.Male != 0;
        lblPick->Caption = "可选择256色或24位真彩位图文件作为新建角色的肖像照，默认图片尺寸为100x100，系统会把大尺"
                           "寸的图片自动缩减至默认尺寸。在游戏目录中会保留一份肖像照的图片副本。";
    } else if (any) {
        const GCarModel& m = EditedCars[row];
        pictureId = m.PictureId;
        lblName->Caption = "车名:";
        edName->SetText(FieldText(m.Name, sizeof(m.Name)));
        lblIsMaleBodyStyle->Caption = "车身类型:";
        // A body style outside the list shows as no selection. The record keeps its value, since
        // comboBodyStyleChange ignores a negative index.
        comboBodyStyle->ItemIndex = m.BodyStyle <= LastBodyStyle ? m.BodyStyle : -1;
        lblEngine->Caption = "引擎:";
        edEngine->SetText(FieldText(m.Engine, sizeof(m.Engine)));
        lblSpeed->Caption = "速度基值:";
        lblSpeedMore->Caption = "(0～" + IntToStr(MaxCarSpeed) + ")";
        edSpeed->SetText(IntToStr(FieldNumber(m.Speed)));
        lblSeatsCount->Caption = "乘员数:";
        lblSeatsCountMore->Caption = AnsiString("(1～") + IntToStr(MaxCarSeats) + ")";
        edSeatsCount->SetText(IntToStr(FieldNumber(m.Seats)));
        lblPrimeCost->Caption = "参考价格:";
        lblPrimeCostMore->Caption = "$";
        edPrimeCost->SetText(IntToStr(FieldNumber(m.PrimeCost)));
        lblPick->Caption = "可选择256色或24位真彩位图文件作为新建车辆的外形照，默认图片尺寸为130x100，系统会把大尺"
                           "寸的图片自动缩减至默认尺寸。在游戏目录中会保留一份外形照的图片副本。";
    }
    // Picture number 0 marks a record of the game itself; its picture cannot be changed and it
    // cannot be deleted, so these controls show for the player's own records.
    bool own = any && pictureId != 0;
    lblPick->Visible = own;
    btnPick->Visible = own;
    btnDelete->Visible = own;
    if (any)
        lblInfoType->Caption =
            own ? "该条目由玩家自行创建，可自由编辑或删除。" : "该条目由游戏程序创建，图片无法更改，也不能删除。";
    AnsiString typeName, description;
    if (persons)
        GetPersonTypeInfo(comboType->ItemIndex, typeName, description);
    else
        GetCarSetTypeInfo(comboType->ItemIndex, typeName, description);
    lblTypeDescription->Caption = description;
    imgObject->Visible = any;
    if (any) DrawPreview(row);
    lblPicture->Caption = "图片: " + IntToStr(Current + 1) + " (总共" + IntToStr(n) + ")";
    // With an empty list Current is -1 and n is 0, so both comparisons fail, the four arrows are
    // disabled and the caption above counts 0 of 0.
    btnLeft->Enabled = btnLeftPage->Enabled = Current > 0;
    btnRight->Enabled = btnRightPage->Enabled = Current < n - 1;
    filling = false;
    Invalidate();
}

// A step past either end stops there: with 25 records and position 21, a step of 10 leads to 24.
// The sound plays even when nothing moves.
void TfrmUserData::Step(int32_t delta) {
    if (ShownCount > 0) {
        Current = std::clamp(Current + delta, 0, ShownCount - 1);
        ShowCurrent();
    }
    PlaySound(SndSelect);
}

void TfrmUserData::btnLeftPageClick(TObject*) { Step(-10); }
void TfrmUserData::btnLeftClick(TObject*) { Step(-1); }
void TfrmUserData::btnRightClick(TObject*) { Step(1); }
void TfrmUserData::btnRightPageClick(TObject*) { Step(10); }

void TfrmUserData::comboTypeChange(TObject*) {
    // Position -1 matches no record, so BuildList falls back to the first one of the new type.
    // Text already typed is in the copy and needs no saving here.
    Current = -1;
    BuildList(-1);
}

// Writes the name into the copy as it is typed, cut to the record's field. The edit's own Modified
// flag tells UpdateSaveButton about the change.
void TfrmUserData::edNameChange(TObject*) {
    int32_t row = RowOf();
    if (filling || row < 0) return;
    if (Mode == 1)
        StrCopyN(EditedPersons[row].Name, edName->Text, sizeof(EditedPersons[row].Name));
    else
        StrCopyN(EditedCars[row].Name, edName->Text, sizeof(EditedCars[row].Name));
    UpdateSaveButton();
}

void TfrmUserData::edEngineChange(TObject*) {
    int32_t row = RowOf();
    if (filling || row < 0 || Mode != 2) return;
    StrCopyN(EditedCars[row].Engine, edEngine->Text, sizeof(EditedCars[row].Engine));
    UpdateSaveButton();
}

void TfrmUserData::edSpeedChange(TObject*) {
    int32_t row = RowOf();
    if (filling || row < 0 || Mode != 2) return;
    // No message appears while a number is being typed; ApplyChanges checks the record when it is
    // saved.
    EditedCars[row].Speed = NumberField(ReadEditNumber(edSpeed->Text));
    UpdateSaveButton();
}

void TfrmUserData::edSeatsCountChange(TObject*) {
    int32_t row = RowOf();
    if (filling || row < 0 || Mode != 2) return;
    EditedCars[row].Seats = NumberField(ReadEditNumber(edSeatsCount->Text));
    UpdateSaveButton();
}

void TfrmUserData::edPrimeCostChange(TObject*) {
    int32_t row = RowOf();
    if (filling || row < 0 || Mode != 2) return;
    EditedCars[row].PrimeCost = NumberField(ReadEditNumber(edPrimeCost->Text));
    UpdateSaveButton();
}

void TfrmUserData::cbIsMaleClick(TObject*) {
    int32_t row = RowOf();
    if (filling || row < 0 || Mode != 1) return;
    EditedPersons[row].Male = cbIsMale->Checked ? 1 : 0;
    // A check box is not among the controls IsModified looks at, so the change has to be recorded
    // here. The body style list does the same.
    SetModified(true);
}

void TfrmUserData::comboBodyStyleChange(TObject*) {
    int32_t row = RowOf();
    if (filling || row < 0 || Mode != 2 || comboBodyStyle->ItemIndex < 0) return;
    EditedCars[row].BodyStyle = static_cast<uint8_t>(comboBodyStyle->ItemIndex);
    SetModified(true);
}

// Joins the remembered flag with those of the five edits, whose handlers report a change through
// the edit itself.
bool TfrmUserData::IsModified() const {
    return Modified != 0 || edName->Modified || edEngine->Modified || edSpeed->Modified || edSeatsCount->Modified ||
           edPrimeCost->Modified;
}

void TfrmUserData::SetModified(bool modified) {
    Modified = modified ? 1 : 0;
    // The edits' flags have to go as well, or IsModified would still answer yes after a save.
    if (!modified)
        for (TEdit* e : {edName, edEngine, edSpeed, edSeatsCount, edPrimeCost}) e->Modified = false;
    UpdateSaveButton();
}

void TfrmUserData::UpdateSaveButton() {
    bool modified = IsModified();
    // Remembers a typed change in Modified, so that it still counts if an edit's own flag is
    // cleared when another record is shown.
    if (modified) Modified = 1;
    btnOk->Enabled = modified;
    lblSaveWarning->Visible = modified;
    Invalidate();
}

void TfrmUserData::btnAddClick(TObject*) {
    if (Mode == 1 && EditedPersonCount >= MaxPersonTemplates) {
        ShowMsgBox("角色人数上限为" + IntToStr(MaxPersonTemplates) + "名，无法增加新的角色了。", GameCaption,
                   MB_ICONWARNING);
        return;
    }
    if (Mode == 2 && EditedCarCount >= MaxCarModels) {
        ShowMsgBox("车辆种类上限为" + IntToStr(MaxCarModels) + "种，无法增加新车型了。", GameCaption, MB_ICONWARNING);
        return;
    }
    uint32_t id = 0;
    // The picture number is needed first: a record of the player's own is recognised by a number
    // other than 0.
    if (AllocatePicture(id)) {
        if (Mode == 1) {
            // The slot after the last record is taken and cleared first, since it may still hold
            // an old record. With 12 records the new one becomes row 12 and the count 13.
            GPersonTemplate& t = EditedPersons[EditedPersonCount++];
            t = GPersonTemplate{};
            // The new record takes the type chosen in the list, so it passes the filter and can be
            // shown at once.
            t.PersonType = static_cast<uint8_t>(comboType->ItemIndex);
            t.Male = 1;
            t.PictureId = id;
        } else {
            GCarModel& m = EditedCars[EditedCarCount++];
            m = GCarModel{};
            m.SetType = static_cast<uint8_t>(comboType->ItemIndex);
            m.BodyStyle = 4;
            m.Seats = 5;
            m.PictureId = id;
        }
    }
    // Far past any list, so BuildList brings it back to the last position, which is where a newly
    // added row stands.
    Current = 999999;
    BuildList(-1);
    SetModified(true);
}

void TfrmUserData::btnDeleteClick(TObject*) {
    int32_t row = RowOf();
    if (row < 0) return;
    uint32_t id = Mode == 1 ? EditedPersons[row].PictureId : EditedCars[row].PictureId;
    if (id == 0) return; // the game's own records stay
    if (Mode == 1)
        DeleteShownRecord(EditedPersons, EditedPersonCount, Shown, ShownCount, Current);
    else
        DeleteShownRecord(EditedCars, EditedCarCount, Shown, ShownCount, Current);
    // Shown is built anew from the shortened table, and Current is kept within it, so deleting the
    // last record selects the one before it.
    BuildList(-1);
    SetModified(true);
}

void TfrmUserData::btnPickClick(TObject*) {
    int32_t row = RowOf();
    if (row < 0) return;
    uint32_t id = Mode == 1 ? EditedPersons[row].PictureId : EditedCars[row].PictureId;
    if (id == 0) return;
    odPictureFile->DefaultExt = "bmp";
    odPictureFile->Filter = "位图文件 (*.bmp)|*.bmp|所有文件 (*.*)|*.*";
    odPictureFile->FilterIndex = 1;
    odPictureFile->InitialDir = AppFolder;
    odPictureFile->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist;
    if (!odPictureFile->Execute()) return;
    // The new picture takes the place of an earlier import under the same number. The record
    // itself does not change, and the file on disk is not touched before the save.
    ImportPicture(id, odPictureFile->FileName);
    ShowCurrent();
    SetModified(true);
}

// Persons and cars share one series of numbers, so both edited lists are searched. The game's
// tables count too: a record deleted in the copy still owns its picture if the editor is closed
// without saving.
bool TfrmUserData::IdInUse(uint32_t id) const {
    for (int32_t i = 0; i < EditedPersonCount; ++i)
        if (EditedPersons[i].PictureId == id) return true;
    for (int32_t i = 0; i < EditedCarCount; ++i)
        if (EditedCars[i].PictureId == id) return true;
    for (int32_t i = 0; i < PersonTemplateCount && i < MaxPersonTemplates; ++i)
        if (PersonTemplates[i].PictureId == id) return true;
    for (int32_t i = 0; i < CarModelCount && i < MaxCarModels; ++i)
        if (CarModels[i].PictureId == id) return true;
    return staged.count(id) != 0;
}

// Takes the lowest number that no record and no file uses and stages a placeholder picture under
// it. With 1 and 2 in use and a file present for 3, it gives 4. It fails, leaving id alone, when
// the numbers run out or the placeholder cannot be read.
bool TfrmUserData::AllocatePicture(uint32_t& id) {
    std::error_code ec;
    for (uint32_t n = 1; n <= MaxPictureId; ++n) {
        if (IdInUse(n)) continue;
        // A file of that name may be the player's own: it is never overwritten.
        if (std::filesystem::exists(UserFolder() + MakePictureFileName(false, static_cast<int32_t>(n)), ec) ||
            std::filesystem::exists(UserFolder() + MakePictureFileName(true, static_cast<int32_t>(n)), ec))
            continue;
        const char* placeholder = Mode == 1 ? "nopersonimage.bmp" : "nocarimage.bmp";
        if (!ImportPicture(n, AppFolder + "Images/" + placeholder)) return false;
        id = n;
        return true;
    }
    return false;
}

// Reads the file and stages it in two sizes: 100 x 100 and 32 x 32 for persons, 130 x 100 and 32 x
// 25 for cars. A file that cannot be read leaves an earlier import under this number in place.
bool TfrmUserData::ImportPicture(uint32_t id, const AnsiString& file) {
    TBitmap source;
    if (!source.LoadFromFile(file)) {
        ShowMsgBox("无法读取" + file + ".", GameCaption, MB_ICONWARNING);
        return false;
    }
    source.SetPixelFormat(pf32bit);
    const bool persons = Mode == 1;
    StagedPictures pictures;
    pictures.Large = Fit(source, persons ? PersonPictureWidth : CarPictureWidth, PictureHeight);
    pictures.Small = Fit(source, SmallWidth, persons ? SmallPersonHeight : SmallCarHeight);
    staged[id] = std::move(pictures);
    return true;
}

// The bitmap still belongs to staged, so the pointer must not be kept past a new import under this
// number or a save.
const TBitmap* TfrmUserData::StagedPicture(uint32_t id, bool small) const {
    auto it = staged.find(id);
    if (it == staged.end()) return nullptr;
    return small ? it->second.Small.get() : it->second.Large.get();
}

// Selects the faulty record first, so the player sees the field the message is about. The position
// counts within Shown and must exist there.
void TfrmUserData::ShowError(int32_t position, TEdit* field, const AnsiString& text) {
    Current = position;
    ShowCurrent();
    ShowMsgBox(text, GameCaption, MB_ICONWARNING);
    // The field may be hidden in the present mode, and a hidden control cannot take the focus.
    if (field->IsShowing()) field->SetFocus();
}

// Writes both sizes of the staged pictures that a record of the present mode uses and drops the
// others unwritten. A failure stops the loop with that picture and those after it still staged, so
// another save tries them again.
bool TfrmUserData::WriteStagedPictures() {
    std::error_code ec;
    // A failure here is not reported by itself; it shows up when a picture cannot be saved into
    // the folder.
    std::filesystem::create_directories(UserFolder(), ec);
    for (auto it = staged.begin(); it != staged.end();) {
        uint32_t id = it->first;
        bool used = false;
        for (int32_t i = 0; i < EditedPersonCount && Mode == 1; ++i) used = used || EditedPersons[i].PictureId == id;
        for (int32_t i = 0; i < EditedCarCount && Mode == 2; ++i) used = used || EditedCars[i].PictureId == id;
        if (used) {
            for (bool small : {false, true}) {
                AnsiString path = UserFolder() + MakePictureFileName(small, static_cast<int32_t>(id));
                const TBitmap* picture = small ? it->second.Small.get() : it->second.Large.get();
                const bool saved = picture->SaveToFile(path);
                // Done before the result is looked at, because a failed write may have changed the
                // file as well.
                ForgetPictureFile(path);
                if (!saved) {
                    ShowMsgBox("图片处理时出错，无法保存 " + path + ".", GameCaption, MB_ICONWARNING);
                    return false;
                }
            }
        }
        // Erasing gives the next entry, so the loop header must not advance by itself. After a
        // full run staged is empty.
        it = staged.erase(it);
    }
    return true;
}

// Works from the game's tables, not the edited copies, so ApplyChanges calls it after the tables
// are replaced and the data file is saved.
void TfrmUserData::SweepUnusedPictures() {
    if (!UserDataLoaded) return;
    std::set<uint32_t> used;
    for (int32_t i = 0; i < PersonTemplateCount && i < MaxPersonTemplates; ++i)
        used.insert(PersonTemplates[i].PictureId);
    for (int32_t i = 0; i < CarModelCount && i < MaxCarModels; ++i) used.insert(CarModels[i].PictureId);
    // The names are gathered before the first file is removed, so the folder does not change while
    // it is being read. Subfolders and symbolic links are left out.
    std::set<AnsiString> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(UserFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) names.insert(it->path().filename().string());
    for (const AnsiString& name : PicturesToSweep(names, used)) {
        std::filesystem::remove(UserFolder() + name, ec);
        ForgetPictureFile(UserFolder() + name);
    }
}

// Saves in a fixed order: check, pictures, table, data file, cleaning up. Pictures go first so
// that the saved data does not name one that could not be written, and old files go last so that a
// failed save does not cost them.
bool TfrmUserData::ApplyChanges() {
    // Every record is checked, of every type: one the filter hides would otherwise be saved broken.
    const int32_t count = Mode == 1 ? EditedPersonCount : EditedCarCount;
    for (int32_t r = 0; r < count; ++r) {
        GUserDataError e = Mode == 1 ? CheckPersonTemplate(EditedPersons[r]) : CheckCarModel(EditedCars[r]);
        if (e.Field == GUserDataField::None) continue;
        int32_t type = Mode == 1 ? EditedPersons[r].PersonType : EditedCars[r].SetType;
        // The faulty record may be of another type than the one shown, so the list is switched to
        // its type before its position is looked up.
        if (type != comboType->ItemIndex && type < comboType->Items.Count()) {
            comboType->ItemIndex = type;
            Current = -1;
            BuildList(-1);
        }
        // Turns the table row into a list position: with Shown holding 0, 2, 3, row 2 is found at
        // position 1.
        int32_t position = 0;
        while (position < ShownCount && Shown[position] != r) ++position;
        if (position == ShownCount) continue; // a type the filter cannot show: the loader's to mend
        // An error in a field not named here leads to the name edit, which both modes show.
        TEdit* field = e.Field == GUserDataField::Speed       ? edSpeed
                       : e.Field == GUserDataField::Seats     ? edSeatsCount
                       : e.Field == GUserDataField::PrimeCost ? edPrimeCost
                                                              : edName;
        ShowError(position, field, e.Text);
        return false;
    }
    if (!WriteStagedPictures()) return false;
    if (Mode == 1) {
        std::copy(EditedPersons, EditedPersons + MaxPersonTemplates, PersonTemplates);
        PersonTemplateCount = EditedPersonCount;
    } else {
        std::copy(EditedCars, EditedCars + MaxCarModels, CarModels);
        CarModelCount = EditedCarCount;
    }
    // After a failed save the editor stays marked as changed, so the player can try again.
    if (!SaveUserData(GetUserDataFileName())) return false;
    SweepUnusedPictures();
    // The staged pictures are gone by now, so the preview is drawn again from the stored ones.
    // SetModified follows, to clear what filling the fields may have marked.
    ShowCurrent();
    SetModified(false);
    return true;
}

void TfrmUserData::btnOkClick(TObject*) {
    PlaySound(SndConfirm);
    // The window stays open after saving, so the player can go on editing; a failure has nothing
    // more to undo here.
    ApplyChanges();
}

void TfrmUserData::btnCancelClick(TObject*) {
    PlaySound(SndConfirm);
    // Closing this way still passes through FormCloseQuery, which asks about unsaved changes.
    ModalResult = mrCancel;
}

void TfrmUserData::FormKeyDown(TObject* Sender, WORD& Key, TShiftState) {
    if (Key != VK_ESCAPE) return;
    Key = 0;
    btnCancelClick(Sender);
}

void TfrmUserData::FormCloseQuery(TObject*, bool& CanClose) {
    if (!IsModified()) return;
    int answer = ShowMsgBox("在退出编辑器之前保存更改么？", GameCaption, MB_ICONQUESTION | MB_YESNO);
    // Answering yes closes the window only if the save worked; otherwise it stays open on the
    // problem. Answering no drops the unsaved edits, which were made in the copy.
    if (answer == IDYES && !ApplyChanges()) CanClose = false;
}
