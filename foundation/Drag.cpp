#include "foundation/Drag.h"

TCursor GDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? Cursor : 7; }

void GDragObject::Finished(TObject*, int, int, bool) {}
