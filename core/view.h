// What the test runs need of the main window. The main window implements it
// with its widgets; the tests use a fake. All strings are Windows-1251 bytes.
#pragma once

#include <string>

namespace tutor {

enum class LabelId { Label1, Label2 };
enum class TimerId { Timer1, Timer2 };            // Timer1: topic tasks, Timer2: general test
enum class ClickHandler { RadClick, RadClick2 };  // RadClick: topic, RadClick2: general
enum class BoxKind { Warning, Information };

inline constexpr int kMaxOptionButtons = 10;

struct TestAnswers;

// Where the student is in the test on screen.
struct RunProgress {
    bool topic = false;
    int question = 0, questions = 0;    // 1-based
    int statement = 0, statements = 0;  // topic tasks only
    int options = 0;                    // keys 1..options answer, 0 the tenth
};

class RunView {
public:
    virtual ~RunView() = default;

    // Labels re-measure on a caption change: wrap at the current width, then
    // height to the lines and width to the widest line.
    virtual void setLabelCaption(LabelId label, const std::string& caption) = 0;
    virtual void setLabelWidth(LabelId label, int width) = 0;
    virtual int labelWidth(LabelId label) const = 0;
    virtual void setLabelLeft(LabelId label, int left) = 0;
    virtual void setLabelVisible(LabelId label, bool visible) = 0;

    virtual void setDiagramVisible(bool visible) = 0;  // Image2
    virtual int clientWidth() const = 0;

    // Slots 1..kMaxOptionButtons. Creating a slot makes a fresh, unchecked,
    // visible button (the old one of that slot is left hidden); a click that
    // checks it calls the run's handler with the slot number.
    virtual void createOptionButton(int slot, int left, int top, int width, const std::string& caption,
                                    ClickHandler handler) = 0;
    virtual void hideOptionButton(int slot) = 0;
    virtual bool optionButtonChecked(int slot) const = 0;

    // Delay timers (200 ms); the tag is the tick counter.
    virtual void setTimerEnabled(TimerId timer, bool enabled) = 0;
    virtual int timerTag(TimerId timer) const = 0;
    virtual void setTimerTag(TimerId timer, int tag) = 0;

    // Modal result box; returns when the student presses OK.
    virtual void showResultBox(BoxKind kind, const std::string& text) = 0;
    // The error box of a save the log did not take; the text is UTF-8, as
    // the runtime's messages are. Returns when the student presses OK.
    virtual void showSaveFailure(const std::string& message) = 0;

    // The progress line: shown with each question or statement, gone when
    // no test runs.
    virtual void showProgress(const RunProgress& progress) = 0;
    virtual void hideProgress() = 0;
    // After the result box of a finished test was closed: its answers.
    virtual void showReview(const TestAnswers& answers) = 0;

    // Student identity (current texts of the registration fields) and the
    // local date in the user's short date format, read at each write.
    virtual std::string studentSurname() const = 0;
    virtual std::string studentFirstName() const = 0;
    virtual std::string currentDate() const = 0;
};

}  // namespace tutor
