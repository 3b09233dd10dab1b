// The outbox: a record the log does not take is kept whole, and delivered
// later in order and once; and how a lock file found in place is judged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/logsession.h"
#include "core/outbox.h"
#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/tests/log_check.h"
#include "core/tests/state_home.h"
#include "testsupport/temp_dir.h"

using namespace tutor::testutil;
using tutor::Outbox;
using tutor::OutboxEntry;
using Outcome = tutor::SaveReport::Outcome;

namespace {

// Builds one whole record as it stands in the log: four CRLF lines and an empty one that ends it.
// Records for one-letter names all have the same length, so an offset taken from one of them fits
// the others.
std::string rec(const std::string& who) {
    return std::string(tutor::texts::kLogStudent) + who + "     F\r\n" + tutor::texts::kLogTestName + "T\r\n" +
           tutor::texts::kLogGrade + "G\r\n" + tutor::texts::kLogDate + "30.12.2026\r\n\r\n";
}

// Reduces a log to the surnames in it, in file order, by cutting each student field at its first
// space. A log that does not split into whole records fails the test here and is printed, so
// callers compare names only.
std::vector<std::string> students(const std::string& log) {
    std::vector<LogRecord> records;
    EXPECT_TRUE(wholeRecords(TempDir::slurp(log), "", &records)) << TempDir::slurp(log);
    std::vector<std::string> out;
    for (const LogRecord& r : records) out.push_back(r.student.substr(0, r.student.find(' ')));
    return out;
}

TEST(OutboxEntryFormat, RoundTripsWhatItKeeps) {
    OutboxEntry e;
    e.log = "/srv/lab/Тесты/Список тестированных.txt";
    // The record holds bytes that are not valid UTF-8, a NUL and 0xFF, since it must come back
    // byte for byte. The explicit length 2 is needed: without it the string would end at the NUL.
    e.record = rec("\xC8\xE2\xE0\xED\xEE\xE2") + std::string("\0\xFF", 2);
    e.kept = 1798675200;
    // An entry with no offset must stay distinct from one marked with offset 0, which is a real
    // place: the start of the log. UINT64_MAX checks that the largest value survives being written
    // as text.
    for (const std::optional<std::uint64_t> at :
         {std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{0}, std::optional<std::uint64_t>{UINT64_MAX}}) {
        e.at = at;
        const auto back = tutor::ParseOutboxEntry(tutor::FormatOutboxEntry(e));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->log, e.log);
        EXPECT_EQ(back->record, e.record);
        EXPECT_EQ(back->kept, e.kept);
        EXPECT_EQ(back->at, e.at);
    }
}

TEST(OutboxEntryFormat, AnythingButAWholeEntryIsRefused) {
    const std::string good = "logic-tutor outbox 1\nlog /l\nkept 5\nat 7\nbytes 3\n\nabc";
    // The whole entry has to parse first; otherwise the cut and lengthened copies of it below
    // could be refused for some other reason and prove nothing.
    ASSERT_TRUE(tutor::ParseOutboxEntry(good));
    // Each case spoils one thing. The byte count must match exactly, so "abc" under "bytes 3"
    // fails with one byte less and with one more. The first 30 bytes end inside the word "kept",
    // and the twenty nines exceed what 64 bits hold.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Empty", ""},
        {"OtherVersion", "logic-tutor outbox 2\nlog /l\nkept 5\nbytes 3\n\nabc"},
        {"CutInTheRecord", good.substr(0, good.size() - 1)},
        {"MoreThanItSays", good + "d"},
        {"CutInTheHead", good.substr(0, 30)},
        {"NoLog", "logic-tutor outbox 1\nlog \nkept 5\nbytes 3\n\nabc"},
        {"SignedTime", "logic-tutor outbox 1\nlog /l\nkept -5\nbytes 3\n\nabc"},
        {"TimeOverflows", "logic-tutor outbox 1\nlog /l\nkept 99999999999999999999\nbytes 3\n\nabc"},
        {"BadOffset", "logic-tutor outbox 1\nlog /l\nkept 5\nat 7x\nbytes 3\n\nabc"},
        {"LeadingZero", "logic-tutor outbox 1\nlog /l\nkept 05\nbytes 3\n\nabc"},
        {"FieldsOutOfOrder", "logic-tutor outbox 1\nkept 5\nlog /l\nbytes 3\n\nabc"},
        {"NoRecord", "logic-tutor outbox 1\nlog /l\nkept 5\nbytes 0\n\n"},
        {"NoBlankLine", "logic-tutor outbox 1\nlog /l\nkept 5\nbytes 3\nabc"},
        {"CrLfHead", "logic-tutor outbox 1\r\nlog /l\r\nkept 5\r\nbytes 3\r\n\r\nabc"},
    };
    for (const auto& c : cases) EXPECT_FALSE(tutor::ParseOutboxEntry(c.bytes)) << c.name;
}

