// The counting replacements behind alloc_hooks.h.  Each forwards to the C
// library's own routine, so the program behaves exactly as without them.
#include "alloc_hooks.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "template.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a predefined macro, which the first test catches.
#define PROBE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature instead. The test is nested because a compiler without
// __has_feature could not parse the call in the same condition.
#define PROBE_ASAN 1
#endif
#endif

extern "C" {
// glibc's own entry points. The malloc family defined below takes over the public names, so
// forwarding to those would recurse. Looking the originals up through Next is no way out either,
// since dlsym may itself allocate.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace probe {

namespace {

// Kept limits only the stored stacks, not the counting: after seven allocations Count(Alloc) is 7
// and keptCount is 4.
constexpr int Kept = 4, Depth = 24;

struct Record {
    Event event;
    int32_t gameState;
    int frames;
    // Only the first `frames` entries are filled. Raw addresses are stored here and turned into
    // text later, in FirstEvents.
    void* stack[Depth];
};

std::atomic<bool> armed{false};
// Meaningful only once Arm has run; until then `armed` is false and Note returns before comparing
// threads.
pthread_t armedThread;
bool inside = false;  // a hook is running on the armed thread: do not recurse
// One row per Event, one column per slot that StateSlot returns, so a new slot there needs a wider
// row here.
int64_t counts[EventCount][5];
Record kept[Kept];
int keptCount = 0;

const char* Name(Event e) {
    switch (e) {
    case Alloc: return "allocation";
    case Free: return "free";
    default: return "file open";
    }
}

// Every replacement calls this before doing its real work, so a request that then fails is counted
// too. Events from threads other than the one that called Arm are dropped.
void Note(Event e) {
    if (!armed.load(std::memory_order_relaxed)) return;
    if (inside || !pthread_equal(pthread_self(), armedThread)) return;
    // Set before backtrace, which may allocate: that allocation comes back through the hooks into
    // Note and must neither be counted nor start another backtrace.
    inside = true;
    ++counts[e][StateSlot(GameState)];
    if (keptCount < Kept) {
        Record& r = kept[keptCount++];
        r.event = e;
        r.gameState = GameState;
        r.frames = backtrace(r.stack, Depth);
    }
    inside = false;
}

// Finds the next definition of `name` after this binary in the search order, which is the
// library's. An ordinary lookup would find the wrapper itself and call it forever.
template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Goes past the counted malloc, so that one operator new is one event and not two. Under
// AddressSanitizer the block has to come from its malloc, and RawFree makes the matching choice.
void* RawAlloc(size_t n) {
#ifdef PROBE_ASAN
    return std::malloc(n);
#else
    return __libc_malloc(n);
#endif
}

void RawFree(void* p) {
#ifdef PROBE_ASAN
    std::free(p);
#else
    __libc_free(p);
#endif
}

void* NewOrThrow(size_t n) {
    Note(Alloc);
    // malloc(0) may return null, which the loop would take for exhaustion, while operator new must
    // return a non-null pointer.
    if (n == 0) n = 1;
    for (;;) {
        if (void* p = RawAlloc(n)) return p;
        std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        // The handler is expected to free memory, throw or end the program; if it merely returns,
        // the allocation is tried again. The retries add no events, as Note ran once above.
        h();
    }
}

void* NewAligned(size_t n, std::align_val_t a) {
    Note(Alloc);
    // posix_memalign refuses alignments smaller than a pointer: with 8-byte pointers a request for
    // 4 is raised to 8, and 64 stays 64.
    const size_t align = static_cast<size_t>(a) < sizeof(void*) ? sizeof(void*) : static_cast<size_t>(a);
    void* p = nullptr;
    if (posix_memalign(&p, align, n ? n : 1) != 0) throw std::bad_alloc();
    return p;
}

void Delete(void* p) {
    // Deleting null releases nothing, so it is not an event; the free replacement applies the same
    // rule.
    if (!p) return;
    Note(Free);
    RawFree(p);
}

// Opens pass a mode only when they may create the file.
bool TakesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

}  // namespace

// Takes GameState values, not slots: 10 gives 3, and -1 or any other unlisted state gives 4.
int StateSlot(int32_t state) {
    switch (state) {
    case 0: return 0;
    case 2: return 1;
    case 9: return 2;
    case 10: return 3;
    default: return 4;
    }
}

void Arm() {
    void* warm[2];
    backtrace(warm, 2);  // its first call loads the unwinder; not in the window
    for (auto& row : counts)
        for (int64_t& c : row) c = 0;
    keptCount = 0;
    armedThread = pthread_self();
    // Comes last, so that the counters are clear and armedThread is set before a hook can pass the
    // flag test.
    armed.store(true);
}

void Disarm() { armed.store(false); }
// Keeps the counts, the stored stacks and the thread of the last Arm, even when another thread
// calls it.
void Resume() { armed.store(true); }

int64_t Count(Event e) {
    int64_t n = 0;
    for (int64_t c : counts[e]) n += c;
    return n;
}

// Indexes the table unchecked, so pass a slot from 0 to 4 and not a raw state: play is 3, not 10.
int64_t CountInState(Event e, int stateSlot) { return counts[e][stateSlot]; }

bool CountsMalloc() {
#ifdef PROBE_ASAN
    return false;
#else
    return true;
#endif
}

// Call this after Disarm: building the text allocates, and while armed those allocations would be
// counted and could take free places in `kept`.
std::string FirstEvents() {
    std::string out = keptCount ? "(resolve a line with: addr2line -Cfe vantorel_tests <the +0x offset in its parentheses>)\n" : "";
    for (int i = 0; i < keptCount; ++i) {
        const Record& r = kept[i];
        out += std::string(Name(r.event)) + " in GameState " + std::to_string(r.gameState) + ":\n";
        char** lines = backtrace_symbols(r.stack, r.frames);
        // Frame 0 lies in Note itself and is skipped. backtrace_symbols returns null on failure,
        // and then only the heading is written.
        for (int k = 1; lines && k < r.frames; ++k) out += std::string("    ") + lines[k] + "\n";
        // The array and its strings are one malloc block, so a single free releases them all.
        std::free(lines);
    }
    return out;
}

}  // namespace probe

