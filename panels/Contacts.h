// The contacts book: one dialog, made once at start-up and kept, that lists the debts, the quests, the
// contacts or the high scores with a link in front of each row; a contact taken on from it is hired by the
// world (world/Hiring.h).
#pragma once

#include <functional>

#include "foundation/SkinnedForm.h"
#include "panels/ContactsPages.h"
#include "platform/Controls.h"

class TfrmContacts : public TSkinnedForm {
public:
    explicit TfrmContacts(TComponent* AOwner);
    ~TfrmContacts() override;

    TSpeedButton* btnOk;
    TSpeedButton* btnPageNext;
    TSpeedButton* btnPagePrev;
    TLabel* LinkLabels[9];
    TLabel* DiffLabels[4];

    GGameObject* PageObject = nullptr;
    GGameObject* PagePlace = nullptr;
    uint8_t PageKind = PageNone;
    int32_t PageIndex = 0;
    int32_t DifficultyTab = 2;
    TContactsPage Page;

    // A quest row's talk: the main window points it at its object frame.
    std::function<void(int32_t quest)> OnTalkToQuest;
    // A never-hired contact's offer; true when the player took him on. The contact dialog unless a test
    // takes the hook.
    std::function<bool(GContact* contact)> OnOfferContact;
    // A contact hired before who left the gang; he no longer answers.
    std::function<void(GContact* contact)> OnNoAnswer;

    void ClearRows();
    void ResetPage();
    // An object that leaves the world is no longer the page's car, person or place, and no row shows its
    // picture.
    void LetGoOf(const GGameObject* object);
    void ShowDebts();
    void ShowQuests();
    void ShowContacts();
    void ShowHighScores();
    // The service pages for a car or a person at the service place (or null when the city has none).
    void ShowCarTuning(GGameObject* car, GGameObject* place);
    void ShowCarDisguise(GGameObject* car, GGameObject* place);
    void ShowPersonDisguise(GGameObject* person, GGameObject* place);
    void BuildPage();
    void LayoutLinks();
    void DiffClick(TObject* Sender);
    void LinkClick(TObject* Sender);
    void btnPageNextClick(TObject* Sender);
    void btnPagePrevClick(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);

    // The running game into the high scores of its difficulty, then the file written.
    bool AddHighScore();

protected:
    void PaintOver(TBitmap& picture) override;

private:
    TBitmap* tabMask;
    void Open(uint8_t kind, const AnsiString& caption, GGameObject* object = nullptr, GGameObject* place = nullptr);
    void ContactClick(GContact* contact);
    // A click on a service row; false when a check ended it (the rows stay as they are).
    bool ServiceClick(const EntryDescr& row);
};

extern TfrmContacts* frmContacts;
