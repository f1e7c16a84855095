// A host that records what the world asked of the screen, and can act back on the world while it is asked.
#pragma once

#include <functional>
#include <vector>

#include "world/Host.h"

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
    int32_t Answer = IDOK;
    // Runs inside EventAdded, as a main window's handler that changes the world would.
    std::function<void()> OnEventAdded;

    void EventAdded() override {
        ++EventsAdded;
        if (OnEventAdded) OnEventAdded();
    }
    void RefreshPanels(GPanelRefresh) override { ++PanelRefreshes; }
    void UpdateStatus() override { ++StatusUpdates; }
    void RestDays(int32_t days) override { Rests.push_back(days); }
    int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) override {
        MsgBoxes.push_back({text, caption, flags});
        return Answer;
    }
    void PlaySound(int32_t number, int32_t) override { Sounds.push_back(number); }
};
