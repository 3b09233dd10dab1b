/*
 * Scans one question's text as its lines arrive and notes where a join or an ampersand would spoil
 * it. Each add() first tests the new line against what earlier lines left behind (last byte, tail,
 * open "&") and only then updates that state, so the order inside it matters. A join that is found
 * waits in a list and collects its right side from this line and later ones. finish() settles what
 * the last line left open.
 */
#include "checker/questiontext.h"

#include <algorithm>

#include "checker/analysis.h"

namespace bankcheck {

namespace {

// A statement or option count: digits, perhaps with blanks around them.
bool IsNumberLine(std::string_view bytes) {
    std::size_t i = 0, j = bytes.size();
    while (i < j && IsBlank(static_cast<unsigned char>(bytes[i]))) ++i;
    while (j > i && IsBlank(static_cast<unsigned char>(bytes[j - 1]))) --j;
    // Nine digits at most, so an accepted number fits a 32-bit int: "999999999" passes, ten digits
    // count as text. A blank line leaves j == i and fails.
    return j > i && j - i <= 9 &&
           std::all_of(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(j),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void QuestionTextScan::startJoin(Join& join, int lineNo) {
    join.before = last_;
    join.at = lineNo;
    join.left = tail_;
}

void QuestionTextScan::feedRight(std::string_view bytes) {
    // The subtraction can't wrap: a join that reaches kAround + 1 bytes leaves the list just
    // below.
    for (Join* join : waiting_) join->right.append(bytes.substr(0, kAround + 1 - join->right.size()));
    waiting_.erase(
        std::remove_if(waiting_.begin(), waiting_.end(), [](const Join* j) { return j->right.size() > kAround; }),
        waiting_.end());
}

void QuestionTextScan::add(int lineNo, std::string_view bytes) {
    if (first_ == 0) first_ = lineNo;
    const bool later = last_ != 0;
    if (later && !number_ && IsNumberLine(bytes)) {
        number_ = Join{};
        startJoin(*number_, lineNo);
        number_->atBytes = std::string(bytes);
        waiting_.push_back(&*number_);
    }
    // Found after a number, a glued join is only a part of the same mistake.
    if (later && !number_ && lastByte_ && !bytes.empty() && IsLetter(*lastByte_) &&
        IsLetter(static_cast<unsigned char>(bytes.front()))) {
        glued_.emplace_back();
        startJoin(glued_.back(), lineNo);
        waiting_.push_back(&glued_.back());
    }
    // Runs after new joins are listed, so their right side starts with this very line.
    feedRight(bytes);
    scanAmpersands(lineNo, bytes);

    if (!bytes.empty()) {
        nonEmpty_ = true;
        lastByte_ = static_cast<unsigned char>(bytes.back());
        if (bytes.size() > kAround) tail_.assign(bytes.substr(bytes.size() - kAround - 1));
        else tail_.append(bytes);
        // Short lines build up: a tail of 31 bytes plus a line of 10 makes 41, and the oldest 10
        // go.
        if (tail_.size() > kAround + 1) tail_.erase(0, tail_.size() - kAround - 1);
    } else {
        lastByte_.reset();
    }
    last_ = lineNo;
}

void QuestionTextScan::scanAmpersands(int lineNo, std::string_view bytes) {
    if (ampLine_ != 0) return;
    std::size_t from = 0;
    if (ampOpen_) {
        ampOpen_ = false;
        if (!bytes.empty() && bytes.front() == '&') {
            from = 1;  // "&&" across the join shows one
        } else if (!bytes.empty()) {
            ampLine_ = ampOpenLine_;
            ampColumn_ = ampOpenColumn_;
            return;
        } else {
            ampOpen_ = true;  // an empty line joins nothing in between
            return;
        }
    }
    // Pairs are stepped over whole: in "a&&b&c" the pair at index 1 is skipped and the "&" at
    // index 4 is reported as column 5.
    for (std::size_t i = bytes.find('&', from); i != std::string_view::npos; i = bytes.find('&', i + 1)) {
        if (i + 1 == bytes.size()) {
            ampOpen_ = true;
            ampOpenLine_ = lineNo;
            ampOpenColumn_ = i + 1;
            return;
        }
        if (bytes[i + 1] == '&') {
            ++i;
            continue;
        }
        ampLine_ = lineNo;
        ampColumn_ = i + 1;
        return;
    }
}

void QuestionTextScan::finish() {
    waiting_.clear();
    // An "&" that ends the whole text has nothing to pair with, so it counts as a lone one.
    if (ampOpen_ && ampLine_ == 0) {
        ampLine_ = ampOpenLine_;
        ampColumn_ = ampOpenColumn_;
    }
    ampOpen_ = false;
}

}  // namespace bankcheck
