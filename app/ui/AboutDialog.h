#pragma once
#include <QDialog>

namespace kes::ui {

// "O programie": logo, program line, support address (opened by the desktop's default action)
// and the program version (major.minor.release).
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    static QString GetBuildInfoAsString();
    // The support address: [About] Support of Options.ini when it is a web address (http or
    // https), otherwise the program's own.
    static QString supportAddress();
    // Hands `link` to the desktop's opener when it is the program's own address or a web
    // address; anything else (file:, a program's scheme) is refused. True when opened.
    static bool openSupport(const QString &link);
};

} // namespace kes::ui
