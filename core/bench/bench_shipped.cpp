// The loaders on the banks that ship with the program: what a student waits
// for on choosing a test from the menu. Each should stay under 50 us.
#include <benchmark/benchmark.h>

#include <string>

#include "core/runs.h"

namespace {

std::string shipped(const char* relative) {
    return std::string(TUTOR_DATA_DIR) + "/" + relative;
}

void BM_ShippedGeneralBank(benchmark::State& state) {
    const std::string path = shipped(tutor::kGeneralTestPath);
    static tutor::GeneralTestTable table;
    for (auto _ : state) {
        tutor::ReadGeneralBank(path, table);
        benchmark::DoNotOptimize(table[25].Options[3].data());
    }
}
BENCHMARK(BM_ShippedGeneralBank)->Unit(benchmark::kMicrosecond);

void BM_ShippedTopicBank(benchmark::State& state) {
    const tutor::TopicVariant& variant = tutor::kTopicVariants[state.range(0)];
    const std::string path = shipped(variant.path);
    state.SetLabel(variant.path);
    static tutor::TopicBank bank;
    for (auto _ : state) {
        tutor::ReadTopicBank(path, bank);
        benchmark::DoNotOptimize(bank.Tests[1].Question.data());
    }
}
BENCHMARK(BM_ShippedTopicBank)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
