// Draws the program's three pictures into a folder (default: the current one):
// icon.png, background.jpg and diagram.png. Run by hand when a picture changes,
// e.g. `QT_QPA_PLATFORM=offscreen draw_pictures resources`, and commit the output.
// `draw_pictures --icons FOLDER` draws only the icon, as icon-<size>.png at the
// sizes a desktop menu asks for; the build runs it for the install tree.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QString>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

const QColor kInk(20, 20, 20);
const QColor kShade(120, 170, 225);

QFont serif(int pixelSize, bool bold, bool italic = false) {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QPainterPath circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Drawn on a 48-unit grid and scaled, so every size is the same picture.
QImage drawIcon(int size = 48) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);

    QLinearGradient face(0, 0, 0, 48);
    face.setColorAt(0, QColor(40, 70, 140));
    face.setColorAt(1, QColor(15, 30, 80));
    p.setPen(QPen(QColor(10, 20, 50), 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 8, 8);

    // Two overlapping terms with their common part lit: the subject of the course.
    const QPainterPath left = circle(QPointF(18, 24), 12);
    const QPainterPath right = circle(QPointF(30, 24), 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 60));
    p.drawPath(left.intersected(right));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.2));
    p.drawPath(left);
    p.setPen(QPen(QColor(255, 210, 60), 2.2));
    p.drawPath(right);
    return image;
}

QImage drawBackground() {
    const int w = 1280, h = 800;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Dark, calm tones so white bold text stays legible anywhere on it.
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0.0, QColor(18, 42, 74));
    sky.setColorAt(0.55, QColor(24, 64, 88));
    sky.setColorAt(1.0, QColor(16, 50, 60));
    p.fillRect(image.rect(), sky);

    // Faint overlapping circles echo the diagrams of the course.
    QRandomGenerator rng(1);  // fixed seed: the same picture on every run
    for (int i = 0; i < 14; ++i) {
        const QPointF centre(rng.bounded(w), rng.bounded(h));
        const qreal radius = 80 + rng.bounded(220);
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0.0, QColor(120, 180, 220, 26));
        glow.setColorAt(1.0, QColor(120, 180, 220, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, radius, radius);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(170, 210, 235, 34), 2));
        p.drawEllipse(centre, radius * 0.8, radius * 0.8);
    }

    // A darker vignette keeps the edges quiet.
    QRadialGradient vignette(QPointF(w / 2.0, h / 2.0), w * 0.75);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.fillRect(image.rect(), vignette);
    return image;
}

// One cell of the judgment diagram: the two terms, the shaded part of S,
// and the letters placed where they name their own circle.
struct Cell {
    QPainterPath s, p, shaded;
    QPointF sLabel, pLabel;
    bool oneLabel = false;  // coinciding terms carry "S, P" at sLabel
};

void drawCell(QPainter& painter, const Cell& cell) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kShade);
    painter.drawPath(cell.shaded);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kInk, 1.6));
    painter.drawPath(cell.s);
    painter.drawPath(cell.p);

    painter.setFont(serif(15, true, true));
    auto letter = [&](QPointF at, const QString& text) {
        const QRectF box(at.x() - 20, at.y() - 10, 40, 20);
        painter.drawText(box, Qt::AlignCenter, text);
    };
    if (cell.oneLabel) {
        letter(cell.sLabel, QStringLiteral("S, P"));
    } else {
        letter(cell.sLabel, QStringLiteral("S"));
        letter(cell.pLabel, QStringLiteral("P"));
    }
}

// Centre c of a cell; each function gives one relation of the terms.
Cell inside(QPointF c, bool sInsideP, bool shadeInner) {
    const QPainterPath outer = circle(c + QPointF(0, 0), 30);
    const QPainterPath inner = circle(c + QPointF(-8, 4), 14);
    Cell cell;
    cell.s = sInsideP ? inner : outer;
    cell.p = sInsideP ? outer : inner;
    cell.shaded = shadeInner ? inner : outer.subtracted(inner);
    const QPointF innerLabel = c + QPointF(-8, 4);
    const QPointF outerLabel = c + QPointF(14, -14);
    cell.sLabel = sInsideP ? innerLabel : outerLabel;
    cell.pLabel = sInsideP ? outerLabel : innerLabel;
    return cell;
}

Cell coincide(QPointF c) {
    Cell cell;
    cell.s = circle(c, 28);
    cell.p = cell.s;
    cell.shaded = cell.s;
    cell.sLabel = c;
    cell.oneLabel = true;
    return cell;
}

