#include "platform/PngCodec.h"

#include <SDL.h>
#include <SDL_image.h>

namespace {

// The library's file names, its versioned one first, as the loader finds them.
const char* const LibraryFiles[] = {"libSDL2_image-2.0.so.0", "libSDL2_image.so"};

struct ImageLibrary {
    decltype(&IMG_LoadPNG_RW) LoadPng = nullptr;
    decltype(&IMG_SavePNG) SavePng = nullptr;

    static const ImageLibrary& Get() {
        static const ImageLibrary library;
        return library;
    }

private:
    // Kept loaded to the end of the program; the pictures it made are plain SDL surfaces.
    ImageLibrary() {
        void* handle = nullptr;
        for (const char* file : LibraryFiles)
            if ((handle = SDL_LoadObject(file)) != nullptr) break;
        if (handle == nullptr) return;
        LoadPng = reinterpret_cast<decltype(&IMG_LoadPNG_RW)>(SDL_LoadFunction(handle, "IMG_LoadPNG_RW"));
        SavePng = reinterpret_cast<decltype(&IMG_SavePNG)>(SDL_LoadFunction(handle, "IMG_SavePNG"));
    }
};

} // namespace

SDL_Surface* LoadPngSurface(SDL_RWops* rw) {
    const ImageLibrary& library = ImageLibrary::Get();
    return rw != nullptr && library.LoadPng != nullptr ? library.LoadPng(rw) : nullptr;
}

bool SavePngSurface(SDL_Surface* surface, const char* fileName) {
    const ImageLibrary& library = ImageLibrary::Get();
    return surface != nullptr && library.SavePng != nullptr && library.SavePng(surface, fileName) == 0;
}
