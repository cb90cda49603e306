#pragma once

namespace korvath {

/// Makes the latest `T` reachable through `T::get_instance()`. It owns nothing: the instance is
/// null before construction and after `release_instance()` or destruction.
template <class T>
class singleton {
public:
    static T* get_instance() { return static_cast<T*>(m_instance); }

    singleton(const singleton&) = delete;
    singleton& operator=(const singleton&) = delete;

protected:
    singleton() { m_instance = this; }
    ~singleton() { release_instance(); }

    void release_instance() {
        if (m_instance == this) m_instance = nullptr;
    }

private:
    static inline singleton* m_instance = nullptr;
};

}  // namespace korvath
