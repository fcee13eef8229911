#include "UiErrors.h"

#include "Messages.h"
#include "db/Errors.h"

namespace kes {

namespace {
Messages *&installed()
{
    static Messages *messages = nullptr;
    return messages;
}
} // namespace

void setUiMessages(Messages *messages) { installed() = messages; }

Messages *uiMessages() { return installed(); }

void showUiError(const std::exception &e)
{
    const auto *error = dynamic_cast<const Error *>(&e);
    const QString text = error ? error->message() : QString::fromUtf8(e.what());
    if (installed()) {
        installed()->error(text);
        return;
    }
    LogMessages().error(describeException(e));
}

} // namespace kes
