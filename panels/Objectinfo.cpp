#include "panels/Objectinfo.h"

#include "foundation/Skin.h"
#include "world/Objects.h"

namespace {

const TColor FrameColour = 8698330;

TSpeedButton* MakeButton(TfObjectInfo* frame, const char* name, int left, int top, int width, int height) {
    auto* b = new TSpeedButton(frame);
    b->Name = name;
    b->SetParent(frame);
    b->SetBounds(left, top, width, height);
    b->Flat = true;
    b->Font->Name = "MS Sans Serif";
    b->Font->Color = clNavy;
    b->Font->Style = fsBold;
    b->Font->SetHeight(-13);
    b->Visible = false;
    return b;
}

TEdit* MakeAmountBox(TfObjectInfo* frame, const char* name, int top) {
    auto* e = new TEdit(frame);
    e->Name = name;
    e->SetParent(frame);
    e->SetBounds(109, top, 82, 17);
    e->BorderStyle = bsNone;
    e->Color = FrameColour;
    e->Font->Name = "Arial";
    e->Font->Color = clBlack;
    e->Text = "100000";
    e->Visible = false;
    return e;
}

} // namespace

TfObjectInfo::TfObjectInfo(TComponent* AOwner) : TFrame(AOwner) {
    Name = "ObjectInfo";
    SetBounds(0, 0, 198, 290);
    Color = FrameColour;
    Font->Name = "Arial";
    Font->SetHeight(-13);
    ShowHint = false;

    imgIcon = new TImage(this);
    imgIcon->Name = "imgIcon";
    imgIcon->SetParent(this);
    imgIcon->SetBounds(0, 0, 198, 290);
    Btn1 = MakeButton(this, "Btn1", 4, 233, 100, 26);
    Btn2 = MakeButton(this, "Btn2", 4, 261, 100, 26);
    Btn3 = MakeButton(this, "Btn3", 120, 261, 55, 26);
    btnDelete = MakeButton(this, "btnDelete", 176, 261, 18, 26);
    LoadImage(btnDelete->Glyph(), "glyph_delete");
    edBorrow = MakeAmountBox(this, "edBorrow", 238);
    edPay = MakeAmountBox(this, "edPay", 266);
    imgQuest = new TImage(this);
    imgQuest->Name = "imgQuest";
    imgQuest->SetParent(this);
    imgQuest->SetBounds(160, 38, 32, 32);
    imgQuest->Visible = false;
    btnQuest = MakeButton(this, "btnQuest", 159, 71, 34, 34);
    btnQuest->Hint = "与发布任务的角色通话                    ";
    LoadImage(btnQuest->Glyph(), "glyph_quest");

    TSpeedButton** info[InfoButtonCount] = {&btnInfo1, &btnInfo2, &btnInfo3, &btnInfo4, &btnInfo5,
                                            &btnInfo6, &btnInfo7, &btnInfo8, &btnInfo9};
    for (int n = 0; n < InfoButtonCount; ++n) {
        AnsiString name = "btnInfo" + std::to_string(n + 1);
        *info[n] = MakeButton(this, name.c_str(), 159, 107 + 20 * n, 18, 18);
        InfoButtons[n] = *info[n];
        InfoRowY[n] = 108 + 20 * n;
        InfoButtons[n]->Tag = n;
        InfoButtons[n]->OnClick = [this](TObject* s) { InfoButtonClick(s); };
    }
    btnMoniker = MakeButton(this, "btnMoniker", 107, 3, 18, 18);
    btnFire = MakeButton(this, "btnFire", 175, 23, 18, 18);
    btnLeaderInfo = MakeButton(this, "btnLeaderInfo", 175, 43, 18, 18);
    btnRespectInfo = MakeButton(this, "btnRespectInfo", 175, 63, 18, 18);
    btnSetLeader = MakeButton(this, "btnSetLeader", 107, 87, 18, 18);
    btnSetDriver = MakeButton(this, "btnSetDriver", 127, 87, 18, 18);
    btnPersonDisguise = MakeButton(this, "btnPersonDisguise", 159, 147, 34, 18);
    btnPersonDisguise->Hint = "将此人易容改装                    ";
    LoadImage(btnPersonDisguise->Glyph(), "glyph_persondisguise");
    btnCarDisguise = MakeButton(this, "btnCarDisguise", 159, 187, 34, 18);
    btnCarDisguise->Hint = "为此车实施易容改装                    ";
    LoadImage(btnCarDisguise->Glyph(), "glyph_cardisguise");
    btnCarTuning = MakeButton(this, "btnCarTuning", 159, 207, 34, 18);
    btnCarTuning->Hint = "提升此车的性能指标                    ";
    LoadImage(btnCarTuning->Glyph(), "glyph_cartuning");

    Btn1->OnClick = [this](TObject* s) { Btn1Click(s); };
    Btn2->OnClick = [this](TObject* s) { Btn2Click(s); };
    Btn3->OnClick = [this](TObject* s) { Btn3Click(s); };
    btnDelete->OnClick = [this](TObject* s) { btnDeleteClick(s); };
    btnQuest->OnClick = [this](TObject* s) { btnQuestClick(s); };
    btnMoniker->OnClick = [this](TObject* s) { btnMonikerClick(s); };
    btnFire->OnClick = [this](TObject* s) { btnFireClick(s); };
    btnLeaderInfo->OnClick = [this](TObject* s) { btnLeaderInfoClick(s); };
    btnRespectInfo->OnClick = [this](TObject* s) { btnRespectInfoClick(s); };
    btnPersonDisguise->OnClick = [this](TObject* s) { btnPersonDisguiseClick(s); };
    btnCarDisguise->OnClick = [this](TObject* s) { btnCarDisguiseClick(s); };
    btnCarTuning->OnClick = [this](TObject* s) { btnCarTuningClick(s); };

    ContactMode = 0;
    Clear();
    Cursor = 3;
}

