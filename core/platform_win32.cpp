/*
 * Converts paths between UTF-8 and UTF-16 and folds Win32 error codes into errno values. The
 * functions share no state and need no order of calls. Both conversions ask Windows twice: first
 * without a buffer, to learn the length, then to fill a string of that length. Slashes change one
 * way only: "a/b" widened and narrowed again is "a\b".
 */
#include "core/platform_win32.h"

#include <windows.h>

#include <cerrno>

namespace tutor::platform::win32 {

bool widen(const std::string& utf8, std::wstring& wide) {
    // Cleared first, so a failed conversion leaves an empty string and not the caller's old
    // contents.
    wide.clear();
    // MultiByteToWideChar treats a zero length as an error, so an empty path would otherwise count
    // as malformed.
    if (utf8.empty()) return true;
    const int size = static_cast<int>(utf8.size());
    // With an explicit length, n includes no terminating null.
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (n <= 0) return false;
    wide.resize(static_cast<std::size_t>(n));
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), n);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return true;
}

// Failure is not reported: it gives an empty string, as empty input does.
std::string narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

int errnoOf(unsigned long error) {
    switch (error) {
        case ERROR_SUCCESS:
            return 0;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_NAME:
            return ENOENT;  // a name this system cannot hold is not there
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_ACCESS_DENIED:
        case ERROR_INVALID_ACCESS:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case 1295:
            return ENOSPC;  // ERROR_DISK_QUOTA_EXCEEDED, not in MinGW's headers
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        // Another process holds the file or a byte of it: Windows says so at
        // once where Linux would let the call through.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        case ERROR_NOT_SUPPORTED:
            return ENOTSUP;
        case ERROR_BROKEN_PIPE:
        // A write to a pipe whose other end is closing gets ERROR_NO_DATA.
        case ERROR_NO_DATA:
            return EPIPE;
        // An unlisted code still counts as a failure, never as 0.
        default:
            return EIO;
    }
}

}  // namespace tutor::platform::win32
