/*
 * Wraps POSIX calls so that tests can build odd files, change rights and run code in a child
 * process. Most failures come back as false or a negative number; the scratch folder and the
 * descriptor count throw instead. Nothing made in a folder is removed here, so cleaning up is left
 * to the caller.
 */
#include "testsupport/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace tutor::testutil::sys {

std::string makeScratchFolder(const std::string& prefix) {
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the real name.
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

void setEnvironment(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

void unsetEnvironment(const std::string& name) {
    ::unsetenv(name.c_str());
}

const char* userDataVariable() {
    return "XDG_DATA_HOME";
}
const char* stateFolderVariable() {
    return "XDG_STATE_HOME";
}

// Entries of /proc/self/fd; the listing's own descriptor is counted each time.
int openFiles() {
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) throw std::runtime_error("cannot list /proc/self/fd");
    int n = 0;
    while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') ++n;
    ::closedir(d);
    return n;
}

bool makeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

int fifoWithALine(const std::string& path) {
    if (!makeFifo(path)) return -1;
    // Opened for both directions because a write-only, non-blocking open of a FIFO fails while no
    // reader has it open.
    const int writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (writer < 0) return -1;
    if (::write(writer, "x\n", 2) != 2) {
        ::close(writer);
        return -1;
    }
    return writer;
}

void closeWriter(int fd) {
    ::close(fd);
}

bool makeSocket(const std::string& path) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path needs room for its closing NUL: with a 108-byte sun_path, 107 characters are the
    // longest accepted.
    if (s < 0 || path.size() >= sizeof addr.sun_path) {
        if (s >= 0) ::close(s);
        return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(s);
    return ok;
}

bool makeLink(const std::string& target, const std::string& link) {
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

bool modeBitsAreRights() {
    return true;
}

bool setMode(const std::string& path, unsigned mode) {
    return ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

int modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

bool runsAsRoot() {
    return ::geteuid() == 0;
}

bool dropRoot() {
    // The group goes first: once the user is no longer root, setgid would be refused.
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

bool canFork() {
    return true;
}

int inChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    // _exit keeps the child from running the parent's exit handlers or flushing its copied stdio
    // buffers a second time.
    if (pid == 0) ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -2;
    // Only the low eight bits of the result survive, so a body returning 256 would read as 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tutor::testutil::sys