// ---- replacements ----

void* operator new(size_t n) { return probe::NewOrThrow(n); }
void* operator new[](size_t n) { return probe::NewOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return probe::NewOrThrow(n);
    } catch (...) {
        // The function is noexcept, so an exception escaping from NewOrThrow would end the program
        // instead of reporting failure.
        return nullptr;
    }
}
// Hands over to the non-array form, which does the counting; a Note here would count the event
// twice.
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(size_t n, std::align_val_t a) { return probe::NewAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return probe::NewAligned(n, a); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return probe::NewAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
    return operator new(n, a, t);
}

// Aligned blocks come from posix_memalign, which free() releases.
void operator delete(void* p) noexcept { probe::Delete(p); }
void operator delete[](void* p) noexcept { probe::Delete(p); }
// The size is ignored, because free needs only the pointer.
void operator delete(void* p, size_t) noexcept { probe::Delete(p); }
void operator delete[](void* p, size_t) noexcept { probe::Delete(p); }
// The nothrow forms run when a constructor throws inside a nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept { probe::Delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { probe::Delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { probe::Delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { probe::Delete(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { probe::Delete(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { probe::Delete(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { probe::Delete(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { probe::Delete(p); }

extern "C" {

#ifndef PROBE_ASAN
// The C allocator, counted; AddressSanitizer brings its own.
void* malloc(size_t n) {
    probe::Note(probe::Alloc);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    probe::Note(probe::Alloc);
    // Both factors are passed on unmultiplied, leaving the overflow check to the library.
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    // One allocation event per call, even if the block is resized in place; the release of an old
    // block is not counted as a Free.
    probe::Note(probe::Alloc);
    return __libc_realloc(p, n);
}
void free(void* p) {
    if (p) probe::Note(probe::Free);
    __libc_free(p);
}
#endif

// The ways a program opens a file by name.
#define PROBE_OPEN(name)                                                  \
    int name(const char* path, int flags, ...) {                         \
        probe::Note(probe::Open);                                        \
        static auto real = probe::Next<int (*)(const char*, int, ...)>(#name); \
        mode_t mode = 0;                                                 \
        if (probe::TakesMode(flags)) {                                   \
            va_list ap;                                                  \
            va_start(ap, flags);                                         \
            mode = static_cast<mode_t>(va_arg(ap, int));                 \
            va_end(ap);                                                  \
        }                                                                \
        return real(path, flags, mode);                                  \
    }
// The mode is fetched only when TakesMode says the caller passed one, since reading an absent
// variadic argument is undefined; otherwise 0 goes along and is ignored. TakesMode compares all
// the bits of O_TMPFILE because they include O_DIRECTORY, which alone brings no mode.
PROBE_OPEN(open)
PROBE_OPEN(open64)

#define PROBE_OPENAT(name)                                                \
    int name(int dir, const char* path, int flags, ...) {                \
        probe::Note(probe::Open);                                        \
        static auto real = probe::Next<int (*)(int, const char*, int, ...)>(#name); \
        mode_t mode = 0;                                                 \
        if (probe::TakesMode(flags)) {                                   \
            va_list ap;                                                  \
            va_start(ap, flags);                                         \
            mode = static_cast<mode_t>(va_arg(ap, int));                 \
            va_end(ap);                                                  \
        }                                                                \
        return real(dir, path, flags, mode);                             \
    }
PROBE_OPENAT(openat)
PROBE_OPENAT(openat64)

#define PROBE_OPEN2(name)                                                 \
    int name(const char* path, int flags) {                              \
        probe::Note(probe::Open);                                        \
        static auto real = probe::Next<int (*)(const char*, int)>(#name); \
        return real(path, flags);                                        \
    }
PROBE_OPEN2(__open_2)
PROBE_OPEN2(__open64_2)

#define PROBE_CREAT(name)                                                 \
    int name(const char* path, mode_t mode) {                            \
        probe::Note(probe::Open);                                        \
        static auto real = probe::Next<int (*)(const char*, mode_t)>(#name); \
        return real(path, mode);                                         \
    }
PROBE_CREAT(creat)
PROBE_CREAT(creat64)

#define PROBE_FOPEN(name)                                                 \
    FILE* name(const char* path, const char* mode) {                     \
        probe::Note(probe::Open);                                        \
        static auto real = probe::Next<FILE* (*)(const char*, const char*)>(#name); \
        return real(path, mode);                                         \
    }
PROBE_FOPEN(fopen)
PROBE_FOPEN(fopen64)

#define PROBE_FREOPEN(name)                                               \
    FILE* name(const char* path, const char* mode, FILE* stream) {       \
        probe::Note(probe::Open);                                        \
        static auto real = probe::Next<FILE* (*)(const char*, const char*, FILE*)>(#name); \
        return real(path, mode, stream);                                 \
    }
PROBE_FREOPEN(freopen)
PROBE_FREOPEN(freopen64)

}  // extern "C"
