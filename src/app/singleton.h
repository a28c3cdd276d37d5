#pragma once

// Records the one instance of T while it lives. It neither creates the instance nor
// prevents a second one: the owner builds it once and everyone else reads the pointer.
template <class T>
class Singleton {
public:
    static T* instance() { return instance_; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    // T passes itself: this base cannot turn itself into a T before the T exists.
    explicit Singleton(T* self) { instance_ = self; }
    ~Singleton() { instance_ = nullptr; }

private:
    static inline T* instance_ = nullptr;
};
