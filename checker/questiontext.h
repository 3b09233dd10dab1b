// One topic question's text, taken in line by line as the loader joins the
// lines: what the findings need of it, kept in a size that does not grow
// with the number of lines.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bankcheck {

class QuestionTextScan {
public:
    static constexpr std::size_t kAround = 30;  // bytes shown either side of a join

    // Where two lines meet, with the joined text either side as shown.
    struct Join {
        int before = 0, at = 0;  // line numbers
        std::string atBytes;     // the line at the join when it is a number
        std::string left;        // up to kAround + 1 bytes; more means there is more
        std::string right;       // the same after the join
    };

    void add(int lineNo, std::string_view bytes);
    void finish();  // after the last line

    int firstLine() const { return first_; }
    int lastLine() const { return last_; }
    bool empty() const { return !nonEmpty_; }  // no line has anything in it
    // A line holding only a number after the first: a swallowed count.
    const std::optional<Join>& number() const { return number_; }
    // Lines glued letter to letter; of no weight when number() is there.
    const std::deque<Join>& glued() const { return glued_; }
    // The first "&" that underlines instead of showing: line and 1-based column.
    int ampersandLine() const { return ampLine_; }
    std::size_t ampersandColumn() const { return ampColumn_; }

private:
    void scanAmpersands(int lineNo, std::string_view bytes);
    void feedRight(std::string_view bytes);
    void startJoin(Join& join, int lineNo);

    int first_ = 0, last_ = 0;
    bool nonEmpty_ = false;
    std::string tail_;                       // the last kAround + 1 bytes of the text so far
    std::optional<unsigned char> lastByte_;  // of the line before, unless it was empty
    std::optional<Join> number_;
    std::deque<Join> glued_;      // grows without moving what waiting_ points at
    std::vector<Join*> waiting_;  // joins still short of their right side
    bool ampOpen_ = false;        // the text so far ends in an unpaired "&"
    int ampOpenLine_ = 0;
    std::size_t ampOpenColumn_ = 0;
    int ampLine_ = 0;
    std::size_t ampColumn_ = 0;
};

}  // namespace bankcheck
