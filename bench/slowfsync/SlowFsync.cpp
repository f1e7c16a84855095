// Preloaded into bench_autosave's second run (LD_PRELOAD): every fsync takes 100 ms more, as on a spinning
// disk under load, a network home folder or an SD card.
#include <dlfcn.h>
#include <unistd.h>

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    usleep(100 * 1000);
    return real != nullptr ? real(fd) : 0;
}
