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
    static QString supportAddress();
};

} // namespace kes::ui
