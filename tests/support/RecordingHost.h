// A host that records what the world asked of the screen, and can act back on the world while it is asked. It
// answers every duty: objects and items leave the world as the null host lets them, no map group is selected,
// no action starts and no debt collector turns violent.
#pragma once

#include <functional>
#include <vector>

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
    int Deletions = 0;
    int ItemRemovals = 0;
    int32_t Answer = IDOK;
    // Runs inside EventAdded, as a main window's handler that changes the world would.
    std::function<void()> OnEventAdded;

    void EventAdded() override {
        ++EventsAdded;
        if (OnEventAdded) OnEventAdded();
    }
    bool DeleteObject(GGameObject* object, int32_t index) override {
        ++Deletions;
        return DeleteWorldObject(object, index);
    }
    bool RemoveItem(GGameObject* owner, GBagItem* item, int32_t index) override {
        ++ItemRemovals;
        return RemoveOwnedItem(owner, item, index);
    }
    void RefreshPanels(GPanelRefresh) override { ++PanelRefreshes; }
    void UpdateStatus() override { ++StatusUpdates; }
    void RestDays(int32_t days) override { Rests.push_back(days); }
    int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) override {
        MsgBoxes.push_back({text, caption, flags});
        return Answer;
    }
    void ShowSystemMessage(const AnsiString& text, const AnsiString&, int32_t) override {
        SystemMessages.push_back(text);
    }
    void PlaySound(int32_t number, int32_t) override { Sounds.push_back(number); }
    GGroup* GetMapSelectedGroup() override { return nullptr; }
    void ClearMapSelection(bool) override {}
    void StartAction(int32_t, GGroup*, GGameObject*) override {}
    bool ShowDebtCollector(GServPlace*) override { return false; }
};
