/*
 * Drives the CSV import windows to save screenshots of them. It first seeds one client with a
 * year's plots, a herd line and natural fertilisers. It then opens each import window on a sample
 * file and presses its read or load buttons, grabbing the window after the caller's settle
 * callback has let events run. Review dialogs are shot through shootReview: its callback is set as
 * the window's confirmReview before b_loadClick, so the dialog is grabbed and then answered false.
 * Every save writes a PNG into the output folder and prints its path, and the animal register part
 * exists only with HAVE_KESTROLAN_HERD_UI.
 */
#include "import_shots.h"

#include "DataModule.h"
#include "ImportReviewDialog.h"
#include "TReadCSV.h"
#include "TReadCSV_pr.h"

#ifdef HAVE_KESTROLAN_HERD_UI
#include "TReadCSV_ob.h"
#endif

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QLineEdit>
#include <cstdio>

namespace {
// Resolves a sample name against the samples folder under the data directory fixed at build time.
QString sample(const char *name)
{
    return QDir(QStringLiteral(KESTROLAN_SOURCE_DATA_DIR "/samples")).filePath(QString::fromUtf8(name));
}

// Grabs the widget as currently painted, saves it under the given name in the output folder and
// echoes the path, so standard output lists every shot taken.
void save(QWidget *w, const QString &out, const char *name)
{
    const QString file = QDir(out).filePath(QString::fromLatin1(name));
    w->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}
// The review an import shows before it writes, saved and then declined: nothing is written.
std::function<bool(const kes::plan::ImportReviewData &)> shootReview(QWidget *parent, const QString &out, const char *name,
                                                                     const std::function<void()> &settle)
{
    // Captures parent, out, name and settle by copy, so the callback still works after shootReview
    // returns. The dialog is shown without exec, settled, grabbed and destroyed when the lambda
    // returns.
    return [=](const kes::plan::ImportReviewData &data) {
        kes::ui::ImportReviewDialog review(data, parent);
        review.show();
        settle();
        save(&review, out, name);
        return false;
    };
}
} // namespace

void shootImports(kes::TDM &dm, QWidget *mainWindow, const QString &out, const std::function<void()> &settle)
{
    // The sample files are of farm 123456789, farming year 2024.
    kes::Database &db = dm.db();
    // The year id is looked up once and bound into every row seeded below, so all of them share
    // one client and year.
    const QVariant year = db.scalar(QStringLiteral("select id from t_year where year = '2024'"));
    db.exec(QStringLiteral("insert into t_info (code_firm, name_firm, id_year) values ('123456789', 'GOSPODARSTWO PRÓBNE IMPORTU', ?)"),
            {year});
    // lastInsertId is read straight after the client insert; every later row is tied to this
    // client through it.
    const qint64 client = db.lastInsertId();
    // One herd line whose opening and average stock are equal, present before any import window
    // opens.
    db.exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_na_pocz, stan_sr) values (?, ?, 3, 30, 30)"),
            {client, year});
#ifdef HAVE_KESTROLAN_HERD_UI
    {
        // The animal register window reads and loads the sample itself. Its review is built from
        // reviewData() and shot directly, not through confirmReview.
        kes::herd::TReadCSV_ob w(dm, client, mainWindow);
        w.chooseFile(sample("123456789_rejestr_zwierzat_2024.csv"));
        w.show();
        w.b_loadClick();
        settle();
        save(&w, out, "import-animal-register.png");
        kes::ui::ImportReviewDialog review(w.reviewData(), &w);
        review.show();
        settle();
        save(&review, out, "import-animal-register-review.png");
    }
#endif

    // Plots of the year before the import (a re-import replaces A to E and removes K) and
    // the farm's natural fertilisers that the register import assigns.
    for (const char *plot : {"A", "B", "C", "D", "E", "K"})
        db.exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, pow_h) values (?, ?, ?, 2.5)"),
                {client, year, QString::fromLatin1(plot)});
    db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, saldo, id_group_ob_przed, id_natural_fert, id_info, "
                           "id_year) values (1100003, 'Obornik bydlęcy', 420, 420, 3, 11, ?, ?), "
                           "(1400003, 'Gnojowica bydlęca', 1150, 1150, 4, 14, ?, ?)"),
            {client, year, client, year});
    {
        // b_readClick fills the window for the first shot. The review callback is set only after
        // that shot and before b_loadClick.
        kes::ui::TReadCSV w(dm, client, mainWindow);
        w.chooseFile(sample("123456789_wnioski_2024.csv"));
        w.show();
        w.b_readClick();
        settle();
        save(&w, out, "import-plots.png");
        w.confirmReview = shootReview(&w, out, "import-plots-review.png", settle);
        w.b_loadClick();
    }
    {
        kes::ui::TReadCSV_pr w(dm, client, mainWindow);
        w.show();
        // "Wybierz plik": the open-file dialog with its filter, closed without a choice.
        QTimer::singleShot(0, [&] {
            // Queued on a zero timer before b_fileClick, which opens a modal dialog, so the timer
            // fires inside that dialog's event loop where it is the active modal widget. If no
            // file dialog is modal there, the lambda does nothing.
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->setDirectory(sample(""));
            settle();
            save(dialog, out, "import-register-file.png");
            // reject is invoked by name through the meta-object, so the dialog closes without a
            // choice and b_fileClick returns.
            QMetaObject::invokeMethod(dialog, "reject");
        });
        w.b_fileClick();
        // The sample is chosen directly, because the file dialog was closed empty.
        w.chooseFile(sample("prak_2024_123456789.csv"));
        // Slurry at 25 m3/ha on the first two rows; the rest still to be assigned.
        w.selectRows({0, 1});
        w.cb_naw->setCurrentIndex(0);
        w.Edit_col->setText(QStringLiteral("25"));
        // The fertiliser, dose and add act on rows 0 and 1 while they are selected. Row 2 is then
        // selected alone, so the shot shows a row still waiting for a fertiliser.
        w.b_addClick();
        w.selectRows({2});
        settle();
        save(&w, out, "import-register.png");
        w.confirmReview = shootReview(&w, out, "import-register-review.png", settle);
        w.b_loadClick();
    }
}
