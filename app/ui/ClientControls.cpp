/*
 * Builds a ten-row lookup drop-down over a client field; for communes it also shows the commune
 * kind as a second column.
 */
#include "ClientControls.h"

#include "widgets/DBLookupComboBox.h"

namespace kes::ui {

kes::DBLookupComboBox *clientLookupBox(QWidget *parent, kes::Dataset *client, const QString &objectName, const QString &field)
{
    auto *box = new kes::DBLookupComboBox(parent);
    box->setObjectName(objectName);
    if (field == QLatin1String("Gmina_name"))
        box->bind(client, field, {QStringLiteral("Name"), QStringLiteral("rodzaj")}, {QStringLiteral("Gmina"), QStringLiteral("Rodzaj")});
    else
        box->bind(client, field);
    box->setDropDownRows(10);
    return box;
}

} // namespace kes::ui
