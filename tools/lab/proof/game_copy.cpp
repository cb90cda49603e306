#include "lab/proof/game_copy.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <iostream>

#include "lab/proof/playthrough.h"
#include "platform/base/error.h"

namespace korvath::lab {
namespace {

/// An order that comes with a socket asks for a new copy, to be served through that socket.
struct order {
    bool tap = false;
    int until = 0;
    int stride = 0;
};

/// An order with room for a socket, laid out for `sendmsg` and `recvmsg`.
struct envelope {
    order content;
    iovec data{&content, sizeof content};
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int))> control{};
    msghdr header{nullptr, 0, &data, 1, control.data(), control.size(), 0};

    void enclose(int socket) {
        cmsghdr* rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_len = CMSG_LEN(sizeof socket);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        std::memcpy(CMSG_DATA(rights), &socket, sizeof socket);
    }
    /// Negative if there is none.
    int enclosed() const {
        int socket = -1;
        if (const cmsghdr* rights = CMSG_FIRSTHDR(&header)) {
            std::memcpy(&socket, CMSG_DATA(rights), sizeof socket);
        }
        return socket;
    }
};

std::array<int, 2> open_line() {
    std::array<int, 2> ends{};
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends.data()) != 0) {
        throw fatal_error("too many copies of the game are open");
    }
    return ends;
}

void serve(playthrough& play, int socket) {
    while (true) {
        envelope mail;
        if (recvmsg(socket, &mail.header, 0) <= 0) return;
        if (int other = mail.enclosed(); other >= 0) {
            if (fork() == 0) std::swap(socket, other);
            close(other);
            continue;
        }
        if (mail.content.tap) play.tap();
        play.run(mail.content.until, mail.content.stride);
        send(socket, &play.now(), sizeof(moment), MSG_NOSIGNAL);
    }
}

[[noreturn]] void live_as_copy(const std::function<playthrough()>& begin, int socket) {
    try {
        playthrough play = begin();
        serve(play, socket);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
    }
    _exit(0);
}

}  // namespace

game_copy::game_copy(const std::function<playthrough()>& begin) {
    // Copies outlive those they were forked from; all of them are then cleared away here.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::signal(SIGCHLD, SIG_IGN);
    std::cout.flush();

    const auto [mine, theirs] = open_line();
    if (fork() == 0) {
        close(mine);
        live_as_copy(begin, theirs);
    }
    close(theirs);
    m_socket = mine;
}

game_copy::game_copy(const game_copy& other) {
    const auto [mine, theirs] = open_line();
    envelope mail;
    mail.enclose(theirs);
    sendmsg(other.m_socket, &mail.header, MSG_NOSIGNAL);
    close(theirs);
    m_socket = mine;
}

game_copy& game_copy::operator=(game_copy other) noexcept {
    std::swap(m_socket, other.m_socket);
    return *this;
}

game_copy::~game_copy() {
    if (m_socket < 0) return;
    shutdown(m_socket, SHUT_WR);
    char nothing = 0;
    recv(m_socket, &nothing, 1, 0);  // Returns when the process is gone.
    close(m_socket);
}

moment game_copy::run(bool tap, int until, int stride) {
    const order wish{tap, until, stride};
    send(m_socket, &wish, sizeof wish, MSG_NOSIGNAL);
    moment now;
    if (recv(m_socket, &now, sizeof now, 0) != sizeof now) {
        throw fatal_error("a copy of the game has crashed");
    }
    return now;
}

}  // namespace korvath::lab
