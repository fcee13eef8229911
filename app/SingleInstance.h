#pragma once
// The program runs once per user session: the first start holds a lock named "Kestrolan"
// for its whole life. A lock left behind by a run that crashed is recognised as stale
// (its process is gone) and taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace kes {

class SingleInstance
{
public:
    explicit SingleInstance(const QString &name = QStringLiteral("Kestrolan"));
    ~SingleInstance();
    // True when this process now holds the lock; false when another running copy holds it.
    bool acquire();
    static QString lockPath(const QString &name);

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace kes
