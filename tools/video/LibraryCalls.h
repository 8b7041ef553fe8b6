// A library opened by its file name at its first use, and its calls found
// by name: what the video needs (the synthesiser, the H.264 encoder) is
// loaded only when a video is made.  `what` names the library in messages.
#pragma once

#include <dlfcn.h>

#include <string>

namespace video {

inline void* OpenLibrary(const char* file, const char* what, std::string& why) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = std::string("the ") + what + " cannot be loaded: " + (error ? error : file);
    }
    return library;
}

template <typename Call>
bool FindCall(void* library, const char* name, Call& call, const char* what, std::string& why) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    if (!call) why = std::string("the ") + what + " library has no " + name;
    return call != nullptr;
}

}  // namespace video
