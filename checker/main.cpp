#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "checker/bankcheck.h"
#include "checker/screen_qt.h"

namespace {

// The teacher reads the checker's own messages only, not the toolkit's notes.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
}

// The toolkit takes about 30 ms to start: only a bank that loads pays it, on
// its first text to measure; a call for help or a file that cannot be read
// does not.
class LazyScreen : public bankcheck::Screen {
public:
    explicit LazyScreen(char* argv0) : argv_{argv0, nullptr} {}
    int generalQuestionOverlap(const std::string& question) override {
        return screen().generalQuestionOverlap(question);
    }
    int topicQuestionOverlap(const std::string& question) override { return screen().topicQuestionOverlap(question); }
    int statementOverlap(const std::string& statement) override { return screen().statementOverlap(statement); }
    int optionOverflow(const std::string& caption, int buttonWidth) override {
        return screen().optionOverflow(caption, buttonWidth);
    }

private:
    bankcheck::Screen& screen() {
        if (!screen_) {
            app_ = std::make_unique<QApplication>(argc_, argv_);
            screen_ = std::make_unique<bankcheck::QtScreen>();
        }
        return *screen_;
    }

    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<bankcheck::QtScreen> screen_;  // before the application goes
};

}  // namespace

int main(int argc, char** argv) {
    // Texts are measured, never shown: no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::vector<std::string> args(argv + 1, argv + argc);
    qInstallMessageHandler(QuietQt);
    LazyScreen screen(argv[0]);
    return bankcheck::RunCli(args, std::cout, std::cerr, &screen, &std::cin);
}