// An empty log and an outbox in one temporary folder. The order of the members matters: log and
// outbox are built from dir, so it must be declared first. The outbox's folders are not made here.
class OutboxTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string log = dir.write("log.txt", "");
    Outbox outbox{dir / "state/logic-tutor/outbox"};
};

TEST_F(OutboxTest, KeepsInOrderAndOnlyForItsOwner) {
    outbox.keep(log, rec("A"));
    outbox.keep(dir / "other.txt", rec("X"));
    outbox.keep(log, rec("B"));
    const auto waiting = outbox.waiting(log);
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].record, rec("A"));
    EXPECT_EQ(waiting[1].record, rec("B"));
    // An empty log name asks for the entries of every log, so the one for other.txt is counted
    // too.
    EXPECT_EQ(outbox.waiting("").size(), 3u);
    // The same log by another name is the same log.
    EXPECT_EQ(outbox.waiting(dir / "state/../log.txt").size(), 2u);

    // The owner's alone (on Windows the profile's access list sees to it).
    if (sys::modeBitsAreRights()) {
        EXPECT_EQ(sys::modeOf(outbox.folder()) & 0777, 0700);
        // The folder above the outbox is checked as well, since it did not exist before the first
        // keep.
        EXPECT_EQ(sys::modeOf(dir / "state/logic-tutor") & 0777, 0700);
        EXPECT_EQ(sys::modeOf(outbox.folder() + "/" + waiting[0].file) & 0777, 0600);
    }
}

