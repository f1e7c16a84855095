// The pictures of world objects. The world names each picture (a strip and a number, or a user picture); these
// functions, on the window side, load or draw it, so the world itself never touches a bitmap.
#pragma once

#include <cstdint>

class TBitmap;
class TCanvas;
struct TRect;
class GBagItem;
class GGameObject;
class GGroup;

// Loads the "bagitems" strip into the bitmap; the caller draws the frame given back. Nothing for null.
void LoadPicture(const GBagItem* item, bool small, TBitmap* bitmap, int32_t& frame);
// Persons and cars with a user picture, persons cut from their strip and small cars on their field are drawn
// whole (frame 0); any other object loads its strip and gives back the frame the caller draws. An object
// shown in another's stead (Link) draws that one. Nothing for null.
void DrawPicture(const GGameObject* object, bool small, TBitmap* bitmap, int32_t& frame);
// Loads the "mapgroups" strip, numbered by group kind; the caller draws the frame given back. Nothing for null.
void LoadMapIcon(const GGroup* group, bool small, TBitmap* bitmap, int32_t& frame);
// Draws a cell of a strip at (x, y) with the colour of the cell's bottom-left pixel left out, as a transparent
// copy of the cell would; a cell reaching past the strip draws through such a copy, white where the strip ends.
void DrawStripCell(TCanvas* canvas, int x, int y, const TBitmap* strip, const TRect& cell);
