/*
 * Checks the fixed look and behaviour of TForm4, a small dialog: window flags, place and size,
 * labels, icon, closing and accessible names. Qt Test calls init() before and cleanup() after each
 * test function and each data row, so no case sees a form that another case has moved, shown or
 * closed. Tests that depend on the laid-out window show it themselves; the icon, the contact line
 * and the accessible names are read from a form that was never shown.
 */
#include "reference/Unit4.h"

#include "appkit/appkit.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

class AboutWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first form exists; the font family compared in labels() depends on
    // what is installed here.
    void initTestCase() { screenfit::installFontSubstitutes(); }
    void init() { form_ = new TForm4; }
    void cleanup() { delete form_; }

    void window() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("О программе"));
        const Qt::WindowFlags flags = form_->windowFlags();
        // Qt::Dialog shares a bit with Qt::Window, so the whole type field is masked out and
        // compared; testing single bits would also accept other window types.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal minimum and maximum sizes are what make the window impossible to resize.
        QCOMPARE(form_->minimumSize(), QSize(263, 235));
        QCOMPARE(form_->maximumSize(), QSize(263, 235));
        form_->show();
        QCOMPARE(form_->pos(), QPoint(326, 143));
        QCOMPARE(form_->size(), QSize(263, 235));
        // Black wherever no label is.
        const QImage shot = form_->grab().toImage();
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::black));
        // In a 263 x 235 window the last pixel is (262, 234), so both probes lie two pixels in
        // from their corners.
        QCOMPARE(shot.pixelColor(260, 232), QColor(Qt::black));
    }

    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Label1") << "Label1" << QPoint(8, 8) << "Учебное пособие по логике";
        QTest::newRow("Label2") << "Label2" << QPoint(80, 104) << "версия 0.1";
        // The credit and contact lines are free; only their place is fixed.
        QTest::newRow("Label4") << "Label4" << QPoint(48, 136) << QString();
        QTest::newRow("Label3") << "Label3" << QPoint(32, 168) << QString();
        QTest::newRow("Label5") << "Label5" << QPoint(24, 200) << QString();
    }
    void labels() {
        QFETCH(QString, name);
        QFETCH(QPoint, pos);
        QFETCH(QString, caption);
        // Labels take the room their captions need when first shown.
        form_->show();
        auto* label = form_->findChild<QLabel*>(name);
        QVERIFY(label);
        // A row with an empty caption skips only the comparison; the next check still demands some
        // text.
        if (!caption.isEmpty()) QCOMPARE(label->text(), caption);
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(label->pos(), pos);
        QCOMPARE(label->font().pixelSize(), 19);
        QVERIFY(label->font().bold());
        // QFontInfo reports the face really used after font matching, while font() alone would
        // give back the requested one.
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Inside the client area, unclipped.
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(textWidth <= label->width(), "caption clipped");
        QVERIFY2(label->x() + textWidth <= form_->width(), "caption runs past the window");
    }

    void contactIsAnExampleAddress() {
        static const QRegularExpression mail(QStringLiteral("^[a-z0-9.-]+@example\\.org$"));
        QVERIFY(mail.match(form_->Label5->text()).hasMatch());
    }

    void icon() {
        QCOMPARE(form_->Image1->pos(), QPoint(96, 40));
        QCOMPARE(form_->Image1->pixmap().size(), QSize(48, 48));
    }

    void closingHides() {
        // QPointer turns null when its object is destroyed, which tells a form that close() hid
        // from one it deleted.
        QPointer<TForm4> guard(form_);
        form_->show();
        QVERIFY(form_->close());
        QCoreApplication::processEvents();
        QVERIFY(guard);
        QVERIFY(form_->isHidden());
        form_->show();
        QVERIFY(form_->isVisible());
    }

    void escapeCloses() {
        form_->show();
        QApplication::setActiveWindow(form_);
        QVERIFY(QTest::qWaitForWindowActive(form_));
        QTest::keyClick(form_, Qt::Key_Escape);
        QVERIFY(form_->isHidden());
    }

    void spokenNames() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("О программе"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form_->Label1)->text(QAccessible::Name),
                 QStringLiteral("Учебное пособие по логике"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form_->Image1)->text(QAccessible::Name),
                 QStringLiteral("Значок программы"));
    }

private:
    TForm4* form_ = nullptr;
};

QTEST_MAIN(AboutWindowTest)
#include "test_about_window.moc"
