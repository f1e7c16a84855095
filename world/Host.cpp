#include "world/Host.h"

#include "world/Objects.h"

namespace {
GWorldHost NullHost;
GWorldHost* Installed = &NullHost;
} // namespace

GWorldHost& Host() { return *Installed; }

void SetHost(GWorldHost* host) { Installed = host != nullptr ? host : &NullHost; }

bool GWorldHost::DeleteObject(GGameObject* object, int32_t index) { return DeleteWorldObject(object, index); }

bool GWorldHost::RemoveItem(GGameObject* owner, GBagItem* item, int32_t index) {
    if (owner == nullptr || item == nullptr) return false;
    if (index == -1) index = owner->IndexOfItem(item);
    return owner->RemoveItem(index);
}

int32_t GWorldHost::ShowMsgBox(const AnsiString& text, const AnsiString& caption, int32_t flags) {
    (void)text, (void)caption;
    return (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}
