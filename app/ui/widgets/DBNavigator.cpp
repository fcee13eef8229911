/*
 * Builds record navigator tool buttons from a per-button description. navOf maps each NavButton to
 * an object name, caption, tool tip and dataset action. navigatorButtons turns every requested
 * entry into a QToolButton whose click runs either the caller's replacement command or that
 * action, guarded by isOpen. Exceptions from either are caught inside the click handler and shown
 * with showUiError. navigatorWithEdit and navigatorWithoutEdit give the standard eight- and
 * seven-button sets.
 */
#include "DBNavigator.h"

#include "UiErrors.h"
#include "db/Dataset.h"

#include <QToolButton>

namespace kes {

namespace {

struct Nav
{
    const char *name;
    const char *caption;
    const char *hint;
    // The actions are captureless lambdas, so they convert to this plain function pointer.
    void (*act)(Dataset &);
};

Nav navOf(NavButton b)
{
    switch (b) {
    case NavButton::First: return {"nav_first", "|◀", "Pierwszy", [](Dataset &d) { d.first(); }};
    case NavButton::Prior: return {"nav_prior", "◀", "Poprzedni", [](Dataset &d) { d.prior(); }};
    case NavButton::Next: return {"nav_next", "▶", "Następny", [](Dataset &d) { d.next(); }};
    case NavButton::Last: return {"nav_last", "▶|", "Ostatni", [](Dataset &d) { d.last(); }};
    case NavButton::Edit:
        return {"nav_edit", "✎", "Edytuj", [](Dataset &d) {
                    // On an empty dataset, Edit does nothing.
                    if (!d.isEmpty())
                        d.edit();
                }};
    case NavButton::Post: return {"nav_post", "✔", "Zapisz", [](Dataset &d) { d.post(); }};
    case NavButton::Cancel: return {"nav_cancel", "✖", "Anuluj", [](Dataset &d) { d.cancel(); }};
    case NavButton::Refresh: return {"nav_refresh", "↻", "Odśwież", [](Dataset &d) { d.refresh(); }};
    }
    return {"", "", "", nullptr};
}

} // namespace

QList<QToolButton *> navigatorButtons(QWidget *parent, Dataset *dataset, const QList<NavButton> &buttons,
                                      const QHash<NavButton, std::function<void()>> &instead)
{
    QList<QToolButton *> made;
    for (NavButton which : buttons) {
        const Nav n = navOf(which);
        auto *b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(n.name));
        b->setText(QString::fromUtf8(n.caption));
        b->setToolTip(QString::fromUtf8(n.hint));
        b->setAutoRaise(true);
        // QHash::value gives an empty std::function for a button without a replacement, so the
        // default action is used then.
        std::function<void()> command = instead.value(which);
        if (!command) {
            const auto act = n.act;
            // isOpen is checked at each click, not when the button is made; a replacement command
            // gets no such check.
            command = [dataset, act] {
                if (dataset->isOpen())
                    act(*dataset);
            };
        }
        // With the button as context object, the connection ends when the button is destroyed.
        QObject::connect(b, &QToolButton::clicked, b, [command] {
            try {
                command();
            } catch (const std::exception &e) {
                showUiError(e);
            }
        });
        made << b;
    }
    return made;
}

QList<NavButton> navigatorWithEdit()
{
    return {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
            NavButton::Edit,  NavButton::Post,  NavButton::Cancel, NavButton::Refresh};
}

QList<NavButton> navigatorWithoutEdit()
{
    QList<NavButton> all = navigatorWithEdit();
    // Edit appears once in the full set, so removeOne leaves the other seven in the same order.
    all.removeOne(NavButton::Edit);
    return all;
}

} // namespace kes
