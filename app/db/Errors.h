#pragma once
// Error classes of the core. Every caught failure that is only logged is written
// as "<class name> error, message: <message>", so each class carries its name.
#include <QString>
#include <stdexcept>

namespace kes {

class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    virtual QString className() const { return QStringLiteral("Exception"); }
    QString message() const { return m_message; }
    // The text written to the log or shown for a caught failure.
    QString logText() const { return className() + QStringLiteral(" error, message: ") + m_message; }

private:
    QString m_message;
};

// Failure reported by the database engine (open, prepare, step).
class DatabaseError : public Error
{
public:
    DatabaseError(const QString &message, int code = 0) : Error(message), m_code(code) {}
    QString className() const override { return QStringLiteral("ESQLiteNativeException"); }
    int code() const { return m_code; }

private:
    int m_code;
};

// Misuse of a dataset: unknown field, wrong state, no current record.
class DatasetError : public Error
{
public:
    using Error::Error;
    QString className() const override { return QStringLiteral("EDatabaseError"); }
};

// A value that cannot be converted, an empty value among them.
class ConvertError : public Error
{
public:
    using Error::Error;
    QString className() const override { return QStringLiteral("EConvertError"); }
};

// Describes any exception the same way the log does.
QString describeException(const std::exception &e);

// What a message box shows of a failure: the error's own message, without the class name
// that the log adds.
inline QString shownText(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

} // namespace kes
