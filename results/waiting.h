// Records that this computer's outbox keeps for the logs being read: the
// logs lack them until the program delivers them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace results {

// Tells of them as problems of each log (line 0), and of outbox files that
// cannot be read; the exit status becomes 1 if it was 0 and there were any.
int TellWaiting(const std::vector<std::string>& files, int status, std::ostream& err);

}  // namespace results
