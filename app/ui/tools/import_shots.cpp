#include "import_shots.h"

#include "DataModule.h"
#include "ImportReviewDialog.h"

#ifdef HAVE_KESTROLAN_HERD_UI
#include "TReadCSV_ob.h"
#endif

#include <QDir>
#include <cstdio>

namespace {
QString sample(const char *name)
{
    return QDir(QStringLiteral(KESTROLAN_SOURCE_DATA_DIR "/samples")).filePath(QString::fromUtf8(name));
}

void save(QWidget *w, const QString &out, const char *name)
{
    const QString file = QDir(out).filePath(QString::fromLatin1(name));
    w->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}
} // namespace

void shootImports(kes::TDM &dm, QWidget *mainWindow, const QString &out, const std::function<void()> &settle)
{
    // The sample files are of farm 123456789, farming year 2024.
    kes::Database &db = dm.db();
    const QVariant year = db.scalar(QStringLiteral("select id from t_year where year = '2024'"));
    db.exec(QStringLiteral("insert into t_info (code_firm, name_firm, id_year) values ('123456789', 'GOSPODARSTWO PRÓBNE IMPORTU', ?)"),
            {year});
    const qint64 client = db.lastInsertId();
    db.exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_na_pocz, stan_sr) values (?, ?, 3, 30, 30)"),
            {client, year});
#ifdef HAVE_KESTROLAN_HERD_UI
    {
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
    (void)mainWindow;
}
