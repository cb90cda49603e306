#include "lab/proof/game_copy.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <iostream>
#include <set>
#include <utility>

#include "lab/proof/playthrough.h"
#include "lab/proof/rewinder.h"
#include "platform/base/error.h"

namespace korvath::lab {
namespace {

constexpr int NO_SLOT = -1;

/// Carried out in this order. Only an order that plays is answered.
struct order {
    int save = NO_SLOT;
    int restore = NO_SLOT;
    bool plays = false;
    bool tap = false;
    int until = 0;
    int stride = 0;
};

/// Has a frame of its own, which stays as it is while the game in the outer ones is rewound.
[[gnu::noinline]] void serve(playthrough& play, int socket) {
    bool rewinding = false;
    for (order wish; recv(socket, &wish, sizeof wish, 0) == sizeof wish;) {
        if (wish.save != NO_SLOT) {
            if (!std::exchange(rewinding, true)) rewinder::start(__builtin_frame_address(0));
            rewinder::save(wish.save);
        }
        if (wish.restore != NO_SLOT) rewinder::restore(wish.restore);
        if (!wish.plays) continue;
        if (wish.tap) play.tap();
        play.run(wish.until, wish.stride);
        send(socket, &play.now(), sizeof(moment), MSG_NOSIGNAL);
    }
}

[[noreturn]] void live_as_worker(const std::function<playthrough()>& begin, int socket) {
    try {
        playthrough play = begin();
        serve(play, socket);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
    }
    _exit(0);
}

}  // namespace

/// The child process. One copy is live in it; its slot is brought up to date when another's turn
/// comes.
class game_copy::worker {
public:
    explicit worker(const std::function<playthrough()>& begin) {
        std::array<int, 2> ends{};
        std::cout.flush();
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends.data()) != 0 || (m_process = fork()) < 0) {
            throw fatal_error("cannot start a copy of the game");
        }
        close(ends[m_process == 0 ? 0 : 1]);
        if (m_process == 0) live_as_worker(begin, ends[1]);
        m_socket = ends[0];
    }
    worker(const worker&) = delete;
    worker& operator=(const worker&) = delete;
    ~worker() {
        shutdown(m_socket, SHUT_RDWR);
        close(m_socket);
        waitpid(m_process, nullptr, 0);
    }

    /// The copy is the live one afterwards, as it is mostly played first.
    int duplicate(int slot) {
        if (m_free.empty() && m_slots_used == rewinder::SLOTS)
            throw fatal_error("too many copies of the game");
        tell(turn_to(slot));
        if (!m_saved) tell({.save = slot});
        m_saved = false;
        return m_live = m_free.empty() ? m_slots_used++ : m_free.extract(m_free.begin()).value();
    }

    void release(int slot) {
        m_free.insert(slot);
        if (m_live == slot) m_live = NO_SLOT;
    }

    moment run(int slot, bool tap, int until, int stride) {
        const order turn = turn_to(slot);
        tell({turn.save, turn.restore, true, tap, until, stride});
        m_saved = false;
        moment now;
        if (recv(m_socket, &now, sizeof now, 0) != sizeof now)
            throw fatal_error("a copy of the game has crashed");
        return now;
    }

    double seconds_worked() const {
        clockid_t clock{};
        timespec time{};
        clock_getcpuclockid(m_process, &clock);
        clock_gettime(clock, &time);
        return time.tv_sec + time.tv_nsec * 1e-9;
    }

private:
    order turn_to(int slot) {
        if (m_live == slot) return {};
        const order turn{m_saved ? NO_SLOT : m_live, slot};
        m_live = slot;
        m_saved = true;
        return turn;
    }

    void tell(const order& wish) const { send(m_socket, &wish, sizeof wish, MSG_NOSIGNAL); }

    pid_t m_process = 0;
    int m_socket = -1;
    int m_live = 0;
    bool m_saved = false;  // The live copy is as its slot has it.
    int m_slots_used = 1;
    std::set<int> m_free;
};

game_copy::game_copy(const std::function<playthrough()>& begin)
    : m_worker(std::make_shared<worker>(begin)), m_slot(0) {}

game_copy::game_copy(const game_copy& other)
    : m_worker(other.m_worker), m_slot(m_worker->duplicate(other.m_slot)) {}

game_copy& game_copy::operator=(game_copy other) noexcept {
    std::swap(m_worker, other.m_worker);
    std::swap(m_slot, other.m_slot);
    return *this;
}

game_copy::~game_copy() {
    if (m_worker) m_worker->release(m_slot);
}

double game_copy::seconds_worked() const {
    return m_worker->seconds_worked();
}

moment game_copy::run(bool tap, int until, int stride) {
    return m_worker->run(m_slot, tap, until, stride);
}

}  // namespace korvath::lab
