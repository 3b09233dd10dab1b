// The theory reader from the keyboard and the mouse: contents entries that
// jump to their sections, the find field and the text size.
#include "reference/Unit5.h"

#include "appkit/appkit.h"
#include "testsupport/current_folder.h"
#include "testsupport/theory.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

#include <memory>

namespace {

// A bare file name, so it refers to whatever folder is current at the time of use.
const QString kFile = QString::fromUtf8(testsupport::kTheoryFile);

// Ten sections of 60 lines under the contents' headings; section 1 has a
// numbered line that begins like heading 2, and section 4 the word "ёмкий".
QString theoryText(const QStringList& captions) {
    QStringList lines{QStringLiteral("ЛОГИКА. ОБЩАЯ ТЕОРИЯ"), QString()};
    for (int s = 0; s < captions.size(); ++s) {
        lines << captions[s] << QString();
        for (int i = 1; i <= 60; ++i) {
            if (s == 0 && i == 5) lines << captions[1] + QStringLiteral(" — о них речь пойдёт во втором разделе.");
            else if (s == 3 && i == 30) lines << QStringLiteral("Ёмкий пример суждения.");
            else lines << QStringLiteral("Раздел %1, строка %2.").arg(s + 1).arg(i);
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The needles are Cyrillic, which QTest::keyClicks cannot carry because it reduces characters to
// Latin-1. Each letter therefore travels as the text of an event whose key code is unknown.
void typeInto(QWidget* widget, const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A block is a whole line of the file, so the full line comes back even when it is wrapped over
// several rows on screen.
QString lineAtTop(QPlainTextEdit* memo) {
    return memo->cursorForPosition(QPoint(0, 0)).block().text();
}

QString lineOfCaret(QPlainTextEdit* memo) {
    return memo->textCursor().block().text();
}

}  // namespace

// Every test starts from a shown, active form with the focus in Memo1, holding the generated text.
// That text is built from the form's own captions, so headings and contents entries agree by
// construction; shippedTextHasEveryHeading() is the one that checks them against the real file.
class TheoryReaderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        screenfit::installFontSubstitutes();
        // A throwaway form, never shown, supplies the captions. They must be known before init()
        // writes the file and before find_data() builds its rows, and both run after this
        // function.
        TForm5 form;
        for (QLabel* entry : form.contents()) captions_ << entry->text();
        QCOMPARE(captions_.size(), 10);
    }

    void init() {
        folder_ = std::make_unique<CurrentFolder>();
        QVERIFY(folder_->isValid());
        // The form may be built before the file exists because it reads the text when shown; the
        // file only has to be complete by show().
        form_ = new TForm5;
        QFile f(kFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const std::string bytes = appkit::toCp1251(theoryText(captions_));
        f.write(bytes.data(), qint64(bytes.size()));
        f.close();
        form_->show();
        // Keyboard tests need an active window, and activation arrives asynchronously, hence the
        // wait before the focus is checked.
        QApplication::setActiveWindow(form_);
        QVERIFY(QTest::qWaitForWindowActive(form_));
        QCOMPARE(QApplication::focusWidget(), form_->Memo1);
    }

    // The form goes before the folder it took its text from; init() makes new ones for the next
    // case.
    void cleanup() {
        delete form_;
        folder_.reset();
    }

    void contentsEntryJumpsToItsHeading_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("byKey");
        // Ten entries, each by click and by Enter, give twenty rows. Names count from 1, the
        // stored index from 0.
        for (int i = 0; i < 10; ++i) {
            QTest::addRow("%d by click", i + 1) << i << false;
            QTest::addRow("%d by Enter", i + 1) << i << true;
        }
    }
    void contentsEntryJumpsToItsHeading() {
        QFETCH(int, entry);
        QFETCH(bool, byKey);
        QLabel* label = form_->contents()[size_t(entry)];
        // Start from elsewhere, so the jump is seen in either direction.
        form_->Memo1->verticalScrollBar()->setValue(entry < 5 ? form_->Memo1->verticalScrollBar()->maximum() : 0);
        if (byKey) {
            // Focus is given as Tab would give it; the underline is the only mark of it checked
            // here, and it has to be gone once the jump moves the focus to the text.
            label->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), label);
            QVERIFY2(label->font().underline(), "the entry with the focus is marked");
            QTest::keyClick(label, Qt::Key_Return);
        } else {
            QTest::mouseClick(label, Qt::LeftButton);
        }
        // View and caret are checked separately: scrolling alone would leave the caret behind, and
        // moving the caret alone could leave the heading at the bottom edge.
        QCOMPARE(lineAtTop(form_->Memo1), captions_[entry]);
        QCOMPARE(lineOfCaret(form_->Memo1), captions_[entry]);
        QCOMPARE(form_->Memo1->textCursor().positionInBlock(), 0);
        QCOMPARE(QApplication::focusWidget(), form_->Memo1);
        QVERIFY(!label->font().underline());
    }

