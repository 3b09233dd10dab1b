/*
 * Checks how TForm5 looks, where it stands and above all when it reads its text file. Each case
 * gets its own folder, form and ModalWatcher; a test puts the file in place, or leaves it out, and
 * then calls show(), which does the loading. The watcher answers modal boxes from a timer, so a
 * show() that waits on an error box can return, and a test can afterwards see what came up. Tests
 * that close and show the form again check what a second load keeps and what it replaces.
 */
#include "reference/Unit5.h"

#include "appkit/appkit.h"
#include "testsupport/current_folder.h"
#include "testsupport/theory.h"
#include "testsupport/window_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kFile = QString::fromUtf8(testsupport::kTheoryFile);

// Closes every modal box that comes up and records what it showed.
class ModalWatcher : public QObject {
public:
    // What one modal widget looked like at the moment it was found. text and icon are filled only
    // for a QMessageBox; other widgets leave the defaults.
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool formVisible = false;
    };

    // A modal box runs its own event loop, which keeps this timer firing while the code that
    // opened the box is blocked. Without the poll such a test would hang.
    explicit ModalWatcher(QWidget* form) : form_(form) {
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(10);
    }
    QList<Seen> seen;

private:
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        Seen s;
        s.title = w->windowTitle();
        // Taken before the box is closed, as this is what shows whether the box came ahead of the
        // form. The QPointer makes a destroyed form count as not visible.
        s.formVisible = form_ && form_->isVisible();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            s.text = box->text();
            s.icon = box->icon();
            // Recorded before the click, because the click ends the box and lets the blocked
            // caller go on.
            seen.append(s);
            box->buttons().first()->click();
        } else {
            seen.append(s);
            w->close();
        }
    }

    QPointer<QWidget> form_;
    QTimer timer_;
};

// Truncates, so a second call in one test replaces the text completely. The file is closed on
// return, and a show() that follows sees all the bytes.
void writeFile(const QByteArray& bytes) {
    QFile f(kFile);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray manyLines(int count, const QByteArray& word) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) bytes += word + QByteArray::number(i) + "\r\n";
    return bytes;
}

}  // namespace

class TheoryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { screenfit::installFontSubstitutes(); }

    void init() {
        folder_ = std::make_unique<CurrentFolder>();
        QVERIFY(folder_->isValid());
        // Built after the folder is in place but not shown, so each test can still prepare the
        // file or look at the form before its first load.
        form_ = new TForm5;
        watcher_ = std::make_unique<ModalWatcher>(form_);
    }

    void cleanup() {
        // Torn down in the reverse order of init(): the watcher stops polling before its form
        // goes, and the folder outlasts both.
        watcher_.reset();
        delete form_;
        folder_.reset();
    }

    void contentsEntries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("top");
        // Listed from top to bottom as they stand in the window, which is not the order of their
        // numbers. Entry i is at 64 + 40 * i, so Label1 is at 64 and Label5, the last, at 424.
        const char* names[] = {"Label1", "Label2", "Label3", "Label4",  "Label7",
                               "Label8", "Label9", "Label6", "Label10", "Label5"};
        // The index ties a label to the heading of the same place in kTheoryHeadings, so the two
        // lists must keep the same order.
        for (int i = 0; i < 10; ++i) {
            QTest::newRow(names[i]) << QString::fromLatin1(names[i])
                                    << QString::fromUtf8(testsupport::kTheoryHeadings[i]) << 64 + 40 * i;
        }
    }
    void contentsEntries() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, top);
        // Labels take the room their captions need when first shown.
        form_->show();
        auto* label = form_->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->pos(), QPoint(40, top));
        QCOMPARE(label->font().pixelSize(), 16);
        QVERIFY(label->font().bold());
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY2(label->fontMetrics().horizontalAdvance(caption) <= label->width(), "caption clipped");
    }

    void decorationAndHeading() {
        form_->show();
        QCOMPARE(form_->Label11->text(), QStringLiteral("Содержание :"));
        QCOMPARE(form_->Label11->pos(), QPoint(16, 24));
        QCOMPARE(form_->Label11->font().pixelSize(), 19);
        // Positions and labels are matched by index.
        const QPoint marks[] = {{152, 472}, {216, 536}, {88, 536}};
        QLabel* labels[] = {form_->Label12, form_->Label13, form_->Label14};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(labels[i]->text(), QStringLiteral("?"));
            QCOMPARE(labels[i]->pos(), marks[i]);
            QCOMPARE(labels[i]->font().pixelSize(), 32);
            QCOMPARE(labels[i]->palette().color(QPalette::WindowText), QColor(Qt::red));
            QVERIFY(labels[i]->width() >= labels[i]->fontMetrics().horizontalAdvance(QStringLiteral("?")));
        }
        QCOMPARE(form_->Image1->pos(), QPoint(136, 552));
        QCOMPARE(form_->Image1->pixmap().size(), QSize(48, 48));
    }

    void windowAndBox() {
        // The checks down to the palette of the text box run before show(): these properties must
        // be set by the constructor, not by showing.
        QCOMPARE(form_->windowTitle(), QStringLiteral("Теория"));
        QVERIFY(!form_->windowIcon().isNull());
        // MS Sans Serif, resolved once to the face installed in its place.
        QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(form_->font().pixelSize(), 11);
        QCOMPARE(form_->palette().color(QPalette::Window), QColor(Qt::black));
        QPlainTextEdit* memo = form_->Memo1;
        QCOMPARE(memo->geometry(), QRect(336, 16, 673, 657));
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(!memo->isReadOnly());
        QCOMPARE(memo->font(), form_->font());
        QCOMPARE(memo->palette().color(QPalette::Base), QColor(Qt::white));

        form_->show();
        QVERIFY(form_->windowState() & Qt::WindowMaximized);
        // The form opens maximised; normalGeometry() is the place it would return to.
        QCOMPARE(form_->normalGeometry(), QRect(345, 164, 827, 642));
        QCOMPARE(form_->focusWidget(), memo);
        QCOMPARE(memo->textCursor().position(), 0);
        // Besides the text box, only the contents entries (by Tab) and the
        // find field take the focus.
        for (QWidget* w : form_->findChildren<QWidget*>()) {
            // The text box and the find field bring along inner widgets of their own, whose focus
            // policies Qt chooses, so whole subtrees are left out.
            if (w == memo || memo->isAncestorOf(w) || w == form_->Edit1 || form_->Edit1->isAncestorOf(w)) continue;
            auto* label = qobject_cast<QLabel*>(w);
            // Only labels listed in contents() count as entries; the heading and the question
            // marks are labels too and must not take the focus.
            const bool entry = label && std::find(form_->contents().begin(), form_->contents().end(), label) !=
                                            form_->contents().end();
            QCOMPARE(w->focusPolicy(), entry ? Qt::TabFocus : Qt::NoFocus);
        }
        QVERIFY(form_->Edit1->isHidden());
    }

    void restoredFromMaximisedTakesItsPlace() {
        form_->show();
        const QSize screen = form_->screen()->availableGeometry().size();
        // Window states change asynchronously, so the test waits until the frame fills the
        // available screen before it tries to restore.
        QVERIFY(QTest::qWaitFor([&] { return form_->frameGeometry().size() == screen; }, 2000));
        ForgetfulWindowManager wm(form_);
        // The second round shows that the place is taken again on a later restore, although the
        // window had been moved and resized in between.
        for (int restore = 1; restore <= 2; ++restore) {
            form_->showNormal();
            // The restored size is the outer size, frame included.
            QVERIFY(QTest::qWaitFor(
                [&] { return form_->pos() == QPoint(345, 164) && form_->frameGeometry().size() == QSize(827, 642); },
                2000));
            // Without a frame the inner and outer sizes would be equal, and the check above could
            // not tell which of them was restored.
            QVERIFY2(form_->size() != form_->frameGeometry().size(), "the test platform draws no frame");
            QCOMPARE(wm.restores, restore);
            // Dragged by the student, and left there.
            form_->move(20, 10);
            form_->resize(700, 500);
            // Gives a late correction of the geometry the chance to run; the window must still be
            // where it was dragged to afterwards.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QCOMPARE(form_->pos(), QPoint(20, 10));
            QCOMPARE(form_->size(), QSize(700, 500));
            form_->showMaximized();
            QVERIFY(QTest::qWaitFor([&] { return form_->frameGeometry().size() == screen; }, 2000));
        }
    }

    // A missing file is no error: the box keeps the text "Memo1" and no message comes up.
    void missingFileShowsMemo1() {
        form_->show();
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("Memo1"));
        QVERIFY(watcher_->seen.isEmpty());
    }

    void folderCountsAsMissing() {
        // A folder under the file's name exists but is not a file; it must lead to the same result
        // as no file at all, without an error box.
        QVERIFY(QDir().mkdir(kFile));
        form_->show();
        QVERIFY(form_->isVisible());
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("Memo1"));
        QVERIFY(watcher_->seen.isEmpty());
    }

    void loadsFileAsWindows1251Lines() {
        // "Логика" CR LF, blank line, Ctrl+Z kept, lone CR, LF, text after NUL dropped.
        static const char bytes[] = "\xCB\xEE\xE3\xE8\xEA\xE0\r\n\r\na\x1A\rb\nc\0hidden";
        // The explicit length keeps the NUL inside the data, where a plain conversion would stop.
        // The 1 taken off is the terminator the compiler adds to the literal.
        writeFile(QByteArray(bytes, sizeof bytes - 1));
        form_->show();
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("Логика\n\na\x1A\nb\nc"));
    }

    void editCloseReopenShowsFileText() {
        writeFile("first\r\nsecond\r\n");
        form_->show();
        QTest::keyClicks(form_->Memo1, "typed ");
        QVERIFY(form_->Memo1->toPlainText().startsWith("typed "));
        form_->close();
        QVERIFY(form_->isHidden());
        form_->show();
        // The typed text is gone, and the CR LF at the end of the file adds no empty third line.
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("first\nsecond"));
        QCOMPARE(form_->Memo1->textCursor().position(), 0);
    }

    // Reloading the same text must not disturb the reader's place, even if the text was edited and
    // put back in the meantime.
    void unchangedFileKeepsScrollAndCaret_data() {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<bool>("typeAndDelete");
        QTest::newRow("no edit") << QByteArray("line ") << false;
        QTest::newRow("typed and deleted") << QByteArray("line ") << true;
        // Windows-1251 0xA0: read back through toPlainText() it would be a space.
        QTest::newRow("typed and deleted, no-break space") << QByteArray("line\xA0") << true;
    }
    void unchangedFileKeepsScrollAndCaret() {
        QFETCH(QByteArray, word);
        QFETCH(bool, typeAndDelete);
        writeFile(manyLines(400, word));
        form_->show();
        QScrollBar* bar = form_->Memo1->verticalScrollBar();
        // setValue() clamps to the maximum, so the text must be long enough for 100 to be a real
        // position.
        QVERIFY(bar->maximum() > 100);
        QTextCursor cursor = form_->Memo1->textCursor();
        cursor.setPosition(1234);
        form_->Memo1->setTextCursor(cursor);
        if (typeAndDelete) {
            QTest::keyClick(form_->Memo1, Qt::Key_X);
            QTest::keyClick(form_->Memo1, Qt::Key_Backspace);
            // The document still counts as modified although its text is as before, so this flag
            // alone cannot decide whether to reload.
            QVERIFY(form_->Memo1->document()->isModified());
        }
        // Set after the typing, which would itself scroll to bring the caret into view.
        bar->setValue(100);
        form_->close();
        form_->show();
        QCOMPARE(bar->value(), 100);
        QCOMPARE(form_->Memo1->textCursor().position(), 1234);
    }

    void changedFileReplacesTextAtTheTop() {
        writeFile(manyLines(400, "old "));
        form_->show();
        form_->Memo1->verticalScrollBar()->setValue(100);
        form_->close();
        // As many lines of the same length as before, so the old scroll position would still be
        // possible; the 0 below is a real reset and not a clamped value.
        writeFile(manyLines(400, "new "));
        form_->show();
        QVERIFY(form_->Memo1->toPlainText().startsWith("new 0\nnew 1\n"));
        QCOMPARE(form_->Memo1->verticalScrollBar()->value(), 0);
        QCOMPARE(form_->Memo1->textCursor().position(), 0);
    }

    // The text "Memo1" belongs to a form that never loaded anything; after one successful load, a
    // missing file leaves the loaded text.
    void removedFileKeepsEarlierText() {
        writeFile("kept");
        form_->show();
        form_->close();
        QVERIFY(QFile::remove(kFile));
        form_->show();
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("kept"));
    }

    // Showing a visible window does nothing in Qt, so the file changed in between is not read.
    void showWhileShownDoesNotReload() {
        writeFile("before");
        form_->show();
        writeFile("after");
        form_->show();
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("before"));
    }

    void unopenableFileShowsErrorBoxThenWindow() {
        // Opening a bound UNIX-domain socket fails with ENXIO, also for root.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        // Zeroed, so the name copied into sun_path is followed by a terminating NUL.
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The bare name is bound in the current folder, which keeps it within the small fixed
        // array of sun_path.
        const QByteArray name = kFile.toUtf8();
        std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        // Binding creates the socket in the file system under the name the form will try to open.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

        // Returns only after the watcher has pressed the button of the error box, so the record is
        // complete when it is read below.
        form_->show();
        ::close(fd);
        QCOMPARE(watcher_->seen.size(), 1);
        const ModalWatcher::Seen& box = watcher_->seen.first();
        QCOMPARE(box.title, appkit::applicationTitle());
        QCOMPARE(box.icon, QMessageBox::Critical);
        const QString path = QDir::current().absoluteFilePath(kFile);
        // The reason is taken from strerror() at run time, so the comparison follows the wording
        // of the system the test runs on.
        QCOMPARE(
            box.text,
            QStringLiteral("Cannot open file \"%1\". %2.").arg(path, QString::fromLocal8Bit(std::strerror(ENXIO))));
        // This is the state at the time of the box; the next check reads the state now, after
        // show() has finished.
        QVERIFY2(!box.formVisible, "the error box comes before the window");
        QVERIFY(form_->isVisible());
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("Memo1"));
    }

private:
    std::unique_ptr<CurrentFolder> folder_;
    TForm5* form_ = nullptr;
    std::unique_ptr<ModalWatcher> watcher_;
};

QTEST_MAIN(TheoryWindowTest)
#include "test_theory_window.moc"
