#pragma once
// A failure while a grid or a control hands a value to its dataset (a number that does
// not convert, a statement the database refuses) cannot leave the event handler that
// saw it. It is shown in the general error box of the messages installed here: the
// program's at start, a scripted one in tests. With none installed it is logged.
#include <exception>

namespace kes {

class Messages;

void setUiMessages(Messages *messages);
Messages *uiMessages();
void showUiError(const std::exception &e);

} // namespace kes
