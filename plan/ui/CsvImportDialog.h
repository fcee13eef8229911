#pragma once
// What the CSV import windows of the plan share: the file row ("Wybierz plik" and the chosen
// path), the farm number taken from the file name, the open-file dialog, work run under a
// progress dialog that can be cancelled, the review before anything is written, and the
// guard that turns an error of a command into the general error box.
#include "plan/ImportProgress.h"
#include "plan/ImportReview.h"

#include <QDialog>
#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kes {
class TDM;
}

namespace kes::ui {

class CsvImportDialog : public QDialog
{
    Q_OBJECT
public:
    ~CsvImportDialog() override;

    // The review before the import writes; tests answer here. True lets the load go on.
    std::function<bool(const kes::plan::ImportReviewData &)> confirmReview;

    // "Wybierz plik": the open-file dialog.
    virtual void b_fileClick() = 0;

    QPushButton *b_file = nullptr;   // "Wybierz plik"
    QLineEdit *Edit_path = nullptr;  // the chosen path ("Wybierz plik do przesłania")
    QLabel *Label_farm = nullptr;    // "Numer identyfikacyjny gospodarstwa:", hidden until a file is chosen
    QLabel *Label_farm_no = nullptr; // the number taken from the file name

protected:
    CsvImportDialog(kes::TDM &dm, const QString &objectName, const QString &caption, QWidget *parent);

    // Adds the file row to `layout` and returns it (for a button after the path), and the
    // farm-number labels to `farmRow`.
    QBoxLayout *addFileRow(QBoxLayout *layout);
    void addFarmLabels(QBoxLayout *farmRow);
    // Shows the path and the farm number of its file name.
    void showFile(const QString &path, const QString &farmNumber);
    // Shows the path alone: the farm number is not known before the file is read.
    void showPath(const QString &path);
    // The file row as it stands, to put back when the file dialog is left with "Anuluj" after
    // its selection passed over other files (each of which the row showed in turn).
    struct ShownFile
    {
        QString path, farmNumber, farmNumberStyle;
        bool numberShown = false;
    };
    ShownFile shownFile() const;
    void showAgain(const ShownFile &shown);
    // The path in the edit field, with the platform's separators undone.
    QString chosenPath() const;
    // The open-file dialog with the name filter `filter`; `passedOver` sees every file the
    // selection moves to. Returns the chosen file, empty when the user cancelled.
    QString askForFile(const QString &filter, const std::function<void(const QString &)> &passedOver);

    // Runs `work` under a progress dialog labelled `label` with "Anuluj". A cancel shows
    // `cancelled`; an error shows `failure`, the error and, when given, `failureTail` on the
    // next lines.
    enum class Outcome { Done, Cancelled, Failed };
    Outcome withProgress(const QString &label, const std::function<void(const kes::plan::ImportProgress &)> &work,
                      const QString &cancelled, const QString &failure, const QString &failureTail = {});

    // Runs `write`, an import's writing done in one transaction. When the database refuses it,
    // tells the user so, with what stayed as it was (`unchanged`), and returns false.
    bool writeOrTell(const std::function<void()> &write, const QString &unchanged);

    // Tells that the file is not of the client's farm (`message`), and why when the client has
    // no farm number to compare the file's with.
    void tellFarmMismatch(const char *message, const QString &clientFarm);

    // Runs a command of the window; an error reaches the general error box, not the event loop.
    void run(const std::function<void()> &command);

    kes::TDM &m_dm;
};

} // namespace kes::ui
