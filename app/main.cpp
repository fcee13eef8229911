/*
 * Starts the desktop program: builds the data module with message boxes as its way of reporting,
 * then updates the database, opens the fertiliser lists and connects the tables. A failure while
 * building the data module is shown and ends with exit code 1; a failure in the later steps is
 * shown, and main still returns 0.
 */
#include "DataModule.h"
#include "Messages.h"
#include "Update_DB.h"
#include "db/Errors.h"

#include <QApplication>
#include <QMessageBox>

namespace {
class BoxMessages : public kes::Messages
{
public:
    void information(const QString &text) override { QMessageBox::information(nullptr, QStringLiteral("Kestrolan"), text); }
    bool confirm(const QString &text) override
    {
        // Only the Yes button counts as confirmation; closing the box or choosing No gives false.
        return QMessageBox::question(nullptr, QStringLiteral("Kestrolan"), text) == QMessageBox::Yes;
    }
    void error(const QString &text) override { QMessageBox::critical(nullptr, QStringLiteral("Kestrolan"), text); }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BoxMessages messages;
    std::unique_ptr<kes::TDM> dm;
    try {
        dm = std::make_unique<kes::TDM>(messages);
    } catch (const std::exception &e) {
        messages.error(QString::fromUtf8(e.what()));
        return 1;
    }
    try {
        kes::Update_data_DB(*dm);
        dm->openFertiliserLists();
        dm->connect_table();
    } catch (const std::exception &e) {
        messages.error(QString::fromUtf8(e.what()));
    }
    return 0;
}
