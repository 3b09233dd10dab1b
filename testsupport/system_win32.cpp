#include "testsupport/system.h"

#include <windows.h>

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <stdexcept>

namespace tutor::testutil::sys {

namespace {

std::wstring wide(const std::string& utf8) {
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

// As the system writes paths, so that messages built from them read the same.
std::string utf8(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace

std::string makeScratchFolder(const std::string& prefix) {
    std::random_device random;
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path p = temp / (wide(prefix) + std::to_wstring(random()));
        if (::CreateDirectoryW(p.c_str(), nullptr)) return utf8(p);
    }
    throw std::runtime_error("cannot make a scratch folder");
}

// Through the C runtime, whose copy of the environment Qt reads; it sets
// the system's too.
void setEnvironment(const std::string& name, const std::string& value) {
    _wputenv_s(wide(name).c_str(), wide(value).c_str());
}

void unsetEnvironment(const std::string& name) {
    _wputenv_s(wide(name).c_str(), L"");
}

const char* userDataVariable() {
    return nullptr;
}

const char* stateFolderVariable() {
    return "LOCALAPPDATA";
}

// A process always holds some handles; Wine answers 0: not known there.
int openFiles() {
    DWORD n = 0;
    if (!::GetProcessHandleCount(::GetCurrentProcess(), &n) || n == 0) return -1;
    return static_cast<int>(n);
}

// Pipes live in a namespace of their own, never in a folder; sockets have no
// names there; links need a privilege users lack.
bool makeFifo(const std::string&) {
    return false;
}
int fifoWithALine(const std::string&) {
    return -1;
}
void closeWriter(int) {}
bool makeSocket(const std::string&) {
    return false;
}
bool makeLink(const std::string&, const std::string&) {
    return false;
}

// Rights are the files' access lists; mode bits are only the read-only flag.
bool modeBitsAreRights() {
    return false;
}
bool setMode(const std::string&, unsigned) {
    return false;
}
int modeOf(const std::string&) {
    return -1;
}
bool runsAsRoot() {
    return false;
}
bool dropRoot() {
    return false;
}

// A Windows process starts a program; it cannot fork itself.
bool canFork() {
    return false;
}
int inChild(const std::function<int()>&) {
    return -2;
}

}  // namespace tutor::testutil::sys
