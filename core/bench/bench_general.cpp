// Loading the general bank (150 lines) and appending one results record.
#include <benchmark/benchmark.h>

#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/tests/general_bank.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

namespace {

using namespace tutor::testutil;

void BM_ReadGeneralBank(benchmark::State& state) {
    TempDir dir;
    std::string bank = dir.write("bank.txt", generalBank());
    tutor::GeneralTestTable table;
    // The bank is written before this loop and one table serves all passes, so writing the file is
    // not timed.
    for (auto _ : state) {
        tutor::ReadGeneralBank(bank, table);
        benchmark::DoNotOptimize(table[25].Options[3].data());
    }
}
BENCHMARK(BM_ReadGeneralBank);

// The menu command: load, stop the old run, show question 1.
void BM_N3Click(benchmark::State& state) {
    TempDir dir;
    std::string bank = dir.write("bank.txt", generalBank());
    tutor::fake::View view;
    tutor::TestRuns runs(view);
    // From the second pass on there is a run left by the pass before to be stopped; the first pass
    // has none.
    for (auto _ : state) runs.N3Click(bank);
}
BENCHMARK(BM_N3Click);

void BM_SaveResult(benchmark::State& state) {
    TempDir dir;
    // Declared before runs, which is built on it, so that it is destroyed after it.
    tutor::fake::View view;
    view.surname = cp1251("Иванов");
    view.firstName = cp1251("Пётр");
    tutor::TestRuns runs(view);
    runs.setResultsLogPath(dir.write("log.txt", ""));
    // Converted ahead of the loop to keep the conversion out of the timing.
    const std::string test = cp1251("Общий тест"), grade = cp1251("«хорошо»");
    for (auto _ : state) runs.SaveResult(test, grade);
}
BENCHMARK(BM_SaveResult);

}  // namespace
