// Reading the question banks, and the banks the menu offers.
#pragma once

#include <stdexcept>
#include <string>

#include "core/records.h"
#include "core/textfile.h"

namespace tutor {

// A bank the program refuses (outside the format or its limits). The message
// is UTF-8 and names the file, the question (block) and what is wrong.
class BankError : public std::runtime_error {
public:
    BankError(const std::string& file, int block, const std::string& reason);
    const std::string& file() const { return file_; }
    int block() const { return block_; }  // 0 when no block is concerned
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    int block_;
    std::string reason_;
};

// Where each line of a bank went, for tools that report on banks (the program
// passes none). Line numbers are 1-based; bytes are the line as read.
enum class LineRole {
    Head,
    QuestionText,
    QuestionEnd,
    StatementCount,
    Statement,
    OptionCount,
    Option,
    Separator,
    GeneralQuestion,
    GeneralAnswer,
    GeneralOption,
    GeneralSeparator,
};
class BankTrace : public ReadObserver {
public:
    // block and index are 1-based; index is 0 where it does not apply.
    virtual void line(LineNo lineNo, LineRole role, int block, int index, const std::string& bytes) {
        (void)lineNo;
        (void)role;
        (void)block;
        (void)index;
        (void)bytes;
    }
    // A block that reached the end of the file before its "-" line; it is dropped.
    virtual void unfinishedBlock(LineNo lineNo, int block) {
        (void)lineNo;
        (void)block;
    }
};

// A topic bank as read from its file, before the program takes it over.
struct TopicBank {
    std::int32_t QuestionCount = 0;  // head of the file
    int BlocksRead = 0;              // complete blocks
    TestsTable Tests;
};
// Reads and checks a topic bank; throws IoError or BankError.
void ReadTopicBank(const std::string& path, TopicBank& bank, BankTrace* trace = nullptr);
// Reads a general bank; throws IoError or BankError (short bank).
void ReadGeneralBank(const std::string& path, GeneralTestTable& table, BankTrace* trace = nullptr);

// The menu's banks. Test names are Windows-1251; paths are file-system paths
// relative to the working directory.
inline constexpr char kGeneralTestPath[] = "Тесты/Общий тест.txt";
struct TopicVariant {
    const char* testName;
    const char* path;
    bool conceptTopic;
};
extern const TopicVariant kTopicVariants[4];  // N11Click, N21Click, N12Click, N22Click

}  // namespace tutor
