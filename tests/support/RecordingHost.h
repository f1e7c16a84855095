// A host that records what the world asked of the screen, and can act back on the world while it is asked. It
// answers every duty: no map group is selected, no action starts and no debt collector turns violent. What it
// is given to keep, it reads on every call, as a window showing it would, until the world says it frees it.
#pragma once

#include <functional>
#include <vector>

#include "support/KeptRecords.h"
#include "world/Host.h"
#include "world/Objects.h"

class RecordingHost : public GWorldHost {
public:
    struct MsgBox {
        AnsiString Text;
        AnsiString Caption;
        int32_t Flags;
    };
    std::vector<MsgBox> MsgBoxes;
    int EventsAdded = 0;
    int PanelRefreshes = 0;
    int StatusUpdates = 0;
    std::vector<int32_t> Rests; // the days of each rest a trip asked for
    std::vector<int32_t> Sounds;
    std::vector<AnsiString> SystemMessages;
    int ObjectsLetGo = 0;
    int ItemsLetGo = 0;
    int GroupsLetGo = 0;
    // Whether it keeps what it is shown (an action's target, a lender); a test may keep more through Kept.
    bool KeepShown = false;
    KeptRecords Kept;
    int32_t Answer = IDOK;
    // Runs inside EventAdded, as a main window's handler that changes the world would.
    std::function<void()> OnEventAdded;

    void LetGoOf(const GGameObject* object) override {
        ++ObjectsLetGo;
        Kept.LetGoOf(object);
    }
    void LetGoOf(const GBagItem* item) override {
        ++ItemsLetGo;
        Kept.LetGoOf(item);
    }
    void LetGoOf(const GGroup* group) override {
        ++GroupsLetGo;
        Kept.LetGoOf(group);
    }
    void EventAdded() override {
        Kept.ReadAll();
        ++EventsAdded;
        if (OnEventAdded) OnEventAdded();
    }
    void RefreshPanels(GPanelRefresh) override {
        Kept.ReadAll();
        ++PanelRefreshes;
    }
    void UpdateStatus() override {
        Kept.ReadAll();
        ++StatusUpdates;
    }
    void RestDays(int32_t days) override {
        Kept.ReadAll();
        Rests.push_back(days);
    }
    int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) override {
        Kept.ReadAll();
        MsgBoxes.push_back({text, caption, flags});
        return Answer;
    }
    void ShowSystemMessage(const AnsiString& text, const AnsiString&, int32_t) override {
        Kept.ReadAll();
        SystemMessages.push_back(text);
    }
    void PlaySound(int32_t number, int32_t) override {
        Kept.ReadAll();
        Sounds.push_back(number);
    }
    GGroup* GetMapSelectedGroup() override {
        Kept.ReadAll();
        return nullptr;
    }
    void StartAction(int32_t, GGroup*, GGameObject* target) override {
        Kept.ReadAll();
        if (KeepShown) Kept.Show(target);
    }
    bool ShowDebtCollector(GServPlace* lender) override {
        Kept.ReadAll();
        if (KeepShown) Kept.Show(lender);
        return false;
    }
};
