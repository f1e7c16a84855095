// PNG pictures read and written through SDL_image, which is loaded the first time one is: the game ships no
// PNG and writes one only for a picture of the screen, and the library brings the codecs of every other
// format, which would otherwise be loaded and bound at every start.
#pragma once

struct SDL_RWops;
struct SDL_Surface;

// The picture, or null when it cannot be decoded or the library cannot be loaded.
SDL_Surface* LoadPngSurface(SDL_RWops* rw);
// False when the file cannot be written or the library cannot be loaded.
bool SavePngSurface(SDL_Surface* surface, const char* fileName);
