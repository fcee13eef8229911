#pragma once
// A failure while a grid or a control hands a value to its dataset (a number that does
// not convert, a statement the database refuses) cannot leave the event handler that
// saw it. It is shown in the general error box of the messages installed here: the
// program's at start, a scripted one in tests. With none installed it is logged.
#include <QString>
#include <QVariant>
#include <exception>
#include <initializer_list>

namespace kes {

class Dataset;
class Messages;

void setUiMessages(Messages *messages);
Messages *uiMessages();
void showUiError(const std::exception &e);

// The message for a value typed into a control bound to `field` that the field refused: a
// text that is not a number gets a Polish sentence naming the text; other failures keep
// their own message.
QString inputErrorText(const std::exception &e, const Dataset *dataset, const QString &field, const QVariant &typed);
void showInputError(const std::exception &e, const Dataset *dataset, const QString &field, const QVariant &typed);

// Before a command that reads or replaces stored rows (an import): the text being typed in
// the focused control or grid cell goes into its dataset, and the given open datasets post
// what they hold unsaved. Otherwise the edit would be posted after the command, onto a row
// it removed, or as a new row among those it wrote. Throws as a post does.
void postPendingEdits(std::initializer_list<Dataset *> datasets);

} // namespace kes
