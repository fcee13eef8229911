// Start-up: one running copy, fixed regional formats, the data module, the main window
// (whose creation runs the migrations and opens the datasets), the hidden find dialog.
#include "Backup.h"
#include "BoxMessages.h"
#include "ClientDialogs.h"
#include "DataModule.h"
#include "MainForm.h"
#include "SingleInstance.h"
#include "db/Errors.h"
#include "widgets/UiErrors.h"

#include "Wiring.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kes::ui::BoxMessages messages;

    kes::SingleInstance instance(QStringLiteral("Kestrolan"));
    if (!instance.acquire()) {
        messages.information(QStringLiteral("Program jest już uruchomiony. Bądź ostrożny!"));
        return 0;
    }

    // Dates are "dd.mm.yyyy" whatever the system says.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QApplication::setApplicationName(QStringLiteral("Kestrolan"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrolan"));
    kes::setUiMessages(&messages);

    std::unique_ptr<kes::TDM> dm;
    try {
        dm = std::make_unique<kes::TDM>(messages);
    } catch (const std::exception &e) {
        // A missing, foreign or damaged database, or a wrong password: nothing is created.
        messages.error(QString::fromUtf8(e.what()));
        return 1;
    }

    kes::ui::TMainForm mainForm(*dm);
    messages.setParentWindow(&mainForm);
    kes::ui::wireSubsystems(mainForm);
    mainForm.FormCreate();
    kes::Backup::daily(*dm); // once a day, at the first start of the day
    mainForm.showMaximized();
    mainForm.FindClient = new kes::ui::TFindClient(*dm, &mainForm);
    const int rc = app.exec();
    kes::setUiMessages(nullptr);
    return rc;
}
