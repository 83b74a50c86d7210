#pragma once
// The Params list of a connection: name=value lines, names matched without regard to letter case.
#include <QString>
#include <QStringList>

class ConnectionParams {
public:
    ConnectionParams() = default;
    explicit ConnectionParams(QStringList lines) : lines_(std::move(lines)) {}

    // The value of the first line of that name, or empty text.
    QString value(const QString &name) const;
    // Replaces the first line of that name in place by name=value (the name as given here),
    // appends such a line when there is none, and deletes the line when the value is empty.
    void setValue(const QString &name, const QString &value);

    const QStringList &lines() const { return lines_; }

private:
    QStringList lines_;
};
