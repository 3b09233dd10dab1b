// What the Windows sides of the platform layer share: paths as UTF-16 for
// the wide-character calls, and Win32 errors as the errno values the layer
// returns on every system.
#pragma once

#include <string>

namespace tutor::platform::win32 {

// The UTF-8 path as UTF-16, '/' as '\'; false for bytes that are not UTF-8.
bool widen(const std::string& utf8, std::wstring& wide);
std::string narrow(const std::wstring& wide);

// A GetLastError() value as the errno value the Linux side would give.
int errnoOf(unsigned long error);

}  // namespace tutor::platform::win32
