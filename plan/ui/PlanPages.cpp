#include "PlanPages.h"

#include "DataModule.h"
#include "GridColumns.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace kes::ui {

namespace {
bool greater(const QVariant &v, double limit)
{
    // An empty value never passes a greater-than test.
    return v.isValid() && !v.isNull() && v.toDouble() > limit;
}

void boldWarning(CellStyle &s)
{
    s.bold = true;
    s.color = GridColors::warning;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

TPlanPage::TPlanPage(kes::TDM &dm, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlanPage"));
    DBGrid_pn = new kes::DBGrid(this);
    DBGrid_pn->setObjectName(QStringLiteral("DBGrid_pn"));
    GridColumn rol = col(QStringLiteral("rol_dz"), QStringLiteral("Ozn. działki rolnej"), {}, 80);
    rol.bold = true;
    rol.alignment = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> cols{rol,
                           col(QStringLiteral("nom_dz"), QStringLiteral("Num. dz. ewidencyjnych"), {}, 140),
                           sumCol(QStringLiteral("pow_h_real"), QStringLiteral("Pow. działki rolne (ha)")),
                           sumCol(QStringLiteral("pow_h"), QStringLiteral("Pow., na której zastosowano nawóz")),
                           col(QStringLiteral("uprawa_file"), QStringLiteral("Zasiew rzeczywisty"), {}, 140),
                           col(QStringLiteral("uprawa"), QStringLiteral("Zasiew z listy rozporządzenia"), {}, 180),
                           col(QStringLiteral("plon_t"), QStringLiteral("Planowany plon rośliny (t/ha)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("type_plant"), QStringLiteral("Rodzaj rośliny")),
                           col(QStringLiteral("Zaw_K2O"), QStringLiteral("Zawartość|K2O")),
                           col(QStringLiteral("Zaw_P2O5"), QStringLiteral("Zawartość|P2O5")),
                           col(QStringLiteral("Zaw_Mg"), QStringLiteral("Zawartość|Mg")),
                           col(QStringLiteral("Kwas_pH"), QStringLiteral("Kwasowość (pH)")),
                           col(QStringLiteral("kat_gleby"), QStringLiteral("Kategoria gleby")),
                           col(QStringLiteral("rod_przed"), QStringLiteral("Przedplon|rodzaj")),
                           col(QStringLiteral("ob_przed"), QStringLiteral("Przedplon|obornik")),
                           sumCol(QStringLiteral("col_tn_przed"), QStringLiteral("Przedplon|dawka obornika (t/ha)"))};
    for (const char *hidden : {"il_naw_mineral", "Field_1", "Field_2", "Field_3", "Field_4", "Field_5", "Field_6", "Field_7",
                               "N_bilans", "P2O5_t", "K2O_t", "MgO_t", "CaO_t", "pobranie_plon_kg", "zap_n_pokr", "dawka_naw_min",
                               "all_naw_doz"})
        cols << hiddenCol(QLatin1String(hidden));
    GridColumn ilMin = sumCol(QStringLiteral("il_naw_min"), QStringLiteral("il_naw_min"));
    ilMin.visible = false;
    cols << ilMin;
    DBGrid_pn->setDataset(dm.t_plan_nawozovy, cols);
    DBGrid_pn->setReadOnly(true);
    DBGrid_pn->setRowSelect(true);
    DBGrid_pn->setFrozenColumns(4);
    DBGrid_pn->setSearchPanel(true);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(DBGrid_pn);
}

RegisterGrids buildRegisterPage(kes::TDM &dm, QWidget *Panel3, QWidget *Panel4, QWidget *Panel5, QWidget *besidePanel10)
{
    RegisterGrids g;
    g.DBGrid_rn = new kes::DBGrid(Panel3);
    g.DBGrid_rn->setObjectName(QStringLiteral("DBGrid_rn"));
    GridColumn rol = col(QStringLiteral("rol_dz"), QStringLiteral("Ozn. działki rolnej"), {}, 80);
    rol.paint = [](const Dataset &, int, CellStyle &s) { s.text.prepend(QLatin1Char(' ')); };
    GridColumn crop = col(QStringLiteral("uprawa"), QStringLiteral("Zasiew z listy rozporządzenia"), {}, 180);
    crop.paint = [](const Dataset &ds, int row, CellStyle &s) {
        const QVariant f6 = ds.valueAt(row, QStringLiteral("Field_6"));
        if (greater(ds.valueAt(row, QStringLiteral("Field_8")), 100) && !f6.isNull() && f6.toDouble() == 0)
            boldWarning(s);
    };
    GridColumn natural = col(QStringLiteral("Daw_nn_N_all"),
                             QStringLiteral("Dawka azotu ogółem ze WSZYSTKICH nawozów naturalnych (max.170 kgN/ha)  "),
                             QStringLiteral("#0.#0"), 200);
    natural.paint = [](const Dataset &ds, int row, CellStyle &s) {
        if (greater(ds.valueAt(row, QStringLiteral("Daw_nn_N_all")), 170))
            boldWarning(s);
    };
    GridColumn cover = col(QStringLiteral("Field_8"), QStringLiteral("% pokrycia zapotrze- bowania"), QStringLiteral("#0.#0%"), 110);
    cover.paint = [](const Dataset &ds, int row, CellStyle &s) {
        if (greater(ds.valueAt(row, QStringLiteral("Field_8")), 100))
            boldWarning(s);
    };
    QList<GridColumn> cols{rol,
                           col(QStringLiteral("nom_dz"), QStringLiteral("Numery dz. ewidencyjnych"), {}, 140),
                           col(QStringLiteral("pow_h"), QStringLiteral("Powierzchnia, na której zastosowano nawóz"), QStringLiteral("#0.#0")),
                           crop,
                           col(QStringLiteral("plon_t"), QStringLiteral("Planowany plon rośliny (t/ha)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("rod_przed"), QStringLiteral("Rodzaj przedplonu")),
                           col(QStringLiteral("ob_przed"), QStringLiteral("Obornik pod przedplon")),
                           col(QStringLiteral("col_tn_przed"), QStringLiteral("Dawka obornika (t/ha)"), QStringLiteral("#0.#0")),
                           natural,
                           col(QStringLiteral("Daw_nm_N_all"), QStringLiteral("Dawka azotu z nawozów mineralnych na 1 hektar"),
                               QStringLiteral("#0.#0"), 160),
                           cover};
    for (const char *hidden : {"kat_gleby", "Field_1", "Field_2", "Field_3", "Field_4", "Field_5", "Field_6", "Field_7", "P2O5_t",
                               "K2O_t", "MgO_t", "CaO_t"})
        cols << hiddenCol(QLatin1String(hidden));
    g.DBGrid_rn->setDataset(dm.t_plan_nawozovy, cols);
    g.DBGrid_rn->setReadOnly(true);
    g.DBGrid_rn->setRowSelect(true);
    g.DBGrid_rn->setFrozenColumns(3);
    Panel3->layout()->addWidget(g.DBGrid_rn);

    // Actual (not planned) application dates are green.
    auto actualDate = [](const Dataset &ds, int row, CellStyle &s) {
        if (ds.valueAt(row, QStringLiteral("chk_fact_data")).toInt() == 1)
            s.color = GridColors::actualDate;
    };
    g.DBGrid_natural_detail = new kes::DBGrid(Panel4);
    g.DBGrid_natural_detail->setObjectName(QStringLiteral("DBGrid_natural_detail"));
    GridColumn nDate = col(QStringLiteral("data_add_natural"), QStringLiteral("Data zastosowania nawozu"), {}, 110);
    nDate.paint = actualDate;
    g.DBGrid_natural_detail->setDataset(dm.t_plan_nawozovy_natural,
                                        {nDate, col(QStringLiteral("term"), QStringLiteral("Termin nawożenia"), {}, 90),
                                         col(QStringLiteral("naw_natural"), QStringLiteral("Planowany rodzaj nawozu naturalnego pod uprawę"), {}, 260),
                                         col(QStringLiteral("col_naw_natur_tn"), QStringLiteral("Zastosowana ilość w t/ha lub m3/ha"),
                                             QStringLiteral("#0.#0"), 130)});
    g.DBGrid_natural_detail->setReadOnly(true);
    g.DBGrid_natural_detail->setRowSelect(true);
    Panel4->layout()->addWidget(heading(QStringLiteral("Dawka nawozu naturalnego"), Panel4));
    Panel4->layout()->addWidget(g.DBGrid_natural_detail);

    g.DBGrid_mineral_detail = new kes::DBGrid(Panel5);
    g.DBGrid_mineral_detail->setObjectName(QStringLiteral("DBGrid_mineral_detail"));
    GridColumn mDate = col(QStringLiteral("data_add_mineral"), QStringLiteral("Data zastosowania nawozu"), {}, 110);
    mDate.paint = actualDate;
    GridColumn perArea = col(QStringLiteral("col_naw_mineral_tn_pow"), QStringLiteral("Zastosowana ilość w kg/pow."), QStringLiteral("#0.#0"), 130);
    perArea.readOnly = true;
    g.DBGrid_mineral_detail->setDataset(dm.t_plan_nawozovy_mineral,
                                        {mDate, col(QStringLiteral("term"), QStringLiteral("Termin nawożenia"), {}, 90),
                                         col(QStringLiteral("naw_mineral"), QStringLiteral("Nazwa nawozu"), {}, 260),
                                         col(QStringLiteral("col_naw_mineral_tn_ga"), QStringLiteral("Zastosowana ilość w kg/ha"),
                                             QStringLiteral("#0.#0"), 130),
                                         perArea});
    g.DBGrid_mineral_detail->setReadOnly(true);
    g.DBGrid_mineral_detail->setRowSelect(true);
    Panel5->layout()->addWidget(heading(QStringLiteral("Dawka nawozu mineralnego"), Panel5));
    Panel5->layout()->addWidget(g.DBGrid_mineral_detail);

    // The current plot's nitrogen figures beside the doses.
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    auto figure = [&](const QString &label, const QString &field, const QString &format) {
        auto *e = new kes::DBEdit(besidePanel10);
        e->bind(dm.t_plan_nawozovy, field);
        e->setReadOnly(true);
        e->setDisplayFormat(format);
        e->setMaximumWidth(120);
        auto *caption = new QLabel(label, besidePanel10);
        caption->setWordWrap(true);
        // The form's rows do not grow with a wrapped caption: room for two lines.
        caption->setMinimumHeight(2 * caption->fontMetrics().lineSpacing() + 4);
        form->addRow(caption, e);
    };
    figure(QStringLiteral("Dawka azotu ogółem ze wszystkich nawozów naturalnych (kg N/ha)"), QStringLiteral("Daw_nn_N_all"),
           QStringLiteral("#0.#0"));
    figure(QStringLiteral("Dawka azotu z nawozów mineralnych na 1 hektar (kg N/ha)"), QStringLiteral("Daw_nm_N_all"), QStringLiteral("#0.#0"));
    figure(QStringLiteral("% pokrycia zapotrzebowania"), QStringLiteral("Field_8"), QStringLiteral("#0.#0%"));
    auto *box = new QVBoxLayout;
    box->addWidget(heading(QStringLiteral("Bilans azotu działki"), besidePanel10));
    box->addLayout(form);
    box->addStretch();
    delete besidePanel10->layout();
    besidePanel10->setLayout(box);
    return g;
}

} // namespace kes::ui
