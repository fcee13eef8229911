#include "LookupComboBox.h"

#include "DatasetModel.h"
#include "Utils_prog.h"

#include <QAbstractProxyModel>
#include <QCompleter>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

namespace kes {

LookupComboBox::LookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // The box's own search replaces the inline completion an editable combo box comes with
    // (see ensureSearch); without it a new list is not handed to a completer no one uses.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(m_rows);
    connect(this, &QComboBox::activated, this, [this](int row) { chooseRow(row); });
}

void LookupComboBox::setList(Dataset *list, const QString &keyField, const QStringList &listFields, const QStringList &titles)
{
    m_list = list;
    m_keyField = keyField;
    QList<GridColumn> columns;
    for (int i = 0; i < listFields.size(); ++i)
        columns.append(GridColumn{.field = listFields[i], .title = titles.value(i, listFields[i])});
    auto *model = new DatasetModel(list, columns, this);
    model->setReadOnly(true);
    setCompleter(nullptr); // the search goes with the list it was made for
    if (m_completer)
        m_completer->deleteLater();
    m_completer = nullptr;
    setModel(model);
    if (m_model)
        m_model->deleteLater();
    m_model = model;
    // The table of the drop-down is built the first time the list drops down: a form holds
    // many boxes whose lists are never opened.
    m_titled = listFields.size() > 1;
    m_tableView = false;

    // The search over the list is set up when the box first takes the focus (see
    // ensureSearch): like the drop-down's table, most boxes of a form are never typed in.
    if (hasFocus())
        ensureSearch();

    // A new list (restricted, refreshed) loses the combo box's row: show the value again.
    connect(model, &QAbstractItemModel::modelReset, this, &LookupComboBox::restoreText);
    setKeyValue(m_key, m_text);
}

void LookupComboBox::ensureSearch()
{
    if (m_completer || !m_model)
        return;
    // Type-to-filter: the rows whose text contains what was typed.
    auto *completer = new QCompleter(m_model, this);
    completer->setCompletionColumn(0);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(m_rows);
    auto *popup = new QTreeView;
    popup->setRootIsDecorated(false);
    popup->setHeaderHidden(!m_titled);
    popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    completer->setPopup(popup);
    popup->installEventFilter(this);
    setCompleter(completer);
    m_completer = completer;
}

void LookupComboBox::focusInEvent(QFocusEvent *event)
{
    // Before the line edit hears of the focus: it connects its completer then.
    ensureSearch();
    QComboBox::focusInEvent(event);
}

void LookupComboBox::setDropDownRows(int rows)
{
    m_rows = rows;
    setMaxVisibleItems(rows);
    if (m_completer)
        m_completer->setMaxVisibleItems(rows);
}

int LookupComboBox::listRowOfKey(const QVariant &key) const
{
    if (!m_list || !m_list->isOpen() || !key.isValid() || key.isNull())
        return -1;
    for (int r = 0; r < m_list->recordCount(); ++r)
        if (valuesEqual(m_list->valueAt(r, m_keyField), key))
            return m_model->modelRow(r);
    return -1;
}

void LookupComboBox::setKeyValue(const QVariant &key, const QString &text)
{
    const int row = listRowOfKey(key);
    if (row >= 0)
        m_text = itemText(row);
    else if (!key.isValid() || key.isNull())
        m_text.clear();
    else if (!text.isEmpty() || !valuesEqual(key, m_key))
        m_text = text; // else: the same key, out of a restricted list; its text is known
    m_key = key;
    restoreText();
}

void LookupComboBox::restoreText()
{
    if (m_restoring)
        return;
    m_restoring = true;
    const int row = listRowOfKey(m_key);
    setCurrentIndex(row);
    setEditText(row >= 0 ? itemText(row) : m_text);
    m_restoring = false;
}

void LookupComboBox::choose(const QVariant &key, const QString &text)
{
    m_key = key;
    m_text = text;
    restoreText();
    Q_EMIT keyValueChosen(key);
}

void LookupComboBox::chooseRow(int listRow)
{
    if (!m_list || listRow < 0 || listRow >= count())
        return;
    const int row = m_model->datasetRow(listRow);
    choose(m_list->valueAt(row, m_keyField), itemText(listRow));
}

bool LookupComboBox::acceptText()
{
    const QString typed = currentText().trimmed();
    if (typed.isEmpty()) {
        if (m_key.isValid() && !m_key.isNull()) {
            choose(QVariant(), QString());
            return true;
        }
        restoreText();
        return false;
    }
    if (typed.compare(m_text, Qt::CaseInsensitive) == 0) {
        restoreText();
        return false;
    }
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(typed, Qt::CaseInsensitive) == 0) {
            chooseRow(i);
            return true;
        }
    restoreText();
    return false;
}

void LookupComboBox::buildListView()
{
    auto *view = new QTableView;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    view->setShowGrid(false);
    view->horizontalHeader()->setVisible(m_titled);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setView(view); // takes the box's model
    setModelColumn(0);
    m_tableView = true;
}

void LookupComboBox::showPopup()
{
    if (m_model && !m_tableView)
        buildListView();
    Q_EMIT dropDown();
    if (auto *table = qobject_cast<QTableView *>(view())) {
        table->resizeColumnsToContents();
        int width = 0;
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            table->setColumnWidth(c, table->columnWidth(c) + 12);
            width += table->columnWidth(c);
        }
        table->setMinimumWidth(width + table->verticalScrollBar()->sizeHint().width() + 4);
    }
    QComboBox::showPopup();
    if (currentIndex() < 0 && m_openAt.isValid() && !m_openAt.isNull()) {
        const int row = listRowOfKey(m_openAt);
        if (row >= 0) {
            const QModelIndex at = model()->index(row, modelColumn());
            view()->setCurrentIndex(at);
            view()->scrollTo(at, QAbstractItemView::PositionAtCenter);
        }
    }
}

void LookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    Q_EMIT closeUp();
}

bool LookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (m_completer && watched == m_completer->popup() && !m_fitting
        && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        fitSearchList();
    return QComboBox::eventFilter(watched, event);
}

void LookupComboBox::fitSearchList()
{
    // The completer sizes its list for the rows alone; with a title row the last rows would
    // be cut off. The list grows by the titles (upwards when it opened above the box).
    auto *tree = qobject_cast<QTreeView *>(m_completer->popup());
    if (!tree || !tree->model() || tree->isHeaderHidden())
        return;
    const int rows = qMin(m_rows, tree->model()->rowCount());
    if (rows <= 0)
        return;
    const QScrollBar *hbar = tree->horizontalScrollBar();
    const int wanted = tree->header()->sizeHint().height() + rows * tree->sizeHintForRow(0) + 2 * tree->frameWidth()
                       + (hbar->isVisible() ? hbar->height() : 0);
    if (tree->height() >= wanted)
        return;
    QRect g = tree->geometry();
    const int boxTop = mapToGlobal(QPoint(0, 0)).y();
    if (g.top() < boxTop)
        g.setTop(g.bottom() - wanted + 1);
    else
        g.setHeight(wanted);
    m_fitting = true;
    tree->setGeometry(g);
    m_fitting = false;
}

void LookupComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        acceptText();
}

void LookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        acceptText();
        event->ignore(); // the window may move the focus on
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        restoreText();
        event->ignore();
        return;
    }
    ensureSearch(); // keys sent without the focus having come first
    QComboBox::keyPressEvent(event);
}

} // namespace kes
