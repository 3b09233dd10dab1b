// Reading files, the system's side: only regular files, opened without
// blocking (a FIFO, a socket or a device is refused at once, never waited on
// or read), and never more than the caller's bound.
//
// Results are errno values on every system (0: done); the Windows side maps
// its own errors to them. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tutor::platform {

// Refusals of this layer, beside the system's errors.
inline constexpr int kNotRegularFile = -1;  // a FIFO, socket or device is at the path
inline constexpr int kOverBound = -2;       // the file holds more than the bound

// What is at a path, links followed; None also when it cannot be looked at.
enum class PathKind { None, Folder, RegularFile, Other };
PathKind pathKind(const std::string& path);

// A regular file open for reading. A failed open gives the system's error
// as it is (ENXIO for a socket); a folder at the path is EISDIR.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // A file of more than `bound` bytes by its size is refused here.
    int open(const std::string& path, std::uint64_t bound);
    // Up to `room` bytes; *got is 0 at the end. Bytes past the bound (a file
    // that has grown since the open, or whose size lied) are refused.
    int read(char* to, std::size_t room, std::size_t* got);
    // The rest of the file onto `bytes`.
    int readRest(std::string& bytes);
    void close();
    bool isOpen() const { return handle_ != kNone; }
    std::uint64_t sizeAtOpen() const { return size_; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;  // a descriptor here, a HANDLE on Windows
    std::uint64_t bound_ = 0, size_ = 0, read_ = 0;
};

// The whole file, at most `bound` bytes, in one go.
int readWholeFile(const std::string& path, std::uint64_t bound, std::string& bytes);

}  // namespace tutor::platform
