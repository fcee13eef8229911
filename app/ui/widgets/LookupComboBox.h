#pragma once
// A drop-down over the rows of a reference dataset: one or more list fields are shown
// (with titles when there are several), the key field of the chosen row is the value.
// Typing filters the list to the rows whose text contains what was typed, in any case.
// Leaving the box with a text that names a row chooses that row; an empty text chooses
// nothing (an empty value); any other text is dropped.
#include "db/Dataset.h"

#include <QComboBox>
#include <QPointer>

class QCompleter;

namespace kes {

class DatasetModel;

class LookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget *parent = nullptr);

    // The list: the rows of `list`, the key `keyField`, the shown `listFields` (the first
    // is the text of the box), with `titles` over the columns of a list of several fields.
    void setList(Dataset *list, const QString &keyField, const QStringList &listFields, const QStringList &titles = {});
    Dataset *list() const { return m_list; }
    void setDropDownRows(int rows);

    QVariant keyValue() const { return m_key; }
    // Shows the row with this key; `text` is shown when the list lacks the row (filtered out).
    void setKeyValue(const QVariant &key, const QString &text = {});
    // Takes the typed text as the choice (see above). True when the value changed.
    bool acceptText();
    // Chooses the row of the list shown at `listRow`, as a click on it does.
    void chooseRow(int listRow);

    // Where the list opens while the box holds no value (a new record): at the row with this
    // key, instead of at the top. Nothing is chosen by it.
    void setOpenAt(const QVariant &key) { m_openAt = key; }
    // The type-to-filter search over the list, made when first needed (the box taking the
    // focus); the completer() of a box never focused is none.
    void ensureSearch();
    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    // Before the list drops down: the place to restrict the reference dataset.
    void dropDown();
    void closeUp();
    // The user chose a row (or emptied the box); emitted after the value was taken.
    void keyValueChosen(const QVariant &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int listRowOfKey(const QVariant &key) const;
    void choose(const QVariant &key, const QString &text);
    void restoreText();
    void fitSearchList();
    void buildListView();

    QPointer<Dataset> m_list;
    QString m_keyField;
    DatasetModel *m_model = nullptr;
    QCompleter *m_completer = nullptr;
    QVariant m_key;
    QString m_text;
    int m_rows = 10;
    bool m_restoring = false;
    bool m_fitting = false;
    bool m_titled = false;    // the list shows several fields, under titles
    bool m_tableView = false; // the drop-down's table is built
    QVariant m_openAt;
};

} // namespace kes
