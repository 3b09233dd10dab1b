// The loaders on 10 MB banks beside fread of the same file, the floor that
// any reader of it stands on. Throughput is in the bytes_per_second column.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/runs.h"
#include "testsupport/temp_dir.h"

namespace {

using tutor::testutil::TempDir;

constexpr std::size_t kBankBytes = 10 * 1000 * 1000;

// Cyrillic-looking bytes, none of them a line end or a Ctrl+Z.
std::string text(std::size_t n, unsigned seed) {
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = (seed >> 16) % 40;
        s[i] = r < 7 ? ' ' : static_cast<char>(0xE0 + r - 7);
    }
    return s;
}

// 25 questions whose 150 lines share the 10 MB.
std::string generalBank() {
    const std::size_t line = kBankBytes / (25 * 6);
    std::string bank;
    for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
        const std::string right = text(line, 3u * q + 1);
        bank += text(line, 3u * q) + "\r\n" + right + "\r\n" + right + "\r\n";
        bank += text(line, 3u * q + 2) + "\r\n" + text(line, 3u * q + 3) + "\r\n\r\n";
    }
    return bank;
}

// Ten blocks whose question texts run over many 80-byte lines.
std::string topicBank() {
    std::string bank = "10\r\n";
    const std::size_t perBlock = kBankBytes / 10;
    for (int b = 1; b <= tutor::kMaxTopicQuestions; ++b) {
        for (std::size_t n = 0; n < perBlock; n += 82) bank += text(80, static_cast<unsigned>(n + b)) + "\r\n";
        bank += "-\r\n3\r\n";
        for (int k = 1; k <= 3; ++k) bank += text(60, 7u * k) + ".a\r\n";
        bank += "2\r\na\r\nb\r\n\r\n";
    }
    return bank;
}

struct Bank {
    TempDir dir;
    std::string path;
    std::size_t size;
    explicit Bank(const std::string& bytes) : path(dir.write("bank.txt", bytes)), size(bytes.size()) {}
};

const Bank& general() {
    static const Bank b(generalBank());
    return b;
}
const Bank& topic() {
    static const Bank b(topicBank());
    return b;
}

// The file into one fresh buffer, as a loader that keeps what it reads must
// have it: the floor the loaders are measured against.
void freadWhole(benchmark::State& state, const Bank& bank) {
    for (auto _ : state) {
        std::FILE* f = std::fopen(bank.path.c_str(), "rb");
        if (!f) {
            state.SkipWithError("cannot open the bank");
            return;
        }
        std::unique_ptr<char[]> buf(new char[bank.size]);
        if (std::fread(buf.get(), 1, bank.size, f) != bank.size) state.SkipWithError("short read");
        benchmark::DoNotOptimize(buf.get());
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bank.size));
}

// Only the copy out of the page cache, through one reused 64 KB buffer.
void freadChunks(benchmark::State& state, const Bank& bank) {
    std::vector<char> buf(64 * 1024);
    for (auto _ : state) {
        std::FILE* f = std::fopen(bank.path.c_str(), "rb");
        if (!f) {
            state.SkipWithError("cannot open the bank");
            return;
        }
        while (std::fread(buf.data(), 1, buf.size(), f) == buf.size()) benchmark::DoNotOptimize(buf.data());
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bank.size));
}

// Where each string a loader keeps comes from: line pieces of the file, in
// order, each appended to the string `target`.
struct Pieces {
    struct Piece {
        std::size_t at, size, target;
    };
    std::vector<Piece> pieces;
    std::vector<std::size_t> targetBytes;
};

// Every CR LF line is a string of its own, except that the lines of a topic
// question text (from after a block's head to its "-" line) make one.
Pieces piecesOf(const std::string& bytes, bool topic) {
    Pieces p;
    bool inText = topic;
    bool joining = false;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        const std::size_t size = (end == std::string::npos ? bytes.size() : end) - at;
        const std::string_view line(bytes.data() + at, size);
        if (topic && line == "-") inText = false;
        if (topic && line.empty()) inText = true;
        const bool text = inText && !line.empty() && at > 0;
        if (!(text && joining)) p.targetBytes.push_back(0);
        joining = text;
        p.pieces.push_back({at, size, p.targetBytes.size() - 1});
        p.targetBytes.back() += size;
        at += size + 2;
    }
    return p;
}

