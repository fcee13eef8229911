/*
 * Sends errors raised while controls and grids hand values to datasets to one process-wide
 * Messages object, or to a log when none is installed. A failed conversion of typed text gets a
 * Polish sentence. postPendingEdits flushes the focused editor and the open datasets before a bulk
 * command.
 */
#include "UiErrors.h"

#include "Messages.h"
#include "db/Dataset.h"
#include "db/Errors.h"

#include <QApplication>
#include <QWidget>

namespace kes {

namespace {
// A function-local static: null until setUiMessages is called, and shared by every caller.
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

QString inputErrorText(const std::exception &e, const Dataset *dataset, const QString &field, const QVariant &typed)
{
    const auto *error = dynamic_cast<const Error *>(&e);
    const QString own = error ? error->message() : QString::fromUtf8(e.what());
    // Only a ConvertError for string input to a field the dataset has is reworded; every other
    // failure keeps the exception's own message.
    if (!dynamic_cast<const ConvertError *>(&e) || !dataset || typed.typeId() != QMetaType::QString || !dataset->hasField(field))
        return own;
    const QString text = typed.toString().trimmed();
    switch (dataset->fieldType(field)) {
    case Dataset::FieldType::Integer:
        return QStringLiteral("Wartość \u201E%1\u201D nie jest poprawną liczbą całkowitą.").arg(text);
    case Dataset::FieldType::Float:
        return QStringLiteral("Wartość \u201E%1\u201D nie jest poprawną liczbą.").arg(text);
    default:
        return own;
    }
}

void showInputError(const std::exception &e, const Dataset *dataset, const QString &field, const QVariant &typed)
{
    if (installed()) {
        installed()->error(inputErrorText(e, dataset, field, typed));
        return;
    }
    LogMessages().error(describeException(e));
}

void postPendingEdits(std::initializer_list<Dataset *> datasets)
{
    // A cell editor or a bound control hands its text over when it loses the focus.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // Runs after the focus is cleared, so the text the editor handed over on losing the focus is
    // among what gets posted.
    for (Dataset *d : datasets)
        if (d && d->isOpen())
            d->checkBrowseMode();
}

} // namespace kes