    void shippedTextHasEveryHeading() {
        // QFile::copy refuses to overwrite, so the generated file is removed first. Closing and
        // showing the form again then makes it read the copied one.
        QVERIFY(QFile::remove(kFile));
        QVERIFY(QFile::copy(QStringLiteral(TUTOR_DATA_DIR "/") + kFile, kFile));
        form_->close();
        form_->show();
        int previous = -1;
        for (int i = 0; i < 10; ++i) {
            QLabel* entry = form_->contents()[size_t(i)];
            QTest::mouseClick(entry, Qt::LeftButton);
            // simplified() trims the line and collapses runs of spaces, so only the wording of the
            // shipped headings has to match the captions.
            QCOMPARE(lineOfCaret(form_->Memo1).simplified(), captions_[i]);
            // Starting from -1 lets the first heading stand at position 0; after that each must
            // lie strictly further on, which also catches two entries landing on one line.
            QVERIFY2(form_->Memo1->textCursor().position() > previous, "sections follow the contents' order");
            previous = form_->Memo1->textCursor().position();
        }
    }

    void tabReachesTheEntriesInOrder() {
        // Tab types a tab in the text box; Ctrl+Tab leaves it.
        QTest::keyClick(form_->Memo1, Qt::Key_Tab, Qt::ControlModifier);
        // Ten Tabs pass through the ten entries, and the last one returns to the text box. The
        // find field is hidden at this point and so takes no part in the chain.
        for (QLabel* entry : form_->contents()) {
            QCOMPARE(QApplication::focusWidget(), entry);
            QTest::keyClick(entry, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), form_->Memo1);
    }

    void entryWithoutItsHeadingStaysPut() {
        form_->Memo1->setPlainText(QStringLiteral("no headings here\nat all"));
        QTextCursor at = form_->Memo1->textCursor();
        // Position 5 is in the middle of a word, neither the start of a line nor of the text, so
        // any jump would change it.
        at.setPosition(5);
        form_->Memo1->setTextCursor(at);
        QTest::mouseClick(form_->contents()[2], Qt::LeftButton);
        QCOMPARE(form_->Memo1->textCursor().position(), 5);
    }

