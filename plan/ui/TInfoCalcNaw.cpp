/*
 * Shows the animal-type catalogue in one grid. Each row is a type with its group name, conversion
 * factors and, for each housing system, the yearly production and nitrogen content. The group name
 * comes from a lookup field added to the type dataset. A paint rule marks each system's cells as
 * not applicable from that system's flag in the same row. All columns start read-only, and the
 * Open action, reached from the context menu or its shortcut, makes every column editable except
 * the group name.
 */
#include "TInfoCalcNaw.h"

#include "DataModule.h"
#include "GridColumns.h"
#include "UiErrors.h"
#include "widgets/DBGrid.h"
#include "widgets/GridView.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace kes::ui {

namespace {
// A housing system's cells apply only to types whose flag is set.
PaintRule usedWhen(const char *flag)
{
    // The rule copies the flag's field name and marks the cell when that flag is null or zero. For
    // example, G_c = 0 marks both deep-litter cells of the row, while G_c = 1 leaves them usable.
    const QString f = QLatin1String(flag);
    return [f](const Dataset &ds, int row, CellStyle &s) {
        const QVariant v = ds.valueAt(row, f);
        if (v.isNull() || v.toInt() == 0)
            s.notApplicable = true;
    };
}
} // namespace

TInfoCalcNaw::TInfoCalcNaw(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("InfoCalcNaw"));
    setWindowTitle(QStringLiteral("Katalog współczynników do obliczania nawozów naturalnych"));
    resize(1200, 600);
    Dataset *types = dm.t_type_animal;
    // The lookup is added only when the type dataset lacks it. The dataset belongs to the data
    // module and outlives the dialog, so a second dialog would otherwise add the lookup again.
    if (!types->lookup(QStringLiteral("group_animal_name")))
        types->addLookup({QStringLiteral("group_animal_name"), QStringLiteral("id_group_animal"), dm.t_group_animal,
                          QStringLiteral("id"), QStringLiteral("name")});
    // Each dataset is opened only when closed, so one that is already open is left as it is.
    if (!dm.t_group_animal->isOpen())
        dm.t_group_animal->open();
    if (!types->isOpen())
        types->open();

    // Every housing-system column gets a three-decimal format and the paint rule of its system's
    // flag.
    auto system = [](const char *field, const QString &title, const char *flag) {
        GridColumn c = col(QLatin1String(field), title, QStringLiteral("#0.###"), 90);
        c.paint = usedWhen(flag);
        return c;
    };
    QList<GridColumn> cols{
        col(QStringLiteral("group_animal_name"), QStringLiteral("Grupa zwierząt"), {}, 160),
        col(QStringLiteral("name"), QStringLiteral("Rodzaj zwierząt"), {}, 260),
        col(QStringLiteral("coef_DJP"), QStringLiteral("Wsp. przelicznia na DJP"), QStringLiteral("#0.####"), 90),
        col(QStringLiteral("war_kon"), QStringLiteral("Wartość współczynnika odliczania koncentracji"), QStringLiteral("#0.###"), 110),
        col(QStringLiteral("time_p"), QStringLiteral("Ilość miesięcy przeby wania"), QStringLiteral("#0.##"), 80),
        system("gl_ob_prod_sz", QStringLiteral("Głęboka ściółka|obornik t/szt./rok"), "G_c"),
        system("gl_ob_zaw", QStringLiteral("Głęboka ściółka|kg N/t"), "G_c"),
        system("pl_ob_prod_sz", QStringLiteral("Płytka ściółka|obornik t/szt./rok"), "P_c"),
        system("pl_ob_zaw", QStringLiteral("Płytka ściółka|kg N/t"), "P_c"),
        system("pl_ob_g_prod_sz", QStringLiteral("Płytka ściółka|gnojówka m3/szt./rok"), "P_c"),
        system("pl_ob_g_zaw", QStringLiteral("Płytka ściółka|kg N/m3"), "P_c"),
        system("bz_gpo_sz", QStringLiteral("Bezściółkowo|gnojowica, pomiot m3 lub t/szt./rok"), "Bz_c"),
        system("bz_gpo_zaw", QStringLiteral("Bezściółkowo|kg N/m3 lub t"), "Bz_c"),
        system("So_od_prod_sz", QStringLiteral("System otwarty|odchody t/szt./rok"), "So_c"),
        system("So_od_zaw", QStringLiteral("System otwarty|kg N/m3 lub t"), "So_c"),
        hiddenCol(QStringLiteral("G_c")),
        hiddenCol(QStringLiteral("P_c")),
        hiddenCol(QStringLiteral("Bz_c"))};
    // Every column starts read-only; only Open1Click lifts this.
    for (GridColumn &c : cols)
        c.readOnly = true;
    DBGridEh1 = new kes::DBGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1_calc_naw"));
    DBGridEh1->setDataset(types, cols);
    // The group and type names stay in view while the coefficient columns scroll sideways.
    DBGridEh1->setFrozenColumns(2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);

    auto *menu = new QMenu(this);
    Open1 = menu->addAction(QStringLiteral("Open"));
    Open1->setObjectName(QStringLiteral("Open1"));
    Open1->setShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace));
    Open1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the dialog makes its shortcut work while focus is anywhere inside the
    // dialog, not only while the menu is open.
    addAction(Open1);
    connect(Open1, &QAction::triggered, this, [this] {
        try {
            Open1Click();
        } catch (const std::exception &e) {
            showUiError(e);
        }
    });
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) { menu->popup(DBGridEh1->mapToGlobal(pos)); });
    // The grid's inner view receives right clicks on the cells itself, so it gets the same menu,
    // placed from its own coordinates.
    for (QWidget *w : {static_cast<QWidget *>(DBGridEh1->view())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [w, menu](const QPoint &pos) { menu->popup(w->mapToGlobal(pos)); });
    }
}

void TInfoCalcNaw::Open1Click()
{
    DBGridEh1->setReadOnly(false);
    bool first = true;
    for (const QString &field : {QStringLiteral("group_animal_name"), QStringLiteral("name"), QStringLiteral("coef_DJP"),
                                 QStringLiteral("war_kon"), QStringLiteral("time_p"), QStringLiteral("gl_ob_prod_sz"),
                                 QStringLiteral("gl_ob_zaw"), QStringLiteral("pl_ob_prod_sz"), QStringLiteral("pl_ob_zaw"),
                                 QStringLiteral("pl_ob_g_prod_sz"), QStringLiteral("pl_ob_g_zaw"), QStringLiteral("bz_gpo_sz"),
                                 QStringLiteral("bz_gpo_zaw"), QStringLiteral("So_od_prod_sz"), QStringLiteral("So_od_zaw")}) {
        // Only the first field in the list, the looked-up group name, stays read-only; every other
        // column becomes editable.
        DBGridEh1->setColumnReadOnly(field, first);
        first = false;
    }
}

void TInfoCalcNaw::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time the dialog is shown, the type list starts again at its first record.
    if (m_dm.t_type_animal->isOpen())
        m_dm.t_type_animal->first();
}

void TInfoCalcNaw::done(int result)
{
    // A cell still being edited is stored; an untouched new row is dropped.
    try {
        // If ending the edit fails, the error is shown and the dialog still closes.
        m_dm.t_type_animal->checkBrowseMode();
    } catch (const std::exception &e) {
        showUiError(e);
    }
    QDialog::done(result);
}

} // namespace kes::ui
