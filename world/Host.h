// What the world asks of the screen. World rules never include a window: where one must be shown something
// (a message box, a sound, panels that lost an object, the map's selection, an action to play), it goes through
// the one installed host. The main window installs itself; without one a null host keeps the rules running.
#pragma once

#include <cstdint>

#include "platform/core/System.h"

class GGameObject;
class GBagItem;
class GGroup;
class GServPlace;

// What a refresh of the panels lets go of before it shows the world as it now is.
struct GPanelRefresh {
    bool ClearMapSelection = false; // the map's selection and the panel that shows it
    bool ResetItems = false;        // the items frame shows no object
    bool Deselect = false;          // no panel keeps a selection (and so the items frame resets too)
};
// After the world changed under the panels (a load, a trip, a day's news): nothing stays selected.
inline constexpr GPanelRefresh PanelsAfterChange{.ClearMapSelection = true, .ResetItems = true, .Deselect = true};

// Who hears of a record the world is about to free: whatever shows it or points at it lets go of it, and
// shows the world anew only once the rule that freed it is done. Whoever frees, the world tells; no caller has
// to remember it.
class GFreeListener {
public:
    virtual ~GFreeListener() = default;

    // The object is still whole when told; its items are told one by one as they go with it.
    virtual void LetGoOf(const GGameObject* object) = 0;
    // The item may already have left its owner's bag; only the pointer is to be compared.
    virtual void LetGoOf(const GBagItem* item) = 0;
    // The group is still whole when told, but the world around it may not be (the world freed whole frees its
    // groups among the rest): only the pointer is to be compared.
    virtual void LetGoOf(const GGroup* group) = 0;
};

// Every duty is the host's to answer: a window that forgets one does not compile. The null host, installed
// while no window is, shows nothing, answers a yes-no question no and any other box OK, and does to the world
// only what a duty asks of it.
class GWorldHost : public GFreeListener {
public:
    // A line went into the events log; the host refreshes today's view.
    virtual void EventAdded() = 0;
    virtual void RefreshPanels(GPanelRefresh refresh) = 0;
    virtual void UpdateStatus() = 0;
    // Days pass while the gang travels: the main window rests them as its wait button does. The null host lets
    // no day pass.
    virtual void RestDays(int32_t days) = 0;
    // The game's own message box; answers IDOK, IDYES or IDNO.
    virtual int32_t ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) = 0;
    // The system's message box, for the file errors.
    virtual void ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) = 0;
    virtual void PlaySound(int32_t number, int32_t distance) = 0;

    // The city map's selected group; a group that leaves the world is let go of as it goes (LetGoOf).
    virtual GGroup* GetMapSelectedGroup() = 0;
    // What the map's events ask of the window: an action played on the action screen at once (a raid's police
    // check, a fight), which does not end the day, and the debt collector's dialog, which answers true when
    // the collector turned violent. The null host starts no action and shows no collector.
    virtual void StartAction(int32_t action, GGroup* crew, GGameObject* target) = 0;
    virtual bool ShowDebtCollector(GServPlace* lender) = 0;
};

// The one place every free of a world object, a bag item or a group passes, just before the record goes: the
// host hears of it, and so does the listener of an action being played.
void AboutToFree(const GGameObject* object);
void AboutToFree(const GBagItem* item);
void AboutToFree(const GGroup* group);
// The screen of the action being played hears of what the world frees as the host does; null when none plays.
void SetActionListener(GFreeListener* listener);

// The installed host; never null. Installing null puts the null host back.
GWorldHost& Host();
void SetHost(GWorldHost* host);
