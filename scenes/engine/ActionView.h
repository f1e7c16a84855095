// What the action engine asks of the screen that shows an action: narrative lines, sounds and loops, the
// message pump and timed waits, the busy cursor, message boxes, the arrest dialog, and "the state changed,
// show it anew". The action screen implements it; tests implement a recording one whose waits take no time.
// Every default does nothing, so a view overrides only what it shows.
#pragma once

#include <cstdint>

#include "platform/core/System.h"

class GBagItem;
class GGameObject;
class GPerson;
struct GActionState;

// What the panels let go of when they show their groups anew.
struct GGroupsUpdate {
    bool ClearSelections = false; // no panel keeps a selection
    bool ResetItems = false;      // the items frame shows no object
};
inline constexpr GGroupsUpdate GroupsKeepSelections{};
inline constexpr GGroupsUpdate GroupsDeselected{.ClearSelections = true};
inline constexpr GGroupsUpdate GroupsItemsReset{.ResetItems = true};
inline constexpr GGroupsUpdate GroupsAfresh{.ClearSelections = true, .ResetItems = true};

class GActionView {
public:
    virtual ~GActionView() = default;

    // One coloured line of narrative (it may hold "\n" breaks); the log scrolls to its end and repaints.
    virtual void AddNarrativeLine(const AnsiString& text, uint32_t colour) { (void)text, (void)colour; }

    // A sound at a scene distance (0 for the crew). A sound whose table row has a wait pumps the queue once
    // and sleeps before returning; music and alarms loop until stopped.
    virtual void PlaySound(int32_t number, int32_t distance) { (void)number, (void)distance; }
    virtual void StopSound(int32_t number) { (void)number; }
    // Stops the music and every looping alarm.
    virtual void StopLoops() {}

    // Lets the screen handle what is waiting in the message queue, once.
    virtual void ProcessMessages() {}
    // A pause in the narrative.
    virtual void Wait(uint32_t milliseconds) { (void)milliseconds; }
    // The hourglass while a step plays its sounds; false puts back the cursor it replaced.
    virtual void SetBusyCursor(bool busy) { (void)busy; }

    // The game's message box (yes-no questions too); answers IDOK, IDYES or IDNO.
    virtual int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) {
        (void)text, (void)caption, (void)flags;
        return IDOK;
    }
    // The system's own message box, for an error in a crime script.
    virtual void ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) {
        (void)text, (void)caption, (void)flags;
    }
    // The hero's arrest, shown modally until it closes.
    virtual void ShowArrestDialog(GPerson* hero) { (void)hero; }

    // The panels show their groups anew, dropping what the update names.
    virtual void UpdateGroups(GGroupsUpdate update) { (void)update; }
    // Whether panel n (0 to 7, the state's panel order) has a selected object.
    virtual bool PanelHasSelection(int32_t panel) {
        (void)panel;
        return false;
    }
    // The details, panels and items are redrawn from the world.
    virtual void RedrawFrames() {}
    // Something changed: the screen paints itself anew (icons, choice lines, OK button, gauges, caption).
    virtual void Repaint() {}
    // Ends the modal run of the screen (the OK button of a finished action).
    virtual void CloseScreen() {}

    // An item used up in the action leaves its owner (index -1: wherever it lies); the screen lets go of it
    // where it showed it. False when the owner did not hold it. The default only removes it.
    virtual bool ConsumeItem(GGameObject* owner, GBagItem* item, int32_t index);
};

// The view that shows nothing; a state starts with it.
GActionView& SilentActionView();

// Appends one coloured line to the narrative; a null text counts as empty.
void AddNarrative(GActionState& s, const char* text, uint32_t colour);
void AddNarrative(GActionState& s, const AnsiString& text, uint32_t colour);
