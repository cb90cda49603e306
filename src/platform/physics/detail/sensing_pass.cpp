/*
 * Compares the overlaps between listened-for tags with those of the previous run, and reports the
 * differences as begins and ends. Reports are all queued before the first is delivered, because
 * listeners may change bodies and subscriptions. `forget` and `enable` therefore also prune the
 * queue.
 */
#include "platform/physics/detail/sensing_pass.h"

#include <algorithm>

namespace korvath::physics {
namespace {

/// Room for more contacts than a screen holds, so that a step need not allocate.
constexpr std::size_t USUAL_CONTACTS = 128;

}  // namespace

sensing_pass::sensing_pass() {
    m_reports.reserve(USUAL_CONTACTS);
}

void sensing_pass::add(body_state& body) {
    if (body.label != tag::none) insert_in_order(m_tagged[body.label], body);
}

void sensing_pass::remove(body_state& body) {
    // Only the tag list changes. Recorded contacts stay, so the next run misses the pair and
    // reports its end.
    if (body.label != tag::none) std::erase(m_tagged[body.label], &body);
}

void sensing_pass::forget(const body_state& body) {
    for (auto& [tags, contacts] : m_watches) {
        // `before` can keep stale pointers, since the next run clears that list before reading it.
        std::erase_if(contacts.now, [&](const contact& pair) { return pair.involves(body); });
    }
    std::erase_if(m_reports, [&](const report& news) { return news.about.involves(body); });
}

void sensing_pass::forget_contacts() {
    // Pairs that still overlap will count as new in the next run.
    for (auto& [tags, contacts] : m_watches) contacts.now.clear();
    m_reports.clear();
}

sensing_pass::tag_pair sensing_pass::tags_of(const listener& subscriber) {
    return {subscriber.m_first, subscriber.m_second};
}

void sensing_pass::enable(listener& subscriber, bool on) {
    if (on == (std::ranges::count(m_listeners, &subscriber) > 0)) return;
    const tag_pair tags = tags_of(subscriber);
    if (on) {
        m_listeners.push_back(&subscriber);
        // Listeners with the same tags share a watch, so a late one hears no begin for contacts
        // already recorded.
        m_watches[tags].now.reserve(USUAL_CONTACTS);
        m_watches[tags].before.reserve(USUAL_CONTACTS);
        m_tagged.try_emplace(tags.first);
        m_tagged.try_emplace(tags.second);
        return;
    }
    std::erase(m_listeners, &subscriber);
    std::erase_if(m_reports, [&](const report& news) { return news.to == &subscriber; });
    const auto same_tags = [&](const listener* other) { return tags_of(*other) == tags; };
    // Checked after the listener has left the list, so the watch goes with its last user.
    if (std::ranges::none_of(m_listeners, same_tags)) m_watches.erase(tags);
}

void sensing_pass::disable_all() {
    m_listeners.clear();
    m_watches.clear();
    m_reports.clear();
}

void sensing_pass::run() {
    for (auto& [tags, contacts] : m_watches) {
        // The older list becomes the buffer for the new contacts, which reuses its memory.
        contacts.now.swap(contacts.before);
        find_contacts(tags, contacts.now);
    }
    // Ends come first, so that leaving one sensor never undoes entering its neighbour.
    queue_reports(sensing::end);
    queue_reports(sensing::begin);
    // Taking reports from the back is cheap, and reversing first keeps delivery in queue order.
    std::ranges::reverse(m_reports);
    while (!m_reports.empty()) {
        // Copied and removed before the call, as the listener may cause reports to be erased from
        // this very list.
        const report news = m_reports.back();
        m_reports.pop_back();
        news.to->m_call(news.about.first->handle, news.about.second->handle);
    }
}

void sensing_pass::find_contacts(tag_pair tags, std::vector<contact>& found) {
    found.clear();
    const auto& candidates = m_tagged[tags.second];
    // Both lists are in serial order, so the pairs come out sorted, as the binary search in
    // `queue_reports` requires. With two equal tags, a pair can be found both ways round.
    for (body_state* first : m_tagged[tags.first]) {
        for (body_state* second : candidates) {
            // The bounds must come first: they are cheap, and they refresh the geometry that
            // `overlaps` reads.
            if (cpBBIntersects(first->bounds(), second->bounds()) && first != second &&
                first->interaction.senses(second->interaction) && first->overlaps(*second)) {
                found.push_back({first, second});
            }
        }
    }
}

void sensing_pass::queue_reports(sensing moment) {
    for (listener* subscriber : m_listeners) {
        if (subscriber->m_moment != moment) continue;
        const watch& contacts = m_watches[tags_of(*subscriber)];
        // If A and B touched before and B and C touch now, A is an end, C a begin, and B is not
        // reported.
        const auto& with = moment == sensing::begin ? contacts.now : contacts.before;
        const auto& without = moment == sensing::begin ? contacts.before : contacts.now;
        for (const contact& pair : with) {
            if (std::binary_search(without.begin(), without.end(), pair)) continue;
            m_reports.push_back({subscriber, pair});
        }
    }
}

}  // namespace korvath::physics
