// The checker on a 10 MB bank against reading the same file as cat does,
// and on lines full of Ctrl+Z at two sizes (the time should double, not
// quadruple). Run: bankcheck_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "checker/analysis.h"
#include "checker/bankcheck.h"

namespace {

namespace fs = std::filesystem;

// Decimal megabytes. BigBank adds whole lines until it reaches this size, so the file comes out
// slightly larger: with the 27-byte kTextLine it is 370371 lines and 10000058 bytes. The
// throughput figures count this constant instead.
constexpr std::size_t kBankBytes = 10 * 1000 * 1000;

// Owns one temporary folder for the length of a benchmark function. It is declared before the
// timed loop, so building the bank and removing the folder are not measured.
class Folder {
public:
    Folder() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a modifiable string,
        // and path_ takes it only after the call.
        std::string pattern = (fs::temp_directory_path() / "bankcheck-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~Folder() { fs::remove_all(path_); }
    std::string write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its path is returned. Binary mode keeps CR LF and 0x1A as given.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return (path_ / name).string();
    }

private:
    fs::path path_;
};

// A topic bank whose one question has a text of many Windows-1251 lines.
std::string BigBank(std::size_t size, const std::string& line) {
    // The head of the file: one question.
    std::string bytes = "1\r\n";
    // The spare 100 bytes cover the overshoot of the last line and the 38-byte ending, so the
    // string does not grow again for either line used here.
    bytes.reserve(size + 100);
    while (bytes.size() < size) bytes += line;
    // The dash ends the question text. Then come one statement with its answer after the full
    // stop, and one option equal to that answer.
    bytes +=
        "-\r\n1\r\n\xCB\xF3\xED\xE0."
        "\xE5\xE4\xE8\xED\xE8\xF7\xED\xEE\xE5\r\n1\r\n\xE5\xE4\xE8\xED\xE8\xF7\xED\xEE\xE5\r\n\r\n";
    return bytes;
}

// "Определите объём понятий " in Windows-1251.
const std::string kTextLine =
    "\xCE\xEF\xF0\xE5\xE4\xE5\xEB\xE8\xF2\xE5 \xEE\xE1\xFA\xB8\xEC \xEF\xEE\xED\xFF\xF2\xE8\xE9 \r\n";

// The baseline: open, read to the end and close, with no look at the contents.
void BM_CatTenMegabytes(benchmark::State& state) {
    Folder dir;
    const std::string path = dir.write("bank.txt", BigBank(kBankBytes, kTextLine));
    // Allocated once outside the loop, so an iteration pays only for the system calls, about 77
    // full reads for this file.
    std::string buf(128 * 1024, '\0');
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t total = 0;
        for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;) total += static_cast<std::size_t>(n);
        ::close(fd);
        // Keeps the compiler from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBankBytes));
}
BENCHMARK(BM_CatTenMegabytes)->Unit(benchmark::kMillisecond);

// No screen is passed, so the time holds no measuring of texts.
void BM_CheckTenMegabytes(benchmark::State& state) {
    Folder dir;
    const std::string path = dir.write("bank.txt", BigBank(kBankBytes, kTextLine));
    for (auto _ : state) {
        const bankcheck::FileReport r = bankcheck::CheckFile(path, bankcheck::Kind::Topic);
        benchmark::DoNotOptimize(r.problems.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBankBytes));
}
BENCHMARK(BM_CheckTenMegabytes)->Unit(benchmark::kMillisecond);

void BM_CheckCtrlZLines(benchmark::State& state) {
    Folder dir;
    // The argument is in KiB: 512 gives 524288 bytes, which is 65536 of the 8-byte lines below.
    // The literal is split after \x1A because the hex escape would otherwise take in the "cd".
    const std::size_t size = static_cast<std::size_t>(state.range(0)) * 1024;
    const std::string path = dir.write("bank.txt", BigBank(size,
                                                           "ab \x1A"
                                                           "cd\r\n"));
    for (auto _ : state) {
        const bankcheck::FileReport r = bankcheck::CheckFile(path, bankcheck::Kind::Topic);
        benchmark::DoNotOptimize(r.problems.size());
    }
    // Gives the library the size for its fit; without it Complexity() has no N to work with.
    state.SetComplexityN(state.range(0));
}
// Each size is twice the one before, and the times are fitted to a straight line, so quadratic
// growth shows as a large RMS.
BENCHMARK(BM_CheckCtrlZLines)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

namespace {

// The program's own loader on the same file, for scale.
void BM_LoaderTenMegabytes(benchmark::State& state) {
    Folder dir;
    const std::string path = dir.write("bank.txt", BigBank(kBankBytes, kTextLine));
    // The bank is built anew in each iteration, so its construction and destruction are part of
    // the time.
    for (auto _ : state) {
        tutor::TopicBank bank;
        tutor::ReadTopicBank(path, bank);
        benchmark::DoNotOptimize(bank.BlocksRead);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBankBytes));
}
BENCHMARK(BM_LoaderTenMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The parts of a check, for where the time goes: the checker's own pass over
// the bytes, and the loader with the checker listening.
void BM_PassOverBytesTenMegabytes(benchmark::State& state) {
    Folder dir;
    const std::string path = dir.write("bank.txt", BigBank(kBankBytes, kTextLine));
    for (auto _ : state) benchmark::DoNotOptimize(bankcheck::ReadRaw(path).lines);
}
BENCHMARK(BM_PassOverBytesTenMegabytes)->Unit(benchmark::kMillisecond);

void BM_TracedLoaderTenMegabytes(benchmark::State& state) {
    Folder dir;
    const std::string path = dir.write("bank.txt", BigBank(kBankBytes, kTextLine));
    for (auto _ : state) {
        tutor::TopicBank bank;
        // A fresh recorder for each load, closed by finish() inside the timed part. The gap to
        // BM_LoaderTenMegabytes is the cost of listening.
        bankcheck::Recorder rec;
        tutor::ReadTopicBank(path, bank, &rec);
        rec.finish();
        benchmark::DoNotOptimize(bank.BlocksRead);
    }
}
BENCHMARK(BM_TracedLoaderTenMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace
