#include "world/Host.h"

#include "world/Objects.h"

bool RemoveOwnedItem(GGameObject* owner, GBagItem* item, int32_t index) {
    if (owner == nullptr || item == nullptr) return false;
    if (index == -1) index = owner->IndexOfItem(item);
    return owner->RemoveItem(index);
}

namespace {

// The host of a world without windows: a rule runs with it as it would under the main window, and nothing is
// shown.
class NullWorldHost final : public GWorldHost {
public:
    void EventAdded() override {}
    bool DeleteObject(GGameObject* object, int32_t index) override { return DeleteWorldObject(object, index); }
    bool RemoveItem(GGameObject* owner, GBagItem* item, int32_t index) override {
        return RemoveOwnedItem(owner, item, index);
    }
    void RefreshPanels(GPanelRefresh) override {}
    void UpdateStatus() override {}
    void RestDays(int32_t) override {}
    int32_t ShowMsgBox(const AnsiString&, const AnsiString&, int32_t flags) override {
        return (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    }
    void ShowSystemMessage(const AnsiString&, const AnsiString&, int32_t) override {}
    void PlaySound(int32_t, int32_t) override {}
    GGroup* GetMapSelectedGroup() override { return nullptr; }
    void ClearMapSelection(bool) override {}
    void StartAction(int32_t, GGroup*, GGameObject*) override {}
    bool ShowDebtCollector(GServPlace*) override { return false; }
};

NullWorldHost NullHost;
GWorldHost* Installed = &NullHost;

} // namespace

GWorldHost& Host() { return *Installed; }

void SetHost(GWorldHost* host) { Installed = host != nullptr ? host : &NullHost; }
