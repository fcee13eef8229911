#pragma once
// The record navigator of a page's tool bar: buttons that move through one dataset, save
// or cancel its edit and read it again. Every button acts only while the dataset is open,
// and an error of the dataset is shown to the user, never passed on to the event loop.
#include <QHash>
#include <QList>
#include <functional>

class QToolButton;
class QWidget;

namespace kes {

class Dataset;

enum class NavButton { First, Prior, Next, Last, Edit, Post, Cancel, Refresh };

// Creates the chosen buttons, in the order given, as children of `parent` (object names
// nav_first, nav_prior, nav_next, nav_last, nav_edit, nav_post, nav_cancel, nav_refresh);
// the caller places them. A command in `instead` replaces a button's own action, e.g. an
// edit that opens the entry's dialog.
QList<QToolButton *> navigatorButtons(QWidget *parent, Dataset *dataset, const QList<NavButton> &buttons,
                                      const QHash<NavButton, std::function<void()>> &instead = {});

// The usual set: moving, saving, cancelling and reading again, with or without the edit button.
QList<NavButton> navigatorWithEdit();
QList<NavButton> navigatorWithoutEdit();

} // namespace kes
