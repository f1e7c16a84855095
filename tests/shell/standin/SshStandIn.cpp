// Stands in for ssh's forwarding of an X display: listens on one local socket and relays every connection to
// another, the X server's. The X server sees a client named ssh and, as it does for a display reached through
// ssh, counts it as remote. Usage: ssh <socket to listen on> <the X server's socket>. Ends when killed.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool AddressOf(const char* path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof(address.sun_path)) return false;
    std::strcpy(address.sun_path, path);
    return true;
}

// Copies what either side sends to the other until one of them closes.
void Relay(int a, int b) {
    char buffer[65536];
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) return;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
            if (n <= 0) return;
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = write(fds[1 - i].fd, buffer + done, static_cast<size_t>(n - done));
                if (w <= 0) return;
                done += w;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ssh <socket to listen on> <the X server's socket>\n");
        return 2;
    }
    sockaddr_un listenAt, target;
    if (!AddressOf(argv[1], listenAt) || !AddressOf(argv[2], target)) return 2;
    std::signal(SIGCHLD, SIG_IGN); // the relays end by themselves
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    unlink(argv[1]);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&listenAt), sizeof(listenAt)) != 0 ||
        listen(listener, 16) != 0) {
        std::perror("ssh stand-in: listen");
        return 1;
    }
    for (;;) {
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        if (fork() == 0) {
            close(listener);
            const int server = socket(AF_UNIX, SOCK_STREAM, 0);
            if (server >= 0 && connect(server, reinterpret_cast<sockaddr*>(&target), sizeof(target)) == 0)
                Relay(client, server);
            _exit(0);
        }
        close(client);
    }
}
