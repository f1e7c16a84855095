// The telephone dialog of the contacts book: the contact called, shown in an object frame in contact mode,
// his terms, and the hire button within the crew-size limit. The dialog only sets its hired flag; the book
// makes the crew member.
#pragma once

#include <cstdint>

#include "platform/Controls.h"
#include "platform/Forms.h"

class GContact;
class TfObjectInfo;

// What the dialog says about the contact: that he does not answer (one of two texts), his terms, or, once
// hired, his thanks.
AnsiString ContactPrompt(const GContact* contact, bool hired, bool noAnswer);
// Why one more member cannot be hired: the crew-size limit counts every gang person, the hero included;
// "" when there is room.
AnsiString HireRefusal();

class TfrmContact : public TForm {
public:
    explicit TfrmContact(TComponent* AOwner);
    ~TfrmContact() override;

    TImage* imgBg;
    TSpeedButton* btnOk;
    TLabel* lblCash;
    TLabel* lblPersonPrompt;
    TSpeedButton* btnHire;
    TfObjectInfo* ObjectInfo;

    GContact* Contact = nullptr;
    uint8_t Hired = 0;
    uint8_t NoAnswer = 0;

    void ShowOffer(GContact* contact);
    void ShowNoAnswer(GContact* contact);
    void Refresh();
    void btnHireClick(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
};

// Set while a contact dialog exists.
extern TfrmContact* frmContact;

// One call, in a dialog owned by `owner` and deleted again: the offer (true when the player hired the
// contact), or the contact not answering.
bool OfferContact(TComponent* owner, GContact* contact);
void ShowContactNoAnswer(TComponent* owner, GContact* contact);
