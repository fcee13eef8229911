#pragma once
// Screenshots of the group changes of plots and register entries on a sample farm of its
// own (eight plots, two of them without a crop, natural and mineral applications).
#include <QString>
#include <functional>

class QWidget;
namespace kes {
class TDM;
}

void shootGroupChanges(kes::TDM &dm, QWidget *mainWindow, const QString &out, const QString &size,
                       const std::function<void()> &settle);
