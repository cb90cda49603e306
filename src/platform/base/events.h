#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace korvath {

template <class... Args>
class handler;

/// Something that happens, told to its handlers in the order in which they began to listen.
/// A handler added during `emit` first runs at the next one; one removed during it does not run.
/// Whoever emits keeps the event alive for the call.
template <class... Args>
class event {
public:
    event() = default;
    event(const event&) = delete;
    event& operator=(const event&) = delete;
    ~event() {
        for (const auto& entry : m_slots) {
            if (entry) entry->source = nullptr;
        }
    }

    void emit(Args... args) {
        const emitting guard(*this);
        for (std::size_t i = 0, count = m_slots.size(); i < count; ++i) {
            // The copy keeps the function alive should it destroy its own handler.
            if (const auto entry = m_slots[i]) entry->call(args...);
        }
    }

    std::size_t handler_count() const {
        return m_slots.size() - std::count(m_slots.begin(), m_slots.end(), nullptr);
    }

private:
    friend class handler<Args...>;

    struct slot {
        std::function<void(Args...)> call;
        event* source = nullptr;
    };

    struct emitting {
        explicit emitting(event& emitter) : source(emitter) { ++source.m_depth; }
        ~emitting() {
            --source.m_depth;
            source.close_gaps();
        }
        event& source;
    };

    void remove(const std::shared_ptr<slot>& entry) {
        std::find(m_slots.begin(), m_slots.end(), entry)->reset();
        close_gaps();
    }

    void close_gaps() {
        if (m_depth == 0) std::erase(m_slots, nullptr);
    }

    std::vector<std::shared_ptr<slot>> m_slots;
    int m_depth = 0;
};

/// A function that listens to at most one event at a time. It is a member of its owner, so the
/// subscription ends with the owner:
///
///     handler<> m_on_frame{this, &tween::event_update};
///     m_on_frame.listen(stage.on_frame);
template <class... Args>
class handler {
public:
    handler() = default;

    explicit handler(std::function<void(Args...)> call)
        : m_slot(std::make_shared<slot>(slot{std::move(call)})) {}

    /// The method takes the event's arguments or none. An owner that lives in a shared pointer is
    /// held during the call, so the method may drop the last outside reference to it.
    template <class Owner, class Method>
    handler(Owner* owner, Method method)
        : handler([owner, method]([[maybe_unused]] Args... args) {
              [[maybe_unused]] const auto held = hold(owner);
              if constexpr (std::is_invocable_v<Method, Owner*, Args...>) {
                  (owner->*method)(args...);
              } else {
                  (owner->*method)();
              }
          }) {}

    handler(handler&&) noexcept = default;
    handler& operator=(handler&& other) noexcept {
        stop();
        m_slot = std::move(other.m_slot);
        return *this;
    }
    ~handler() { stop(); }

    /// Listening to the same event again changes nothing, not even the order.
    void listen(event<Args...>& source) {
        if (!m_slot || m_slot->source == &source) return;
        stop();
        m_slot->source = &source;
        source.m_slots.push_back(m_slot);
    }

    void stop() {
        if (listening()) std::exchange(m_slot->source, nullptr)->remove(m_slot);
    }

    bool listening() const { return m_slot && m_slot->source; }

private:
    using slot = typename event<Args...>::slot;

    template <class Owner>
    static auto hold(Owner* owner) {
        if constexpr (requires { owner->weak_from_this(); }) {
            return owner->weak_from_this().lock();
        } else {
            return owner;
        }
    }

    std::shared_ptr<slot> m_slot;
};

}  // namespace korvath
