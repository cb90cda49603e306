#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/physics/detail/body_state.h"
#include "platform/physics/world.h"

namespace korvath::physics {

/// Finds who senses whom and tells the listeners. It works apart from the solver, once a step, and
/// looks only at the pairs of tags that somebody listens for.
class sensing_pass {
public:
    sensing_pass();

    void add(body_state& body);
    void remove(body_state& body);
    /// The body is about to be freed: nothing more is reported of it.
    void forget(const body_state& body);
    void forget_contacts();

    void enable(listener& subscriber, bool on);
    void disable_all();
    std::size_t listener_count() const { return m_listeners.size(); }

    void run();

private:
    using tag_pair = std::pair<tag, tag>;

    struct contact {
        body_state* first;
        body_state* second;

        bool involves(const body_state& body) const { return first == &body || second == &body; }
        bool operator<(const contact& other) const {
            return std::pair(first->serial, second->serial) <
                   std::pair(other.first->serial, other.second->serial);
        }
    };

    /// The contacts between two tags, sorted.
    struct watch {
        std::vector<contact> now;
        std::vector<contact> before;
    };

    struct report {
        listener* to;
        contact about;
    };

    static tag_pair tags_of(const listener& subscriber);
    void find_contacts(tag_pair tags, std::vector<contact>& found);
    void queue_reports(sensing moment);

    /// The bodies in the world.
    std::map<tag, std::vector<body_state*>> m_tagged;
    std::map<tag_pair, watch> m_watches;
    std::vector<listener*> m_listeners;
    /// Still to be delivered, the next one last.
    std::vector<report> m_reports;
};

}  // namespace korvath::physics
