// Compares two pictures channel by channel: prints the largest and the mean
// difference (0-255), how many pixels differ at all and the rectangle they
// lie in. Exit 1 when the sizes differ or a file cannot be read.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: imgdiff A.png B.png\n");
        return 2;
    }
    // Both pictures become 32-bit RGB, so the rows below can be read as QRgb whatever the file's
    // own format; alpha is not compared.
    const QImage a = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    // An unreadable file gives a null image, printed as 0x0; two of them would have equal sizes,
    // hence the null checks.
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::printf("size %dx%d vs %dx%d\n", a.width(), a.height(), b.width(), b.height());
        return 1;
    }
    int worst = 0;
    double sum = 0;
    long differing = 0;
    // The rectangle starts inside out, so the first differing pixel sets all four sides; right and
    // bottom are inclusive.
    int left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d[] = {std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                             std::abs(qBlue(pa[x]) - qBlue(pb[x]))};
            // A pixel counts by its worst channel: (10,20,30) against (12,20,25) gives m = 5 and
            // adds 7 to sum.
            const int m = std::max({d[0], d[1], d[2]});
            worst = std::max(worst, m);
            sum += d[0] + d[1] + d[2];
            if (m > 0) {
                ++differing;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    const double pixels = double(a.width()) * a.height();
    // sum holds three channels per pixel, hence the division by 3 * pixels.
    std::printf("%dx%d max %d mean %.4f differing %ld (%.3f%%)", a.width(), a.height(), worst, sum / (3 * pixels),
                differing, 100.0 * differing / pixels);
    if (differing) std::printf(" within x %d-%d, y %d-%d", left, right, top, bottom);
    std::printf("\n");
    // Differing pixels still exit 0; callers must read the printed figures.
    return 0;
}