TEST_F(OutboxTest, DeliversInOrderOnceAndLeavesOthersWaiting) {
    outbox.keep(log, rec("A"));
    outbox.keep(dir / "other.txt", rec("X"));
    outbox.keep(log, rec("B"));
    {
        // The inner block ends this session before the next one opens on the same log. What waited
        // is delivered first, so C, appended afterwards, lands behind A and B.
        tutor::LogSession s(log, std::chrono::seconds(1));
        outbox.deliver(s);
        s.append(rec("C"));
    }
    {
        tutor::LogSession s(log, std::chrono::seconds(1));
        // A second delivery finds nothing left for this log; if entries outlived their delivery, A
        // and B would show up twice below.
        outbox.deliver(s);
    }
    EXPECT_EQ(students(log), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(outbox.waiting(log).empty());
    EXPECT_EQ(outbox.waiting("").size(), 1u);
}

TEST_F(OutboxTest, ADeliveryCutShortIsNotWrittenTwice) {
    // As a delivery leaves an entry when the program ends between the
    // record's sync and the entry's removal: marked with where it went.
    struct {
        const char* name;
        std::string logBefore;
        std::uint64_t at;
        std::vector<std::string> after;
    } cases[] = {
        {"InPlace", rec("P") + rec("A") + rec("Q"), rec("P").size(), {"P", "A", "Q"}},
        {"MarkedButNotWritten", rec("P"), rec("P").size(), {"P", "A"}},
        {"SomethingElseThere", rec("P") + rec("Q"), rec("P").size(), {"P", "Q", "A"}},
        {"PastTheEnd", rec("P"), 1000, {"P", "A"}},
    };
    // The mark is trusted only if the record's own bytes stand at that offset. With P, A, Q in the
    // log and the mark just after P, A is found there and only the entry goes. With P, Q the same
    // offset holds Q, equally long but different, so A is appended at the end. An offset at or
    // past the end also leads to an append.
    for (const auto& c : cases) {
        dir.write("log.txt", c.logBefore);
        outbox.keep(log, rec("A"));
        OutboxEntry e = outbox.waiting(log).at(0);
        e.at = c.at;
        // Writes the marked entry back under its own file name, so the delivery meets one entry
        // and not a second copy.
        dir.write("state/logic-tutor/outbox/" + e.file, tutor::FormatOutboxEntry(e));
        {
            tutor::LogSession s(log, std::chrono::seconds(1));
            outbox.deliver(s);
        }
        EXPECT_EQ(students(log), c.after) << c.name;
        EXPECT_TRUE(outbox.waiting(log).empty()) << c.name;
    }
}

TEST_F(OutboxTest, AnUnreadableEntryStaysAndIsCounted) {
    outbox.keep(log, rec("A"));
    // The head stops after the kept line, with no byte count and no record. It still names this
    // log, and its number is far above that of the entry just kept.
    dir.write("state/logic-tutor/outbox/000000000007.record", "logic-tutor outbox 1\nlog " + log + "\nkept 1\n");
    std::size_t unreadable = 0;
    EXPECT_EQ(outbox.waiting(log, &unreadable).size(), 1u);
    EXPECT_EQ(unreadable, 1u);
    {
        tutor::LogSession s(log, std::chrono::seconds(1));
        outbox.deliver(s);
    }
    // The damaged entry neither stops the good one from being delivered nor is deleted, so its
    // contents can still be looked at.
    EXPECT_EQ(students(log), std::vector<std::string>{"A"});
    EXPECT_TRUE(std::filesystem::exists(dir / "state/logic-tutor/outbox/000000000007.record"));
    // What follows it is numbered after it, not after the last good one.
    outbox.keep(log, rec("B"));
    EXPECT_EQ(outbox.waiting(log).at(0).file, "000000000008.record");
}

// Saves made the way the program makes them, through TestRuns, with the log and the outbox both in
// a temporary folder. The view must be declared before runs, which is constructed from it.
class SavesThroughTheOutbox : public ::testing::Test {
protected:
    void SetUp() override {
        runs.setResultsLogPath(log);
        runs.setOutboxFolder(dir / "outbox");
    }
    tutor::SaveReport save(const std::string& who) {
        view.surname = who;
        return runs.SaveResult("T", "G");
    }

    TempDir dir;
    std::string log = dir.write("log.txt", "");
    tutor::fake::View view;
    tutor::TestRuns runs{view};
};

TEST_F(SavesThroughTheOutbox, AReadOnlyLogAndThenAWritableOne) {
    if (!sys::modeBitsAreRights() || !sys::canFork()) GTEST_SKIP() << "read-only by mode bits, as a user in a child";
    // Mode bits do not stop root: as root, the saves are made as another user.
    const bool root = sys::runsAsRoot();
    if (root) {
        // The other user has to create files beside the log, the outbox among them, so the
        // temporary folder is opened to everyone.
        ASSERT_TRUE(sys::setMode(dir.path(), 0777));
    }
    auto saveAs = [&](const std::string& who) {
        return inChild([&] {
            if (root && !sys::dropRoot()) return 253;
            const tutor::SaveReport r = save(who);
            // Only one number comes back from the child, so it carries both results: outcome 1
            // with code 5 would give 105. Codes from 100 up become 99 so that they cannot spill
            // into the outcome's digit.
            return static_cast<int>(r.outcome) * 100 + (r.code < 100 ? r.code : 99);
        });
    };
    ASSERT_TRUE(sys::setMode(log, 0444));
    EXPECT_EQ(saveAs("A"), static_cast<int>(Outcome::Kept) * 100 + tutor::kAccessDenied);
    ASSERT_TRUE(sys::setMode(log, 0666));
    EXPECT_EQ(saveAs("B"), static_cast<int>(Outcome::Written) * 100);
    // B's save delivered A first, so the log keeps the order in which the tests were taken.
    EXPECT_EQ(students(log), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(Outbox(dir / "outbox").waiting("").empty());
}

TEST_F(SavesThroughTheOutbox, AMissingLogAndThenTheProgramStartsAgain) {
    std::filesystem::rename(log, log + ".away");
    EXPECT_EQ(save("A").outcome, Outcome::Kept);
    EXPECT_EQ(save("B").outcome, Outcome::Kept);
    ASSERT_EQ(view.errors.size(), 2u);
    const std::string& text = view.errors[0].text;
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // message begins.
    EXPECT_EQ(text.rfind("File not found.\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("«" + log + "»"), std::string::npos) << text;
    EXPECT_NE(text.find("сохранён на этом компьютере"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(log));  // never created

    std::filesystem::rename(log + ".away", log);
    tutor::fake::View later;
    // A new TestRuns with a new view shares nothing with the first but the paths, so A and B can
    // come only from the files in the outbox.
    tutor::TestRuns restarted(later);
    restarted.setResultsLogPath(log);
    restarted.setOutboxFolder(dir / "outbox");
    restarted.DeliverWaitingResults();
    EXPECT_EQ(students(log), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(later.errors.empty());
    restarted.DeliverWaitingResults();
    EXPECT_EQ(students(log).size(), 2u);
}

TEST_F(SavesThroughTheOutbox, NowhereToKeepItSaysSoAndStillGivesTheGrade) {
    std::filesystem::remove(log);
    // A plain file at the outbox's path keeps the folder from being made. With the log gone too,
    // both places fail and the outcome is Lost, and the message has to ask the student to report
    // the grade.
    dir.write("outbox", "a file where the folder should be");
    const tutor::SaveReport r = save("A");
    EXPECT_EQ(r.outcome, Outcome::Lost);
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_NE(view.errors[0].text.find("сохранить его на этом компьютере не удалось"), std::string::npos)
        << view.errors[0].text;
    EXPECT_NE(view.errors[0].text.find("сообщите её преподавателю"), std::string::npos);
}

TEST_F(SavesThroughTheOutbox, ABusyStartLeavesThemForTheNextSave) {
    std::filesystem::rename(log, log + ".away");
    save("A");
    std::filesystem::rename(log + ".away", log);
    // Another computer is writing to the log.
    const std::string lock = dir.write(tutor::ResultsLockPath("log.txt"), "note\r\nlab-computer-07 4242\r\n");
    const auto start = std::chrono::steady_clock::now();
    // The lock file is new and names another computer, so it may not be broken. Delivery at the
    // start gives up at once and leaves the log untouched, and A waits until B's save.
    runs.DeliverWaitingResults();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "start waited for the lock";
    EXPECT_EQ(TempDir::slurp(log), "");
    std::filesystem::remove(tutor::FsPath(lock));  // its name has Cyrillic letters
    EXPECT_EQ(save("B").outcome, Outcome::Written);
    EXPECT_EQ(students(log), (std::vector<std::string>{"A", "B"}));
}

TEST(LockNote, HostAndProcessFromTheLastLine) {
    // Host and number are taken together or not at all: a line with no host gives 0 even though 17
    // is readable. The 19-digit number would fit in 64 bits, so it is refused for its length. A
    // number cut short still counts as it stands, 42 here.
    const struct {
        const char* name;
        std::string text;
        std::string host;
        std::int64_t pid;
    } cases[] = {
        {"AsWritten", std::string(tutor::texts::kLockNote) + "\r\nlab-07 4242\r\n", "lab-07", 4242},
        {"LfOnly", "note\nlab-07 17\n", "lab-07", 17},
        {"NotWrittenYet", "", "", 0},
        {"NoteOnly", std::string(tutor::texts::kLockNote) + "\r\n", "", 0},
        {"NoNumber", "note\r\nlab-07 x17\r\n", "", 0},
        {"NoHost", "note\r\n 17\r\n", "", 0},
        {"TooLong", "note\r\nlab 1234567890123456789\r\n", "", 0},
        {"CutInTheNumber", "note\r\nlab-07 42", "lab-07", 42},
    };
    for (const auto& c : cases) {
        const tutor::LockNote n = tutor::ParseLockNote(c.text);
        EXPECT_EQ(n.host, c.host) << c.name;
        EXPECT_EQ(n.pid, c.pid) << c.name;
    }
}

TEST(LockVerdict, StaleByAgeByTheFutureOrByADeadProcessHere) {
    // Pretends that even process numbers are running and odd ones are not, so the verdicts do not
    // depend on the machine's real processes.
    auto runsIfEven = [](std::int64_t pid) { return pid % 2 == 0; };
    const std::int64_t stale = tutor::kResultsLockStale.count();
    // The age limits are not symmetrical: exactly the limit old is stale, exactly the limit ahead
    // is not, one second more is. A process number counts only when the host is "me", so 11 from
    // lab-02 stays fresh while 11 from here is stale. Our own number, 100, is stale although it is
    // running. Without a note, age alone decides.
    const struct {
        const char* name;
        tutor::LockNote note;
        std::int64_t age;
        bool stale, fromHere;
    } cases[] = {
        {"FreshFromElsewhere", {"lab-02", 11}, 1, false, false},
        {"OldFromElsewhere", {"lab-02", 12}, stale, true, false},
        {"AheadALittle", {"lab-02", 12}, -stale, false, false},
        {"AheadTooFar", {"lab-02", 12}, -stale - 1, true, false},
        {"HereAndRunning", {"me", 12}, 1, false, true},
        {"HereAndGone", {"me", 11}, 1, true, true},
        {"HereAndOurOwn", {"me", 100}, 1, true, true},
        {"NoNoteYet", {"", 0}, 1, false, false},
        {"NoNoteAndOld", {"", 0}, stale + 1, true, false},
    };
    for (const auto& c : cases) {
        const tutor::LockVerdict v = tutor::JudgeLock(c.note, c.age, "me", 100, runsIfEven);
        EXPECT_EQ(v.stale, c.stale) << c.name;
        EXPECT_EQ(v.fromHere, c.fromHere) << c.name;
    }
}

}  // namespace
