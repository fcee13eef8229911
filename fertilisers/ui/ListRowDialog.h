#pragma once
// What the dialogs of one row of the farm's fertiliser lists share: the editable name box
// filled from the catalogue (picking an entry copies it into the row, typing sets the name),
// the edits bound to the row, "Zapisz i zamknij" that commits the edits and stores the row,
// and closing in any other way, which drops what is unsaved (a new row disappears).
#include <QDialog>
#include <QHash>

class QComboBox;
class QPushButton;

namespace kes {
class DBEdit;
class Dataset;
class TDM;
} // namespace kes

namespace kes::ui {

class ListRowDialog : public QDialog
{
    Q_OBJECT
public:
    QComboBox *nameBox() const { return m_name; }
    kes::DBEdit *edit(const QString &field) const { return m_edits.value(field.toLower()); }
    QPushButton *saveButton() const { return m_save; }

    // A catalogue entry chosen from the drop-down (by its position in the list).
    virtual void entryChosen(int index) = 0;
    // "Zapisz i zamknij".
    void b_saveClick();
    void done(int result) override;

protected:
    // The name box is called `nameBoxName`, at least `nameWidth` wide, and lists the `id`
    // and `nameField` columns `catalogue` selects; `nameField` is also the row's name.
    struct Shape
    {
        QString objectName;
        QString title;
        QString nameField;
        QString nameBoxName;
        QString catalogue;
        int nameWidth = 360;
    };
    ListRowDialog(kes::TDM &dm, kes::Dataset *list, const Shape &shape, QWidget *parent);

    // An edit bound to `field` of the row, with two decimals unless `asText`.
    kes::DBEdit *addEdit(const QString &field, bool asText = false);
    // Shows the row's name in the name box.
    void loadName();

    // The name has been typed into the row (inside the guard of nameTyped).
    virtual void nameSet(const QString &text) { Q_UNUSED(text); }
    // Stores the row after its edits are committed; false keeps the dialog open.
    virtual bool store() = 0;
    // Runs while the dialog closes, after unsaved changes are dropped.
    virtual void closing() {}

    void showEvent(QShowEvent *event) override;

    kes::TDM &m_dm;
    kes::Dataset *m_list;
    QComboBox *m_name;
    QPushButton *m_save;

private:
    void nameTyped(const QString &text);

    QString m_nameField;
    QHash<QString, kes::DBEdit *> m_edits; // lower-case field
    bool m_loading = false;
};

} // namespace kes::ui
