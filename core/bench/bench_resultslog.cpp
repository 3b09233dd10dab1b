// Reading a 1,000,000-record results log (what a lab gathers in years),
// against reading the same file only to count its lines, as `wc -l` does.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "core/resultslog.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

namespace {

using namespace tutor::testutil;

constexpr int kRecords = 1000000;

// The log, written once for all the benchmarks.
const std::string& bigLog() {
    // Static, so the folder outlasts each benchmark that reads the log, and ahead of path, whose
    // initializer writes into it.
    static TempDir dir;
    static const std::string path = [] {
        const char* surnames[] = {"Иванов", "Петрова", "Сидоров", "Ким", "Орлова", "Смирнов", "Кузнецова", "Попов"};
        const char* names[] = {"Пётр", "Анна", "Олег", "Ли", "Ирина", "Иван", "Мария", "Павел"};
        const char* tests[] = {"Общий тест", "Понятие_Вариант№1", "Понятие_Вариант№2", "Суждение_Вариант№1",
                               "Суждение_Вариант№2"};
        const char* grades[] = {"«отлично»", "«хорошо»", "«удовлетворительно»", "«неудовлетворительно»"};
        // The 8 * 8 * 5 * 4 = 1280 possible record heads are converted once here; the million
        // records below then only copy bytes.
        std::string records[8][8][5][4];
        for (int s = 0; s < 8; ++s)
            for (int n = 0; n < 8; ++n)
                for (int t = 0; t < 5; ++t)
                    for (int g = 0; g < 4; ++g)
                        records[s][n][t][g] = cp1251(std::string("Протеститрованный: ") + surnames[s] + "     " +
                                                     names[n] + "\r\nНазвание теста: " + tests[t] +
                                                     "\r\nОценка за тест: " + grades[g] + "\r\nДата сдачи: ");
        std::string log;
        for (int i = 0; i < kRecords; ++i) {
            // The first name moves on once in 8 records, so surnames and names pair up in all 64
            // ways. Record 9 takes surname 1, name 1, test 4 and grade 1: Петрова Анна,
            // Суждение_Вариант№2, «хорошо».
            log += records[i % 8][i / 8 % 8][i % 5][i % 4];
            // Days run from 10 to 27, so they have two digits without padding and exist in
            // December.
            log += std::to_string(10 + i % 18) + ".12.2026\r\n\r\n";
        }
        return dir.write("log.txt", log);
    }();
    return path;
}

// Uses a parsed field or two of each record, so that the reader's work has a result that is
// needed.
struct Count : tutor::LogSink {
    std::uint64_t records = 0, marks = 0;
    void record(const tutor::LogRecord& r) override {
        ++records;
        marks += static_cast<std::uint64_t>(r.mark) + r.surname.size();
    }
};

// Both benchmarks report through this, one pass counting as the whole file and kRecords items, so
// their rates compare directly.
void setCounters(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(bigLog())));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

// The floor: read() in 128 KiB and memchr for LFs, as `wc -l` does.
void BM_LinesOnly(benchmark::State& state) {
    // The first call generates the log; made here, it stays out of the timed loop.
    bigLog();
    std::unique_ptr<char[]> buf(new char[128 << 10]);
    for (auto _ : state) {
        int fd = ::open(bigLog().c_str(), O_RDONLY);
        std::uint64_t lines = 0;
        ssize_t n;
        // The search length is what remains of the n bytes read. After an LF in the last byte it
        // is 0, memchr gives null and the next read follows.
        while ((n = ::read(fd, buf.get(), 128 << 10)) > 0)
            for (const char* p = buf.get(); (p = static_cast<const char*>(std::memchr(p, '\n', buf.get() + n - p)));
                 ++p)
                ++lines;
        ::close(fd);
        benchmark::DoNotOptimize(lines);
    }
    setCounters(state);
}
BENCHMARK(BM_LinesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadResultsLog(benchmark::State& state) {
    bigLog();
    for (auto _ : state) {
        Count c;
        tutor::ReadResultsLog(bigLog(), c);
        // A reader that dropped records would otherwise pass for a faster one.
        if (c.records != kRecords) state.SkipWithError("records lost");
        benchmark::DoNotOptimize(c.marks);
    }
    setCounters(state);
}
BENCHMARK(BM_ReadResultsLog)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
