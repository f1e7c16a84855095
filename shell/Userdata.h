// The editor of the user data: the person templates and the car models new games are made from, browsed
// one record at a time within one type, with records of the player's own that carry their own pictures.
// Pictures chosen in the editor are kept in memory until a save writes them; a save writes the user-data
// file and deletes the editor's picture files that no record uses any more.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "world/Persist.h"
#include "world/Records.h"

class GPerson;
class GCar;

// Set by start-up once the user-data file was read. Tables left empty by a failed read would make every
// picture of the folder look unused, so the sweep runs only after a good read.
extern bool UserDataLoaded;

class TfrmUserData : public TForm {
public:
    explicit TfrmUserData(TComponent* AOwner);
    ~TfrmUserData() override;

    TShape* Shape1;
    TShape* Shape2;
    TLabel* lblFrameType;
    TLabel* lblFrameInfo;
    TLabel* lblType1;
    TComboBox* comboType;
    TLabel* lblType2;
    TLabel* lblTypeDescription;
    TImage* imgObject;
    TLabel* lblPicture;
    TSpeedButton* btnLeftPage;
    TSpeedButton* btnLeft;
    TSpeedButton* btnRight;
    TSpeedButton* btnRightPage;
    TLabel* lblName;
    TEdit* edName;
    TLabel* lblIsMaleBodyStyle;
    TCheckBox* cbIsMale;
    TComboBox* comboBodyStyle;
    TLabel* lblEngine;
    TEdit* edEngine;
    TLabel* lblSpeed;
    TEdit* edSpeed;
    TLabel* lblSpeedMore;
    TLabel* lblSeatsCount;
    TEdit* edSeatsCount;
    TLabel* lblSeatsCountMore;
    TLabel* lblPrimeCost;
    TEdit* edPrimeCost;
    TLabel* lblPrimeCostMore;
    TSpeedButton* btnPick;
    TLabel* lblPick;
    TSpeedButton* btnAdd;
    TSpeedButton* btnDelete;
    TLabel* lblInfoType;
    TLabel* lblSaveWarning;
    TSpeedButton* btnOk;
    TSpeedButton* btnCancel;
    TOpenDialog* odPictureFile;

    // The copies the editor works on; saving writes them back to PersonTemplates and CarModels.
    GPersonTemplate EditedPersons[MaxPersonTemplates];
    int32_t EditedPersonCount = 0;
    GCarModel EditedCars[MaxCarModels];
    int32_t EditedCarCount = 0;
    int32_t Shown[MaxPersonTemplates + MaxCarModels];
    int32_t ShownCount = 0;
    int32_t Current = -1;
    uint8_t Mode = 0; // 1 persons, 2 cars
    uint8_t Modified = 0;
    GPerson* PreviewPerson;
    GCar* PreviewCar;

    // Open the editor modally at record `start` of the type (-1: its first record); the modal result.
    int EditPersons(int32_t type, int32_t start);
    int EditCars(int32_t type, int32_t start);

    void BuildList(int32_t wanted);
    void ShowCurrent();
    void Step(int32_t delta);
    bool IsModified() const;
    void SetModified(bool modified);
    void UpdateSaveButton();
    // A free picture id, with the placeholder picture kept for it until the next save.
    bool AllocatePicture(uint32_t& id);
    // Reads the file and keeps the picture and its small copy for the id until the next save; a file that
    // cannot be read is refused with a message and changes nothing.
    bool ImportPicture(uint32_t id, const AnsiString& file);
    // True when the records were checked, their pictures and the user-data file written.
    bool ApplyChanges();
    void ShowError(int32_t position, TEdit* field, const AnsiString& text);
    // The picture kept for the id and not yet written, or null.
    const TBitmap* StagedPicture(uint32_t id, bool small) const;

    void btnLeftPageClick(TObject* Sender);
    void btnLeftClick(TObject* Sender);
    void btnRightClick(TObject* Sender);
    void btnRightPageClick(TObject* Sender);
    void comboTypeChange(TObject* Sender);
    void edNameChange(TObject* Sender);
    void edEngineChange(TObject* Sender);
    void edSpeedChange(TObject* Sender);
    void edSeatsCountChange(TObject* Sender);
    void edPrimeCostChange(TObject* Sender);
    void cbIsMaleClick(TObject* Sender);
    void comboBodyStyleChange(TObject* Sender);
    void btnAddClick(TObject* Sender);
    void btnDeleteClick(TObject* Sender);
    void btnPickClick(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormCloseQuery(TObject* Sender, bool& CanClose);

private:
    struct StagedPictures {
        std::unique_ptr<TBitmap> Large;
        std::unique_ptr<TBitmap> Small;
    };
    std::map<uint32_t, StagedPictures> staged;
    bool filling = false; // the edits are being filled by ShowCurrent, not typed into

    bool IdInUse(uint32_t id) const;
    bool WriteStagedPictures();
    void SweepUnusedPictures();
    void DrawPreview(int32_t row);
    int32_t RowOf() const { return Current >= 0 && Current < ShownCount ? Shown[Current] : -1; }
};

// Set while the editor exists.
extern TfrmUserData* frmUserData;
