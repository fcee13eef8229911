/*
 * Wraps Qt's file dialog. A proxy over its file system model rewrites the Size and Date Modified
 * texts through the default QLocale, and the detail view's columns are widened to fit the texts
 * the proxy produces. openFileName and saveFileName set the mode and return the first chosen path.
 */
#include "FileDialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace kes {

namespace {

// These follow QFileSystemModel's column order: name, size, type, date modified.
enum Column { NameColumn [[maybe_unused]], SizeColumn, TypeColumn, DateColumn };

// The file system model of the dialog, with the size and date columns written again in the
// default locale. Folders (no size) and unknown dates stay empty as the model leaves them.
class LocalDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        QVariant value = QIdentityProxyModel::data(index, role);
        // Only the displayed text of the size and date columns is replaced. Sorting and every
        // other role still come from the source model.
        if (role != Qt::DisplayRole || (index.column() != SizeColumn && index.column() != DateColumn))
            return value;
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // An empty text (a folder's size, or an unknown date) is passed through unchanged.
        if (!files || value.toString().isEmpty())
            return value;
        const QModelIndex source = mapToSource(index);
        if (index.column() == SizeColumn)
            return QLocale().formattedDataSize(files->size(source));
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    }
};

QString runDialog(QFileDialog &dialog)
{
    showPolishFileDetails(dialog);
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void showPolishFileDetails(QFileDialog &dialog)
{
    // The proxy is a child of the dialog, so it is deleted together with the dialog.
    dialog.setProxyModel(new LocalDetails(&dialog));
    // The dialog only grows to at least 820 by 480 and never shrinks below its current size.
    dialog.resize(dialog.size().expandedTo(QSize(820, 480)));
    const QFontMetrics metrics(dialog.font());
    const int padding = metrics.horizontalAdvance(QStringLiteral("MMM"));
    for (QTreeView *view : dialog.findChildren<QTreeView *>()) {
        QHeaderView *header = view->header();
        // Views with fewer than four columns, such as the list view, are left alone.
        if (header->count() <= DateColumn)
            continue;
        // 1023 is the largest count still written in bytes, which gives the widest byte-size text,
        // plus room for "MMM".
        header->resizeSection(SizeColumn, metrics.horizontalAdvance(QLocale().formattedDataSize(1023)) + padding);
        header->resizeSection(TypeColumn, metrics.horizontalAdvance(QStringLiteral("Zwykły dokument tekstowy")) + padding);
        // The sample date has two digits in every field, so its short text is as wide as any date
        // the column will show.
        const QDateTime longDate(QDate(2028, 12, 28), QTime(23, 58));
        header->resizeSection(DateColumn, metrics.horizontalAdvance(QLocale().toString(longDate, QLocale::ShortFormat)) + padding);
    }
}

QString openFileName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter)
{
    QFileDialog dialog(parent, caption, proposed, filter);
    // ExistingFile accepts only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return runDialog(dialog);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter)
{
    QFileDialog dialog(parent, caption, proposed, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return runDialog(dialog);
}

} // namespace kes
