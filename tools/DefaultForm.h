#pragma once

#include <QCoreApplication>
#include <QPointer>

namespace pixmoor {

// The one instance of a form that stays loaded while hidden: made and loaded (Form_Load) on
// first use, unloaded (hidden, then destroyed from the event loop) on request.
template <class Form>
class DefaultForm {
public:
    static Form& instance() {
        if (!slot()) {
            slot() = new Form;
            slot()->Form_Load();
        }
        return *slot();
    }
    static bool loaded() { return !slot().isNull(); }
    static void unload() {
        if (!slot())
            return;
        slot()->hide();
        slot()->deleteLater();
        slot() = nullptr;
    }

private:
    static QPointer<Form>& slot() {
        static QPointer<Form> form;
        return form;
    }
};

}  // namespace pixmoor
