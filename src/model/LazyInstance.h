#pragma once

#include <functional>
#include <utility>

// The one instance of a window that stays hidden until a command shows it:
// made when it is first used, so that a run that never needs it does not
// build it. It can be made only between open() and close(), which start-up
// calls around the program's life; close() frees it. Whether it exists is
// asked with exists(), never by converting it to a truth value, so that
// asking does not make it.
template <class T> class LazyInstance {
public:
    LazyInstance() = default;
    LazyInstance(const LazyInstance&) = delete;
    LazyInstance& operator=(const LazyInstance&) = delete;

    // The instance, made now if need be; null outside open() and close().
    T* get() {
        if (!m_instance && m_open) m_instance = new T;
        return m_instance;
    }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }
    operator T*() { return get(); }
    explicit operator bool() const = delete;

    bool exists() const { return m_instance != nullptr; }

    void open() { m_open = true; }
    void close() {
        m_open = false;
        T* instance = m_instance;
        m_instance = nullptr;
        delete instance;
    }

private:
    T* m_instance = nullptr;
    bool m_open = false;
};

// A part of a window that is built the first time it is used, by the
// window's own builder, which hands the part over with set(); every use goes
// through get() (or -> or the conversion), so no caller sees it missing.
// Whether it is built is asked with exists(), never by converting it to a
// truth value, so that asking does not build it.
template <class T> class FirstUse {
public:
    explicit FirstUse(std::function<void()> build) : m_build(std::move(build)) {}
    FirstUse(const FirstUse&) = delete;
    FirstUse& operator=(const FirstUse&) = delete;

    // The part, built now if need be.
    T* get() const {
        if (!m_part)
            m_build();
        return m_part;
    }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
    explicit operator bool() const = delete;

    bool exists() const { return m_part != nullptr; }
    void set(T* part) { m_part = part; }

private:
    std::function<void()> m_build;
    T* m_part = nullptr;
};
