// The frame at the main window's left that describes the selected group, object or item: its picture,
// texts and gauges, and the buttons the game is played with (actions, travel, loans, payments, purchases,
// sales, quest talks). What it shows comes from BuildObjectInfoView; what its buttons do from the actions
// in ObjectinfoActions and the world's dealings (world/Trade.h); the frame itself only paints and dispatches.
#pragma once

#include <cstdint>
#include <functional>

#include "panels/ObjectinfoActions.h"
#include "panels/ObjectinfoView.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

class GGroup;
class GGameObject;
class GBagItem;
class GServPlace;

const int InfoButtonCount = 9;

class TfObjectInfo : public TFrame {
public:
    explicit TfObjectInfo(TComponent* AOwner);

    TImage* imgIcon;
    TSpeedButton* Btn1;
    TSpeedButton* Btn2;
    TSpeedButton* Btn3;
    TSpeedButton* btnDelete;
    TEdit* edBorrow;
    TEdit* edPay;
    TImage* imgQuest;
    TSpeedButton* btnQuest;
    TSpeedButton* btnInfo1;
    TSpeedButton* btnInfo2;
    TSpeedButton* btnInfo3;
    TSpeedButton* btnInfo4;
    TSpeedButton* btnInfo5;
    TSpeedButton* btnInfo6;
    TSpeedButton* btnInfo7;
    TSpeedButton* btnInfo8;
    TSpeedButton* btnInfo9;
    TSpeedButton* btnMoniker;
    TSpeedButton* btnFire;
    TSpeedButton* btnLeaderInfo;
    TSpeedButton* btnRespectInfo;
    TSpeedButton* btnSetLeader; // OnClick set by the host
    TSpeedButton* btnSetDriver; // OnClick set by the host
    TSpeedButton* btnPersonDisguise;
    TSpeedButton* btnCarDisguise;
    TSpeedButton* btnCarTuning;

    // Outcome of the last payment to the place shown; cleared with every new selection.
    uint8_t PaySucceeded = 0;
    uint8_t BribeFailed = 0;
    uint8_t InformerFailed = 0;
    uint8_t AllContactsKnown = 0;

    TSpeedButton* InfoButtons[InfoButtonCount];
    int32_t InfoRowY[InfoButtonCount];

    GGroup* Group = nullptr;
    GGameObject* Object = nullptr;
    GBagItem* Item = nullptr;
    GGameObject* ItemOwner = nullptr;
    // Set by the contact dialog: the buttons that do not belong in a call stay hidden. Never cleared.
    uint8_t ContactMode = 0;

    // Set by a window that is not the world's host: an item left its owner through a dealing of the frame.
    std::function<void()> OnItemRemoved;

    // What the frame asks of the windows around it; the host fills in those it offers, and a button whose
    // hook is missing does nothing beyond its own checks.
    std::function<void(int32_t action, GGroup* crew, bool endsDay, GGameObject* target)> OnPerformAction;
    std::function<void()> OnFlyToCity;
    std::function<void()> OnDriveToCity;
    std::function<void()> OnRetire;
    // The main window's check for a quit request after a modal step.
    std::function<void()> OnQuitCheck;
    // The pick dialog, beside the item's 100 x 100 picture the frame cut for it: the object chosen to receive
    // a bought item, or null when none was chosen.
    std::function<GGameObject*(const TPickItemRequest& request, const TBitmap* picture)> OnPickItemReceiver;
    // A bought item went into a bag: the main window clears its items frame's selection.
    std::function<void()> OnItemBought;
    // The information sheet for a group or an object (skill 1 to 6 for SheetSkill).
    std::function<void(TInfoSheet sheet, GGroup* group, GGameObject* object, int32_t skill)> OnShowInfoSheet;
    // A page of the contacts book for the object and the service place chosen for it.
    std::function<void(TServicePage page, GGameObject* object, GServPlace* place)> OnShowServicePage;

    void Clear();
    // An object or an item the world is about to free: the frame that shows it, or an item of it, shows
    // nothing more.
    void LetGoOf(const GGameObject* object);
    void LetGoOf(const GBagItem* item);
    void LetGoOf(const GGroup* group);
    void ShowObject(GGroup* group, GGameObject* object);
    void ShowItem(GGameObject* owner, GBagItem* item);
    void Refresh();
    // Paints only when what the frame shows changed since it was last painted: for a change of the selection
    // alone, the world being as it was painted.
    void RefreshIfSelectionChanged();
    void GetTitle(AnsiString& title) const;
    AnsiString GetTitle() const;

    // Quest talks: with the giver of quest q (-1: none), and the hand-over of a car or of an item.
    void TalkToQuestPlace(int32_t q, bool withText);
    void TalkAboutQuest(GGameObject* object, GBagItem* item);

    bool BuyItem(GGameObject* store, GBagItem* item);
    bool SellItem(GGameObject* owner, GBagItem* item);
    bool SellCar(GGameObject* car);

    static float BribeChance(int32_t amount, int32_t readiness, double goodwill);
    static float InformerChance(int32_t amount, double goodwill);

    // What the frame shows, as the view and the actions read it.
    TObjectInfoState State() const;

    void Btn1Click(TObject* Sender);
    void Btn2Click(TObject* Sender);
    void Btn3Click(TObject* Sender);
    void btnDeleteClick(TObject* Sender);
    void btnQuestClick(TObject* Sender);
    void InfoButtonClick(TObject* Sender);
    void btnMonikerClick(TObject* Sender);
    void btnFireClick(TObject* Sender);
    void btnLeaderInfoClick(TObject* Sender);
    void btnRespectInfoClick(TObject* Sender);
    void btnPersonDisguiseClick(TObject* Sender);
    void btnCarDisguiseClick(TObject* Sender);
    void btnCarTuningClick(TObject* Sender);

private:
    // What the frame was last painted showing.
    TObjectInfoState painted;
    bool paintedOnce = false;

    void TakeState(const TObjectInfoState& state);
    void Apply(const GObjectInfoOutcome& outcome);
    void PaintView(const TObjectInfoView& view);
    // How the frame's dealings give things up: out of the world, which tells the screens.
    TRemover Remover();
    TPickReceiver Picker();
    void OpenSheet(TInfoSheet sheet, int32_t skill);
    void OpenServicePage(TServicePage page, uint8_t placeType);
};

// Makes a sheet owned by `owner`, shows the one asked for (a group sheet for the group, the others for the
// object) and deletes it again; what the frame's information buttons do unless a test takes the hook.
void ShowInfoSheet(TComponent* owner, TInfoSheet sheet, GGroup* group, GGameObject* object, int32_t skill);
// Opens the contacts book's page for the car or person at the place; what the frame's tuning and disguise
// buttons do unless a test takes the hook.
void ShowServicePage(TServicePage page, GGameObject* object, GServPlace* place);
