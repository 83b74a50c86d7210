#pragma once
// Errors that end a handler and reach the application's error display.
// Each carries the text the operator sees; the class tells callers what went wrong.
#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A failure of the database layer or of a dataset, with the server's own text where there is one.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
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