enum class Part { Common, SOutsideP, WholeS };

Cell overlap(QPointF c, Part shaded) {
    Cell cell;
    cell.s = circle(c + QPointF(-13, 0), 23);
    cell.p = circle(c + QPointF(13, 0), 23);
    switch (shaded) {
        case Part::Common:
            cell.shaded = cell.s.intersected(cell.p);
            break;
        case Part::SOutsideP:
            cell.shaded = cell.s.subtracted(cell.p);
            break;
        case Part::WholeS:
            cell.shaded = cell.s;
            break;
    }
    cell.sLabel = c + QPointF(-24, 0);
    cell.pLabel = c + QPointF(24, 0);
    return cell;
}

Cell apart(QPointF c, qreal halfGap) {
    Cell cell;
    cell.s = circle(c + QPointF(-halfGap, 0), 19);
    cell.p = circle(c + QPointF(halfGap, 0), 19);
    cell.shaded = cell.s;
    cell.sLabel = c + QPointF(-halfGap, 0);
    cell.pLabel = c + QPointF(halfGap, 0);
    return cell;
}

QImage drawDiagram() {
    const int w = 255, h = 308;
    const int rowHead = 35, colHead = 28;
    const qreal colW = (w - rowHead) / 2.0;  // 110
    const qreal rowH = (h - colHead) / 4.0;  // 70

    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Grid. Disjoint volumes are the only case of E, so its row is one cell
    // across both columns.
    const int rowE = 2;
    p.setPen(QPen(kInk, 1));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    p.drawLine(QPointF(rowHead + 0.5, 0), QPointF(rowHead + 0.5, h));
    const qreal divider = rowHead + colW + 0.5;
    p.drawLine(QPointF(divider, 0), QPointF(divider, colHead + rowE * rowH));
    p.drawLine(QPointF(divider, colHead + (rowE + 1) * rowH), QPointF(divider, h));
    for (int r = 0; r < 4; ++r) {
        const qreal y = colHead + r * rowH + 0.5;
        p.drawLine(QPointF(0, y), QPointF(w, y));
    }

    // Headings.
    p.setFont(serif(18, true));
    for (int col = 0; col < 2; ++col) {
        p.drawText(QRectF(rowHead + col * colW, 0, colW, colHead), Qt::AlignCenter, QString::number(col + 1));
    }
    const QString rows[] = {QStringLiteral("A"), QStringLiteral("I"), QStringLiteral("E"), QStringLiteral("O")};
    for (int r = 0; r < 4; ++r) {
        p.drawText(QRectF(0, colHead + r * rowH, rowHead, rowH), Qt::AlignCenter, rows[r]);
    }

    auto centre = [&](int row, int col) {
        return QPointF(rowHead + col * colW + colW / 2.0, colHead + row * rowH + rowH / 2.0);
    };
    // Shaded: the part of S the judgment speaks of.
    const QPointF acrossRowE = (centre(rowE, 0) + centre(rowE, 1)) / 2;
    const Cell cells[] = {
        inside(centre(0, 0), true, true),
        coincide(centre(0, 1)),  // all S are P
        overlap(centre(1, 0), Part::Common),
        inside(centre(1, 1), false, true),  // some S are P
        apart(acrossRowE, 45),              // no S is P
        overlap(centre(3, 0), Part::SOutsideP),
        inside(centre(3, 1), false, false),  // some S are not P
    };
    for (const Cell& cell : cells) drawCell(p, cell);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc == 3 && QByteArray(argv[1]) == "--icons") {
        const QDir out(QString::fromLocal8Bit(argv[2]));
        for (const int size : {16, 32, 48, 64, 128, 256}) {
            const QString path = out.filePath(QStringLiteral("icon-%1.png").arg(size));
            if (!drawIcon(size).save(path, "PNG")) {
                err << "cannot write " << path << "\n";
                return 1;
            }
        }
        return 0;
    }
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    struct Job {
        const char* name;
        std::function<QImage()> draw;
        const char* format;
        int quality;
    };
    const Job jobs[] = {
        {"icon.png", [] { return drawIcon(); }, "PNG", -1},
        {"background.jpg", drawBackground, "JPEG", 90},
        {"diagram.png", drawDiagram, "PNG", -1},
    };
    for (const Job& job : jobs) {
        const QString path = out.filePath(QString::fromLatin1(job.name));
        if (!job.draw().save(path, job.format, job.quality)) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
