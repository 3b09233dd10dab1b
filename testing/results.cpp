// The results log: one five-line record per finished test.
#include "runs.h"
#include "texts.h"

namespace tutor {

namespace {

// A line break typed or pasted into a field would split the record or forge
// another one; it goes in as a blank.
std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

}  // namespace

void TestRuns::SaveResult(const std::string& testName, const std::string& grade) {
    TestFile f;
    f.openAppend(logPath_);
    std::string record;
    record += texts::kLogStudent + oneLine(view_.studentSurname()) + "     " +
              oneLine(view_.studentFirstName()) + "\r\n";
    record += texts::kLogTestName + oneLine(testName) + "\r\n";
    record += texts::kLogGrade + oneLine(grade) + "\r\n";
    record += texts::kLogDate + oneLine(view_.currentDate()) + "\r\n";
    record += "\r\n";
    // One write call: records appended from several computers never interleave.
    f.write(record);
    f.close();
}

}  // namespace tutor
