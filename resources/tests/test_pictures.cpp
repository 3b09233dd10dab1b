// The pictures are compiled into every program that links tutor_resources.
#include <QImage>
#include <QImageReader>
#include <QTest>

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void loadsFromResource_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("icon") << ":/icon.png" << QByteArray("png") << QSize(48, 48);
        // Decoded through the JPEG plugin: fails if the decoder is missing.
        QTest::newRow("background") << ":/background.jpg" << QByteArray("jpeg") << QSize(1280, 800);
        QTest::newRow("diagram") << ":/diagram.png" << QByteArray("png") << QSize(255, 308);
    }
    void loadsFromResource() {
        QFETCH(QString, path);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QImageReader reader(path);
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
    }
};

QTEST_GUILESS_MAIN(PicturesTest)
#include "test_pictures.moc"
