/*
 * Keeps a game in a forked child and lets many copies of it share that child. The parent sends an
 * order over a socket and waits for the moment that comes back. A copy is a numbered slot: the
 * live one is the running game itself, the others are states that the rewinder saved. Copies share
 * a slot until one is played, which then gets a slot of its own.
 */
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

/// Carried out in this order. The answer is a moment.
struct order {
    int save = NO_SLOT;
    int restore = NO_SLOT;
    bool tap = false;
    int until = 0;
    int stride = 0;
};

/// Has a frame of its own, which stays as it is while the game in the outer ones is rewound.
[[gnu::noinline]] void serve(playthrough& play, int socket) {
    bool rewinding = false;
    for (order wish; recv(socket, &wish, sizeof wish, 0) == sizeof wish;) {
        if (wish.save != NO_SLOT) {
            // Put off until the first save, so a game that is never copied runs without the
            // rewinder.
            if (!std::exchange(rewinding, true)) rewinder::start(__builtin_frame_address(0));
            rewinder::save(wish.save);
        }
        if (wish.restore != NO_SLOT) rewinder::restore(wish.restore);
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
    // Skips the exit handlers and stream buffers inherited from the parent.
    _exit(0);
}

}  // namespace

/// The child process. One copy is live in it; its slot is brought up to date when another's turn
/// comes.
class game_copy::worker {
public:
    explicit worker(const std::function<playthrough()>& begin) {
        std::array<int, 2> ends{};
        // Text still buffered would be copied into the child and could come out twice.
        std::cout.flush();
        // SOCK_SEQPACKET keeps message boundaries, so one `recv` takes one whole order or moment.
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends.data()) != 0 || (m_process = fork()) < 0) {
            throw fatal_error("cannot start a copy of the game");
        }
        // If the parent kept the child's end, the child's death would not end the `recv` in `run`.
        close(ends[m_process == 0 ? 0 : 1]);
        if (m_process == 0) live_as_worker(begin, ends[1]);
        m_socket = ends[0];
    }
    worker(const worker&) = delete;
    worker& operator=(const worker&) = delete;
    ~worker() {
        // Ends the connection even if a child forked later has inherited this socket. The worker's
        // `recv` then returns 0, its loop ends and `waitpid` can return.
        shutdown(m_socket, SHUT_RDWR);
        close(m_socket);
        waitpid(m_process, nullptr, 0);
    }

    int reserve() {
        if (!m_free.empty()) return m_free.extract(m_free.begin()).value();
        if (m_slots_used == rewinder::SLOTS) throw fatal_error("too many copies of the game");
        return m_slots_used++;
    }

    void release(int slot) {
        m_free.insert(slot);
        // Nobody needs the live state any more, so the next `run` has nothing to save.
        if (m_live == slot) m_live = NO_SLOT;
    }

    /// Plays on from what the slot `from` stands for, and lets `to` stand for the result.
    moment run(int from, int to, order wish) {
        // With slot 0 live, a run from 0 to 1 saves 0 and plays on without a restore, as the game
        // is already there. A run from 0 to 0 after that saves 1 and restores 0. Playing the live
        // slot on in place needs neither.
        if (m_live != to || from != to) wish.save = m_live;
        if (m_live != from) wish.restore = from;
        m_live = to;
        send(m_socket, &wish, sizeof wish, MSG_NOSIGNAL);
        moment now;
        if (recv(m_socket, &now, sizeof now, 0) != sizeof now) {
            throw fatal_error("a copy of the game has crashed");
        }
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
    pid_t m_process = 0;
    int m_socket = -1;
    // The first `reserve` hands out 0, so the game as begun is live in that slot before anything
    // is saved.
    int m_live = 0;
    int m_slots_used = 0;
    std::set<int> m_free;
};

class game_copy::slot {
public:
    explicit slot(std::shared_ptr<worker> owner)
        : home(std::move(owner)), number(home->reserve()) {}
    slot(const slot&) = delete;
    slot& operator=(const slot&) = delete;
    ~slot() { home->release(number); }

    // Declared before `number`, whose initialiser calls it. The last slot to go also ends the
    // child.
    const std::shared_ptr<worker> home;
    const int number;
};

game_copy::game_copy(const std::function<playthrough()>& begin)
    : m_slot(std::make_shared<slot>(std::make_shared<worker>(begin))) {}

moment game_copy::run(bool tap, int until, int stride) {
    const int from = m_slot->number;
    // Others still stand on the old slot and keep it alive, so the result goes to a new one.
    if (m_slot.use_count() > 1) m_slot = std::make_shared<slot>(m_slot->home);
    return m_slot->home->run(from, m_slot->number, {.tap = tap, .until = until, .stride = stride});
}

double game_copy::seconds_worked() const {
    return m_slot->home->seconds_worked();
}

}  // namespace korvath::lab
