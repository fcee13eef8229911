/*
 * Every event delivery runs inside a try block, so an exception escaping a handler goes to
 * showUiError and the delivery returns false.
 */
#include "Startup.h"

#include "widgets/UiErrors.h"

#include <stdexcept>

namespace kes::ui {

KestrolanApplication::KestrolanApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool KestrolanApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showUiError(e);
    } catch (...) {
        showUiError(std::runtime_error("Nieznany błąd."));
    }
    return false;
}

} // namespace kes::ui
