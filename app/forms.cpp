#include "app/forms.h"

#include <QApplication>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"

namespace {

template <typename Form>
void create(Form*& global, const std::function<void(QWidget*)>& created) {
    global = new Form;
    if (created) created(global);
}

template <typename Form>
void destroy(Form*& global) {
    delete global;
    global = nullptr;
}

}  // namespace

void CreateForms(const std::function<void(QWidget*)>& created) {
    // Windows end the program only through their own close handlers: the
    // about and theory windows merely hide when closed.
    QApplication::setQuitOnLastWindowClosed(false);
    create(AboutBox, created);
    create(Form3, created);
    create(Form1, created);
    create(Form4, created);
    create(Form5, created);
}

int RunForms() {
    AboutBox->show();
    return QApplication::exec();
}

void FreeForms() {
    destroy(Form5);
    destroy(Form4);
    destroy(Form1);
    destroy(Form3);
    destroy(AboutBox);
}
