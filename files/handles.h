/*
 * Wraps a Windows handle in a move-only owner that closes it once. The traits type supplies the
 * handle type, the value meaning "no handle" and the call that closes it. A move leaves the source
 * holding that no-handle value, so its destructor closes nothing. Reset closes any held handle
 * before it takes the new one.
 */
#pragma once
// One non-copyable owner per kind of Windows handle: files, folder listings, kernel objects.
#include <windows.h>

#include <utility>

template <typename Traits>
class UniqueOwner {
  public:
    using Handle = typename Traits::Handle;

    UniqueOwner() = default;
    explicit UniqueOwner(Handle h) : h_(h) {}
    ~UniqueOwner() { Reset(); }
    UniqueOwner(const UniqueOwner&) = delete;
    UniqueOwner& operator=(const UniqueOwner&) = delete;
    UniqueOwner(UniqueOwner&& other) noexcept : h_(std::exchange(other.h_, Traits::Invalid())) {}
    UniqueOwner& operator=(UniqueOwner&& other) noexcept {
        // Without this check, a self-move would close the handle and then take the closed value
        // back from itself.
        if (this != &other) {
            Reset();
            h_ = std::exchange(other.h_, Traits::Invalid());
        }
        return *this;
    }

    Handle Get() const { return h_; }
    explicit operator bool() const { return h_ != Traits::Invalid(); }
    void Reset(Handle h = Traits::Invalid()) {
        if (h_ != Traits::Invalid())
            Traits::Close(h_);
        h_ = h;
    }

  private:
    Handle h_ = Traits::Invalid();
};

struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
using UniqueFileHandle = UniqueOwner<FileHandleTraits>;

struct FindHandleTraits {
    using Handle = HANDLE;
    // FindFirstFileW reports failure as INVALID_HANDLE_VALUE, and its handles must be closed with
    // FindClose, not CloseHandle.
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { ::FindClose(h); }
};
using UniqueFindHandle = UniqueOwner<FindHandleTraits>;

// Events, threads and other kernel objects, whose "no handle" is null.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
using UniqueKernelHandle = UniqueOwner<KernelHandleTraits>;
