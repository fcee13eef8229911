#pragma once
// The application object of the program's processes: a failure that no command caught is
// shown in the general error box at the event loop, and the program goes on.
#include <QApplication>

namespace kes::ui {

class KestrolanApplication : public QApplication
{
public:
    KestrolanApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace kes::ui
