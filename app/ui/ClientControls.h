#pragma once
// Controls of the client row shared by the farm-data page and the add-client dialog.
#include <QString>

class QWidget;

namespace kes {
class Dataset;
class DBLookupComboBox;
} // namespace kes

namespace kes::ui {

// A drop-down of ten rows over one of the client's lookup fields ("year", "Woj_name",
// "Pow_name", "Gmina_name"). Communes show their kind beside the name: a town and the rural
// commune around it often share a name within one district.
kes::DBLookupComboBox *clientLookupBox(QWidget *parent, kes::Dataset *client, const QString &objectName, const QString &field);

} // namespace kes::ui
