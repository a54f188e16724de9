#pragma once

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
