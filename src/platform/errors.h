#pragma once
// Errors that end a handler and reach the application's error display.
// Each carries the text the operator sees; the class tells callers what went wrong.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstring>
#include <exception>
#include <vector>

// The system's own reason for an errno, as the file errors end in it.
inline QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// One error of a database server's status: its code and what it names (a constraint, a table, an
// exception and its text), in order; numbers come as text.
struct ServerError {
    long code = 0;
    QStringList arguments;
};

// A failure of the database layer or of a dataset, with the server's own text where there is one.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(QString message, std::vector<ServerError> serverErrors = {})
        : Exception(std::move(message)), serverErrors_(std::move(serverErrors))
    {
    }
    // The server's errors, the main one first; none for the layer's own errors.
    const std::vector<ServerError> &serverErrors() const noexcept { return serverErrors_; }

private:
    std::vector<ServerError> serverErrors_;
};

// The database refused one row and nothing of it was stored; the connection and the database are
// fine for the next row.
class ERowRefused : public EDatabaseError {
public:
    enum class Rule {
        Key,       // a primary or unique key, or a unique index
        Reference, // a foreign key
        Check,     // a check constraint
        Column,    // a column's own rule: a value required, a domain's check
        Exception, // an exception raised by a trigger
        Value,     // a value the column cannot hold
        Count,     // the statement stored no row, or more than one
    };
    ERowRefused(const EDatabaseError &cause, Rule rule, QString name = {}, QString note = {})
        : EDatabaseError(cause), rule_(rule), name_(std::move(name)), note_(std::move(note))
    {
    }
    Rule rule() const noexcept { return rule_; }
    // The key, constraint, column or exception that the server names; empty when it names none.
    const QString &name() const noexcept { return name_; }
    // An exception's own text; empty for the other rules.
    const QString &note() const noexcept { return note_; }

private:
    Rule rule_;
    QString name_;
    QString note_;
};

// A file that cannot be opened, read or created.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// A folder that cannot be opened or read to its end; the text is the system's reason.
class EFolderError : public Exception {
public:
    using Exception::Exception;
};

// A text that is not a valid number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A registry value of a kind that cannot be read as text.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// The clipboard could not be taken.
class EClipboardException : public Exception {
public:
    using Exception::Exception;
};
