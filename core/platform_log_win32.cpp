// The results log's system calls on Windows, keeping the Linux side's rules.
// What differs and is handled here: an open file can be deleted only when
// every handle to it shares deletion; byte locks are mandatory, so the lock
// lies far past any log's end; the C runtime gives no file identity (its
// st_ino is 0), GetFileInformationByHandle does.
#include "core/platform_log.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "core/platform_win32.h"

namespace tutor::platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The lock's byte: mandatory byte locks on the log's own bytes would make
// every reader's read fail while a record is written.
constexpr std::uint64_t kLockByte = std::uint64_t{1} << 62;

// Deleting with the name gone at once, where the file system can; otherwise
// the name stays until the last handle to the file closes.
// (FileDispositionInfoEx, Windows 10 1607; the headers name it only for
// newer targets.)
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
struct DispositionEx {
    DWORD flags;
};
constexpr DWORD kDispositionDelete = 0x1, kDispositionPosix = 0x2;

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::wstring wide(const std::string& path) {
    std::wstring w;
    if (!win32::widen(path, w)) throw IoError(kInvalidFilename);
    return w;
}

std::string fullPath(const std::string& path) {
    std::wstring w;
    if (!win32::widen(path, w)) return path;
    const DWORD n = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    const DWORD got = ::GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n) return path;
    full.resize(got);
    return win32::narrow(full);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

DWORD attributesOf(const std::string& path) {
    std::wstring w;
    return win32::widen(path, w) ? ::GetFileAttributesW(w.c_str()) : INVALID_FILE_ATTRIBUTES;
}

bool isFolder(const std::string& path) {
    const DWORD a = attributesOf(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The one place where this side's failures become the runtime's errors. A
// missing folder on the way is an invalid file name, as on Linux; another
// program holding the file is the runtime's sharing violation.
[[noreturn]] void fail(DWORD error, const std::string& path) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) throw IoError(kFileLocked);
    const int err = win32::errnoOf(error);
    if (err == ENOENT && !isFolder(folderOf(path))) throw IoError(kInvalidFilename);
    throw IoError::fromErrno(err);
}

[[noreturn]] void notRegular(const std::string& path) {
    throw IoError(kAccessDenied, "Cannot open file \"" + fullPath(path) + "\". Not a regular file");
}

HANDLE openHandle(const std::string& path, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return ::CreateFileW(wide(path).c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
}

std::int64_t unixSeconds(const FILETIME& t) {
    const std::uint64_t ticks = (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / 10000000) - 11644473600;  // from 1601 to 1970
}

std::optional<FileStamp> stampOf(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return std::nullopt;
    return FileStamp{
        FileId{info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow},
        unixSeconds(info.ftLastWriteTime)};
}

OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(offset);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return o;
}

bool markDeleted(HANDLE h) {
    DispositionEx posix{kDispositionDelete | kDispositionPosix};
    if (::SetFileInformationByHandle(h, kFileDispositionInfoEx, &posix, sizeof posix)) return true;
    FILE_DISPOSITION_INFO plain{TRUE};
    return ::SetFileInformationByHandle(h, FileDispositionInfo, &plain, sizeof plain);
}

}  // namespace

void LogFile::close() {
    if (handle_ < 0) return;
    // Locks go with the handle, but Windows may release them later than the
    // close; the next writer should not wait for that.
    OVERLAPPED o = at(kLockByte);
    ::UnlockFileEx(handleOf(handle_), 0, 1, 0, &o);
    ::CloseHandle(handleOf(handle_));
    handle_ = -1;
}

LogFile LogFile::openAppend(const std::string& path) {
    // Read and write on one handle, so the lock lasts while the end of the
    // log is looked at; write alone where reading is not allowed. Writing
    // the file's data, not only appending, is what a rollback's cut needs.
    const DWORD write = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
    bool readable = true;
    HANDLE h = openHandle(path, GENERIC_READ | write, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED && !isFolder(path)) {
        readable = false;
        h = openHandle(path, write, OPEN_EXISTING);
    }
    if (h == INVALID_HANDLE_VALUE) fail(::GetLastError(), path);
    // A device or a pipe is no log; a write to one could wait for ever.
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        notRegular(path);
    }
    return LogFile(reinterpret_cast<std::intptr_t>(h), readable);
}

