// The main window: its controls and menu, the menu commands, the keys, and
// the scrolling client area.
#include "app/Unit1.h"

#include <QAction>
#include <QChildEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>

#include "app/progress.h"
#include "app/review.h"
#include "appkit/optionkeys.h"
#include "layout/geometry.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int kRestoredLeft = 316;
constexpr int kRestoredTop = 182;
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 692;
constexpr int kDelayMs = 200;

enum class Leaves { Nothing, TheTest };

// A menu command; one that starts a test asks first whether to abandon the
// test under way.
QAction* command(QWidget* owner, QAction* action, const char* name, void (TForm1::*handler)(), TForm1* form,
                 Leaves leaves = Leaves::Nothing) {
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, owner, [form, handler, leaves] {
        if (leaves == Leaves::TheTest && !form->MayLeaveTest()) return;
        appkit::guarded([form, handler] { (form->*handler)(); });
    });
    return action;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), runs_(*this) {
    setWindowTitle(QStringLiteral("Учебное пособие по Логике"));
    setWindowIcon(appkit::programIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ClientArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    QWidget* viewport = scroll_->viewport();
    QPalette face = viewport->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    viewport->setPalette(face);
    viewport->setBackgroundRole(QPalette::Window);
    viewport->setAutoFillBackground(true);

    // The background stays put behind the scrolling controls.
    Image1 = new appkit::StretchedPicture(QStringLiteral(":/background.jpg"), viewport);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Фоновый рисунок"));

    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("Client"));
    scroll_->setWidget(client_);
    client_->setAutoFillBackground(false);  // setWidget turned it on
    retired_ = new QWidget(this);
    retired_->setObjectName(QStringLiteral("RetiredOptionButtons"));
    retired_->hide();
    Image1->lower();
    progress_ = new ProgressLine(viewport);
    setCentralWidget(scroll_);

    QPalette white = client_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    // The option buttons made on the client area inherit their style, and
    // keep it when they are retired.
    setOptionStyle(client_);
    setOptionStyle(retired_);

    Label1 = new appkit::AutoLabel(QStringLiteral("Label1"), {88, layout::kQuestionTop, 81, 31}, client_);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(screenfit::questionFont());
    Label1->setPalette(white);
    Label1->hide();

    Label2 = new appkit::AutoLabel(QStringLiteral("Label2"), {360, layout::kStatementTop, 79, 31}, client_);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(screenfit::statementFont());
    Label2->setPalette(white);
    Label2->hide();

    // Only one topic question shows the diagram.
    Image2 = new appkit::LazyPicture(QStringLiteral(":/diagram.png"), client_);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->setGeometry(16, 320, 257, 329);
    Image2->setAccessibleName(QStringLiteral("Схема видов суждений"));
    Image2->hide();

    Timer1 = new appkit::TickTimer(
        kDelayMs, [this] { Timer1Timer(); }, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new appkit::TickTimer(
        kDelayMs, [this] { Timer2Timer(); }, this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = command(this, MainMenu1->addAction(QStringLiteral("Теория")), "N1", &TForm1::N1Click, this);
    N2 = MainMenu1->addMenu(QStringLiteral("Тестирование"));
    N2->setObjectName(QStringLiteral("N2"));
    N3 = command(this, N2->addAction(QStringLiteral("Общий тест")), "N3", &TForm1::N3Click, this, Leaves::TheTest);
    N4 = N2->addMenu(QStringLiteral("Задачи по теме \"Понятие\""));
    N4->setObjectName(QStringLiteral("N4"));
    N11 = command(this, N4->addAction(QStringLiteral("Вариант №1")), "N11", &TForm1::N11Click, this, Leaves::TheTest);
    N21 = command(this, N4->addAction(QStringLiteral("Вариант №2")), "N21", &TForm1::N21Click, this, Leaves::TheTest);
    N5 = N2->addMenu(QStringLiteral("Задачи по теме \"Суждение\""));
    N5->setObjectName(QStringLiteral("N5"));
    N12 = command(this, N5->addAction(QStringLiteral("Вариант №1")), "N12", &TForm1::N12Click, this, Leaves::TheTest);
    N22 = command(this, N5->addAction(QStringLiteral("Вариант №2")), "N22", &TForm1::N22Click, this, Leaves::TheTest);
    N2->addSeparator();
    N8 = command(this, N2->addAction(QStringLiteral("Разбор последнего теста")), "N8", &TForm1::N8Click, this);
    N8->setEnabled(false);
    connect(N2, &QMenu::aboutToShow, this, [this] { N8->setEnabled(runs_.lastFinished() != nullptr); });
    N6 = MainMenu1->addMenu(QStringLiteral("Справка"));
    N6->setObjectName(QStringLiteral("N6"));
    N7 = command(this, N6->addAction(QStringLiteral("О программе")), "N7", &TForm1::N7Click, this);
    appkit::assignAccelerators(MainMenu1);

    viewport->installEventFilter(this);
    client_->installEventFilter(this);
    for (QObject* child : client_->children()) child->installEventFilter(this);

    // The client area below the menu is what is laid out at 1024 x 692.
    restoredSize_ = QSize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());
    resize(restoredSize_);
    move(kRestoredLeft, kRestoredTop);
    setWindowState(Qt::WindowMaximized);
}

void TForm1::N1Click() {
    Form5->show();
    Form5->raise();
    Form5->activateWindow();
}

void TForm1::N7Click() {
    Form4->show();
    Form4->raise();
    Form4->activateWindow();
}

void TForm1::N8Click() {
    if (const tutor::TestAnswers* last = runs_.lastFinished()) showReview(*last);
}

bool TForm1::MayLeaveTest() {
    if (!runs_.testUnderWay()) return true;
    // A delay that ran out behind the box would move the test on, or
    // finish it, while the student is still deciding.
    const bool held1 = Timer1->enabled(), held2 = Timer2->enabled();
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    const bool leave = appkit::askYesNo(QStringLiteral("Прервать тест? Ответы не будут сохранены."));
    // Given back either way: a test that is left is stopped by the next
    // one's start, and one whose bank then fails to load goes on.
    Timer1->setEnabled(held1);
    Timer2->setEnabled(held2);
    return leave;
}

void TForm1::N3Click() {
    runs_.N3Click(tutor::kGeneralTestPath);
}

void TForm1::StartTopic(const tutor::TopicVariant& variant) {
    runs_.LoadTasks(variant.testName, variant.path, variant.conceptTopic);
}

void TForm1::N11Click() {
    StartTopic(tutor::kTopicVariants[0]);
}

void TForm1::N21Click() {
    StartTopic(tutor::kTopicVariants[1]);
}

void TForm1::N12Click() {
    StartTopic(tutor::kTopicVariants[2]);
}

void TForm1::N22Click() {
    StartTopic(tutor::kTopicVariants[3]);
}

void TForm1::Timer1Timer() {
    runs_.Timer1Timer();
}

void TForm1::Timer2Timer() {
    runs_.Timer2Timer();
}

void TForm1::FormClose() {
    // The splash is the principal window, so closing this one must end the
    // program itself.
    QCoreApplication::exit(0);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!MayLeaveTest()) {
        event->ignore();
        return;
    }
    appkit::guarded([this] { FormClose(); });
    event->accept();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // A number key chooses the option of that number as a click would.
    const int number = appkit::optionNumber(*event);
    QRadioButton* button = number > 0 ? OptionButtons[number] : nullptr;
    if (button && !button->isHidden()) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    appkit::placeWhenRestored(this, event, {kRestoredLeft, kRestoredTop}, restoredSize_);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (watched == scroll_->viewport()) {
        if (event->type() == QEvent::Resize) {
            Image1->setGeometry(scroll_->viewport()->rect());
            progress_->place();
            fitClientArea();
        }
    } else if (watched->parent() == client_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
                fitClientArea();
                break;
            default:
                break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::fitClientArea() {
    // The client area scrolls: it grows to hold every visible control. The
    // scroll bars are laid out at once, so the client width the runs read
    // next is already the one on screen.
    if (fitting_) {
        refit_ = true;
        return;
    }
    fitting_ = true;
    for (int round = 0; round < 4; ++round) {
        refit_ = false;
        QSize extent = scroll_->viewport()->size();
        for (QObject* child : client_->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || w->isHidden()) continue;
            const QRect g = w->geometry();
            extent = extent.expandedTo(QSize(g.x() + g.width(), g.y() + g.height()));
        }
        // Where the controls scroll already, room to scroll the last of
        // them clear of the progress line; where they do not, none, so no
        // scroll bar comes and no text moves.
        if (!progress_->isHidden() && extent.height() > scroll_->viewport()->height())
            extent.rheight() += ProgressLine::lineHeight();
        if (client_->size() != extent) {
            client_->resize(extent);
            QEvent layout(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(scroll_, &layout);
        }
        if (!refit_) break;
    }
    fitting_ = false;
}
