/*
 * Remembers which rows opaque boxes hide in each column, and cuts a box down to the pieces left
 * open, joining neighbouring columns that hide the same rows.
 */
#include "platform/host/painter/cover_map.h"

namespace korvath::host {

void cover_map::cover(const rect& box) {
    for (int x = static_cast<int>(box.x); x < box.right(); ++x) {
        run& hidden = m_columns[x];
        // Runs that meet become one. Of two apart, the taller is kept, since the gap between them
        // must not count as hidden.
        if (box.y <= hidden.bottom && hidden.top <= box.bottom()) {
            hidden = {std::min(hidden.top, box.y), std::max(hidden.bottom, box.bottom())};
        } else if (box.height > hidden.bottom - hidden.top) {
            hidden = {box.y, box.bottom()};
        }
    }
}

const std::vector<rect>& cover_map::uncovered(const rect& box) {
    m_pieces.clear();
    const int end = static_cast<int>(std::min<double>(std::ceil(box.right()), m_columns.size()));
    const auto hidden_in = [&](int x) {
        const run part{std::max(m_columns[x].top, box.y),
                       std::min(m_columns[x].bottom, box.bottom())};
        // Hiding nothing is an empty run at the top of the box, which leaves the whole box as the
        // lower piece.
        return part.top < part.bottom ? part : run{box.y, box.y};
    };
    for (int left = static_cast<int>(box.x), right = left; left < end; left = right) {
        const run hidden = hidden_in(left);
        while (right < end && hidden_in(right) == hidden) ++right;
        // Rows 0 to 100 with 40 to 60 hidden give 0 to 40 and 60 to 100.
        for (const run open : {run{box.y, hidden.top}, run{hidden.bottom, box.bottom()}}) {
            if (open.top >= open.bottom) continue;
            m_pieces.push_back(rect::between(vec2(left, open.top), vec2(right, open.bottom)));
        }
    }
    return m_pieces;
}

}  // namespace korvath::host