Made LogFile::createExclusive(const std::string& path, bool ownerOnly, LogFile& made) {
    // The rights of a new file follow its folder's; the per-user folders
    // are the user's alone already.
    (void)ownerOnly;
    const HANDLE h = openHandle(path, GENERIC_READ | GENERIC_WRITE | DELETE, CREATE_NEW);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return Made::Exists;
        if (error == ERROR_ACCESS_DENIED) {
            // Also the answer for a name whose file is deleted but still open
            // somewhere: it is there until that handle closes.
            const DWORD a = attributesOf(path);
            if (a != INVALID_FILE_ATTRIBUTES || ::GetLastError() == ERROR_ACCESS_DENIED) return Made::Exists;
            return Made::NoRights;
        }
        if (error == ERROR_WRITE_PROTECT) return Made::NoRights;
        fail(error, path);
    }
    made = LogFile(reinterpret_cast<std::intptr_t>(h), true);
    return Made::Made;
}

LogFile LogFile::openRead(const std::string& path) {
    const HANDLE h = openHandle(path, GENERIC_READ, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
        if (error == ERROR_ACCESS_DENIED && isFolder(path)) notRegular(path);
        fail(error, path);
    }
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        notRegular(path);
    }
    return LogFile(reinterpret_cast<std::intptr_t>(h), true);
}

FileId LogFile::id() const {
    const std::optional<FileStamp> stamp = stampOf(handleOf(handle_));
    return stamp ? stamp->id : FileId{};
}

std::uint64_t LogFile::size() const {
    if (::GetFileType(handleOf(handle_)) != FILE_TYPE_DISK) return 0;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(handle_), &size)) throw IoError::fromErrno(win32::errnoOf(::GetLastError()));
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t LogFile::readAt(std::uint64_t offset, char* to, std::size_t n) const {
    std::size_t done = 0;
    while (done < n) {
        OVERLAPPED o = at(offset + done);
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        if (!::ReadFile(handleOf(handle_), to + done, want, &got, &o)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_HANDLE_EOF) break;
            throw IoError::fromErrno(win32::errnoOf(error));
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

std::size_t LogFile::append(std::string_view bytes, std::optional<IoError>* failure) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Both halves of the offset all ones: at the end of the file, as
        // with a handle opened for appending only.
        OVERLAPPED o{};
        o.Offset = o.OffsetHigh = 0xFFFFFFFF;
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!::WriteFile(handleOf(handle_), bytes.data() + done, want, &n, &o)) {
            const DWORD error = ::GetLastError();
            if (failure)
                failure->emplace(error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL
                                     ? IoError(kDiskFull)
                                     : IoError::fromErrno(win32::errnoOf(error)));
            return done;
        }
        if (n == 0) {
            if (failure) failure->emplace(IoError(kDiskFull));
            return done;
        }
        done += n;
    }
    return done;
}

void LogFile::sync() {
    if (::FlushFileBuffers(handleOf(handle_))) return;
    const DWORD error = ::GetLastError();
    // A handle that cannot be flushed (a read-only one, a device) has nothing to lose.
    if (error == ERROR_INVALID_FUNCTION || error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_HANDLE) return;
    throw IoError::fromErrno(win32::errnoOf(error));
}

bool LogFile::truncate(std::uint64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(handleOf(handle_), FileEndOfFileInfo, &end, sizeof end) &&
           ::FlushFileBuffers(handleOf(handle_));
}

