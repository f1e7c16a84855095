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
    bool NoCity = false;            // the four panels emptied instead of showing the current city's groups
    bool ClearMapSelection = false; // the map's selection and the panel that shows it
    bool ResetItems = false;        // the items frame shows no object
    bool Deselect = false;          // no panel keeps a selection (and so the items frame resets too)
};
// After the world changed under the panels (a load, a trip, a day's news): nothing stays selected.
inline constexpr GPanelRefresh PanelsAfterChange{.ClearMapSelection = true, .ResetItems = true, .Deselect = true};
// Before the world is freed: nothing shown at all.
inline constexpr GPanelRefresh PanelsEmptied{
    .NoCity = true, .ClearMapSelection = true, .ResetItems = true, .Deselect = true};

// Every duty is the host's to answer: a window that forgets one does not compile. The null host, installed
// while no window is, shows nothing, answers a yes-no question no and any other box OK, and does to the world
// only what a duty asks of it.
class GWorldHost {
public:
    virtual ~GWorldHost() = default;

    // A line went into the events log; the host refreshes today's view.
    virtual void EventAdded() = 0;
    // Takes an object out of the world, first letting go of the panels that show it, then through
    // DeleteWorldObject.
    virtual bool DeleteObject(GGameObject* object, int32_t index) = 0;
    // Takes an item from its owner, first letting go of the views that show it, then through RemoveOwnedItem.
    virtual bool RemoveItem(GGameObject* owner, GBagItem* item, int32_t index) = 0;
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

    // The city map's selected group, and clearing it.
    virtual GGroup* GetMapSelectedGroup() = 0;
    virtual void ClearMapSelection(bool notify) = 0;
    // What the map's events ask of the window: an action played on the action screen at once (a raid's police
    // check, a fight), which does not end the day, and the debt collector's dialog, which answers true when
    // the collector turned violent. The null host starts no action and shows no collector.
    virtual void StartAction(int32_t action, GGroup* crew, GGameObject* target) = 0;
    virtual bool ShowDebtCollector(GServPlace* lender) = 0;
};

// Takes the item out of its owner's bag (index -1: wherever it lies); false when the owner does not hold it.
// What every host's RemoveItem does once its views let go.
bool RemoveOwnedItem(GGameObject* owner, GBagItem* item, int32_t index);

// The installed host; never null. Installing null puts the null host back.
GWorldHost& Host();
void SetHost(GWorldHost* host);
