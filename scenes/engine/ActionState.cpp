/*
 * Sets up a blank scene, finds the group behind a panel, decides whether that panel is shown, and
 * passes narrative lines on to the scene's view. A new state points at one shared silent view, so
 * engine code can report through View before a screen has taken its place.
 */
#include "scenes/engine/ActionState.h"

#include "scenes/engine/ActionView.h"
#include "scenes/engine/Screen.h"
#include "world/Game.h"
#include "world/Host.h"
#include "world/Objects.h"

// The choice lines share one left edge and take their tops from a table, which therefore needs an
// entry for each of the ChoiceCount lines.
GActionState::GActionState() : View(&SilentActionView()) {
    for (int i = 0; i < ChoiceCount; ++i) {
        Choices[i].X = ChoiceLeft;
        Choices[i].Y = ChoiceTops[i];
    }
}

// Panel 5 gives EnemyGroups[2], since the enemy panels start at 3. A number outside 0 to 7 gives
// null, the same answer as a panel without a group.
GGroup* GetPanelGroup(const GActionState& s, int32_t panel) {
    switch (panel) {
    case PanelTarget: return s.TargetGroup;
    case PanelCrew: return s.CrewGroup;
    case PanelHiddenCars: return s.HiddenCarsGroup;
    default:
        if (panel >= PanelFirstEnemy && panel < PanelCount) return s.EnemyGroups[panel - PanelFirstEnemy];
        return nullptr;
    }
}

bool IsPanelVisible(const GActionState& s, int32_t panel) {
    const GGroup* group = GetPanelGroup(s, panel);
    if (group == nullptr) return false;
    const bool holdsObjects = group->Derived.Objects > 0;
    // Enemy panels are settled here, so the race rule below touches the own panels alone.
    if (panel >= PanelFirstEnemy) return holdsObjects;
    if (s.ActionCode == ActRace && (group->Kind == GroupTarget || group->Kind == GroupCarStash)) return false;
    return holdsObjects || group->Kind == GroupCarStash;
}

namespace {

// Shows nothing, waits for nothing and answers every box with OK; it holds no selection, so nothing it shows
// can outlive what it shows.
class GSilentActionView final : public GActionView {
public:
    void AddNarrativeLine(const AnsiString&, uint32_t) override {}
    void PlaySound(int32_t, int32_t) override {}
    void StopSound(int32_t) override {}
    void StopLoops() override {}
    void ProcessMessages() override {}
    void Wait(uint32_t) override {}
    void SetBusyCursor(bool) override {}
    // A yes-no question gets IDOK too, so a caller testing for IDYES does not see a yes.
    int32_t ShowMsgBox(const AnsiString&, const AnsiString&, int32_t) override { return IDOK; }
    void ShowSystemMessage(const AnsiString&, const AnsiString&, int32_t) override {}
    void ShowArrestDialog(GPerson*) override {}
    void UpdateGroups(GGroupsUpdate) override {}
    bool PanelHasSelection(int32_t) override { return false; }
    void RedrawFrames() override {}
    void Repaint() override {}
    void CloseScreen() override {}
    void LetGoOf(const GGameObject*) override {}
    void LetGoOf(const GBagItem*) override {}
    void LetGoOf(const GGroup*) override {}
};

} // namespace

GActionView& SilentActionView() {
    // Built on the first call and kept until the program ends; it has no fields, so states sharing
    // it pass nothing to each other.
    static GSilentActionView silent;
    return silent;
}

void AddNarrative(GActionState& s, const char* text, uint32_t colour) {
    s.View->AddNarrativeLine(text == nullptr ? AnsiString() : AnsiString(text), colour);
}

void AddNarrative(GActionState& s, const AnsiString& text, uint32_t colour) { s.View->AddNarrativeLine(text, colour); }
