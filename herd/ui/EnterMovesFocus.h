#pragma once
// Enter in an entry dialog moves the focus to the next control, the key itself being
// swallowed; a value typed into a bound edit or a type typed into a drop-down is handed
// to its field first.
#include <QObject>

class QWidget;

namespace kes::herd {

class EnterMovesFocus : public QObject
{
    Q_OBJECT
public:
    // Watches every child of `window` that can take the focus.
    static void install(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace kes::herd
