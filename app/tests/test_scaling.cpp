// At 200 % (run with QT_SCALE_FACTOR=2) every window keeps its layout,
// doubled, and no text is cut off: each label is drawn at both scales and
// its ink compared.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/forms.h"
#include "appkit/appkit.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"

namespace {

// The box around a label's drawn pixels, in its own logical pixels, when
// drawn at the given scale on a transparent image.
QRectF ink(QWidget* label, qreal scale) {
    QImage image(label->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) return {};
    return QRectF(left / scale, top / scale, (right - left + 1) / scale, (bottom - top + 1) / scale);
}

// The room the label's text takes when laid out as it is painted at the
// given scale, wrapped at the label's width where it wraps.
QRectF room(QLabel* label, qreal scale) {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setFont(label->font());
    auto* autoLabel = qobject_cast<appkit::AutoLabel*>(label);
    const QString text = autoLabel ? autoLabel->caption() : label->text();
    const int flags = int(label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                      (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
    const qreal width = label->wordWrap() ? label->width() : 100000;
    return painter.boundingRect(QRectF(0, 0, width, 100000), flags, text);
}

}  // namespace

class ScalingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void labelsKeepTheirTextWhole_data();
    void labelsKeepTheirTextWhole();
    void windowsDoubled();

private:
    QList<QLabel*> labels_;
};

void ScalingTest::initTestCase() {
    screenfit::installFontSubstitutes();
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    CreateForms();
    // The longest texts the main window's labels show in a test.
    Form1->setLabelWidth(tutor::LabelId::Label1, 900);
    Form1->setLabelCaption(tutor::LabelId::Label1,
                           appkit::toCp1251(QStringLiteral("Определите вид суждения по количеству и качеству, "
                                                           "а также распределённость его терминов:")));
    Form1->setLabelWidth(tutor::LabelId::Label2, 900);
    Form1->setLabelCaption(tutor::LabelId::Label2, appkit::toCp1251(QStringLiteral("Некоторые студенты — отличники")));
    for (QWidget* window : {static_cast<QWidget*>(AboutBox), static_cast<QWidget*>(Form3), static_cast<QWidget*>(Form1),
                            static_cast<QWidget*>(Form4), static_cast<QWidget*>(Form5)}) {
        // Labels take the room their captions need when first shown.
        window->show();
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->pixmap().isNull() && !label->text().trimmed().isEmpty()) labels_ << label;
    }
    QVERIFY(labels_.size() > 20);
}

void ScalingTest::labelsKeepTheirTextWhole_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < labels_.size(); ++i) {
        QLabel* l = labels_[i];
        QTest::addRow(
            "%s %s",
            qPrintable(l->window()->objectName().isEmpty() ? QString::fromLatin1(l->window()->metaObject()->className())
                                                           : l->window()->objectName()),
            qPrintable(l->objectName()))
            << i;
    }
}

void ScalingTest::labelsKeepTheirTextWhole() {
    QFETCH(int, index);
    QLabel* label = labels_[index];
    const QRectF single = ink(label, 1);
    const QRectF doubled = ink(label, 2);
    QVERIFY2(!single.isEmpty() && !doubled.isEmpty(), "the label draws nothing");
    // Laid out as painted at 200 %, the text fits the label.
    const QRectF needed = room(label, 2);
    QVERIFY2(needed.right() <= label->width() && needed.bottom() <= label->height(),
             qPrintable(QStringLiteral("text needs %1 x %2, the label is %3 x %4")
                            .arg(needed.right())
                            .arg(needed.bottom())
                            .arg(label->width())
                            .arg(label->height())));
    // The same text in the same place, at twice the pixels: the same lines,
    // so the ink ends within a few pixels of where it ends at 100 %.
    QVERIFY2(std::abs(doubled.left() - single.left()) <= 2 && std::abs(doubled.right() - single.right()) <= 4 &&
                 std::abs(doubled.bottom() - single.bottom()) <= 3,
             qPrintable(QStringLiteral("ink at 100 %: %1,%2 to %3,%4; at 200 %: %5,%6 to %7,%8")
                            .arg(single.left())
                            .arg(single.top())
                            .arg(single.right())
                            .arg(single.bottom())
                            .arg(doubled.left())
                            .arg(doubled.top())
                            .arg(doubled.right())
                            .arg(doubled.bottom())));
}

void ScalingTest::windowsDoubled() {
    // Logical sizes stay as laid out; the pictures come out at twice the pixels.
    Form3->show();
    QCOMPARE(Form3->size(), QSize(347, 216));
    const QPixmap shot = Form3->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    QCOMPARE(shot.size(), QSize(694, 432));
    QCOMPARE(Form4->size(), QSize(263, 235));
    QCOMPARE(Form5->Memo1->geometry(), QRect(336, 16, 673, 657));
    QCOMPARE(Form1->Image2->geometry(), QRect(16, 320, 257, 329));
}

int main(int argc, char** argv) {
    appkit::Application app(argc, argv);
    ScalingTest test;
    const int result = QTest::qExec(&test, argc, argv);
    FreeForms();
    return result;
}

#include "test_scaling.moc"