    // The row's keys are pressed after the needle is typed. "строка 7." occurs once in each of the
    // ten sections, so the section number in the expected line tells how many steps the search
    // made.
    void find_data() {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QStringList>("keys");  // N: Enter, F3: F3, P: Shift+F3, B: Shift+Enter
        QTest::addColumn<QString>("line");      // where the match is; empty: none
        QTest::addColumn<QString>("selected");
        QTest::newRow("first as typed") << "строка 7." << QStringList{} << "Раздел 1, строка 7."
                                        << "строка 7.";
        QTest::newRow("Enter goes on") << "строка 7." << QStringList{"N"} << "Раздел 2, строка 7."
                                       << "строка 7.";
        QTest::newRow("F3 goes on") << "строка 7." << QStringList{"F3", "F3"} << "Раздел 3, строка 7."
                                    << "строка 7.";
        // Typing finds section 1, two F3 go to 2 and 3, and Shift+F3 returns to 2.
        QTest::newRow("Shift+F3 goes back") << "строка 7." << QStringList{"F3", "F3", "P"} << "Раздел 2, строка 7."
                                            << "строка 7.";
        QTest::newRow("Shift+Enter goes back") << "строка 7." << QStringList{"N", "B"} << "Раздел 1, строка 7."
                                               << "строка 7.";
        QTest::newRow("back from the first wraps") << "строка 7." << QStringList{"P"} << "Раздел 10, строка 7."
                                                   << "строка 7.";
        // The needle occurs only once, so going on wraps round the end and selects the same match
        // again.
        QTest::newRow("past the last wraps") << "раздел 10, строка 60" << QStringList{"N"} << "Раздел 10, строка 60."
                                             << "Раздел 10, строка 60";
        QTest::newRow("any case") << "РАЗДЕЛ 3, СТРОКА 1." << QStringList{} << "Раздел 3, строка 1."
                                  << "Раздел 3, строка 1.";
        // The selection is the document's own spelling, with its capital and its ё, not the
        // needle's.
        QTest::newRow("е finds ё") << "емкий" << QStringList{} << "Ёмкий пример суждения."
                                   << "Ёмкий";
        QTest::newRow("ё finds е") << "пойдет" << QStringList{}
                                   << captions_[1] + " — о них речь пойдёт во втором разделе."
                                   << "пойдёт";
        // As a regular expression this would be an unclosed group; taken literally it simply is
        // not in the text.
        QTest::newRow("pattern characters are plain") << "(1" << QStringList{} << ""
                                                      << "";
        QTest::newRow("none") << "щука" << QStringList{"N", "P"} << ""
                              << "";
    }
    void find() {
        QFETCH(QString, needle);
        QFETCH(QStringList, keys);
        QFETCH(QString, line);
        QFETCH(QString, selected);
        QTextCursor start = form_->Memo1->textCursor();
        // Position 10 lies inside the first line. A search without a match must leave the caret
        // exactly there, which the empty-line branch below checks.
        start.setPosition(10);
        form_->Memo1->setTextCursor(start);

        QTest::keyClick(form_->Memo1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(form_->Edit1->isVisible());
        QCOMPARE(QApplication::focusWidget(), form_->Edit1);
        QVERIFY2(form_->Edit1->geometry().bottom() < form_->Memo1->geometry().top(), "the field is above the text");
        QVERIFY2(form_->Edit1->isClearButtonEnabled(), "the field can be cleared with a click");
        typeInto(form_->Edit1, needle);
        QCOMPARE(form_->Edit1->text(), needle);
        for (const QString& key : keys) {
            // Looked up afresh for each key, so the key goes wherever a student's keystroke would
            // go after the previous step.
            QWidget* target = QApplication::focusWidget();
            if (key == "N") QTest::keyClick(target, Qt::Key_Return);
            else if (key == "B") QTest::keyClick(target, Qt::Key_Return, Qt::ShiftModifier);
            else if (key == "F3") QTest::keyClick(target, Qt::Key_F3);
            else QTest::keyClick(target, Qt::Key_F3, Qt::ShiftModifier);
        }
        const QTextCursor now = form_->Memo1->textCursor();
        // An empty expected line means no match: no selection, an unmoved caret, and the failure
        // told through the accessible description, which must be empty again when something is
        // found.
        if (line.isEmpty()) {
            QVERIFY(!now.hasSelection());
            QCOMPARE(now.position(), 10);
            QCOMPARE(form_->Edit1->accessibleDescription(), QStringLiteral("Не найдено"));
        } else {
            QCOMPARE(now.block().text(), line);
            QCOMPARE(now.selectedText(), selected);
            QVERIFY(form_->Edit1->accessibleDescription().isEmpty());
            // The match is in view.
            QVERIFY(form_->Memo1->viewport()->rect().contains(form_->Memo1->cursorRect()));
        }
        QCOMPARE(QApplication::focusWidget(), form_->Edit1);
    }

    void escapeClosesTheFindField() {
        // The open field stands above the text box; closing it must give the box back exactly this
        // geometry.
        const QRect box = form_->Memo1->geometry();
        QTest::keyClick(form_->Memo1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(form_->Edit1->isVisible());
        typeInto(form_->Edit1, QStringLiteral("5, строка 2"));
        QTest::keyClick(form_->Edit1, Qt::Key_Escape);
        QVERIFY(form_->Edit1->isHidden());
        QCOMPARE(form_->Memo1->geometry(), box);
        QCOMPARE(QApplication::focusWidget(), form_->Memo1);
        QCOMPARE(form_->Memo1->textCursor().selectedText(), QStringLiteral("5, строка 2"));
        QCOMPARE(form_->Memo1->textCursor().block().text(), QStringLiteral("Раздел 5, строка 2."));
        // F3 goes on with the same text, the field closed.
        QTest::keyClick(form_->Memo1, Qt::Key_F3);
        QCOMPARE(form_->Memo1->textCursor().block().text(), QStringLiteral("Раздел 5, строка 20."));
        QVERIFY(form_->Edit1->isHidden());
        // Esc in the text box is nothing once the field is closed.
        QTest::keyClick(form_->Memo1, Qt::Key_Escape);
        QVERIFY(form_->isVisible());
    }

    // The text starts at 11 pixels and each step is 2. The rows cover both ends of the range as
    // well as the reset.
    void zoomByKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("pixels");
        const int in = Qt::Key_Plus, eq = Qt::Key_Equal, out = Qt::Key_Minus, reset = Qt::Key_0;
        QTest::newRow("Ctrl+plus") << QList<int>{in} << 13;
        QTest::newRow("Ctrl+= twice") << QList<int>{eq, eq} << 15;
        QTest::newRow("Ctrl+minus") << QList<int>{out} << 9;
        // 11, 9, 7, and the last two presses change nothing.
        QTest::newRow("smallest") << QList<int>{out, out, out, out} << 7;
        QTest::newRow("in and out") << QList<int>{in, in, in, out} << 15;
        QTest::newRow("Ctrl+0 resets") << QList<int>{in, in, reset} << 11;
        QList<int> many(30, in);
        // 47 is 11 + 18 * 2, so the remaining 12 of the 30 presses have no effect.
        QTest::newRow("largest") << many << 47;
    }
    void zoomByKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(int, pixels);
        for (int key : keys) QTest::keyClick(form_->Memo1, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(form_->Memo1->font().pixelSize(), pixels);
        QCOMPARE(QFontInfo(form_->Memo1->font()).pixelSize(), pixels);
        // Back at the starting size the whole font must equal the form's, not just its pixel size.
        if (pixels == 11) QCOMPARE(form_->Memo1->font(), form_->font());
        // Only the text box: the contents keep their size.
        QCOMPARE(form_->contents()[0]->font().pixelSize(), 16);
        // Zooming must not type the pressed characters or alter the text. The box separates lines
        // with LF where the file has CR LF, hence the replacement.
        QCOMPARE(form_->Memo1->toPlainText(),
                 theoryText(captions_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    void zoomByWheel() {
        // The delta is in eighths of a degree, 120 being one notch of an ordinary wheel. The event
        // goes to the viewport, where a scroll area receives its wheel events.
        auto wheel = [this](int delta, Qt::KeyboardModifiers modifiers) {
            const QPointF at(50, 50);
            QWheelEvent e(at, form_->Memo1->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(form_->Memo1->viewport(), &e);
        };
        wheel(120, Qt::ControlModifier);
        QCOMPARE(form_->Memo1->font().pixelSize(), 13);
        // A fine wheel: half notches add up to a step.
        wheel(60, Qt::ControlModifier);
        QCOMPARE(form_->Memo1->font().pixelSize(), 13);
        wheel(60, Qt::ControlModifier);
        QCOMPARE(form_->Memo1->font().pixelSize(), 15);
        // Two notches back in a single event count as two steps: 15 to 11.
        wheel(-240, Qt::ControlModifier);
        QCOMPARE(form_->Memo1->font().pixelSize(), 11);
        // Without Ctrl the wheel scrolls and the size stays.
        QScrollBar* bar = form_->Memo1->verticalScrollBar();
        const int before = bar->value();
        wheel(-120, Qt::NoModifier);
        // A negative delta turns the wheel towards the user, which scrolls down and raises the
        // bar's value.
        QVERIFY(bar->value() > before);
        QCOMPARE(form_->Memo1->font().pixelSize(), 11);
    }

    // A new text size changes line heights and wrapping, so the same line stays on top only if the
    // form restores it; checked while growing and again after the reset.
    void zoomKeepsTheLineAtTheTop() {
        QTest::mouseClick(form_->contents()[4], Qt::LeftButton);
        QCOMPARE(lineAtTop(form_->Memo1), captions_[4]);
        QTest::keyClick(form_->Memo1, Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(form_->Memo1, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(lineAtTop(form_->Memo1), captions_[4]);
        QTest::keyClick(form_->Memo1, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(lineAtTop(form_->Memo1), captions_[4]);
    }

private:
    std::unique_ptr<CurrentFolder> folder_;
    TForm5* form_ = nullptr;
    // Filled once in initTestCase() and kept for all tests, unlike the folder and the form, which
    // init() replaces.
    QStringList captions_;
};

QTEST_MAIN(TheoryReaderTest)
#include "test_theory_reader.moc"
