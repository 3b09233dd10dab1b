// logic-results --items: each question of each test as the answers logs
// tell it — how many answered it right, how often each option was chosen,
// how well it tells the stronger students from the weaker, and what looks
// faulty about it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "results/filter.h"
#include "results/source.h"

namespace results {

enum class ItemFlag {
    AlmostNobodyRight,       // under kHardShare right
    AlmostEverybodyRight,    // over kEasyShare right
    NegativeDiscrimination,  // the weaker students got it right more often
    WrongOptionPreferred,    // a wrong option chosen more often than the right one
    NoRightOption,           // the bank's answer is none of the options
};
inline constexpr double kHardShare = 0.2;
inline constexpr double kEasyShare = 0.9;
// The upper and the lower group: this share of the answers each, at least one.
inline constexpr double kGroupShare = 0.27;

// Russian text for people, and a fixed id for JSON.
const char* FlagText(ItemFlag f);
const char* FlagId(ItemFlag f);

struct OptionTally {
    std::string text;  // UTF-8, as last logged
    std::size_t chosen = 0;
    bool right = false;
};

// A general question, a topic statement, or a topic question as a whole
// (counted right when all its statements were).
struct ItemStats {
    int question = 0, statement = 0;  // statement 0: a question
    std::string text;                 // UTF-8, as last logged
    std::size_t answered = 0, right = 0, unanswered = 0;
    int rightOption = 0;                   // 0: none (and for a topic question as a whole)
    std::vector<OptionTally> options;      // option j at [j - 1]; a topic question sums its statements
    std::optional<double> discrimination;  // upper minus lower group's share right; from 2 answers on
    std::vector<ItemFlag> flags;
    std::vector<ItemStats> statements;  // a topic question's

    double share() const { return answered ? static_cast<double>(right) / static_cast<double>(answered) : 0.0; }
};

struct TestItems {
    std::string test;  // UTF-8
    bool topic = false;
    std::size_t records = 0;
    std::vector<ItemStats> questions;
};

struct ItemsReport {
    std::vector<std::string> files;
    std::vector<TestItems> tests;  // in the order tests first appear
    std::vector<Problem> problems;
    bool unreadable = false;
    int exitStatus() const { return unreadable ? 2 : problems.empty() ? 0 : 1; }
};

// Reads the answers logs one after another; problems go to err as
// "FILE:LINE: message". Only the records the filter lets through count, and
// with `latest` only each student's last of a test.
ItemsReport ReadItems(const std::vector<std::string>& files, bool latest, const Filter& filter, std::ostream& err);

void WriteItemsTable(const ItemsReport& report, std::ostream& out);
void WriteItemsCsv(const ItemsReport& report, std::ostream& out);
void WriteItemsJson(const ItemsReport& report, std::ostream& out);
void WriteItemsHtml(const ItemsReport& report, std::ostream& out);

// logic-results --items after the command line: the page goes to htmlFile.
enum class ItemsFormat { Table, Csv, Json, Html };
int RunItems(ItemsFormat format, const std::vector<std::string>& files, bool latest, const Filter& filter,
             const std::string& htmlFile, std::ostream& out, std::ostream& err);

// "0,67"; "—" for none.
std::string Decimal(std::optional<double> value);

}  // namespace results
