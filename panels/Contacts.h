// The contacts book: one dialog, made once at start-up and kept, that lists the debts, the quests, the
// contacts or the high scores with a link in front of each row; contacts phone in while the gang rests.
#pragma once

#include <functional>

#include "panels/ContactsPages.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

class TfrmContacts : public TForm {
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
    // A never-hired contact's offer; true when the player took him on.
    std::function<bool(GContact* contact)> OnOfferContact;

    void ClearRows();
    void ResetPage();
    void ShowDebts();
    void ShowQuests();
    void ShowContacts();
    void ShowHighScores();
    void BuildPage();
    void LayoutLinks();
    void DiffClick(TObject* Sender);
    void LinkClick(TObject* Sender);
    void btnPageNextClick(TObject* Sender);
    void btnPagePrevClick(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormPaint(TObject* Sender);

    // Up to one new contact a day, each with its greeting in the log.
    void ReceiveContactCalls(int32_t days);
    // The running game into the high scores of its difficulty, then the file written.
    bool AddHighScore();
    // The contact joins the crew of the current city; he is marked hired only when the crew member was made.
    static GPerson* HireContact(GContact* contact);

private:
    TBitmap* tabMask;
    TBitmap* background;
    void Open(uint8_t kind, const AnsiString& caption);
    void ContactClick(GContact* contact);
};

extern TfrmContacts* frmContacts;
