#pragma once
// The plot dialog "Informacje o działce rolnej": the current row of the plan, edited through
// bound controls. "Zapisz i zamknij" is enabled once the row is being edited and all twelve
// required inputs show a value (the previous crop is optional); it refuses a fertilised area
// larger than the plot, stores the row and computes the plot. Closing in any way drops what
// is unsaved.
#include <QDialog>
#include <QHash>
#include <functional>

class QPushButton;

namespace kes {
class DBEdit;
class DBLookupComboBox;
class Dataset;
class TDM;
} // namespace kes

namespace kes::ui {

class TInfoDzRol : public QDialog
{
    Q_OBJECT
public:
    explicit TInfoDzRol(TDM &dm, QWidget *parent = nullptr);

    DBEdit *edit(const QString &field) const { return m_edits.value(field.toLower()); }
    DBLookupComboBox *choice(const QString &field) const { return m_choices.value(field.toLower()); }
    QPushButton *b_InfoDzRol_save = nullptr;

    // Run after a saved plot was computed (the plan grid recomputes its footer sums).
    std::function<void()> afterSave;

    void b_InfoDzRol_saveClick();
    void done(int result) override;
    // True when every required control shows a value.
    bool requiredFilled() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    DBEdit *addEdit(const QString &field);
    DBLookupComboBox *addChoice(const QString &field, const QStringList &listFields = {});
    void updateSave();
    void removeManureFilter();

    TDM &m_dm;
    Dataset *m_plan;
    QHash<QString, DBEdit *> m_edits;             // lower-case field
    QHash<QString, DBLookupComboBox *> m_choices; // lower-case field
    QStringList m_required;
};

} // namespace kes::ui
