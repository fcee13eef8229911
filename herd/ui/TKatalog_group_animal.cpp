/*
 * Shows the animal-group catalogue t_group_animal in a two-column grid. The group name is
 * read-only. The chk_pom_odch column is edited through a pick list whose captions and stored
 * values both come from groupFertiliserKinds(). Rows whose id groupFertiliserKindEditable rejects
 * are painted as not applicable. The dataset is opened here when it is closed and is left open
 * afterwards.
 */
#include "TKatalog_group_animal.h"

#include "DBGrid.h"
#include "DataModule.h"
#include "UiErrors.h"
#include "herd/HerdRules.h"

#include <QVBoxLayout>

namespace kes::herd {

TKatalog_group_animal::TKatalog_group_animal(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_grid(new DBGrid(this))
{
    setObjectName(QStringLiteral("Katalog_group_animal"));
    setWindowTitle(QStringLiteral("Katalog grup zwierząt"));
    setModal(true);
    resize(560, 480);
    m_grid->setObjectName(QStringLiteral("DBGrid_group_animal"));

    GridColumn name;
    name.field = QStringLiteral("name");
    name.title = QStringLiteral("Nazwa grupy");
    name.readOnly = true;
    name.width = 340;
    GridColumn kind;
    kind.field = QStringLiteral("chk_pom_odch");
    kind.title = QStringLiteral("Rodzaj nawozu");
    kind.width = 160;
    // The captions and values are appended in the same order, so choosing the i-th caption stores
    // the i-th value.
    for (const auto &[caption, value] : groupFertiliserKinds()) {
        kind.pickList << caption;
        kind.keyList << value;
    }
    // Called for each painted row; it only marks the style and does not lock the cell.
    kind.paint = [](const Dataset &ds, int row, CellStyle &style) {
        if (!groupFertiliserKindEditable(ds.valueAt(row, QStringLiteral("id"))))
            style.notApplicable = true;
    };
    if (!dm.t_group_animal->isOpen())
        dm.t_group_animal->open();
    m_grid->setDataset(dm.t_group_animal, {name, kind});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
}

void TKatalog_group_animal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

void TKatalog_group_animal::done(int result)
{
    // The dialog has no save button: a choice still pending is kept, not lost.
    try {
        // checkBrowseMode finishes the pending edit. If it fails, the error is shown but the
        // dialog still closes.
        m_dm.t_group_animal->checkBrowseMode();
    } catch (const std::exception &e) {
        showUiError(e);
    }
    QDialog::done(result);
}

} // namespace kes::herd
