// Paths as the program holds them, UTF-8 strings, through std::filesystem.
// A narrow string does not reach it as UTF-8 on Windows (libstdc++ takes it
// byte by byte there, and a Cyrillic name came out encoded twice), so every
// crossing says UTF-8.
#pragma once

#include <filesystem>
#include <string>

namespace tutor {

inline std::filesystem::path FsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

// The full path, for messages; the path as given when there is none.
inline std::string FullPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(FsPath(path), ec);
    return ec ? path : Utf8Of(full);
}

}  // namespace tutor
