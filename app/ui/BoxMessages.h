#pragma once
#include "Messages.h"

#include <QPointer>
#include <QWidget>

namespace kes::ui {

// Message boxes of the program. With KESTROLAN_MESSAGES=stdout in the environment the texts
// go to standard output and questions are answered Yes (scripted runs, screenshots).
class BoxMessages : public kes::Messages
{
public:
    void information(const QString &text) override;
    bool confirm(const QString &text) override;
    void error(const QString &text) override;
    void setParentWindow(QWidget *w) { m_parent = w; }

    // Lines of a text a box shows at most; a longer text shows whole under the details.
    static constexpr int ShownLines = 12;

private:
    QPointer<QWidget> m_parent;
};

} // namespace kes::ui
