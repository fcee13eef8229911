#pragma once
// A one-line edit bound to a field. Typed text reaches the field when the edit is left
// or Enter is pressed, so the dataset's reactions run at once; a text the field refuses
// (a word in a number field) is reported and the focus returns to the edit.
// A read-only edit (set so, or bound to a read-only field) has the light 3-D face colour.
#include "FieldLink.h"

#include <QLineEdit>

namespace kes {

class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    const FieldLink &link() const { return *m_link; }

    // Letters typed, and the text shown, are in upper case (the field keeps what it holds
    // until something is typed).
    void setUpperCase(bool on);
    // An edit mask in the program's notation (see EditMask.h); empty for none.
    void setEditMask(const QString &mask);
    QString editMask() const { return m_mask; }
    // Pattern of a number shown while the edit is not being typed in ("#0.#0").
    void setDisplayFormat(const QString &format);

    // The control's own read-only state, kept apart from the read-only state it takes while
    // there is no record or the field cannot be written: whichever comes first, the edit
    // stays read-only as long as this is set.
    void setReadOnly(bool readOnly);

    bool isModified() const { return m_dirty; }
    // Writes pending input to the field. False when the field refused it (reported).
    bool commit();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void load(bool force);
    void onTextEdited(const QString &text);
    void applyLook();
    QVariant typedValue() const;

    FieldLink *m_link;
    bool m_upper = false;
    QString m_mask;
    QString m_emptyMaskText;
    QString m_format;
    bool m_dirty = false;
    bool m_boundReadOnly = false;
    bool m_noRecord = false;
    bool m_ownReadOnly = false;
    bool m_settingReadOnly = false;
};

} // namespace kes
