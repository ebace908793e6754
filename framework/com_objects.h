#pragma once
// COM on the window's thread: the library started for a scope, and one owner per interface
// pointer, released when the owner ends.
#include <objbase.h>

#include <utility>

// COM started (single-threaded apartment) for as long as the object lives; a thread that runs
// COM already keeps it as it is.
class TComScope {
  public:
    TComScope() : started_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComScope() {
        if (started_)
            ::CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

  private:
    bool started_;
};

template <typename Interface>
class UniqueComPtr {
  public:
    UniqueComPtr() = default;
    ~UniqueComPtr() { Reset(); }
    UniqueComPtr(const UniqueComPtr&) = delete;
    UniqueComPtr& operator=(const UniqueComPtr&) = delete;

    Interface* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Where a function that hands out an interface puts it; releases what was held.
    void** Out() {
        Reset();
        return reinterpret_cast<void**>(&p_);
    }
    void Reset() {
        if (p_ != nullptr)
            std::exchange(p_, nullptr)->Release();
    }

  private:
    Interface* p_ = nullptr;
};
