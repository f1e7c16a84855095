/*
 * Shows the accepting target's cursor during a drag, otherwise the reject cursor.
 */
#include "foundation/Drag.h"

#include "foundation/Cursors.h"

TCursor GDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? Cursor : crDragReject; }

void GDragObject::Finished(TObject*, int, int, bool) {}
