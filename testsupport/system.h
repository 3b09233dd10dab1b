// What the toolkit-free tests need of the system they run on, one file per
// system. What only Linux has (FIFOs, sockets and device links in a folder,
// mode bits as rights, root) answers false on Windows, and the test that
// needs it is skipped there.
#pragma once

#include <functional>
#include <string>

namespace tutor::testutil::sys {

// A new empty folder under the system's temporary folder; throws when none
// can be made.
std::string makeScratchFolder(const std::string& prefix);
void setEnvironment(const std::string& name, const std::string& value);
void unsetEnvironment(const std::string& name);
// The variable that names the folder the user's data folder is in; none on
// Windows, where the system's known folder is asked.
const char* userDataVariable();
// The variable that names the per-user state folder the outbox lives in.
const char* stateFolderVariable();
// Files (descriptors, handles) this process holds open; -1 where the
// system does not tell.
int openFiles();

bool makeFifo(const std::string& path);
// A FIFO at the path held open by a writer with a line waiting in it: the
// writer's descriptor, to close with closeWriter; -1 where there are no FIFOs.
int fifoWithALine(const std::string& path);
void closeWriter(int fd);
// A socket's name left in the folder, as a crashed server leaves it.
bool makeSocket(const std::string& path);
// A symbolic link to `target`; false where the system does not let tests make one.
bool makeLink(const std::string& target, const std::string& link);
// The file's mode bits are what decides who may read and write it.
bool modeBitsAreRights();
bool setMode(const std::string& path, unsigned mode);
// The file's mode bits (permissions only); -1 where there are none.
int modeOf(const std::string& path);
bool runsAsRoot();
// Root becomes the user nobody (in a child, to test rights as a user).
bool dropRoot();

// Runs `body` in a forked child; returns what it returned (at most 255), -1
// when the child died of a signal, -2 when it could not be waited for. Only
// where canFork().
bool canFork();
int inChild(const std::function<int()>& body);

}  // namespace tutor::testutil::sys
