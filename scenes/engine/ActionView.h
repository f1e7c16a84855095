// What the action engine asks of the screen that shows an action: narrative lines, sounds and loops, the
// message pump and timed waits, the busy cursor, message boxes, the arrest dialog, and "the state changed,
// show it anew". The action screen implements it; tests implement a recording one whose waits take no time.
// Every duty is the view's to answer: a screen that forgets one does not compile.
#pragma once

#include <cstdint>

#include "platform/core/System.h"
#include "world/Host.h"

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

// While an action plays, the screen hears of every record the world frees, as the world's host does, and lets
// go of it wherever it shows it.
class GActionView : public GFreeListener {
public:
    // One coloured line of narrative (it may hold "\n" breaks); the log scrolls to its end and repaints.
    virtual void AddNarrativeLine(const AnsiString& text, uint32_t colour) = 0;

    // A sound at a scene distance (0 for the crew). A sound whose table row has a wait pumps the queue once
    // and sleeps before returning; music and alarms loop until stopped.
    virtual void PlaySound(int32_t number, int32_t distance) = 0;
    virtual void StopSound(int32_t number) = 0;
    // Stops the music and every looping alarm.
    virtual void StopLoops() = 0;

    // Lets the screen handle what is waiting in the message queue, once.
    virtual void ProcessMessages() = 0;
    // A pause in the narrative.
    virtual void Wait(uint32_t milliseconds) = 0;
    // The hourglass while a step plays its sounds; false puts back the cursor it replaced.
    virtual void SetBusyCursor(bool busy) = 0;

    // The game's message box (yes-no questions too); answers IDOK, IDYES or IDNO.
    virtual int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) = 0;
    // The system's own message box, for an error in a crime script.
    virtual void ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) = 0;
    // The hero's arrest, shown modally until it closes.
    virtual void ShowArrestDialog(GPerson* hero) = 0;

    // The panels show their groups anew, dropping what the update names.
    virtual void UpdateGroups(GGroupsUpdate update) = 0;
    // Whether panel n (0 to 7, the state's panel order) has a selected object: whatever the screen shows of
    // the panel's group counts, since a group about to be emptied is let go of only when this answers true.
    virtual bool PanelHasSelection(int32_t panel) = 0;
    // The details, panels and items are redrawn from the world.
    virtual void RedrawFrames() = 0;
    // Something changed: the screen paints itself anew (icons, choice lines, OK button, gauges, caption).
    virtual void Repaint() = 0;
    // Ends the modal run of the screen (the OK button of a finished action).
    virtual void CloseScreen() = 0;
};

// The view that shows nothing; a state starts with it.
GActionView& SilentActionView();

// Appends one coloured line to the narrative; a null text counts as empty.
void AddNarrative(GActionState& s, const char* text, uint32_t colour);
void AddNarrative(GActionState& s, const AnsiString& text, uint32_t colour);
