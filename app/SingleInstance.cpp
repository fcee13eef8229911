#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace kes {

QString SingleInstance::lockPath(const QString &name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString &name) : m_lock(std::make_unique<QLockFile>(lockPath(name)))
{
    // A lock is stale only when its owner is gone; a live owner keeps it however long it runs.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (m_lock->tryLock(0))
        return true;
    // tryLock already removes a lock whose process no longer exists; a second attempt
    // covers the race with a copy that just ended.
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->removeStaleLockFile())
        return m_lock->tryLock(0);
    return false;
}

} // namespace kes
