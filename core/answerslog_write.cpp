// Appending to the answers log: the results log's whole-or-none writer and
// lock, on a log that comes into being with its first record.
#include <filesystem>
#include <fstream>

#include "core/answerslog.h"
#include "core/resultsfile.h"
#include "core/textfile.h"

namespace tutor {

void AppendAnswers(const std::string& path, const TestAnswers& answers) {
    std::error_code ec;
    // Made empty only where nothing is: a FIFO or a folder there is left for
    // the writer to refuse.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        std::ofstream made(path, std::ios::binary | std::ios::app);
        if (!made) throw IoError(kAccessDenied);
    }
    AppendWholeRecord(path, AnswersRecord(answers));
}

}  // namespace tutor
