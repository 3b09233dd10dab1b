// Topic tasks: the bank loader and the statement-by-statement run.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "core/runs.h"
#include "core/texts.h"
#include "layout/geometry.h"

namespace tutor {

const TopicVariant kTopicVariants[4] = {
    {texts::kConceptVariant1, "Тесты/Понятие_Вариант№1.txt", true},
    {texts::kConceptVariant2, "Тесты/Понятие_Вариант№2.txt", true},
    {texts::kJudgmentVariant1, "Тесты/Суждение_Вариант№1.txt", false},
    {texts::kJudgmentVariant2, "Тесты/Суждение_Вариант№2.txt", false},
};

namespace {

constexpr int kLabelWidth = layout::kLabelWidth;

// Reads a topic bank line by line and tells the trace where each line went.
class BankReader {
public:
    BankReader(const std::string& path, BankTrace* trace) : path_(path), trace_(trace) {
        file_.setObserver(trace);
        file_.openRead(path);
    }

    bool eof() { return file_.eof(); }
    LineNo lineNo() const { return file_.lineNo(); }
    void close() { file_.close(); }

    std::string line(LineRole role, int block, int index) {
        std::string bytes = file_.readLine();
        report(role, block, index, bytes);
        return bytes;
    }

    // The question text up to its "-" line; false when the file ends first.
    bool questionText(int block, std::string& text) {
        for (;;) {
            const LineNo before = file_.lineNo();
            const std::size_t start = text.size();
            file_.readLineAppend(text);  // read in place: a long question is copied once
            const std::string_view bytes(text.data() + start, text.size() - start);
            // Past the end a read gives an empty line and moves no further, so
            // the "-" can never come. (An inner Ctrl+Z moves on to the next line.)
            if (bytes.empty() && file_.lineNo() == before) return false;
            if (bytes == "-") {
                text.resize(start);
                report(LineRole::QuestionEnd, block, 0, "-");
                return true;
            }
            if (trace_) {
                traced_.assign(bytes);  // one buffer for all the lines: no allocation per line
                report(LineRole::QuestionText, block, 0, traced_);
            }
        }
    }

    // Integer lines reach the trace without their bytes, which the reader
    // does not keep; a bad one is reported before its error goes on.
    std::int32_t integer(LineRole role, int block) {
        std::int32_t n = 0;
        try {
            n = file_.readIntLine();
        } catch (const IoError&) {
            report(role, block, 0, std::string());
            throw;
        }
        report(role, block, 0, std::string());
        return n;
    }

    // A statement or option count, refused outside 1..limit before any of
    // its lines is read.
    std::int32_t count(LineRole role, int block, int limit, const char* what) {
        std::int32_t n = integer(role, block);
        if (n < 1 || n > limit) {
            throw BankError(path_, block,
                            std::string(what) + " " + std::to_string(n) + " вне пределов 1–" + std::to_string(limit));
        }
        return n;
    }

    void unfinished(LineNo startLine, int block) {
        if (trace_) trace_->unfinishedBlock(startLine, block);
    }

private:
    void report(LineRole role, int block, int index, const std::string& bytes) {
        if (trace_) trace_->line(file_.lastLineNo(), role, block, index, bytes);
    }

