// Under AddressSanitizer: keeps Mesa's software OpenGL driver loaded until the
// process ends. EGL unloads the driver when its display goes, before the leak
// check at exit; what the driver keeps for the process's life then shows as
// leaks from an unknown module that no suppression can name. Loaded here with
// RTLD_NODELETE, the driver stays mapped and tests/support/lsan.supp names it.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {

const char* const kDriverPaths[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                    "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"};

const bool kDriverPinned = [] {
    for (const char* path : kDriverPaths)
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE))
            return true;
    return false;
}();

}  // namespace
#endif