Lock LogFile::tryLock() {
    OVERLAPPED o = at(kLockByte);
    if (::LockFileEx(handleOf(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o))
        return Lock::Held;
    const DWORD error = ::GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Lock::Busy : Lock::None;
}

std::optional<FileStamp> peekFile(const std::string& path, std::string* text, std::size_t max) {
    std::wstring w;
    if (!win32::widen(path, w)) return std::nullopt;
    HANDLE h =
        ::CreateFileW(w.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool readable = true;
    if (h == INVALID_HANDLE_VALUE) {
        // One that may not be read is still judged by its stamp.
        if (::GetLastError() != ERROR_ACCESS_DENIED) return std::nullopt;
        h = ::CreateFileW(w.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
        if (h == INVALID_HANDLE_VALUE) return std::nullopt;
        readable = false;
    }
    const std::optional<FileStamp> stamp = stampOf(h);
    if (stamp && text) {
        text->assign(max, '\0');
        DWORD n = 0;
        if (!readable || !::ReadFile(h, text->data(), static_cast<DWORD>(max), &n, nullptr)) n = 0;
        text->resize(n);
    }
    ::CloseHandle(h);
    return stamp;
}

Removed removeIfSame(const std::string& path, const FileId& id, std::optional<std::int64_t> modified) {
    std::wstring w;
    if (!win32::widen(path, w)) return Removed::Gone;
    // The file is judged and deleted through one handle: no other file can
    // take its name in between.
    const HANDLE h = ::CreateFileW(w.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Removed::Gone : Removed::Denied;
    }
    Removed result = Removed::Changed;
    const std::optional<FileStamp> now = stampOf(h);
    if (now && now->id == id && (!modified || now->modified == *modified))
        result = markDeleted(h) ? Removed::Removed : Removed::Denied;
    ::CloseHandle(h);
    return result;
}

std::optional<std::int64_t> folderClockAhead(const std::string& folder) {
    const std::string probe = folder + "/.logic-tutor-clock." + std::to_string(processId());
    std::wstring w;
    if (!win32::widen(probe, w)) return std::nullopt;
    const HANDLE h = ::CreateFileW(w.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileStamp> stamp = stampOf(h);
    ::CloseHandle(h);
    if (!stamp) return std::nullopt;
    return stamp->modified - secondsNow();
}

std::int64_t secondsNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string hostName() {
    wchar_t host[256] = {};
    DWORD n = 255;
    if (!::GetComputerNameExW(ComputerNameDnsHostname, host, &n) || n == 0) return "?";
    return win32::narrow(std::wstring(host, n));
}

std::int64_t processId() {
    return static_cast<std::int64_t>(::GetCurrentProcessId());
}

bool processRuns(std::int64_t pid) {
    if (pid <= 0 || pid > 0xFFFFFFFFll) return true;  // not a process number: nothing known
    const HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process, or not ours to look at
    DWORD code = 0;
    const bool running = !::GetExitCodeProcess(h, &code) || code == STILL_ACTIVE;
    ::CloseHandle(h);
    return running;
}

std::string userStateFolder() {
    // The per-user local application data, as the installed program's
    // working folder is; the uninstaller keeps both.
    wchar_t buffer[MAX_PATH];
    const DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::string folder = win32::narrow(std::wstring(buffer, n));
    for (char& c : folder)
        if (c == '\\') c = '/';
    return folder;
}

void makeOwnerFolders(const std::string& path) {
    if (path.empty()) throw IoError(kInvalidFilename);
    // New folders take the rights of the one they are made in: under the
    // user's profile, the user's alone.
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t slash = path.find_first_of("/\\", from);
        if (slash == std::string::npos) slash = path.size();
        const std::string at = path.substr(0, slash);
        from = slash + 1;
        if (at.empty() || at.back() == ':' || isFolder(at)) continue;  // a drive, or there already
        if (::CreateDirectoryW(wide(at).c_str(), nullptr)) continue;
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS && isFolder(at)) continue;
        if (error == ERROR_ALREADY_EXISTS) throw IoError::fromErrno(ENOTDIR);
        // The server and share of a network path cannot be made, only reached.
        if (path.compare(0, 2, "//") == 0 || path.compare(0, 2, "\\\\") == 0) continue;
        fail(error, at);
    }
    if (!isFolder(path)) throw IoError::fromErrno(attributesOf(path) == INVALID_FILE_ATTRIBUTES ? ENOENT : ENOTDIR);
}

void replaceFile(const std::string& from, const std::string& to) {
    const HANDLE h = openHandle(from, GENERIC_WRITE, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) fail(::GetLastError(), from);
    const bool flushed = ::FlushFileBuffers(h);
    const DWORD error = ::GetLastError();
    ::CloseHandle(h);
    if (!flushed) fail(error, from);
    // Write-through: the new name is on the disk when the call returns.
    if (!::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail(::GetLastError(), to);
}

bool removeFile(const std::string& path) {
    std::wstring w;
    if (!win32::widen(path, w)) return false;
    if (::DeleteFileW(w.c_str())) return true;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Windows has no sync of a folder; the calls that change one write through.
void syncFolder(const std::string& folder) {
    (void)folder;
}

}  // namespace tutor::platform