void TfObjectInfo::Clear() {
    PaySucceeded = BribeFailed = InformerFailed = AllContactsKnown = 0;
    Group = nullptr;
    Object = nullptr;
    Item = nullptr;
    ItemOwner = nullptr;
}

void TfObjectInfo::ShowObject(GGroup* group, GGameObject* object) {
    Clear();
    Group = group;
    Object = object;
    Refresh();
}

void TfObjectInfo::ShowItem(GGameObject* owner, GBagItem* item) {
    Clear();
    ItemOwner = owner;
    Item = item;
    Refresh();
}

void TfObjectInfo::Refresh() {}

void TfObjectInfo::GetTitle(AnsiString& title) const { title = GetTitle(); }

AnsiString TfObjectInfo::GetTitle() const {
    if (Group != nullptr) return "地区信息";
    if (Object != nullptr) {
        switch (Object->Kind) {
        case KindCar: return "车辆信息";
        case KindMiscPlace: return "目标信息";
        case KindServPlace: return "特殊地点信息";
        case KindPerson: return "人物档案";
        default: break;
        }
    }
    if (Item != nullptr) return "物品介绍";
    return "";
}

void TfObjectInfo::TalkToQuestPlace(int32_t, bool) {}
void TfObjectInfo::TalkAboutQuest(GGameObject*, GBagItem*) {}
bool TfObjectInfo::BuyItem(GGameObject*, GBagItem*) { return false; }
bool TfObjectInfo::SellItem(GGameObject*, GBagItem*) { return false; }
bool TfObjectInfo::SellCar(GGameObject*) { return false; }
float TfObjectInfo::BribeChance(int32_t, int32_t, double) { return 0; }
float TfObjectInfo::InformerChance(int32_t, double) { return 0; }

void TfObjectInfo::Btn1Click(TObject*) {}
void TfObjectInfo::Btn2Click(TObject*) {}
void TfObjectInfo::Btn3Click(TObject*) {}
void TfObjectInfo::btnDeleteClick(TObject*) {}
void TfObjectInfo::btnQuestClick(TObject*) {}
void TfObjectInfo::InfoButtonClick(TObject*) {}
void TfObjectInfo::btnMonikerClick(TObject*) {}
void TfObjectInfo::btnFireClick(TObject*) {}
void TfObjectInfo::btnLeaderInfoClick(TObject*) {}
void TfObjectInfo::btnRespectInfoClick(TObject*) {}
void TfObjectInfo::btnPersonDisguiseClick(TObject*) {}
void TfObjectInfo::btnCarDisguiseClick(TObject*) {}
void TfObjectInfo::btnCarTuningClick(TObject*) {}
