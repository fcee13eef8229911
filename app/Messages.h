#pragma once
// Every question and message to the user goes through this interface, so the core
// and the tests need no screen. The program installs a message-box implementation;
// tests install a scripted one.
#include <QString>

namespace kes {

class Messages
{
public:
    virtual ~Messages() = default;
    // Information box with OK.
    virtual void information(const QString &text) = 0;
    // Confirmation with Yes and No; true for Yes.
    virtual bool confirm(const QString &text) = 0;
    // The general error box.
    virtual void error(const QString &text) = 0;
};

// Writes to the log only; used where no user interface exists (command-line tools).
class LogMessages : public Messages
{
public:
    void information(const QString &text) override;
    bool confirm(const QString &text) override;
    void error(const QString &text) override;
};

} // namespace kes
