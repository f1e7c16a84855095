/*
 * Keeps two receivers, the installed host and an optional action listener, and passes each notice
 * of a coming free to both. The host pointer starts at the null host and SetHost turns null back
 * into it, so Host() can dereference it unchecked.
 */
#include "world/Host.h"

namespace {

// The host of a world without windows: a rule runs with it as it would under the main window, and nothing is
// shown.
class NullWorldHost final : public GWorldHost {
public:
    void LetGoOf(const GGameObject*) override {}
    void LetGoOf(const GBagItem*) override {}
    void LetGoOf(const GGroup*) override {}
    void EventAdded() override {}
    void RefreshPanels(GPanelRefresh) override {}
    void UpdateStatus() override {}
    void RestDays(int32_t) override {}
    // The mask strips icon and button bits, so MB_YESNO with MB_ICONQUESTION still answers IDNO.
    int32_t ShowMsgBox(const AnsiString&, const AnsiString&, int32_t flags) override {
        return (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    }
    void ShowSystemMessage(const AnsiString&, const AnsiString&, int32_t) override {}
    void PlaySound(int32_t, int32_t) override {}
    GGroup* GetMapSelectedGroup() override { return nullptr; }
    void StartAction(int32_t, GGroup*, GGameObject*) override {}
    bool ShowDebtCollector(GServPlace*) override { return false; }
};

NullWorldHost NullHost;
GWorldHost* Installed = &NullHost;
GFreeListener* ActionListener = nullptr;

} // namespace

GWorldHost& Host() { return *Installed; }

void SetHost(GWorldHost* host) { Installed = host != nullptr ? host : &NullHost; }

// Runs while the object still exists: a receiver may compare the pointer now, but must not keep it
// afterwards.
void AboutToFree(const GGameObject* object) {
    if (ActionListener != nullptr) ActionListener->LetGoOf(object);
    Installed->LetGoOf(object);
}

void AboutToFree(const GBagItem* item) {
    if (ActionListener != nullptr) ActionListener->LetGoOf(item);
    Installed->LetGoOf(item);
}

void AboutToFree(const GGroup* group) {
    if (ActionListener != nullptr) ActionListener->LetGoOf(group);
    Installed->LetGoOf(group);
}

void SetActionListener(GFreeListener* listener) { ActionListener = listener; }
