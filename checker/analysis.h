// Inside the checker: what was read from a file, and the findings drawn from it.
#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "checker/bankcheck.h"
#include "checker/questiontext.h"

namespace bankcheck {

// What one bounded pass over the file's bytes tells, and why there was none.
struct RawFile {
    bool opened = false;
    bool read = false;  // read through to its end
    int openErrno = 0;
    int readErrno = 0;       // a read failed after the open
    bool special = false;    // a FIFO, a device or a socket: never read
    bool tooLarge = false;   // over kMaxFileBytes
    std::uint64_t size = 0;  // as the file system tells it, or as read
    int lines = 0;           // lines the reader can take from it
    bool hasLF = false;
    bool utf16 = false;  // starts with a UTF-16 byte order mark
    bool utf8Bom = false;
    int firstHighLine = 0;  // line of the first byte above 0x7F, 0 for none
    bool utf8 = false;      // has such bytes, and all of it is UTF-8
};

RawFile ReadRaw(const std::string& path);

// Tells whether bytes fed in pieces are UTF-8 throughout.
class Utf8Check {
public:
    void feed(std::string_view piece);
    bool valid();  // after the last piece

private:
    bool valid_ = true;
    std::string carry_;  // an incomplete character at the end of a piece
};

// A file saved as UTF-8 or UTF-16 in the Windows-1251 the program reads, line
// for line; a character Windows-1251 has not becomes "?".
struct Recoded {
    std::string bytes;
    struct Lost {
        int line;
        std::string character;  // UTF-8
    };
    std::vector<Lost> lost;  // the first per line
};
Recoded RecodeTo1251(std::string_view bytes, bool utf16);

// Everything the loader told while reading one file.
class Recorder : public tutor::BankTrace {
public:
    struct Line {
        int no;
        tutor::LineRole role;
        int block;
        int index;
        std::string bytes;
    };
    // A bank is at most kMaxBankBytes long, so its line numbers fit an int.
    void line(tutor::LineNo lineNo, tutor::LineRole role, int block, int index, const std::string& bytes) override;
    void unfinishedBlock(tutor::LineNo lineNo, int block) override {
        unfinished.emplace_back(static_cast<int>(lineNo), block);
    }
    void loneCR(tutor::LineNo lineNo) override { loneCRs.insert(static_cast<int>(lineNo)); }
    void ctrlZInside(tutor::LineNo lineNo) override { ctrlZs.insert(static_cast<int>(lineNo)); }

    // The first line of a role in a block; question texts are in questionTexts.
    const Line* find(tutor::LineRole role, int block, int index) const;
    int lineOf(tutor::LineRole role, int block, int index) const;

    // Question texts up to this line; the loader may read on past the end.
    int lastTextLine = INT_MAX;
    void finish();  // after the loader

    std::deque<Line> lines;  // all but question texts, in file order
    // A question text may run to millions of lines, so it is taken in as it is read.
    std::map<int, QuestionTextScan> questionTexts;  // per block
    int lastLineNo = 0;
    std::vector<std::pair<int, int>> unfinished;  // line, block
    std::set<int> loneCRs;
    std::set<int> ctrlZs;
    struct Nul {
        tutor::LineRole role;
        int column;  // of the first NUL in the line
    };
    std::map<int, Nul> nuls;  // by line

private:
    std::map<std::tuple<tutor::LineRole, int, int>, const Line*> first_;
    QuestionTextScan* currentText_ = nullptr;  // std::map keeps it in place
    int currentTextBlock_ = 0;
};

// One file under analysis: what was read and what has been found.
struct Analysis {
    Analysis(FileReport& r, const Recorder& trace, const RawFile& bytes) : report(r), rec(trace), raw(bytes) {}

    FileReport& report;
    const Recorder& rec;
    const RawFile& raw;
    int refusedBlock = 0;  // the question a refusal names, 0 for the file as a whole
    Screen* screen = nullptr;
    std::vector<Problem> out;

    // Filled by the structure findings, so later findings keep quiet about
    // what follows from one cause.
    std::set<int> mergedBlocks;        // topic: a question text took in the next lines
    int shiftedFrom = 0;               // general: questions from here on are shifted
    bool emptyBank = false;            // general: nothing but blank lines
    const Recoded* recoded = nullptr;  // what was checked in place of a UTF-8 or UTF-16 file

    void add(int line, const char* rule, std::string message, int column = 1) {
        RuleOf(rule);  // an unknown id fails the first test that reaches it
        out.push_back({line, std::move(message), rule, column});
    }
    bool traced(int lineNo) const { return !raw.read || lineNo <= raw.lines; }
};

// The findings, each adding to a.out.
void CheckFailure(Analysis& a);
void CheckEncoding(Analysis& a);
void CheckStructure(Analysis& a);  // lost separators and lines; run before the rest
void CheckLines(Analysis& a);
void CheckAnswers(Analysis& a);
void CheckKeys(Analysis& a);   // guessable keys and repeated statements
void CheckFit(Analysis& a);    // needs a.screen
void CheckEmpty(Analysis& a);  // blank questions and answers, NUL bytes

// Wording shared by the findings.
std::string Quote(std::string_view cp1251);
// A Windows-1251 text cut to max characters and an ellipsis, for a message.
std::string Excerpt(std::string_view cp1251, std::size_t max);
std::string CountWord(std::size_t n, const char* one, const char* few, const char* many);
std::string Join(const std::vector<std::string>& parts, const char* sep);
bool IsBlank(unsigned char c);
bool IsLetter(unsigned char c);  // Latin or Cyrillic, in Windows-1251

}  // namespace bankcheck
