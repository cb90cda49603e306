#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvath {

/// Idle objects by the name of their class, without a bound; the last one in is the first out.
template <class T>
class object_pool {
public:
    /// Null when none is idle.
    std::shared_ptr<T> get_object(std::string_view cls) {
        const auto found = m_pools.find(cls);
        if (found == m_pools.end() || found->second.empty()) return nullptr;
        auto object = std::move(found->second.back());
        found->second.pop_back();
        return object;
    }

    void set_object(std::shared_ptr<T> object, std::string_view cls) {
        auto found = m_pools.find(cls);
        if (found == m_pools.end()) found = m_pools.try_emplace(std::string(cls)).first;
        found->second.push_back(std::move(object));
    }

    /// Files it under its own class.
    void set_object(const std::shared_ptr<T>& object) { set_object(object, object->class_name()); }

    std::size_t idle_count() const {
        std::size_t count = 0;
        for (const auto& [cls, idle] : m_pools) count += idle.size();
        return count;
    }

private:
    std::map<std::string, std::vector<std::shared_ptr<T>>, std::less<>> m_pools;
};

/// A fixed number of objects, all built up front so that using them allocates nothing. It trusts
/// its users to give each one back once.
template <class T>
class Pool {
public:
    explicit Pool(std::size_t capacity) : m_arr(capacity) {
        for (auto& slot : m_arr) slot = std::make_shared<T>();
    }

    /// The object given back last; null when all are handed out.
    std::shared_ptr<T> allocate() {
        return m_arr_pos < m_arr.size() ? m_arr[m_arr_pos++] : nullptr;
    }

    /// False when nothing is handed out.
    bool deallocate(std::shared_ptr<T> object) {
        if (m_arr_pos == 0) return false;
        m_arr[--m_arr_pos] = std::move(object);
        return true;
    }

    std::size_t handed_out() const { return m_arr_pos; }
    bool drained() const { return m_arr_pos == m_arr.size(); }

    /// Shows the object in each slot to `last_use` and drops them all.
    template <class Function>
    void free(Function last_use) {
        for (const auto& slot : m_arr) last_use(*slot);
        m_arr.clear();
        m_arr_pos = 0;
    }

private:
    std::vector<std::shared_ptr<T>> m_arr;
    std::size_t m_arr_pos = 0;
};

}  // namespace korvath
