// The least Qt itself costs for the bank checker's measure: start the GUI
// offscreen and measure one wrapped text in the program's question font
// (Liberation Serif, bold, 27 pixels, as "Times New Roman" resolves), at the
// main window's label width, then end as a program ends. Nothing of the
// program is linked.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QRect>

#include <climits>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(27);
    font.setBold(true);
    const QRect r = QFontMetrics(font).boundingRect(
        QRect(0, 0, 900, INT_MAX / 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
        QStringLiteral("Какой закон логики требует, чтобы всякая мысль, признаваемая истинной, "
                       "была достаточно обоснована?"));
    std::printf("%d\n", r.height());
    return 0;
}
