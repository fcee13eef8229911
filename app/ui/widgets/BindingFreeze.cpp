/*
 * Freezes every FieldLink and DatasetModel found under any top-level widget that shows the given
 * dataset, and unfreezes them on release() or destruction. It takes only the ones not already
 * frozen, so a nested freeze leaves an outer freeze's controls frozen.
 */
#include "BindingFreeze.h"

#include "DatasetModel.h"
#include "FieldLink.h"

#include <QApplication>
#include <QWidget>

namespace kes {

BindingFreeze::BindingFreeze(Dataset *dataset)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (FieldLink *link : top->findChildren<FieldLink *>())
            if (link->dataset() == dataset && !link->isFrozen()) {
                link->setFrozen(true);
                m_links << link;
            }
        for (DatasetModel *model : top->findChildren<DatasetModel *>())
            if (model->dataset() == dataset && !model->isFrozen()) {
                model->setFrozen(true);
                m_models << model;
            }
    }
}

BindingFreeze::~BindingFreeze() { release(); }

void BindingFreeze::release()
{
    // QPointer reads as null for a control deleted meanwhile, and that control is skipped. The
    // lists are cleared, so a destructor that runs after release() finds nothing to unfreeze.
    for (const auto &model : std::as_const(m_models))
        if (model)
            model->setFrozen(false);
    for (const auto &link : std::as_const(m_links))
        if (link)
            link->setFrozen(false);
    m_models.clear();
    m_links.clear();
}

} // namespace kes
