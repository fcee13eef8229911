#pragma once
// Qt's own file dialog (the one shown where the desktop offers none) writes the sizes and
// dates of files in the operating system's locale: on a machine set to English or to the
// bare C locale the otherwise Polish dialog shows "768 bytes" and "13 Dec". The dialogs here
// show them in the program's locale (Polish), with columns wide enough for the Polish texts.
// A native dialog of the desktop is left as it is.
#include <QString>

class QFileDialog;
class QWidget;

namespace kes {

// Gives `dialog` the program's sizes and dates and room for them.
void showPolishFileDetails(QFileDialog &dialog);

// The open-file and save-file dialogs; an empty text when the user cancelled. `proposed` is
// the folder, or a file to select in it.
QString openFileName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter);
QString saveFileName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter);

} // namespace kes