// The least a loader that keeps its own strings costs: the file read whole,
// as the reader reads it, and each string, sized once, filled from it at
// line ends known beforehand. No search, no checks.
void keepStrings(benchmark::State& state, const Bank& bank, const Pieces& p) {
    std::vector<std::string> kept(p.targetBytes.size());
    for (auto _ : state) {
        std::FILE* f = std::fopen(bank.path.c_str(), "rb");
        if (!f) {
            state.SkipWithError("cannot open the bank");
            return;
        }
        std::unique_ptr<char[]> buf(new char[bank.size]);
        if (std::fread(buf.get(), 1, bank.size, f) != bank.size) state.SkipWithError("short read");
        std::fclose(f);
        std::string cur;
        for (std::size_t next = 0; next < p.pieces.size(); ++next) {
            const auto& piece = p.pieces[next];
            if (cur.empty()) cur.reserve(p.targetBytes[piece.target]);
            cur.append(buf.get() + piece.at, piece.size);
            if (next + 1 == p.pieces.size() || p.pieces[next + 1].target != piece.target) {
                kept[piece.target] = std::move(cur);
                cur = std::string();
            }
        }
        benchmark::DoNotOptimize(kept.back().data());
    }
    for (std::size_t t = 0; t < kept.size(); ++t)
        if (kept[t].size() != p.targetBytes[t]) state.SkipWithError("a string was not filled");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bank.size));
}

void BM_Fread10MBGeneral(benchmark::State& state) {
    freadWhole(state, general());
}
BENCHMARK(BM_Fread10MBGeneral)->Unit(benchmark::kMillisecond);
void BM_FreadChunks10MBGeneral(benchmark::State& state) {
    freadChunks(state, general());
}
BENCHMARK(BM_FreadChunks10MBGeneral)->Unit(benchmark::kMillisecond);

void BM_ReadGeneralBank10MB(benchmark::State& state) {
    static tutor::GeneralTestTable table;
    for (auto _ : state) {
        tutor::ReadGeneralBank(general().path, table);
        benchmark::DoNotOptimize(table[25].Options[3].data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * general().size));
}
BENCHMARK(BM_ReadGeneralBank10MB)->Unit(benchmark::kMillisecond);

void BM_KeepStrings10MBGeneral(benchmark::State& state) {
    static const Pieces pieces = piecesOf(generalBank(), false);
    keepStrings(state, general(), pieces);
}
BENCHMARK(BM_KeepStrings10MBGeneral)->Unit(benchmark::kMillisecond);

void BM_Fread10MBTopic(benchmark::State& state) {
    freadWhole(state, topic());
}
BENCHMARK(BM_Fread10MBTopic)->Unit(benchmark::kMillisecond);

void BM_ReadTopicBank10MB(benchmark::State& state) {
    static tutor::TopicBank bank;
    for (auto _ : state) {
        tutor::ReadTopicBank(topic().path, bank);
        if (bank.BlocksRead != tutor::kMaxTopicQuestions) {
            state.SkipWithError("the generated bank was not accepted");
            return;
        }
        benchmark::DoNotOptimize(bank.Tests[10].Question.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * topic().size));
}
BENCHMARK(BM_ReadTopicBank10MB)->Unit(benchmark::kMillisecond);

void BM_KeepStrings10MBTopic(benchmark::State& state) {
    static const Pieces pieces = piecesOf(topicBank(), true);
    keepStrings(state, topic(), pieces);
}
BENCHMARK(BM_KeepStrings10MBTopic)->Unit(benchmark::kMillisecond);

}  // namespace
