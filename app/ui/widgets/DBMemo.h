#pragma once
// A multi-line text bound to a field; the text reaches the field when the memo is left.
#include "FieldLink.h"

#include <QPlainTextEdit>

namespace kes {

class DBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    const FieldLink &link() const { return *m_link; }
    bool commit();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void load(bool force);

    FieldLink *m_link;
    bool m_dirty = false;
    bool m_loading = false;
};

} // namespace kes
