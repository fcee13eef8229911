#pragma once
// Screenshots of the CSV import windows (animal register, plots, register of practices) on
// the sample files of data/samples, each loaded and with its review before the data are
// replaced (nothing is written).
#include <QString>
#include <functional>

class QWidget;
namespace kes {
class TDM;
}

void shootImports(kes::TDM &dm, QWidget *mainWindow, const QString &out, const std::function<void()> &settle);
