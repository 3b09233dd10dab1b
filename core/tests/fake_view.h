// A main window for the runs, recording what they do to it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/answers.h"
#include "core/view.h"

namespace tutor::fake {

struct Label {
    std::string caption;
    int width = 80;
    int left = 0;
    bool visible = false;
};

struct Button {
    int left = 0, top = 0, width = 0;
    std::string caption;
    tutor::ClickHandler handler = tutor::ClickHandler::RadClick;
    bool visible = false;
    bool checked = false;
};

struct Timer {
    bool enabled = false;
    int tag = 0;
};

class View : public tutor::RunView {
public:
    // Width the fake gives a caption when it is re-measured: by default
    // 20 pixels a byte, capped at the label's width (as a wrapped text is).
    int (*measure)(const std::string& caption, int width) = [](const std::string& c, int w) {
        int natural = static_cast<int>(c.size()) * 20;
        return natural < w ? natural : w;
    };

    Label labels[2];
    bool diagramVisible = false;
    int client = 1280;
    Button buttons[tutor::kMaxOptionButtons + 1];  // slot 1..10: the button now in the slot
    int buttonsCreated = 0;
    int createdOverVisible = 0;  // slots re-created while their old button still showed
    Timer timers[2];
    std::vector<std::pair<tutor::BoxKind, std::string>> boxes;
    struct ErrorBox {
        std::string text;
        std::size_t afterBoxes;  // result boxes shown before it
    };
    std::vector<ErrorBox> errors;
    std::string surname = "S", firstName = "F", date = "30.12.2026";
    bool progressShown = false;
    std::vector<tutor::RunProgress> progress;  // every line shown, in order
    std::vector<tutor::TestAnswers> reviews;
    std::vector<std::string> events;  // "box", "review", "progress", "no progress"

    Label& label(tutor::LabelId id) { return labels[id == tutor::LabelId::Label1 ? 0 : 1]; }
    Timer& timer(tutor::TimerId id) { return timers[id == tutor::TimerId::Timer1 ? 0 : 1]; }
    const Label& label(tutor::LabelId id) const { return labels[id == tutor::LabelId::Label1 ? 0 : 1]; }
    const Timer& timer(tutor::TimerId id) const { return timers[id == tutor::TimerId::Timer1 ? 0 : 1]; }

    // The student checks a button: the others of the group uncheck, and the
    // handler is not called when it was checked already.
    template <class Runs>
    void click(Runs& runs, int slot) {
        Button& b = buttons[slot];
        if (!b.visible || b.checked) return;
        for (auto& other : buttons) other.checked = false;
        b.checked = true;
        if (b.handler == tutor::ClickHandler::RadClick) runs.RadClick(slot);
        else runs.RadClick2(slot);
    }
    // Lets the enabled timer tick until it disables itself (at most n ticks).
    template <class Runs>
    void elapse(Runs& runs, tutor::TimerId id, int n = 10) {
        for (int i = 0; i < n && timer(id).enabled; ++i) {
            if (id == tutor::TimerId::Timer1) runs.Timer1Timer();
            else runs.Timer2Timer();
        }
    }
    int visibleButtons() const {
        int n = 0;
        for (int i = 1; i <= tutor::kMaxOptionButtons; ++i) n += buttons[i].visible;
        return n;
    }

    void setLabelCaption(tutor::LabelId id, const std::string& caption) override {
        Label& l = label(id);
        if (l.caption == caption) return;
        l.caption = caption;
        l.width = measure(caption, l.width);
    }
    void setLabelWidth(tutor::LabelId id, int width) override { label(id).width = width; }
    int labelWidth(tutor::LabelId id) const override { return label(id).width; }
    void setLabelLeft(tutor::LabelId id, int left) override { label(id).left = left; }
    void setLabelVisible(tutor::LabelId id, bool visible) override { label(id).visible = visible; }
    void setDiagramVisible(bool visible) override { diagramVisible = visible; }
    int clientWidth() const override { return client; }
    void createOptionButton(int slot, int left, int top, int width, const std::string& caption,
                            tutor::ClickHandler handler) override {
        if (buttons[slot].visible) ++createdOverVisible;
        buttons[slot] = Button{left, top, width, caption, handler, true, false};
        ++buttonsCreated;
    }
    void hideOptionButton(int slot) override { buttons[slot].visible = false; }
    bool optionButtonChecked(int slot) const override { return buttons[slot].checked; }
    void setTimerEnabled(tutor::TimerId id, bool enabled) override { timer(id).enabled = enabled; }
    int timerTag(tutor::TimerId id) const override { return timer(id).tag; }
    void setTimerTag(tutor::TimerId id, int tag) override { timer(id).tag = tag; }
    void showResultBox(tutor::BoxKind kind, const std::string& text) override {
        boxes.emplace_back(kind, text);
        events.push_back("box");
    }
    void showProgress(const tutor::RunProgress& p) override {
        progressShown = true;
        progress.push_back(p);
        events.push_back("progress");
    }
    void hideProgress() override {
        progressShown = false;
        events.push_back("no progress");
    }
    void showReview(const tutor::TestAnswers& answers) override {
        reviews.push_back(answers);
        events.push_back("review");
    }
    void showSaveFailure(const std::string& message) override { errors.push_back({message, boxes.size()}); }
    std::string studentSurname() const override { return surname; }
    std::string studentFirstName() const override { return firstName; }
    std::string currentDate() const override { return date; }
};

}  // namespace tutor::fake
