// Reading files, the Windows side: wide-character paths, share modes that let
// other programs read, append and delete meanwhile, and GetFileType where the
// Linux side refuses FIFOs and devices.
#include "core/platform_files.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "core/platform_win32.h"

namespace tutor::platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handleOf(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Windows says "path not found" also where a file stands in for a folder on
// the way; Linux says ENOTDIR there.
int missingPathErrno(const std::wstring& path) {
    for (std::size_t cut = path.find_last_of(L'\\'); cut != std::wstring::npos && cut > 0;
         cut = path.find_last_of(L'\\', cut - 1)) {
        const DWORD attributes = ::GetFileAttributesW(path.substr(0, cut).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) return attributes & FILE_ATTRIBUTE_DIRECTORY ? ENOENT : ENOTDIR;
    }
    return ENOENT;
}

}  // namespace

const int kQuotaExceeded = 0;  // ERROR_DISK_QUOTA_EXCEEDED comes in as ENOSPC

PathKind pathKind(const std::string& path, int* error) {
    std::wstring wide;
    if (!win32::widen(path, wide) || wide.empty()) {
        if (error) *error = ENOENT;
        return PathKind::None;
    }
    // Attributes only: no data access, so no share mode stands in the way.
    // Backup semantics open folders too; links are followed.
    const HANDLE h = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            if (error) *error = win32::errnoOf(::GetLastError());
            return PathKind::None;
        }
        return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Folder : PathKind::RegularFile;
    }
    PathKind kind = PathKind::Other;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info))
        kind = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Folder : PathKind::RegularFile;
    ::CloseHandle(h);
    return kind;
}

bool isLink(const std::string& path) {
    std::wstring wide;
    if (!win32::widen(path, wide)) return false;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int probeAppend(const std::string& path) {
    std::wstring wide;
    if (!win32::widen(path, wide)) return EILSEQ;
    const HANDLE h = ::CreateFileW(wide.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED && isFolder(wide)) return EISDIR;
        return error == ERROR_PATH_NOT_FOUND ? missingPathErrno(wide) : win32::errnoOf(error);
    }
    ::CloseHandle(h);
    return 0;
}

InputFile::~InputFile() {
    close();
}

void InputFile::close() {
    if (handle_ == kNone) return;
    ::CloseHandle(handleOf(handle_));  // nothing was written: nothing to lose here
    handle_ = kNone;
}

int InputFile::open(const std::string& path, std::uint64_t bound) {
    close();
    std::wstring wide;
    if (!win32::widen(path, wide)) return EILSEQ;
    if (wide.empty()) return ENOENT;
    // Other programs may go on reading, appending and deleting: the results
    // log is read while another program appends to it.
    const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A folder cannot be opened without backup semantics.
        if (error == ERROR_ACCESS_DENIED && isFolder(wide)) return EISDIR;
        if (error == ERROR_PATH_NOT_FOUND) return missingPathErrno(wide);
        return win32::errnoOf(error);
    }
    int result = 0;
    BY_HANDLE_FILE_INFORMATION info{};
    // A device (NUL, CON, COM1) or a pipe is no text file; reading one could wait for ever.
    if (::GetFileType(h) != FILE_TYPE_DISK) result = kNotRegularFile;
    else if (!::GetFileInformationByHandle(h, &info)) result = win32::errnoOf(::GetLastError());
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) result = EISDIR;
    const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (result == 0 && size > bound) result = kOverBound;
    if (result != 0) {
        ::CloseHandle(h);
        return result;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    bound_ = bound;
    size_ = size;
    read_ = 0;
    return 0;
}

int InputFile::read(char* to, std::size_t room, std::size_t* got) {
    *got = 0;
    if (handle_ == kNone) return EBADF;
    // One byte past the bound is asked for, to tell a file that ends at it
    // from one that goes on.
    const std::uint64_t left = bound_ - std::min(bound_, read_);
    std::size_t want = left < room ? static_cast<std::size_t>(left) + 1 : room;
    want = std::min<std::size_t>(want, 1u << 30);
    DWORD n = 0;
    if (!::ReadFile(handleOf(handle_), to, static_cast<DWORD>(want), &n, nullptr)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_HANDLE_EOF) return win32::errnoOf(error);
        n = 0;
    }
    if (static_cast<std::uint64_t>(n) > left) return kOverBound;
    read_ += n;
    *got = n;
    return 0;
}

}  // namespace tutor::platform
