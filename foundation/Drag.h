// The object that travels with every drag between the group panels and the item frames: it names the
// frame the drag came from and the cursor an accepting target chose.
#pragma once

#include <cstdint>

#include "platform/Forms.h"

class GDragObject : public TDragObject {
public:
    GDragObject() = default;

    TControl* SourceFrame = nullptr;
    // Shown over a target that accepts the drop; set by the target's drag-over handler.
    int16_t Cursor = 0;

    TCursor GetDragCursor(bool Accepted, int X, int Y) override;
    void Finished(TObject* Target, int X, int Y, bool Accepted) override;
};
