#pragma once
// The dose dialogs "Dawka nawozu naturalnego" (TAddNaturalNaw) and "Dawka nawozu
// mineralnego" (TAddMineralNaw) on the current application row of the current plot. The
// date is limited to the period of the chosen term (see plan/ApplicationPeriod.h); saving
// stores the row and, in one transaction, computes the plot and the balance of the
// fertiliser applied (and of the one it replaced). Closing in any way drops what is unsaved.
#include <QDate>
#include <QDialog>
#include <QVariant>

class QCheckBox;
class QPushButton;

namespace kes {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class Dataset;
class TDM;
} // namespace kes

namespace kes::ui {

class TAddNaw : public QDialog
{
    Q_OBJECT
public:
    DBLookupComboBox *termChoice = nullptr;
    DBDateEdit *dateEdit = nullptr;
    DBCheckBox *chk_fact_data = nullptr;
    DBCheckBox *chk_full_data = nullptr;
    DBLookupComboBox *fertiliserChoice = nullptr;
    DBEdit *doseEdit = nullptr;
    QPushButton *b_save = nullptr;
    // The date a new application starts with before a term is chosen.
    QDate today = QDate::currentDate();

    void termChanged();
    void saveClick();
    void done(int result) override;

protected:
    TAddNaw(TDM &dm, bool natural, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    virtual void fertiliserChosen() {}

    TDM &m_dm;
    bool m_natural;
    Dataset *m_app;
    QString m_dateField;
    QString m_fertField;
    QVariant m_previousFertiliser;
    bool m_periodOk = false;
};

class TAddNaturalNaw : public TAddNaw
{
    Q_OBJECT
public:
    explicit TAddNaturalNaw(TDM &dm, QWidget *parent = nullptr);

protected:
    // The field operations (straw and green manure ploughed in) carry no dose.
    void fertiliserChosen() override;
};

class TAddMineralNaw : public TAddNaw
{
    Q_OBJECT
public:
    explicit TAddMineralNaw(TDM &dm, QWidget *parent = nullptr);
};

} // namespace kes::ui