    const std::string& path_;
    BankTrace* trace_;
    std::string traced_;
    TestFile file_;
};

// (client - width) / 2 rounded half to even, as the platform rounds.
int Centre(int client, int width) {
    const int n = client - width;
    int q = n >> 1;  // floor, also when the client is narrower than the label
    if ((n & 1) != 0 && (q & 1) != 0) ++q;
    return q;
}

}  // namespace

void ReadTopicBank(const std::string& path, TopicBank& bank, BankTrace* trace) {
    bank.QuestionCount = 0;
    bank.BlocksRead = 0;
    BankReader in(path, trace);

    bank.QuestionCount = in.integer(LineRole::Head, 0);
    if (bank.QuestionCount <= 0) {
        throw BankError(path, 0,
                        "число вопросов в начале файла " + std::to_string(bank.QuestionCount) + ", показывать нечего");
    }

    bool unfinished = false;
    // The end of the file is tested only where a block would start.
    while (!in.eof()) {
        const int block = bank.BlocksRead + 1;
        const LineNo startLine = in.lineNo();
        std::string question;
        if (!in.questionText(block, question)) {
            // Trailing empty lines end here too: the loader never waits for a "-".
            in.unfinished(startLine, block);
            unfinished = true;
            break;
        }
        if (block > kMaxTopicQuestions) {
            throw BankError(path, block, "в файле больше " + std::to_string(kMaxTopicQuestions) + " вопросов");
        }

        TTest& q = bank.Tests[block];
        q = TTest{};
        q.Question = std::move(question);
        q.StatementCount = in.count(LineRole::StatementCount, block, kMaxStatements, "число утверждений");
        for (int k = 1; k <= q.StatementCount; ++k) {
            std::string s = in.line(LineRole::Statement, block, k);
            // The last full stop: earlier ones stay in the statement. Without
            // one the whole line is the statement and the answer is empty.
            const std::size_t stop = s.rfind('.');
            if (stop == std::string::npos) {
                q.Statements[k].Text = std::move(s);
            } else {
                q.Statements[k].Text = s.substr(0, stop);
                q.Statements[k].Answer = s.substr(stop + 1);
            }
        }
        q.OptionCount = in.count(LineRole::OptionCount, block, kMaxOptions, "число вариантов ответа");
        for (int j = 1; j <= q.OptionCount; ++j) q.Options[j] = in.line(LineRole::Option, block, j);
        in.line(LineRole::Separator, block, 0);
        bank.BlocksRead = block;
    }
    in.close();

    // A student who was shown nothing must not be logged with a failing grade.
    if (bank.BlocksRead == 0) {
        if (unfinished) {
            throw BankError(path, 1, "файл кончается раньше строки «-», полных вопросов нет");
        }
        throw BankError(path, 0, "после числа вопросов в файле нет ни одного вопроса");
    }
}

void TestRuns::LoadTasks(const std::string& testName, const std::string& path, bool conceptTopic) {
    // Read aside first: a file that fails or is refused changes nothing.
    TopicBank bank;
    ReadTopicBank(path, bank);

    StopRunningTest();
    // Records beyond the blocks read keep their old contents; the run never
    // reaches them.
    for (int i = 1; i <= bank.BlocksRead; ++i) tests_[i] = std::move(bank.Tests[i]);
    state_.TestName = testName;
    state_.ConceptTopic = conceptTopic;
    // A head above the blocks read ends the run at the last block instead of
    // waiting on a question without options.
    state_.QuestionCount = std::min<std::int32_t>(bank.QuestionCount, bank.BlocksRead);

    view_.setLabelVisible(LabelId::Label1, true);
    view_.setLabelVisible(LabelId::Label2, true);
    state_.QuestionNo = 1;
    state_.StatementNo = 0;
    state_.Score = 0;
    state_.RightCount = 0;
    BeginAnswers(true);
    ShowNextTask();
}

void TestRuns::ShowNextTask() {
    view_.setDiagramVisible(false);
    TestRunState& st = state_;

    if (st.QuestionNo >= 1 && st.QuestionNo <= st.QuestionCount) {
        const TTest& done = tests_[st.QuestionNo];
        if (st.StatementNo == done.StatementCount) {
            if (st.RightCount == done.StatementCount) {
                ++st.Score;
                if (!answers_.questions.empty() && answers_.questions.back().number == st.QuestionNo)
                    answers_.questions.back().earned = true;
            }
            st.RightCount = 0;
            st.StatementNo = 0;
            ++st.QuestionNo;
        }
    }

    if (st.QuestionNo > st.QuestionCount) {
        view_.setLabelVisible(LabelId::Label1, false);
        view_.setLabelVisible(LabelId::Label2, false);
        for (int j = 1; j <= buttonsOnScreen_; ++j) view_.hideOptionButton(j);
        buttonsOnScreen_ = 0;
        st.Grade = TopicGrade(st.Score);
        AnnounceGrade(BoxKind::Information, texts::kYourResult);
        return;
    }

    const TTest& q = tests_[st.QuestionNo];
    ++st.StatementNo;
    view_.setLabelCaption(LabelId::Label1, q.Question);
    view_.setLabelWidth(LabelId::Label1, kLabelWidth);

    // Width first, so the statement wraps at 900 and the label takes the
    // width of its wrapped text.
    view_.setLabelWidth(LabelId::Label2, kLabelWidth);
    view_.setLabelCaption(LabelId::Label2, q.Statements[st.StatementNo].Text);

    // Read once both texts are in: a caption that brings up or removes a
    // scroll bar changes the width the labels are centred on.
    const int client = view_.clientWidth();
    view_.setLabelLeft(LabelId::Label1, Centre(client, kLabelWidth) + 50);
    view_.setLabelLeft(LabelId::Label2, Centre(client, view_.labelWidth(LabelId::Label2)));

    const int left =
        st.QuestionNo == layout::kTopicWideQuestion ? layout::kTopicWideOptionLeft : layout::kTopicOptionLeft;
    for (int j = 1; j <= q.OptionCount; ++j) {
        view_.createOptionButton(j, left, layout::kTopicOptionsTop + layout::kOptionButtonStep * j,
                                 layout::kTopicOptionWidth, q.Options[j], ClickHandler::RadClick);
    }
    buttonsOnScreen_ = q.OptionCount;

    if (!st.ConceptTopic && st.QuestionNo == 4) view_.setDiagramVisible(true);
    view_.showProgress({true, st.QuestionNo, st.QuestionCount, st.StatementNo, q.StatementCount, q.OptionCount});
}

void TestRuns::RadClick(int slot) {
    // Scored when the delay ends, by the option checked then: a change of
    // mind within the delay counts once.
    (void)slot;
    view_.setTimerTag(TimerId::Timer1, 0);
    view_.setTimerEnabled(TimerId::Timer1, true);
}

void TestRuns::Timer1Timer() {
    const int tag = view_.timerTag(TimerId::Timer1) + 1;
    view_.setTimerTag(TimerId::Timer1, tag);
    if (tag < 2) return;
    view_.setTimerEnabled(TimerId::Timer1, false);

    // A tick that outlived its statement has nothing to score or advance.
    TestRunState& st = state_;
    if (st.TestName == texts::kGeneralTestName || st.QuestionNo < 1 || st.QuestionNo > st.QuestionCount ||
        st.StatementNo < 1)
        return;

    const TTest& q = tests_[st.QuestionNo];
    const std::string& answer = q.Statements[st.StatementNo].Answer;
    for (int j = 1; j <= q.OptionCount; ++j) {
        if (view_.optionButtonChecked(j) && q.Options[j] == answer) {
            ++st.RightCount;
            break;
        }
    }
    RecordAnswer(st.QuestionNo, q.Question, q.Options, q.OptionCount, &q.Statements[st.StatementNo].Text, answer,
                 CheckedOption(q.OptionCount));
    for (int j = 1; j <= buttonsOnScreen_; ++j) view_.hideOptionButton(j);
    buttonsOnScreen_ = 0;
    ShowNextTask();
}

}  // namespace tutor
