// Message and error boxes, and the error path every handler goes through.
#include "appkit/appkit.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace appkit {

QString withFullStop(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() <= u'.') return message;
    return message + QLatin1Char('.');
}

namespace {

// A message box that stands in the middle of the screen, whatever window
// happens to be active.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        QScreen* scr = QGuiApplication::primaryScreen();
        if (scr) move(scr->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
};

void runBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    CentredBox box(icon, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void showErrorBox(const QString& message) {
    runBox(QMessageBox::Critical, applicationTitle(), withFullStop(message));
}

void showPlainMessage(const QString& text) {
    runBox(QMessageBox::NoIcon, applicationTitle(), text);
}

void showMessageDialog(DialogKind kind, const QString& text) {
    if (kind == DialogKind::Warning) runBox(QMessageBox::Warning, QStringLiteral("Warning"), text);
    else runBox(QMessageBox::Information, QStringLiteral("Information"), text);
}

bool askYesNo(const QString& text) {
    CentredBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    // The letters are pressed alone in a message box, Alt or not.
    QPushButton* yes = box.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == yes;
}

QString messageOf(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

void guarded(const std::function<void()>& handler) noexcept {
    QString message;
    try {
        handler();
        return;
    } catch (const std::exception& e) {
        message = messageOf(e);
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    try {
        showErrorBox(message);
    } catch (...) {
        // Nothing is left to report it with; the program keeps running.
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool result = false;
    guarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

}  // namespace appkit
