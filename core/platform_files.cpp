// What reading a file means on every system, on top of each side's read().
#include "core/platform_files.h"

#include <algorithm>

namespace tutor::platform {

int InputFile::readRest(std::string& bytes) {
    // The size at the open in one piece, then on to the end in steps: the
    // size of a file that grows, or of one in /proc, is not the whole of it.
    const std::size_t have = bytes.size();
    const std::uint64_t expected = size_ - std::min(size_, read_);
    bytes.resize(have + static_cast<std::size_t>(std::min(expected, bound_)));
    std::size_t done = 0;
    while (have + done < bytes.size()) {
        std::size_t got = 0;
        const int err = read(bytes.data() + have + done, bytes.size() - have - done, &got);
        if (err != 0 || got == 0) {
            bytes.resize(have + done);
            return err;
        }
        done += got;
    }
    char step[64 * 1024];
    for (;;) {
        std::size_t got = 0;
        if (const int err = read(step, sizeof step, &got)) return err;
        if (got == 0) return 0;
        bytes.append(step, got);
    }
}

int readWholeFile(const std::string& path, std::uint64_t bound, std::string& bytes) {
    bytes.clear();
    InputFile file;
    if (const int err = file.open(path, bound)) return err;
    return file.readRest(bytes);
}

}  // namespace tutor::platform
